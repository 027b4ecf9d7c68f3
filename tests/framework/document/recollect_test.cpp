/*
 * Checks two steps that carry DOM changes into the block list: rematching stylesheet rules against
 * elements, and collecting the blocks again from the DOM. Each test loads markup, changes the DOM
 * or the stored state directly through the probe, runs the step under test and looks blocks up
 * again by id, since a recollection may renumber blocks and style slots. The Recollect tests cover
 * what outlives a rebuild and what is reset by it. The RecollectBelow cases compare a rebuild
 * below one element with a rebuild of the whole list. The Rematch tests that read computed values
 * rematch first, then clear the resolver's cache, then recollect, as each step reads what the one
 * before it left.
 */
#include "support/loaded_document.hpp"
#include "input/input_state.hpp"

#include "document/block_recollection.hpp"
#include "document/element_styles_rematch.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <gtest/gtest.h>

namespace orvaneui {
namespace {

using test::block_index;
using test::by_id_in;
using test::computed_of;

// Returns a reference into the style store, so a test can assign the bits. The id must have a
// block: block_index gives -1 otherwise, which the cast turns into a huge index. Call it again
// after a recollection instead of keeping the reference, because the element may sit in another
// slot by then.
std::uint8_t& state_of(Document& document, std::string_view id) {
    return probe::styles(document).style_store.state_bits(
        probe::blocks(document)[std::size_t(block_index(document, id))].element);
}

// Changes only the attribute in the DOM. The Rematch tests follow it with a rematch, a cache clear
// and a recollection before they read computed values. The lengths are passed along, so the views
// need no terminating zero.
void set_attr(lxb_dom_element_t* element, std::string_view name, std::string_view value) {
    lxb_dom_element_set_attribute(element, reinterpret_cast<const lxb_char_t*>(name.data()), name.size(),
                                  reinterpret_cast<const lxb_char_t*>(value.data()), value.size());
}

TEST(Recollect, HoverAndActiveStatesComeBackInTheirChains) {
    Document document;
    document.set_html("<div id=outer><div id=a>a</div><div id=b>b</div></div><div id=f>f</div>");
    // The bits are 1 for hover, 2 for active and 4 for focus. So b is hovered and active (3),
    // while outer is only hovered, as the ancestor of a hovered block.
    state_of(document, "outer") = 1;
    state_of(document, "b") = 1 | 2;
    state_of(document, "f") = 4;
    // Real indices are stored here so that the -1 expected below shows a reset and not a value
    // that was never set.
    input_state(*probe::record_of(document)).hovered_block = block_index(document, "b");
    input_state(*probe::record_of(document)).focused_block = block_index(document, "f");
    // Pretends that a layout and a paint have already happened: one pending relayout root, a
    // laid-out size of 100 by 100 and nothing left to paint. The rebuild has to undo all three.
    probe::relayout_roots(document) = {0};
    probe::set_laid_out(document, {100, 100});
    probe::paint_dirty(document) = false;

    detail::recollect_blocks_from_current_dom(*probe::record_of(document));

    // The bits belong to elements, so they are found through the new blocks: 1 for outer, 3 for b,
    // 4 for f, and 0 for a, which had none.
    EXPECT_EQ(state_of(document, "outer"), 1);
    EXPECT_EQ(state_of(document, "b"), 3);
    EXPECT_EQ(state_of(document, "f"), 4) << "the focus bit stays in the store";
    EXPECT_EQ(state_of(document, "a"), 0);
    // Both chains are made from the saved bits, outermost block first: outer and b carry bit 1,
    // only b carries bit 2. This is the reverse of the order build_hover_chain returns.
    EXPECT_EQ(input_state(*probe::record_of(document)).hover_chain,
              (std::vector<int>{block_index(document, "outer"), block_index(document, "b")}));
    EXPECT_EQ(input_state(*probe::record_of(document)).active_chain, std::vector<int>{block_index(document, "b")});
    // These three are plain indices into the old list and could point at a different block in the
    // new one, so they are dropped and not translated.
    EXPECT_EQ(input_state(*probe::record_of(document)).hovered_block, -1);
    EXPECT_EQ(input_state(*probe::record_of(document)).active_block, -1);
    EXPECT_EQ(input_state(*probe::record_of(document)).focused_block, -1);
    // Positions and sizes measured for the old blocks mean nothing for the new ones: no relayout
    // root is left, the content size reads 0 and a paint is due.
    EXPECT_TRUE(probe::relayout_roots(document).empty());
    EXPECT_EQ(probe::content_size(document).width, 0);
    EXPECT_TRUE(probe::paint_dirty(document));
}

// An element with saved state gets its slot before the others do. Here b comes second in the
// markup but is the only one with a state bit, so it ends up in slot 0.
TEST(Recollect, SavedStatesTakeTheFirstSlots) {
    Document document;
    document.set_html("<div id=a>a</div><div id=b>b</div>");
    state_of(document, "b") = 1;
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    // Read after the recollection on purpose, as an ElementId taken before it need not name the
    // same slot.
    const detail::ElementId b = probe::blocks(document)[std::size_t(block_index(document, "b"))].element;
    EXPECT_EQ(detail::element_id_slot(b), 0u);
}

TEST(Recollect, ScrollPositionsComeBackByElement) {
    Document document;
    document.set_html("<div id=s style='overflow:auto;height:50px'>x</div><div id=t>y</div>");
    // Written straight into the block; no layout runs in this test that could limit it to the
    // scrollable height.
    probe::blocks(document)[std::size_t(block_index(document, "s"))].scroll_y = 120;
    // The id changes; the element pointer still finds the block.
    set_attr(by_id_in(document, "s"), "id", "renamed");
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    EXPECT_EQ(probe::blocks(document)[std::size_t(block_index(document, "renamed"))].scroll_y, 120);
    // The neighbour must stay at 0, which shows that the position went to its own element and was
    // not spread by index.
    EXPECT_EQ(probe::blocks(document)[std::size_t(block_index(document, "t"))].scroll_y, 0);
}

TEST(Recollect, CountsRunningAnimationsAgain) {
    Document document;
    document.set_html("<style>@keyframes k{to{opacity:1}}.a{animation:k 2s}</style>"
                      "<div class=a>x</div><div class=a>y</div>");
    // Zeroed by hand, so the 2 below can only come from the recollection counting the two divs
    // whose class names an animation.
    probe::active_animation_count(document) = 0;
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    EXPECT_EQ(probe::active_animation_count(document), 2);
}

TEST(Recollect, SeesStructureChangesOfTheDom) {
    Document document;
    document.set_html("<div id=a>a</div>");
    const std::size_t before = probe::blocks(document).size();
    // Removing only unlinks the node and does not free it, so element pointers held by the old
    // blocks stay valid while the recollection runs.
    lxb_dom_node_remove(lxb_dom_interface_node(by_id_in(document, "a")));
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    // Only fewer blocks are asked for, not an exact number, so the test does not depend on how
    // many blocks the div and its text had.
    EXPECT_LT(probe::blocks(document).size(), before);
    EXPECT_EQ(block_index(document, "a"), -1);
}

// No markup was ever set, so there is no DOM to collect from. The two blocks put in by hand show
// that the list is left as it was and not emptied, and the rematch reports false.
TEST(Recollect, WithoutADocumentNothingChanges) {
    Document document;
    probe::blocks(document).resize(2);
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    EXPECT_EQ(probe::blocks(document).size(), 2u);
    EXPECT_FALSE(detail::rematch_stylesheet_matches_for_subtree(*probe::record_of(document), -1));
}

// --- a rebuild below some elements ----------------------------------------------------------

lxb_dom_element_t* append_div(Document& document, lxb_dom_element_t* parent, std::string_view text) {
    // The new div is created by the document that will hold it and goes in as the last child of
    // parent. The block list knows nothing of it until the next recollection.
    lxb_dom_document_t* dom = lxb_dom_interface_document(probe::html_document(document));
    lxb_dom_element_t* div = lxb_dom_document_create_element(dom, reinterpret_cast<const lxb_char_t*>("div"), 3, nullptr);
    lxb_dom_node_text_content_set(lxb_dom_interface_node(div), reinterpret_cast<const lxb_char_t*>(text.data()),
                                  text.size());
    lxb_dom_node_insert_child(lxb_dom_interface_node(parent), lxb_dom_interface_node(div));
    return div;
}

// Every block: parent, tag, id, text and computed record.
std::string blocks_text(const Document& document) {
    std::string out;
    // The blocks are written in list order with their parent index, so a wrong order or a parent
    // index that was not shifted shows up as different text. Of the computed record, display and
    // width are written.
    for (const Block& b : probe::blocks(document)) {
        const detail::ComputedStyle& c = probe::styles(document).style_store.computed(b.element);
        out += std::to_string(b.parent) + ">" + b.tag + "#" + b.id + "'" + b.text + "' d" +
               std::to_string(int(c.display)) + " w" + std::to_string(c.width) + "; ";
    }
    return out;
}

// One change below a root element and the result expected of it. The change is a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct BelowCase {
    const char* name;
    const char* html;
    const char* root;
    void (*mutate)(Document&);
    // False: refused, nothing changed. True also when the new blocks did not
    // fit in and the whole list was rebuilt (BecomesInline).
    bool done;
    // A block outside the root that keeps its style slot, as only a rebuild
    // below the root leaves it ("" for none).
    const char* kept = "";
};

class RecollectBelow : public ::testing::TestWithParam<BelowCase> {};

// The blocks after a rebuild below the root are those of a whole rebuild.
TEST_P(RecollectBelow, MakesWhatAWholeRebuildMakes) {
    const BelowCase& c = GetParam();
    Document below;
    Document whole;
    // Both documents get the same markup, the same change and the same rematch, so any later
    // difference comes from the kind of rebuild. The index -1 rematches the whole body.
    for (Document* d : {&below, &whole}) {
        d->set_html(c.html);
        c.mutate(*d);
        ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(*probe::record_of(*d), -1));
    }
    detail::recollect_blocks_from_current_dom(*probe::record_of(whole));
    // Taken after the change and the rematch but before the rebuild, so that a refusal can be held
    // against exactly this state.
    const std::string before = blocks_text(below);
    const detail::ElementId kept =
        *c.kept != '\0' ? probe::blocks(below)[std::size_t(block_index(below, c.kept))].element : detail::ElementId{};
    // The root is looked up by id in this document, as nodes of the other one are not its own. The
    // call takes a list of nodes; each case passes one.
    const bool done = detail::recollect_blocks_below(*probe::record_of(below),
                                                     {lxb_dom_interface_node(by_id_in(below, c.root))});
    EXPECT_EQ(done, c.done);
    if (!done) {
        EXPECT_EQ(blocks_text(below), before) << "nothing changed";
        return;
    }
    EXPECT_EQ(blocks_text(below), blocks_text(whole));
    // Equal text does not tell how the blocks were made. An unchanged ElementId does, since a
    // whole rebuild hands out the slots anew.
    if (*c.kept != '\0') {
        EXPECT_EQ(probe::blocks(below)[std::size_t(block_index(below, c.kept))].element, kept);
    }
}

// The cases add blocks, take blocks away, change styles by class, put the root inside an inline
// run and turn the root itself inline. The name field becomes part of the test name, so it may
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecollectBelow,
    ::testing::Values(
        BelowCase{"Grows", "<div id=p><div id=r><i>x</i></div><div id=after><div id=deep>d</div></div></div><p id=end>e</p>",
                  "r",
                  [](Document& d) {
                      // Two more blocks below r push every later block back, so deep needs a
                      // parent index that has moved along with its parent.
                      append_div(d, by_id_in(d, "r"), "one");
                      append_div(d, by_id_in(d, "r"), "two");
                  },
                  true, "end"},
        BelowCase{"Shrinks", "<div id=p><div id=r><div>a</div><div>b</div><div>c</div></div><div id=after>z</div></div>",
                  "r",
                  [](Document& d) {
                      // Once the first child is gone its sibling becomes the first, so the two
                      // calls remove a and b and leave c.
                      lxb_dom_node_t* r = lxb_dom_interface_node(by_id_in(d, "r"));
                      lxb_dom_node_remove(r->first_child);
                      lxb_dom_node_remove(r->first_child);
                  },
                  true, "after"},
        BelowCase{"RestyledByItsClass",
                  "<style>.wide{width:40px}.wide>div{width:7px}</style><div id=p style='display:flex'><div id=r>"
                  "<div id=in>x</div></div><div id=s>s</div></div>",
                  "r", [](Document& d) { set_attr(by_id_in(d, "r"), "class", "wide"); }, true},
        BelowCase{"InARun", "<p id=p>a <span id=r style='display:inline-block'>b</span> c</p>", "r",
                  [](Document& d) { append_div(d, by_id_in(d, "r"), "more"); }, false},
        BelowCase{"BecomesInline", "<style>.inl{display:inline}</style><div id=p><div id=r>x</div><div id=s>s</div></div>",
                  "r", [](Document& d) { set_attr(by_id_in(d, "r"), "class", "inl"); }, true}),
    [](const ::testing::TestParamInfo<BelowCase>& info) { return std::string(info.param.name); });

// --- rematch ------------------------------------------------------------------------------

TEST(Rematch, NewClassesMatchAfterARematch) {
    Document document;
    document.set_html("<style>.wide{width:77px}.wide .in{width:12px}</style>"
                      "<div id=a style='height:9px'><div id=in class=in>x</div></div><div id=b>b</div>");
    // A width of -1 means that no rule sets one.
    EXPECT_EQ(computed_of(document, "a").width, -1);
    set_attr(by_id_in(document, "a"), "class", "wide");
    ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(*probe::record_of(document), block_index(document, "a")));
    // Drops results the resolver has cached, so that the recollection resolves styles from the new
    // matches.
    probe::styles(document).resolver->clear_cache();
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    EXPECT_EQ(computed_of(document, "a").width, 77);
    EXPECT_EQ(computed_of(document, "a").height, 9) << "the style attribute is matched again";
    EXPECT_EQ(computed_of(document, "in").width, 12) << "descendants are matched again";
}

TEST(Rematch, ClassesThatStopMatchingLoseTheirRules) {
    Document document;
    document.set_html("<style>.wide{width:77px}</style><p id=a class=wide>x</p>");
    EXPECT_EQ(computed_of(document, "a").width, 77);
    set_attr(by_id_in(document, "a"), "class", "");
    ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(*probe::record_of(document), -1));
    probe::styles(document).resolver->clear_cache();
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    EXPECT_EQ(computed_of(document, "a").width, -1);
    // The 16 pixels come from the built-in rule for p. A rematch must therefore bring back the
    // built-in rules along with those of the page.
    EXPECT_EQ(computed_of(document, "a").margin_top, 16) << "user-agent rules stay matched";
}

TEST(Rematch, AnIndexWithoutLiveElementRematchesTheBody) {
    Document document;
    document.set_html("<style>.k{width:5px}</style><div id=a>x</div><div id=b>y</div>");
    set_attr(by_id_in(document, "a"), "class", "k");
    set_attr(by_id_in(document, "b"), "class", "k");
    int text_block = -1;
    // Looks for a block that has no DOM element behind it, such as bare text; if there are
    // several, the last one is taken.
    for (std::size_t i = 0; i < probe::blocks(document).size(); ++i) {
        if (probe::styles(document).style_store.element_of(probe::blocks(document)[i].element) == nullptr) text_block = int(i);
    }
    ASSERT_GE(text_block, 0) << "an anonymous text block";
    // Neither a block without an element nor an index past the end of the list names a subtree, so
    // the whole body is rematched. That is why both a and b, and not just one of them, get the 5
    // pixels.
    ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(*probe::record_of(document), text_block));
    ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(*probe::record_of(document), 100000));
    probe::styles(document).resolver->clear_cache();
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    EXPECT_EQ(computed_of(document, "a").width, 5);
    EXPECT_EQ(computed_of(document, "b").width, 5);
}

TEST(Rematch, RepeatedRematchesDoNotPileUp) {
    Document document;
    document.set_html("<style>p{margin-top:3px}.x{margin-top:4px}</style><p id=p class=x style='width:2px'>x</p>");
    lxb_dom_element_t* p = by_id_in(document, "p");
    // Calls the rematch of one element directly, many times over. Afterwards the result must equal
    // that of a single match: .x beats p by specificity (4 over 3), and the style attribute still
    // gives the width of 2.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(lxb_html_document_element_styles_rematch(p), LXB_STATUS_OK);
    probe::styles(document).resolver->clear_cache();
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    EXPECT_EQ(computed_of(document, "p").margin_top, 4);
    EXPECT_EQ(computed_of(document, "p").width, 2);
}

TEST(Rematch, CustomPropertiesAreMatchedAgain) {
    Document document;
    document.set_html("<style>.a{--w:21px}.b{--w:22px}.a,.b{width:var(--w)}</style>"
                      "<div id=d class=a style='--h:4px;height:var(--h)'>x</div>");
    EXPECT_EQ(computed_of(document, "d").width, 21);
    // Only the value of --w differs between the classes, so the width moves from 21 to 22 only if
    // custom properties are matched again too. The height checks the same for a property declared
    // in the style attribute.
    set_attr(by_id_in(document, "d"), "class", "b");
    ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(*probe::record_of(document), block_index(document, "d")));
    probe::styles(document).resolver->clear_cache();
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    EXPECT_EQ(computed_of(document, "d").width, 22);
    EXPECT_EQ(computed_of(document, "d").height, 4);
}

// A null element gives an error status and no crash.
TEST(Rematch, ANullElementIsAnError) {
    EXPECT_NE(lxb_html_document_element_styles_rematch(nullptr), LXB_STATUS_OK);
}

} // namespace
} // namespace orvaneui
