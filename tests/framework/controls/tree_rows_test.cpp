// Foldouts, subpanels, tree chevrons with the visibility pass, and the
// tree-row drag with its drops, through dispatch on laid-out documents.
#include "support/controls_page.hpp"

#include "controls/row_controls.hpp"
#include "controls/controls_state.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "document/dom_queries.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Change = Document::WidgetChange;

// Adds compact string views of a tree to the page fixture, so one comparison covers the hidden
// state, or the order and depth, of several rows at once.
class TreeRows : public test::ControlsPage {
protected:
    // "h" for each hidden row, "." for each shown one.
    std::string hidden(std::initializer_list<const char*> ids) {
        std::string out;
        for (const char* id : ids) out += has(id, "hidden") ? 'h' : '.';
        return out;
    }
    // The ids of the tree's rows in document order, with their depths.
    std::string order(std::string_view tree) {
        std::string out;
        for (lxb_dom_element_t* row : detail::collect_tree_rows(el(tree))) {
            if (!out.empty()) out += ' ';
            out += test::attr_of(row, "id") + ":" + std::to_string(detail::tree_row_depth(row));
        }
        return out;
    }
    DispatchResult move_by(Point p) { return move(p.x, p.y); }
    // A point 50 pixels in from the row's left edge, well past the 10 pixel chevron, so a press
    // there lands on the row itself. It depends on the row's current rect, so lay out again after
    // rows move.
    Point at_row(std::string_view id, int y_in_row) {
        const Rect r = rect(id);
        return {r.x + 50, r.y + y_in_row};
    }
};

// With no body margin and 20 pixel rows, offsets within a row are exact. Hidden rows take no
// space, and the h class gives small parts a height so that they can be clicked.
const std::string kStyle =
    "<style>body{margin:0} [hidden]{display:none} .tvr-tree__row{display:flex;height:20px}"
    " .tvr-tree__chevron{width:10px;height:10px} .h{height:20px}</style>";

// A null chevron_class gives a row without a chevron, while an empty one gives a chevron with
// neither the open nor the leaf token. The chevron's id is the row's id with a leading c.
// data-tvr-value repeats the id, which is why selection changes report row ids, and extra is
// pasted in as raw attributes.
std::string row(const char* id, int depth, const char* chevron_class = nullptr, const char* extra = "") {
    std::string html = std::string("<div id=") + id + " class=tvr-tree__row style='--depth:" + std::to_string(depth) +
                       "' data-tvr-value=" + id + " " + extra + ">";
    if (chevron_class != nullptr) {
        const std::string extra_class = *chevron_class != 0 ? std::string(" ") + chevron_class : "";
        html += std::string("<div id=c") + id + " class='tvr-tree__chevron" + extra_class + "'></div>";
    }
    return html + id + "</div>";
}

TEST_F(TreeRows, ChevronCollapsesAndExpandsThroughNestedDepths) {
    // The depths are 0, 1, 2, 1, 2, 0. r3 is closed and r4 is its child, so r4 starts hidden; r5
    // is a second root that toggling r0 must not affect.
    load_controls(kStyle + "<div id=tree class=tvr-tree data-orv-name=outline>" +
                  row("r0", 0, "tvr-tree__chevron--open") + row("r1", 1, "tvr-tree__chevron--open") +
                  row("r2", 2, "") + row("r3", 1, "") + row("r4", 2, "", "hidden") + row("r5", 0, "") + "</div>");
    click("cr0");
    EXPECT_EQ(hidden({"r0", "r1", "r2", "r3", "r4", "r5"}), ".hhhh.");
    EXPECT_EQ(attr("cr0", "class"), "tvr-tree__chevron");
    EXPECT_EQ(changes(), (std::vector<Change>{{"outline", "closed", false}}));
    relayout();
    click("cr0");
    // Opening r0 shows a row only if every ancestor is open. r3's own chevron is still closed, so
    // r4 remains hidden while r1, r2 and r3 return.
    EXPECT_EQ(hidden({"r0", "r1", "r2", "r3", "r4", "r5"}), "....h.") << "r3 stays collapsed";
    EXPECT_EQ(attr("cr0", "class"), "tvr-tree__chevron tvr-tree__chevron--open");
    // The toggle runs the visibility pass over the whole tree, so chevrons that were never pressed
    // also get the leaf token when their row has no child.
    EXPECT_EQ(attr("cr2", "class"), "tvr-tree__chevron tvr-tree__chevron--leaf");
    EXPECT_EQ(attr("cr5", "class"), "tvr-tree__chevron tvr-tree__chevron--leaf");
    EXPECT_EQ(changes(), (std::vector<Change>{{"outline", "open", false}}));
    relayout();
    click("cr3");
    EXPECT_EQ(hidden({"r0", "r1", "r2", "r3", "r4", "r5"}), "......");
    // A leaf ignores presses.
    relayout();
    click("cr5");
    // changes() reports only what happened since it was last read, so this single entry comes from
    // the press on cr3 and cr5 added nothing.
    EXPECT_EQ(changes(), (std::vector<Change>{{"outline", "open", false}}));
}

TEST_F(TreeRows, ChevronWithoutChildRowsDoesNothing) {
    // Both rows have depth 0, so a has no child. The press is dropped before the visibility pass,
    // which would otherwise have added the leaf token to ca.
    load_controls(kStyle + "<div id=tree class=tvr-tree data-orv-name=t>" + row("a", 0, "") + row("b", 0, "") +
                  "</div>");
    click("ca");
    EXPECT_EQ(attr("ca", "class"), "tvr-tree__chevron");
    EXPECT_TRUE(changes().empty());
}

TEST(TreeVisibility, SkippedLevelsAndDepths) {
    struct Case {
        const char* label;
        std::string rows;
        const char* hidden; // of rows q0, q2
    };
    // In the first case q2 is two levels below q0, so q0 has no child exactly one level down. It
    // counts as a leaf, its open token is ignored, and q2 is hidden. In the second case q0 has no
    // chevron, and a row without one never hides what is below it.
    const Case cases[] = {
        {"open chevron without a child one level down", row("q0", 0, "tvr-tree__chevron--open") + row("q2", 2), ".h"},
        {"no chevron on the row before", row("q0", 0) + row("q2", 2), ".."},
    };
    for (const Case& c : cases) {
        test::InteractionPage page("<div id=tree class=tvr-tree>" + c.rows + "</div>");
        detail::repair_tree_chevrons(page.el("tree"));
        std::string got;
        for (const char* id : {"q0", "q2"}) got += page.has(id, "hidden") ? 'h' : '.';
        EXPECT_EQ(got, c.hidden) << c.label;
    }
    // Depths are capped at 128 and floored at 0. A trailing unit is ignored, so 7px reads as 7,
    // and a value that is not a number or a missing property gives 0.
    test::InteractionPage page("<div id=a class=tvr-tree__row style='--depth:300'></div>"
                               "<div id=b class=tvr-tree__row style='color:red; --depth: 7px'></div>"
                               "<div id=c class=tvr-tree__row style='--depth:-2'></div>"
                               "<div id=d class=tvr-tree__row style='--depth:x'></div>"
                               "<div id=e class=tvr-tree__row></div>");
    const int depths[] = {128, 7, 0, 0, 0};
    const char* ids[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(detail::tree_row_depth(page.el(ids[i])), depths[i]) << ids[i];
}

// The visibility pass over a list of the tree's rows, each with its first
// chevron looked up on its own: what the one walk must write.
void reference_visibility_pass(lxb_dom_element_t* tree) {
    // rows and depths run in parallel in document order. The tree is flat here: parentage follows
    // from the depths alone, not from how elements are nested.
    const std::vector<lxb_dom_element_t*> rows = detail::collect_tree_rows(tree);
    std::vector<int> depths;
    for (lxb_dom_element_t* r : rows) depths.push_back(detail::tree_row_depth(r));
    // Scans forward until a row at the same or a shallower depth ends the subtree. Only a row
    // exactly one level deeper counts as a child: for depths 0, 2, 1 the first row skips the 2 and
    // finds its child at the 1.
    auto has_children = [&](std::size_t at) {
        for (std::size_t i = at + 1; i < rows.size(); ++i) {
            if (depths[i] <= depths[at]) return false;
            if (depths[i] == depths[at] + 1) return true;
        }
        return false;
    };
    // open[d] says whether the latest row at depth d lets deeper rows show. Depths stop at 128, so
    // 130 entries keep both index m and the reset from m + 1 in range. Starting at true means a
    // skipped level hides nothing.
    std::vector<bool> open(130, true);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int m = depths[i];
        bool shown = true;
        // A row shows only if all shallower levels are open. At depth 0 the loop does not run, so
        // root rows are always shown.
        for (int k = 0; k < m; ++k) shown = shown && open[std::size_t(k)];
        const bool hidden = !shown;
        const auto* name = reinterpret_cast<const lxb_char_t*>("hidden");
        if (lxb_dom_element_has_attribute(rows[i], name, 6) != hidden) {
            if (hidden) {
                lxb_dom_element_set_attribute(rows[i], name, 6, reinterpret_cast<const lxb_char_t*>(""), 0);
            } else {
                lxb_dom_element_remove_attribute(rows[i], name, 6);
            }
        }
        lxb_dom_element_t* chevron = detail::first_descendant_with_class(rows[i], "tvr-tree__chevron");
        if (chevron != nullptr) {
            // The leaf token is settled first, and the level opens only if there are children as
            // well as an open token. An open chevron on a childless row therefore closes its
            // level, as in the skipped-level case above.
            const bool children = has_children(i);
            detail::write_class_token(chevron, "tvr-tree__chevron--leaf", !children);
            open[std::size_t(m)] = children && detail::class_list_contains(chevron, "tvr-tree__chevron--open");
        } else {
            open[std::size_t(m)] = true;
        }
        // A new row starts a fresh branch, so state left by deeper rows of the previous branch is
        // dropped. For depths 0, 1 (closed), 0, 2 with no chevrons on the roots, the last row
        // would stay hidden without this reset.
        for (std::size_t k = std::size_t(m) + 1; k < open.size(); ++k) open[k] = true;
    }
}

// Random trees with rows inside rows, chevrons deep inside rows or shared by
// nested rows, rows that are their own chevron and skipped depths: the pass
// whose one walk finds rows and chevrons together writes exactly what the
// pass over the row list, a chevron look-up per row, writes.
TEST(TreeVisibility, OneWalkWritesWhatTheRowListPassWrites) {
    // The fixed seed gives the same trees on every run, so a failure can be repeated.
    std::uint32_t seed = 2024;
    auto next = [&](std::uint32_t bound) {
        // Unsigned arithmetic wraps by definition. The low 8 bits are dropped because in a
        // generator of this kind they repeat after very short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    int ids = 0;
    // std::function lets the lambda call itself by name. Nesting stops after level 3, with 1 to 12
    // nodes at the top and 1 to 4 in each nested list.
    std::function<std::string(int)> nodes = [&](int level) {
        std::string html;
        const std::uint32_t count = 1 + next(level == 0 ? 12 : 4);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string id = "n" + std::to_string(ids++);
            const char* chevron_tokens[] = {"", " tvr-tree__chevron--open", " tvr-tree__chevron--leaf",
                                            " tvr-tree__chevron--open tvr-tree__chevron--leaf"};
            const std::string tokens = chevron_tokens[next(4)];
            const std::string depth = " style='--depth:" + std::to_string(int(next(5))) + "'";
            const std::string hidden = next(4) == 0 ? " hidden" : "";
            const std::string inner = level < 3 && next(3) == 0 ? nodes(level + 1) : std::string("t");
            // Two draws in five give a plain row, usually with its own chevron span; the others
            // give an element that is both row and chevron, a bare chevron that may wrap rows, or
            // a neutral div. A row without its own chevron can thus pick up one that belongs to a
            // nested row.
            switch (next(5)) {
            case 0:
            case 1:
                html += "<div id=" + id + " class=tvr-tree__row" + depth + hidden + ">" +
                        (next(3) != 0 ? "<span id=" + id + "c class='tvr-tree__chevron" + tokens + "'></span>" : "") +
                        inner + "</div>";
                break;
            case 2:
                html += "<div id=" + id + " class='tvr-tree__row tvr-tree__chevron" + tokens + "'" + depth + hidden +
                        ">" + inner + "</div>";
                break;
            case 3:
                html += "<div id=" + id + " class='tvr-tree__chevron" + tokens + "'>" + inner + "</div>";
                break;
            default:
                html += "<div id=" + id + ">" + inner + "</div>";
                break;
            }
        }
        return html;
    };
    for (int round = 0; round < 200; ++round) {
        // Ids restart each round, so after generation the counter equals the number of nodes and
        // bounds the comparison loop below.
        ids = 0;
        const std::string html = "<div id=tree class=tvr-tree>" + nodes(0) + "</div>";
        // Both passes modify the tree, so each gets its own page parsed from the same markup.
        test::InteractionPage walked(html);
        test::InteractionPage listed(html);
        detail::repair_tree_chevrons(walked.el("tree"));
        reference_visibility_pass(listed.el("tree"));
        for (int i = 0; i < ids; ++i) {
            for (const std::string& id : {"n" + std::to_string(i), "n" + std::to_string(i) + "c"}) {
                // Only plain rows can have the extra chevron span with the c suffix, so many of
                // these ids do not exist.
                if (test::by_id_in(walked.document, id) == nullptr) continue;
                EXPECT_EQ(walked.has(id, "hidden"), listed.has(id, "hidden")) << html << " " << id;
                EXPECT_EQ(walked.attr(id, "class"), listed.attr(id, "class")) << html << " " << id;
            }
        }
    }
}

TEST_F(TreeRows, FoldoutsAndSubpanelsCollapseFromTheirHeaders) {
    load_controls(kStyle +
        "<div id=fold class=tvr-foldout data-orv-name=fold><div id=fh class='tvr-foldout__header h' style='display:flex'>"
        "<div id=fc class='tvr-foldout__chevron tvr-foldout__chevron--open h' style='width:10px'></div>"
        "<div id=tools class='tvr-foldout__tools h' style='width:30px'><div id=tool class=h>t</div></div></div></div>"
        "<div id=sub class='tvr-subpanel tvr-subpanel--collapsed' data-orv-name=sub>"
        "<div id=sh class='tvr-subpanel__header h' style='display:flex'><div id=title class=h style='width:40px'>s</div>"
        "<div id=close class='tvr-subpanel__close h' style='width:20px'>x</div></div>"
        "<div id=sc class=tvr-subpanel__chevron></div></div>");
    click("fc");
    EXPECT_EQ(attr("fold", "class"), "tvr-foldout tvr-foldout--collapsed");
    EXPECT_EQ(attr("fc", "class"), "tvr-foldout__chevron h");
    relayout();
    // tool lies inside the foldout's header and close inside the subpanel's, yet neither press may
    // toggle its panel. The change list at the end confirms that only fc and title did.
    click("tool");
    click("close");
    EXPECT_EQ(attr("fold", "class"), "tvr-foldout tvr-foldout--collapsed");
    EXPECT_EQ(attr("sub", "class"), "tvr-subpanel tvr-subpanel--collapsed");
    click("title");
    EXPECT_EQ(attr("sub", "class"), "tvr-subpanel");
    EXPECT_EQ(attr("sc", "class"), "tvr-subpanel__chevron tvr-subpanel__chevron--open");
    EXPECT_EQ(changes(), (std::vector<Change>{{"fold", "closed", false}, {"sub", "open", false}}));
}

// The five draggable rows have no chevrons, so a press anywhere on them can start a drag or a
// selection. The last row opts out of dragging.
const std::string kDragTree =
    kStyle + "<div id=tree class=tvr-tree data-orv-name=outline data-tvr-select=multi>" + row("d0", 0) +
    row("d1", 1) + row("d2", 1) + row("d3", 0) + row("d4", 0) + row("fixed", 0, nullptr, "draggable=false") +
    "</div><div id=plain class=h>plain</div>";

TEST_F(TreeRows, DragStartsBeyondSixPixelsAndShowsTheDropPosition) {
    load_controls(kDragTree);
    const Point p = at_row("d3", 10);
    down(p.x, p.y);
    // The press only records the row; moved stays false, and no drag class is written, until the
    // pointer passes the threshold.
    ASSERT_EQ(detail::controls_state(doc()).tree_drag.row, el("d3"));
    move(p.x + 6, p.y);
    EXPECT_FALSE(detail::controls_state(doc()).tree_drag.moved) << "36 is not beyond the threshold";
    EXPECT_EQ(attr("d3", "class"), "tvr-tree__row");
    // The squared distance from the press point is now 6*6 + 1*1 = 37, which exceeds 36. The step
    // since the previous move is just one pixel, so the distance is not measured from move to
    // move.
    move(p.x + 6, p.y + 1);
    EXPECT_TRUE(detail::controls_state(doc()).tree_drag.moved);
    EXPECT_EQ(attr("d3", "class"), "tvr-tree__row tvr-tree__row--draggable");

    struct Case {
        int y;
        const char* drop;
    };
    // The offsets sit on both sides of each band edge in a 20 pixel row: 5 still means before and
    // 6 into, 14 still means into and 15 after.
    const Case bands[] = {{2, "tvr-tree__row--drop-before"}, {5, "tvr-tree__row--drop-before"},
                          {6, "tvr-tree__row--drop-into"},   {14, "tvr-tree__row--drop-into"},
                          {15, "tvr-tree__row--drop-after"}, {19, "tvr-tree__row--drop-after"}};
    for (const Case& c : bands) {
        move_by(at_row("d0", c.y));
        // Comparing the whole class string also proves that the token of the previous band was
        // removed.
        EXPECT_EQ(attr("d0", "class"), std::string("tvr-tree__row ") + c.drop) << c.y;
    }
    move_by(at_row("d3", 10));
    EXPECT_EQ(attr("d0", "class"), "tvr-tree__row") << "over the dragged row the indication clears";
    EXPECT_EQ(detail::controls_state(doc()).tree_drag.target, nullptr);
    up(p.x, p.y);
    EXPECT_EQ(detail::controls_state(doc()).tree_drag.row, nullptr);
    EXPECT_EQ(attr("d3", "class"), "tvr-tree__row") << "the refused drop cancels";
    EXPECT_EQ(order("tree"), "d0:0 d1:1 d2:1 d3:0 d4:0 fixed:0");
    // Since the drag had moved, the release does not fall back to selecting d3 either.
    EXPECT_TRUE(changes().empty());
}

TEST_F(TreeRows, DropIntoTheRowAboveOnlyShiftsTheDepth) {
    load_controls(kDragTree);
    const Point p = at_row("d3", 10);
    down(p.x, p.y);
    move_by(at_row("d2", 10));
    up(p.x, at_row("d2", 10).y);
    // d3 already follows d2, so its place stays the same, but as a child of d2 (depth 1) it goes
    // from depth 0 to 2. That alone is reported as a reorder.
    EXPECT_EQ(order("tree"), "d0:0 d1:1 d2:1 d3:2 d4:0 fixed:0");
    EXPECT_EQ(changes(), (std::vector<Change>{{"outline", "reorder", false}}));
    EXPECT_EQ(attr("d3", "class"), "tvr-tree__row");
    EXPECT_EQ(attr("d2", "class"), "tvr-tree__row");
    EXPECT_EQ(detail::controls_state(doc()).tree_drag.row, nullptr);
}

TEST_F(TreeRows, DropAfterCarriesTheSubtreeBehindTheTargetsOwn) {
    load_controls(kStyle + "<div id=tree class=tvr-tree data-orv-name=outline>" + row("a", 0) + row("a1", 1) +
                  row("a2", 2) + row("b", 1) + row("b1", 2) + row("c", 0) + "</div>");
    const Point p = at_row("a1", 10);
    down(p.x, p.y);
    // Offset 18 falls in the after band. The dragged block is a1 with a2, since b at depth 1 ends
    // a1's subtree; it must land behind b1, which belongs to b, and not between the two.
    const Point q = at_row("b", 18);
    move_by(q);
    up(q.x, q.y);
    EXPECT_EQ(order("tree"), "a:0 b:1 b1:2 a1:1 a2:2 c:0");
    // The rows have moved in the DOM, so their rects must be refreshed before at_row is used for
    // the second drag.
    relayout();
    // Before, with a depth shift.
    const Point r = at_row("c", 10);
    down(r.x, r.y);
    const Point s = at_row("b1", 1);
    move_by(s);
    up(s.x, s.y);
    // c takes the depth of b1, the row it was dropped before, so it goes from 0 to 2 and becomes a
    // child of b.
    EXPECT_EQ(order("tree"), "a:0 b:1 c:2 b1:2 a1:1 a2:2");
    EXPECT_EQ(changes(), (std::vector<Change>{{"outline", "reorder", false}, {"outline", "reorder", false}}));
}

TEST_F(TreeRows, DropOntoItsOwnSubtreeIsRefused) {
    load_controls(kDragTree);
    const Point p = at_row("d0", 10);
    down(p.x, p.y);
    move_by(at_row("d4", 10));
    EXPECT_EQ(attr("d4", "class"), "tvr-tree__row tvr-tree__row--drop-into");
    // d1 belongs to the dragged d0, so it cannot be a target. Moving there must also clear the
    // indication and the target that d4 had set, or the release would still drop into d4.
    move_by(at_row("d1", 10));
    EXPECT_EQ(attr("d4", "class"), "tvr-tree__row");
    EXPECT_EQ(detail::controls_state(doc()).tree_drag.target, nullptr);
    up(p.x, at_row("d1", 10).y);
    EXPECT_EQ(order("tree"), "d0:0 d1:1 d2:1 d3:0 d4:0 fixed:0");
    EXPECT_EQ(attr("d0", "class"), "tvr-tree__row");
    EXPECT_TRUE(changes().empty());
}

TEST_F(TreeRows, AReleaseWithoutMovementSelectsWithThePressModifiers) {
    load_controls(kDragTree);
    // This plain click also sets the anchor from which the shift selection below extends.
    click("d0");
    EXPECT_EQ(changes(), (std::vector<Change>{{"outline", "d0", false}}));
    const Point p = at_row("d3", 10);
    Event press = test::mouse(EventType::MouseDown, p.x, p.y);
    press.shift = true;
    document.dispatch(press);
    EXPECT_TRUE(changes().empty()) << "the selection waits for the release";
    // Three pixels are within the threshold, so this counts as a release without movement. The
    // range from d0 to d3 shows that the shift state was kept from the press, as the release
    // carries none.
    up(p.x + 3, p.y); // released without shift
    EXPECT_EQ(changes(), (std::vector<Change>{{"outline", "d0,d1,d2,d3", false}}));
    // A row that cannot be dragged is selected on the press.
    click("fixed");
    // A plain press replaces the four selected rows, and the release that follows it in click()
    // adds no second change.
    EXPECT_EQ(changes(), (std::vector<Change>{{"outline", "fixed", false}}));
}

} // namespace
} // namespace orvaneui
