// Select rows (replace, ctrl toggle, shift range, disabled rows) and the
// virtual rows' activation, chevron and check texts, through dispatch.
#include "support/controls_page.hpp"

#include "controls/row_controls.hpp"
#include "controls/controls_state.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/hit_test.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Change = Document::WidgetChange;

class SelectRows : public test::ControlsPage {
protected:
    // The press goes through dispatch at the centre of the row's box, so the layout must be
    // current; after a change to the tree a test has to lay out again first.
    DispatchResult press_row(std::string_view id, bool ctrl = false, bool shift = false) {
        return click_at(centre(id), ctrl, shift);
    }
    // "aria-selected" of each row, "-" where it is absent.
    std::string selection(std::initializer_list<const char*> ids) {
        std::string out;
        // T needs the exact value true and other values present count as F, so a row written with
        // false differs from one that was not written.
        for (const char* id : ids) out += has(id, "aria-selected") ? (attr(id, "aria-selected") == "true" ? 'T' : 'F') : '-';
        return out;
    }
};

const std::string kStyle =
    "<style>body{margin:0} .tvr-list__item{display:block;height:20px} [hidden]{display:none}</style>";

// b has no data-tvr-value, so it reports its id; c is disabled in the middle so that ranges have
// to cross it. The second list spells its mode Multi with a capital, which does not count as
// multi.
const std::string kList =
    kStyle +
    "<div id=list data-tvr-select=multi data-orv-name=files>"
    "<div id=a class=tvr-list__item data-tvr-value=A>a</div>"
    "<div id=b class=tvr-list__item>b</div>"
    "<div id=c class=tvr-list__item disabled data-tvr-value=C>c</div>"
    "<div id=d class=tvr-list__item data-tvr-value=D>d</div>"
    "<div id=e class=tvr-list__item data-tvr-value=E>e</div></div>"
    "<div id=single data-tvr-select=Multi data-orv-name=one>"
    "<div id=s1 class=tvr-list__item data-tvr-value=1>1</div>"
    "<div id=s2 class=tvr-list__item data-tvr-value=2>2</div></div>"
    "<div id=plain style='height:20px'>plain</div>";

TEST_F(SelectRows, ReplaceToggleAndRange) {
    load_controls(kList);
    EXPECT_EQ(test::flags(press_row("a")), "R....");
    EXPECT_EQ(selection({"a", "b", "c", "d", "e"}), "TF-FF");
    EXPECT_EQ(changes(), (std::vector<Change>{{"files", "A", false}}));

    // Ctrl adds d to the selection and makes it the anchor for the shift presses below. Values are
    // joined with commas in document order.
    press_row("d", true);
    EXPECT_EQ(selection({"a", "b", "c", "d", "e"}), "TF-TF");
    EXPECT_EQ(changes(), (std::vector<Change>{{"files", "A,D", false}}));

    // The range runs from the toggled row, over the disabled one.
    press_row("b", false, true);
    // The range from d to b covers b, c and d. It replaces the old selection, so a is cleared, and
    // c is passed over without a mark.
    EXPECT_EQ(selection({"a", "b", "c", "d", "e"}), "FT-TF");
    EXPECT_EQ(changes(), (std::vector<Change>{{"files", "b,D", false}}));
    press_row("e", false, true);
    EXPECT_EQ(selection({"a", "b", "c", "d", "e"}), "FF-TT") << "the anchor stays at d";
    EXPECT_EQ(changes(), (std::vector<Change>{{"files", "D,E", false}}));

    press_row("e", true);
    EXPECT_EQ(selection({"a", "b", "c", "d", "e"}), "FF-TF");
    EXPECT_EQ(changes(), (std::vector<Change>{{"files", "D", false}}));
}

TEST_F(SelectRows, DisabledRowChangesAndQueuesNothing) {
    load_controls(kList);
    press_row("a");
    // Reading the queue also empties it, so the later check sees only what the presses on c add.
    changes();
    press_row("c");
    press_row("c", false, true);
    EXPECT_EQ(selection({"a", "b", "c", "d", "e"}), "TF-FF");
    EXPECT_TRUE(changes().empty());
}

// A repeated press leaves the marks as they are and still queues a change, so the reader of the
// queue gets one report for each press.
TEST_F(SelectRows, TheSameRowAgainIsReportedAgain) {
    load_controls(kList);
    press_row("a");
    press_row("a");
    EXPECT_EQ(changes(), (std::vector<Change>{{"files", "A", false}, {"files", "A", false}}));
}

TEST_F(SelectRows, ShiftWithoutAnAnchorReplaces) {
    load_controls(kList);
    // With no anchor yet, shift acts as a plain press and sets the anchor. The next one then
    // ranges from d up to a and marks a, b and d.
    press_row("d", false, true);
    EXPECT_EQ(selection({"a", "b", "c", "d", "e"}), "FF-TF");
    press_row("a", false, true);
    EXPECT_EQ(selection({"a", "b", "c", "d", "e"}), "TT-TF") << "d became the anchor";
}

TEST_F(SelectRows, AStaleAnchorFallsBackToReplace) {
    load_controls(kList);
    press_row("d");
    // The node is removed through lexbor and not through a Document call, so this checks that the
    // anchor goes with the node itself. An anchor that outlived it would make the next shift press
    // range from a row no longer in the list.
    lxb_dom_node_remove(lxb_dom_interface_node(el("d")));
    EXPECT_TRUE(detail::controls_state(doc()).select_anchors.empty()) << "the removal dropped the anchor";
    relayout();
    press_row("b", false, true);
    EXPECT_EQ(selection({"a", "b", "c", "e"}), "FT-F");
}

TEST_F(SelectRows, ModifiersDoNothingOutsideAMultiContainer) {
    load_controls(kList);
    press_row("s1");
    press_row("s2", true);
    EXPECT_EQ(selection({"s1", "s2"}), "FT");
    press_row("s1", false, true);
    EXPECT_EQ(selection({"s1", "s2"}), "TF");
    EXPECT_EQ(changes(), (std::vector<Change>{{"one", "1", false}, {"one", "2", false}, {"one", "1", false}}));
}

TEST_F(SelectRows, NamelessRowsAndNestedLists) {
    // A row without value or id is selected but not reported.
    load_controls(kStyle + "<div id=list data-tvr-select=multi data-orv-name=n>"
                           "<div class='tvr-list__item nameless'>x</div>"
                           "<div id=outer class=tvr-list__item data-tvr-value=O style='height:auto'>o"
                           "<div id=inner class=tvr-list__item data-tvr-value=I>i</div></div>"
                           "<div id=y class=tvr-list__item data-tvr-value=Y>y</div></div>");
    // The first row has no id to look up, so it is hit by position: it fills the top 20 px of the
    // page.
    click_at({5, 10});
    EXPECT_EQ(changes(), (std::vector<Change>{{"n", "", false}}));
    press_row("inner");
    press_row("y", false, true);
    EXPECT_EQ(changes(), (std::vector<Change>{{"n", "I", false}, {"n", "I,Y", false}}));
    press_row("outer", true);
    EXPECT_EQ(changes(), (std::vector<Change>{{"n", "O,I,Y", false}})) << "both levels, in document order";
}

// A press repaints the rows whose mark it changed, not the whole list: the
// first press marks every row, later ones write only the rows they change.
TEST_F(SelectRows, APressWritesAndRepaintsOnlyTheRowsItChanges) {
    // The background rule makes the mark visible; without a rule that tests it, a changed mark
    // would cause no repaint to measure.
    std::string html = "<style>body{margin:0} .tvr-list__item{height:20px} "
                       ".tvr-list__item[aria-selected=true]{background:#36c}</style>"
                       "<div id=list data-tvr-select=multi data-orv-name=rows>";
    for (int i = 0; i < 40; ++i) {
        html += "<div id=r" + std::to_string(i) + " class=tvr-list__item data-tvr-value=" + std::to_string(i) +
                ">row</div>";
    }
    load_controls(html + "</div>");
    press_row("r5");
    relayout();
    EXPECT_EQ(attr("r39", "aria-selected"), "false") << "the first press marks every row";
    changes();

    struct Case {
        const char* row;
        bool ctrl;
        bool shift;
        std::vector<const char*> repainted;
        const char* values;
    };
    // The first press moves the mark from r5 to r8, so both repaint. The second changes no mark
    // and repaints nothing, yet is still reported. Ctrl adds r9 alone. The shift range from r9 to
    // r10 drops r8 and adds r10, while r9 stays marked and is not repainted.
    const Case cases[] = {
        {"r8", false, false, {"r5", "r8"}, "8"},
        {"r8", false, false, {}, "8"},
        {"r9", true, false, {"r9"}, "8,9"},
        {"r10", false, true, {"r8", "r10"}, "9,10"} // the range runs from the anchor, r9
    };
    for (const Case& c : cases) {
        document.take_dirty_rects();
        document.take_paint_dirty();
        Event press;
        press.type = EventType::MouseDown;
        press.ctrl = c.ctrl;
        press.shift = c.shift;
        // Calling the control directly leaves out the pointer handling of a dispatched click, so
        // the dirty areas come from the selection alone.
        detail::update_tvr_select_control(doc(), el("list"), el(c.row), press);
        relayout();
        // Each repainted area meets a changed row, and every changed row is
        // repainted; r30, far from them all, is not.
        const std::vector<Rect> dirty = document.take_dirty_rects();
        // With strict comparisons, rows that only share an edge do not meet: r8 ends at 180 where
        // r9 begins, so painting one does not count as painting the other.
        const auto meets = [](const Rect& a, const Rect& b) {
            return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
        };
        for (const Rect& r : dirty) {
            EXPECT_FALSE(meets(r, rect("r30"))) << c.row;
            bool changed_row = false;
            for (const char* id : c.repainted) changed_row = changed_row || meets(r, rect(id));
            EXPECT_TRUE(changed_row) << c.row;
        }
        for (const char* id : c.repainted) {
            bool repainted = false;
            for (const Rect& r : dirty) repainted = repainted || meets(r, rect(id));
            EXPECT_TRUE(repainted) << c.row << " " << id;
        }
        EXPECT_FALSE(document.take_paint_dirty()) << c.row;
        EXPECT_EQ(changes(), (std::vector<Change>{{"rows", c.values, false}})) << c.row;
    }
}

// The first press on a long list marks every row in one pass. Where no rule
// tests the mark, nothing is drawn differently: the pass restyles, dirties
// and repaints nothing, yet every row holds its mark in the DOM and in its
// block's attribute list. A rule that tests it (for unselected rows too)
// repaints the rows.
TEST_F(SelectRows, AFirstPressThatNoRuleSeesRepaintsNothing) {
    struct Case {
        const char* rule;
        bool repaints;
    };
    // Without a rule on the mark the pass is invisible. The other two rules match unselected rows,
    // one by the value false and one by the presence of the attribute, so writing false to a row
    // changes how it is drawn.
    const Case cases[] = {
        {"", false},
        {".tvr-list__item[aria-selected=false]{color:#888}", true},
        {".tvr-list__item[aria-selected]::after{content:'*'}", true},
    };
    for (const Case& c : cases) {
        std::string html = std::string("<style>body{margin:0} .tvr-list__item{height:20px}") + c.rule +
                           "</style><div id=list data-tvr-select=multi data-orv-name=rows>";
        for (int i = 0; i < 40; ++i) {
            html += "<div id=r" + std::to_string(i) + " class=tvr-list__item data-tvr-value=" + std::to_string(i) +
                    ">row</div>";
        }
        load_controls(html + "</div>");
        document.take_dirty_rects();
        document.take_paint_dirty();
        Event press;
        press.type = EventType::MouseDown;
        detail::update_tvr_select_control(doc(), el("list"), el("r5"), press);
        relayout();
        EXPECT_EQ(attr("r5", "aria-selected"), "true") << c.rule;
        EXPECT_EQ(attr("r39", "aria-selected"), "false") << c.rule;
        // The block keeps its own attribute list, so a pass that skips restyling still has to
        // update it along with the DOM. The index is checked before use because a negative one
        // would turn into a huge subscript.
        const int block = detail::block_index_for_exact_element(doc(), el("r39"));
        ASSERT_GE(block, 0) << c.rule;
        const std::optional<std::string_view> kept =
            detail::block_attr_value(doc().blocks[std::size_t(block)], "aria-selected");
        ASSERT_TRUE(kept.has_value()) << c.rule;
        EXPECT_EQ(*kept, "false") << c.rule;
        const bool repainted = !document.take_dirty_rects().empty() || document.take_paint_dirty();
        EXPECT_EQ(repainted, c.repaints) << c.rule;
        // The hit index kept through the pass answers as a full pass does.
        const int hit = detail::hit_test_blocks(doc(), 10, 39 * 20 + 10);
        EXPECT_GE(hit, block) << c.rule;
        EXPECT_EQ(doc().hit_index.hit(doc(), 10, 39 * 20 + 10), hit) << c.rule;
        changes();
        press_row("r39");
        EXPECT_EQ(attr("r39", "aria-selected"), "true") << c.rule;
        EXPECT_EQ(changes(), (std::vector<Change>{{"rows", "39", false}})) << c.rule;
    }
}

TEST_F(SelectRows, VirtualRowsReportActivation) {
    load_controls(kStyle + "<div id=virt data-tvr-select data-orv-virtual data-orv-name=v>"
                           "<div id=v0 class=tvr-list__item data-index=0 aria-selected=false>0</div>"
                           "<div id=v5 class=tvr-list__item data-index=5>5</div>"
                           "<div id=vn class=tvr-list__item data-index=''>none</div></div>");
    // No modifier reports replace, ctrl toggle and shift range; with both held, ctrl wins and the
    // text is toggle. vn has an empty index and queues nothing, so five presses give four reports.
    press_row("v0");
    press_row("v5", true);
    press_row("v5", false, true);
    press_row("v5", true, true);
    press_row("vn");
    EXPECT_EQ(changes(), (std::vector<Change>{{"v", "activate:0:replace", false},
                                              {"v", "activate:5:toggle", false},
                                              {"v", "activate:5:range", false},
                                              {"v", "activate:5:toggle", false}}));
    EXPECT_EQ(attr("v0", "aria-selected"), "false") << "virtual rows are not written";
    EXPECT_FALSE(has("v5", "aria-selected"));
}

TEST_F(SelectRows, VirtualTreeChevronAndRowCheck) {
    load_controls(kStyle + "<div id=vt data-orv-virtual=tree data-orv-name=vtree>"
                           "<div id=row class=tvr-list__item data-index=3 style='display:flex'>"
                           "<div id=chev data-orv-chevron=node-7 style='width:10px;height:10px'></div>"
                           "<div id=box style='width:10px;height:10px'></div></div></div>"
                           "<div id=vl data-orv-virtual=list data-orv-name=vlist>"
                           "<div id=chev2 data-orv-chevron=k style='height:10px'></div></div>");
    EXPECT_EQ(test::flags(click("chev")), "R....");
    EXPECT_EQ(changes(), (std::vector<Change>{{"vtree", "toggle:node-7", false}}));
    click("chev2");
    EXPECT_TRUE(changes().empty()) << "no virtual tree around the chevron";

    // The call starts from a block inside the row and finds the index 3 on the row and the name on
    // the tree container; the flag becomes 1 or 0. From chev2 it queues nothing, with neither an
    // indexed row nor a virtual tree around it.
    detail::emit_virtual_row_check(doc(), index("box"), true);
    detail::emit_virtual_row_check(doc(), index("box"), false);
    detail::emit_virtual_row_check(doc(), index("chev2"), true);
    EXPECT_EQ(changes(), (std::vector<Change>{{"vtree", "check:3:1", false}, {"vtree", "check:3:0", false}}));
}

} // namespace
} // namespace orvaneui
