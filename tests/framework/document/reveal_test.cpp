/*
 * Checks how a document answers when a style change shows, hides or re-boxes content whose blocks
 * were collected earlier. Early tests edit the DOM behind the document's back, rematch the
 * stylesheet without collecting blocks again, and then ask the detail functions whether a
 * blockless child would now show or a box stands in the wrong place. Later ones go through the
 * public attribute setters and compare a changed document, laid out a second time, with a fresh
 * load of the equivalent markup. Block indices name the subtree to examine, with -1 standing for
 * the whole document in the selector, rematch and stranding calls.
 */
#include "support/loaded_document.hpp"

#include "document/block_recollection.hpp"
#include "document/block_rects.hpp"
#include "document/restyle.hpp"
#include "document/reveal_tests.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orvaneui {
namespace {

using test::block_index;
using test::by_id_in;

// Replaces the whole class attribute, so a caller that wants to keep an old class must repeat it,
// as in "x shown". It updates the DOM and the selector matches but leaves the collected blocks
// alone. That gap between new matches and old blocks is what the reveal functions are asked about.
// The return type is void because the ASSERT macros return without a value.
void set_class(Document& document, std::string_view id, std::string_view classes) {
    // A lookup by id in the DOM rather than in the blocks, since the target may be hidden and own
    // no block.
    lxb_dom_element_t* element = by_id_in(document, id);
    ASSERT_NE(element, nullptr);
    lxb_dom_element_set_attribute(element, reinterpret_cast<const lxb_char_t*>("class"), 5,
                                  reinterpret_cast<const lxb_char_t*>(classes.data()), classes.size());
    // The whole body, so that children matched through their parent see the change.
    ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(*probe::record_of(document), -1));
    // Styles cached under the old matches would otherwise still answer the next query.
    probe::styles(document).resolver->clear_cache();
}

// Sets the switch for one scope; restores "unset" afterwards.
struct MenuTrace {
    MenuTrace() { setenv("ORVANEUI_MENU_TRACE", "1", 1); }
    ~MenuTrace() { unsetenv("ORVANEUI_MENU_TRACE"); }
};

// The second rule has two classes against one, so it wins as soon as the parent of the menu
// carries "open". The change is thus made on one element and takes effect on its child, while the
// div "other" gives a subtree that the change does not touch.
constexpr const char* kMenuBar = "<style>.menu{display:none}.open > .menu{display:block}</style>"
                                 "<div id=bar><span id=label>File</span><menu id=menu class=menu>New</menu></div>"
                                 "<div id=other>o</div>";

// Asks the same question before and after the class change. The menu has no block in either case,
// so the difference in the answers comes from the newly matching rule alone.
TEST(Reveal, ClassChangeOnTheParentRevealsTheMenu) {
    Document document;
    document.set_html(kMenuBar);
    const int bar = block_index(document, "bar");
    ASSERT_GE(bar, 0);
    ASSERT_LT(block_index(document, "menu"), 0) << "a hidden element of a non-block tag owns no block";
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(*probe::record_of(document), bar));

    set_class(document, "bar", "open");
    MenuTrace trace;
    // The switch is set before the call and the capture starts just ahead of it. Comparing the
    // whole captured text also proves that one line is printed, for the menu and not for the label
    // span beside it.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(detail::selector_mutation_reveals_hidden_subtree(*probe::record_of(document), bar));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[reveal] blockless child <menu> cls='menu' under blk " + std::to_string(bar) + "\n");
}

TEST(Reveal, WithoutTraceNothingIsPrinted) {
    Document document;
    document.set_html(kMenuBar);
    set_class(document, "bar", "open");
    // Clears a value the test run may have inherited from its environment, which would otherwise
    // make the expected empty output fail.
    unsetenv("ORVANEUI_MENU_TRACE");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(detail::selector_mutation_reveals_hidden_subtree(*probe::record_of(document), block_index(document, "bar")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The menu under "bar" is revealable here, so each false answer comes from the root that was
// passed in. The block count is the first index past the end and has to be refused rather than
// read.
TEST(Reveal, OtherSubtreesAndBadRootsAnswerFalse) {
    Document document;
    document.set_html(kMenuBar);
    set_class(document, "bar", "open");
    detail::DocumentImpl& doc = *probe::record_of(document);
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(doc, block_index(document, "other")));
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(doc, int(doc.blocks.size())));
    EXPECT_FALSE(detail::pseudo_state_reveals_hidden_subtree(doc, int(doc.blocks.size())));
    EXPECT_FALSE(detail::pseudo_state_reveals_hidden_subtree(doc, -1));
}

// The svg is displayed from the start and no rule hides it, so its presence under the div must not
// be reported as a reveal.
TEST(Reveal, SvgChildrenAreNeverResolved) {
    Document document;
    document.set_html("<style>svg{display:block}.h{display:none}</style>"
                      "<div id=a><svg id=s width=4 height=4></svg></div>");
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(*probe::record_of(document), block_index(document, "a")));
}

// Both em elements start hidden, one directly in the body and one inside the div "w". Showing
// "deep" is reported when "w" is the root but not for -1, because the whole-document query goes
// one level down from the body. Showing "top" then turns the -1 answer true.
TEST(Reveal, WholeDocumentLooksOnlyAtTheBodysChildren) {
    Document document;
    document.set_html("<style>.x{display:none}.x.shown{display:block}</style>"
                      "<em id=top class=x>t</em><div id=w><em id=deep class=x>d</em></div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(doc, -1));
    set_class(document, "deep", "x shown");
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(doc, -1)) << "a grandchild of the body";
    EXPECT_TRUE(detail::selector_mutation_reveals_hidden_subtree(doc, block_index(document, "w")));
    set_class(document, "top", "x shown");
    EXPECT_TRUE(detail::selector_mutation_reveals_hidden_subtree(doc, -1));
}

// Here the state belongs to the holder while the rule's subject is its child, so the child has to
// be matched with its parent's state taken into account.
constexpr const char* kHoverMenu = "<style>.menu{display:none}.bar:hover > .menu{display:block}</style>"
                                   "<div id=bar class=bar>File<menu id=menu class=menu>New</menu></div>";

TEST(Reveal, HoverOnTheHolderRevealsTheMenu) {
    Document document;
    document.set_html(kHoverMenu);
    detail::DocumentImpl& doc = *probe::record_of(document);
    const int bar = block_index(document, "bar");
    ASSERT_GE(bar, 0);
    // Without pseudo rules the next answer would be false for a different reason, the one
    // NoPseudoRulesMeansNoReveal covers.
    ASSERT_FALSE(doc.styles.pseudo_rules.empty());
    EXPECT_FALSE(detail::pseudo_state_reveals_hidden_subtree(doc, bar));

    // Writes the state straight into the style store instead of sending pointer input. The value 1
    // is what makes the :hover rule match, and the block's element field is the key into the
    // store.
    doc.styles.style_store.state_bits(doc.blocks[std::size_t(bar)].element) = 1;
    EXPECT_TRUE(detail::pseudo_state_reveals_hidden_subtree(doc, bar));
    // A lookup result of 0 means the store has no entry for the element. The menu owns no block,
    // so this shows that examining it was enough to give it one.
    EXPECT_NE(doc.styles.style_store.lookup(by_id_in(document, "menu")), 0u) << "the examined child is known to the store";
    // The hover state is still set at this point. The selector query must leave it out, otherwise
    // the two functions would report the same reveal.
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(doc, bar)) << "selectors alone keep it hidden";
}

// The counterpart of the hover test: the state sits on the hidden element itself, not on its
// parent.
TEST(Reveal, ActiveStateOfTheSubjectCounts) {
    Document document;
    document.set_html("<style>.tip{display:none}.tip:active{display:block}</style>"
                      "<div id=a>x<em id=t class=tip>t</em></div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    const int a = block_index(document, "a");
    EXPECT_FALSE(detail::pseudo_state_reveals_hidden_subtree(doc, a));
    // The hidden em has no block to take a store key from, so acquire supplies one for the
    // element. The value 2 makes the :active rule match, as 1 does for :hover.
    doc.styles.style_store.state_bits(doc.styles.style_store.acquire(by_id_in(document, "t"))) = 2;
    EXPECT_TRUE(detail::pseudo_state_reveals_hidden_subtree(doc, a));
}

// Uses the very change that makes the selector query answer true, so a false answer here shows
// that the pseudo query does not report reveals caused by plain selectors.
TEST(Reveal, NoPseudoRulesMeansNoReveal) {
    Document document;
    document.set_html(kMenuBar);
    set_class(document, "bar", "open");
    ASSERT_TRUE(probe::styles(document).pseudo_rules.empty());
    EXPECT_FALSE(detail::pseudo_state_reveals_hidden_subtree(*probe::record_of(document), block_index(document, "bar")));
}

// Two inline blocks on one line; the first collected while hidden stands
// alone, outside the run that holds the second.
constexpr const char* kHiddenInline = "<style>body{margin:0}.ib{display:inline-block;width:40px;height:10px}"
                                      ".tall{height:30px}[hidden]{display:none}</style>"
                                      "<span id=f class=ib hidden></span><span id=g class='ib tall'></span>";

// The attribute is removed directly in the DOM, then matches, cache and block styles are refreshed
// by hand, so the blocks keep the arrangement of the hidden state. The first box is now visible
// but still outside the line's run, which counts as stranded for the whole document and for its
// own index. The second sits inside its run and does not.
TEST(Reveal, InlineBlockCollectedWhileHiddenIsStrandedOnceShownInPlace) {
    Document document;
    document.set_html(kHiddenInline);
    detail::DocumentImpl& doc = *probe::record_of(document);
    EXPECT_FALSE(detail::restyle_strands_a_box(doc, -1)) << "a hidden block is where it belongs";

    lxb_dom_element_remove_attribute(by_id_in(document, "f"), reinterpret_cast<const lxb_char_t*>("hidden"), 6);
    ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(doc, -1));
    probe::styles(document).resolver->clear_cache();
    detail::restyle_all_blocks(doc);
    EXPECT_TRUE(detail::restyle_strands_a_box(doc, -1));
    EXPECT_TRUE(detail::restyle_strands_a_box(doc, block_index(document, "f")));
    EXPECT_FALSE(detail::restyle_strands_a_box(doc, block_index(document, "g"))) << "inside its run";
    EXPECT_FALSE(detail::restyle_strands_a_box(doc, int(doc.blocks.size())));

    // Collecting again from the current DOM puts both boxes into one run, which clears the
    // condition.
    detail::recollect_blocks_from_current_dom(doc);
    EXPECT_FALSE(detail::restyle_strands_a_box(doc, -1));
}

// The span owns a block because it is a flex item. Once the row turns to display:none in place,
// that span is an inline element with a block of its own, which could look like a stranded box.
// The hidden row must rule that out. The [hidden] rule comes last in the sheet because it ties
// with .row in specificity.
TEST(Reveal, InlineChildOfAFlexRowHiddenInPlaceIsNotStranded) {
    Document document;
    document.set_html("<style>.row{display:flex}[hidden]{display:none}</style>"
                      "<div id=row class=row><span id=s>x</span></div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    lxb_dom_element_set_attribute(by_id_in(document, "row"), reinterpret_cast<const lxb_char_t*>("hidden"), 6,
                                  reinterpret_cast<const lxb_char_t*>(""), 0);
    ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(doc, -1));
    probe::styles(document).resolver->clear_cache();
    detail::restyle_all_blocks(doc);
    ASSERT_GE(block_index(document, "s"), 0) << "a restyle to display:none keeps the row's children";
    EXPECT_FALSE(detail::restyle_strands_a_box(doc, -1)) << "it takes no place while the row is hidden";
}

TEST(Reveal, ShownInlineBlockSharesTheLineAsInAFreshLoad) {
    Document shown;
    shown.set_html(kHiddenInline);
    // The first layout runs while the box is hidden, so the second has to correct existing blocks
    // instead of building them for the first time.
    shown.layout(200, 100, nullptr);
    shown.remove_attribute_by_id("f", "hidden");
    shown.layout(200, 100, nullptr);

    Document fresh;
    // Searching for the leading space and the closing bracket skips the [hidden] selector in the
    // sheet. Seven characters are then cut, the space and the word, which leaves the bracket in
    // place.
    fresh.set_html(std::string(kHiddenInline).replace(std::string(kHiddenInline).find(" hidden>"), 7, ""));
    fresh.layout(200, 100, nullptr);
    for (const char* id : {"f", "g"}) {
        const Rect got = probe::block_rect(shown, std::size_t(block_index(shown, id)));
        const Rect want = probe::block_rect(fresh, std::size_t(block_index(fresh, id)));
        EXPECT_EQ(got.x, want.x) << id;
        EXPECT_EQ(got.y, want.y) << id;
        EXPECT_EQ(got.w, want.w) << id;
        EXPECT_EQ(got.h, want.h) << id;
    }
    // The first box is 40 wide and no space separates the spans, so the second starts at x 40.
    // This pins the reference itself, since two equally wrong layouts would pass the loop above.
    EXPECT_EQ(probe::block_rect(fresh, std::size_t(block_index(fresh, "g"))).x, 40) << "one line";
}

// Each block as a line: tag, parent, run flag, text and rect.
std::string block_lines(const Document& document) {
    std::string out;
    for (const Block& b : probe::blocks(document)) {
        const Rect& r = detail::block_rect(*probe::record_of(document), b);
        out += "<" + b.tag + "> p=" + std::to_string(b.parent) + (b.anonymous_run ? " run" : "") + " '" + b.text +
               "' " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
               std::to_string(r.h) + "\n";
    }
    return out;
}

// A change of a box's kind by class or by style, then a layout, gives the
// blocks and rects of a fresh load of the markup it leaves.
struct KindChange {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* before; // markup; the changed element is #x
    const char* attribute;
    // An empty string is not the same as null: it sets the attribute with no value, as the cases
    // that add "hidden" do.
    const char* value; // null: the attribute is removed
    const char* after;
};

class BoxKindChange : public ::testing::TestWithParam<KindChange> {};

TEST_P(BoxKindChange, LaysOutAsAFreshLoad) {
    const KindChange& c = GetParam();
    // Case markup is appended after this sheet, so a style element inside a case comes later in
    // the cascade. The .f[hidden] rule outranks .f, and .fl sets no display, so the class "fl n"
    // gives a float that is hidden.
    const std::string sheet = "<style>body{margin:0}.f{display:flex;gap:5px}.f[hidden]{display:none}"
                              ".b{display:block}.n{display:none}.i{display:inline}.fl{float:left}.big{font-size:30px}</style>";
    Document changed;
    changed.set_html(sheet + c.before);
    // Collects and lays out the old state first, so that the change meets existing blocks.
    changed.layout(300, 200, nullptr);
    if (c.value != nullptr) {
        ASSERT_TRUE(changed.set_attribute_by_id("x", c.attribute, c.value));
    } else {
        ASSERT_TRUE(changed.remove_attribute_by_id("x", c.attribute));
    }
    changed.layout(300, 200, nullptr);
    Document fresh;
    fresh.set_html(sheet + c.after);
    fresh.layout(300, 200, nullptr);
    EXPECT_EQ(block_lines(changed), block_lines(fresh));
}

// In each case the last markup must be the first with the attribute change written into it, or the
// comparison is meaningless. For example, RowHiddenAtLoadShownHasItsItems passes null and its
// result lacks "hidden", while BoldTextHiddenAttr passes an empty string and its result gains it.
// Many changes appear both by class and by style, because one goes through selector matching and
// the other through the inline declaration.
INSTANTIATE_TEST_SUITE_P(
    Reveal, BoxKindChange,
    ::testing::Values(
        KindChange{"SpanTurnedBlockLeavesItsLine", "<p>a <span id=x>bb</span> c</p>", "class", "b",
                   "<p>a <span id=x class=b>bb</span> c</p>"},
        KindChange{"SpanTurnedBlockByStyle", "<p>a <span id=x>bb</span> c</p>", "style", "display:block",
                   "<p>a <span id=x style='display:block'>bb</span> c</p>"},
        KindChange{"SpanFloatedLeavesItsLine", "<p>a <span id=x>bb</span> c</p>", "class", "fl",
                   "<p>a <span id=x class=fl>bb</span> c</p>"},
        KindChange{"RowHiddenAtLoadShownHasItsItems", "<div id=x class=f hidden><span>one</span> <span>two</span></div>",
                   "hidden", nullptr, "<div id=x class=f><span>one</span> <span>two</span></div>"},
        KindChange{"ContainerTurnedFlexByStyle", "<div id=x><span>one</span> <span>two</span></div>", "style",
                   "display:flex", "<div id=x style='display:flex'><span>one</span> <span>two</span></div>"},
        KindChange{"FlexTurnedBlockByStyle", "<div id=x style='display:flex'><span>xx</span> yy</div>", "style",
                   "display:block", "<div id=x style='display:block'><span>xx</span> yy</div>"},
        KindChange{"FlexTurnedBlockByClass", "<div id=x class=f><span>one</span> <span>two</span></div>", "class", "b",
                   "<div id=x class=b><span>one</span> <span>two</span></div>"},
        KindChange{"DivTurnedInline", "<div>x<div id=x>bb</div>y</div>", "class", "i",
                   "<div>x<div id=x class=i>bb</div>y</div>"},
        KindChange{"WhiteSpaceBakedIntoText", "<p id=x>a   b</p>", "style", "white-space:pre",
                   "<p id=x style='white-space:pre'>a   b</p>"},
        KindChange{"TextTransformBakedIntoText", "<p id=x>ab</p>", "style", "text-transform:uppercase",
                   "<p id=x style='text-transform:uppercase'>ab</p>"},
        KindChange{"BoldTextHidden", "<p>a <b id=x>bb</b> c</p>", "class", "n", "<p>a <b id=x class=n>bb</b> c</p>"},
        KindChange{"BoldTextHiddenByStyle", "<p>a <b id=x>bb</b> c</p>", "style", "display:none",
                   "<p>a <b id=x style='display:none'>bb</b> c</p>"},
        KindChange{"BoldTextGrows", "<p>a <b id=x>bb</b> c</p>", "class", "big", "<p>a <b id=x class=big>bb</b> c</p>"},
        KindChange{"BoldTextGrowsByStyle", "<p>a <b id=x>bb</b> c</p>", "style", "font-size:30px",
                   "<p>a <b id=x style='font-size:30px'>bb</b> c</p>"},
        KindChange{"BoldTextShownByStyle", "<p>a <b id=x style='display:none'>bb</b> c</p>", "style", nullptr,
                   "<p>a <b id=x>bb</b> c</p>"},
        KindChange{"SpanHiddenKeepsItsLine", "<p>a <span id=x>bb</span> c</p>", "class", "n",
                   "<p>a <span id=x class=n>bb</span> c</p>"},
        KindChange{"HiddenSpanShownInItsLine", "<p>a <span id=x class=n>bb</span> c</p>", "class", "i",
                   "<p>a <span id=x class=i>bb</span> c</p>"},
        KindChange{"HiddenSpanShownAsBlock", "<p>a <span id=x class=n>bb</span> c</p>", "class", "b",
                   "<p>a <span id=x class=b>bb</span> c</p>"},
        KindChange{"SpanTurnedFlexMakesItsBoldAnItem", "<p><span id=x>delta <b>eps</b></span></p>", "style",
                   "display:flex", "<p><span id=x style='display:flex'>delta <b>eps</b></span></p>"},
        KindChange{"HiddenSpanFloated", "<style>span[hidden]{display:none}</style><p>a <span id=x hidden>bb</span> c</p>",
                   "class", "fl", "<style>span[hidden]{display:none}</style><p>a <span id=x hidden class=fl>bb</span> c</p>"},
        KindChange{"HiddenFloatTakesNoPlace", "<span id=x>bb</span> c", "style",
                   "display:none;float:left;width:33px;height:12px",
                   "<span id=x style='display:none;float:left;width:33px;height:12px'>bb</span> c"},
        KindChange{"BoxInALineHiddenReachesItsSiblingBlock",
                   "<style>.s[hidden]+div{padding-left:5px}</style><div><span id=x class=s style='display:inline-block'>"
                   "a</span><div>b</div></div>",
                   "hidden", "",
                   "<style>.s[hidden]+div{padding-left:5px}</style><div><span id=x class=s style='display:inline-block' "
                   "hidden>a</span><div>b</div></div>"},
        KindChange{"FloatHiddenAfterALine", "<div>a <div id=x class=fl>f</div> b</div>", "class", "fl n",
                   "<div>a <div id=x class='fl n'>f</div> b</div>"},
        KindChange{"BlockHiddenAfterALine", "<div>a <div id=x>f</div> b</div>", "class", "n",
                   "<div>a <div id=x class=n>f</div> b</div>"},
        KindChange{"HiddenBoxInALineOfAContainerTurnedFlex", "<div id=x>text <div class=n>two</div></div>", "style",
                   "display:flex", "<div id=x style='display:flex'>text <div class=n>two</div></div>"},
        KindChange{"BoldTextShown", "<p>a <b id=x class=n>bb</b> c</p>", "class", "i",
                   "<p>a <b id=x class=i>bb</b> c</p>"},
        KindChange{"NestedBoldTextHidden", "<div><p>a <i><b id=x>bb</b> d</i> c</p></div>", "class", "n",
                   "<div><p>a <i><b id=x class=n>bb</b> d</i> c</p></div>"},
        KindChange{"BoldTextHiddenAttr", "<style>b[hidden]{display:none}</style><p>a <b id=x>bb</b> c</p>", "hidden", "",
                   "<style>b[hidden]{display:none}</style><p>a <b id=x hidden>bb</b> c</p>"}),
    [](const ::testing::TestParamInfo<KindChange>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvaneui
