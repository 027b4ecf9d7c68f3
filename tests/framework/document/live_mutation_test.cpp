/*
 * Changes one attribute or text of a loaded document and checks how far the effect spreads through
 * computed styles, block metadata, layout requests and repaint areas. A typical test loads small
 * markup, plants a marker width or clears the waiting work, makes the change through the mutation
 * functions, and then reads the state through the probe. The order matters: a load recomputes
 * styles and can leave work of its own, so markers and clearing come after it and before the
 * change. Tests of batches switch the batch flag by hand around the change and inspect the queued
 * operations instead of the settled result.
 */
#include "support/loaded_document.hpp"

#include "document/effective_transform.hpp"
#include "document/live_mutation.hpp"
#include "document/restyle.hpp"
#include "layout/scroll_geometry.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/document.h>
#include <lexbor/dom/interfaces/element.h>
#include <lexbor/html/interfaces/document.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::block_index;
using test::by_id_in;
using test::computed_of;

// True means the change was taken. Setting the value an attribute already has and passing an empty
// name both give false, so tests can use the result to tell a real change from a refused one.
bool set_attr(Document& document, std::string_view id, std::string_view name, std::string_view value) {
    return detail::set_attribute_on_element(*probe::record_of(document), by_id_in(document, id), name, value);
}

// A value no restyle would compute; it survives only when the block is left alone.
constexpr std::int32_t kSentinel = 777;

// Writes only the width, so any restyle of the element replaces it, with -1 when no rule sets a
// width. The ASSERT leaves just this helper: after a failed lookup the calling test still runs on,
// without a marker.
void plant_sentinel(Document& document, std::string_view id) {
    const int index = block_index(document, id);
    ASSERT_GE(index, 0);
    probe::styles(document).style_store.computed(probe::blocks(document)[std::size_t(index)].element).width = kSentinel;
}

// The rule gives #a 50, while #b still shows 777, which proves that its style was not computed
// again even to the same result.
TEST(LiveMutation, ClassChangeRestylesOnlyThatBlock) {
    Document document;
    document.set_html("<style>.hot{width:50px}</style><div id=a>x</div><div id=b>y</div>");
    plant_sentinel(document, "b");
    EXPECT_TRUE(set_attr(document, "a", "class", "hot"));
    EXPECT_EQ(computed_of(document, "a").width, 50);
    EXPECT_EQ(computed_of(document, "b").width, kSentinel);
    const auto& block = probe::blocks(document)[std::size_t(block_index(document, "a"))];
    EXPECT_EQ(block.classes, std::vector<std::string>{"hot"});
}

// A class no selector names restyles and moves nothing, however deep the
// element: only its area is repainted (painting reads some classes), where a
// transformed ancestor draws it.
TEST(LiveMutation, AClassNoRuleTestsRestylesAndMovesNothingAtAnyDepth) {
    struct Case {
        int depth;
        int shifted_at; // the level translated by 50px, -1 for none
    };
    // The cases cover a shallow leaf, one under 299 ancestors, and the same depth with a
    // translated ancestor at level 7. The sheet does have class rules, so the document cannot skip
    // the work merely because no class is ever tested.
    for (const Case c : {Case{1, -1}, Case{300, -1}, Case{300, 7}}) {
        std::string html = "<style>body{margin:0} div{padding:1px} .deep .x{color:red}</style>";
        for (int i = 0; i < c.depth; ++i) {
            // The innermost level is tested first, so at depth 1 the only div is the leaf.
            html += i == c.depth - 1 ? "<div id=leaf>" : i == c.shifted_at ? "<div style='transform:translateX(50px)'>" : "<div>";
        }
        html += "x";
        for (int i = 0; i < c.depth; ++i) html += "</div>";
        Document document;
        document.set_html(html);
        document.layout(800, 600, nullptr);
        plant_sentinel(document, "leaf");
        // Whatever the load and layout marked is dropped here; otherwise the loop over the dirty
        // rects below would also meet areas that are not the leaf's.
        probe::dirty_rects(document).clear();
        probe::paint_dirty(document) = false;
        const Rect before = probe::block_rect(document, std::size_t(block_index(document, "leaf")));

        EXPECT_TRUE(set_attr(document, "leaf", "class", "unused")) << c.depth;
        EXPECT_EQ(computed_of(document, "leaf").width, kSentinel) << "restyled at depth " << c.depth;
        EXPECT_FALSE(probe::record_of(document)->layout_dirty) << c.depth;
        EXPECT_TRUE(probe::relayout_roots(document).empty()) << c.depth;
        const auto& leaf = probe::blocks(document)[std::size_t(block_index(document, "leaf"))];
        EXPECT_EQ(leaf.classes, std::vector<std::string>{"unused"});
        // A transformed box's bounds are widened by a pixel for rounding.
        const int shift = c.shifted_at >= 0 ? 50 : 0;
        // The block rect is the layout position without the transform, so the shift is added here.
        // At depth 300 the 299 ancestors with 1px of padding put the leaf at x 299; with the
        // translated level the repaint is expected at 299 + 50 - 1 = 348, and 2px wider than the
        // box.
        const int pad = c.shifted_at >= 0 ? 1 : 0;
        const std::vector<Rect>& dirty = probe::dirty_rects(document);
        ASSERT_FALSE(dirty.empty()) << c.depth;
        for (const Rect& r : dirty) {
            EXPECT_EQ(r.x, before.x + shift - pad) << c.depth;
            EXPECT_EQ(r.y, before.y - pad) << c.depth;
            EXPECT_EQ(r.w, before.w + 2 * pad) << c.depth;
            EXPECT_EQ(r.h, before.h + 2 * pad) << c.depth;
        }
    }
}

// A class no rule tests inside a scrolled scroller repaints where the box
// shows, after a scroll and after a reload that restores it: the document
// knows that a block scrolled and walks up for the offset.
TEST(LiveMutation, AClassNoRuleTestsRepaintsWhereAScrolledBoxShows) {
    const std::string html =
        "<style>body{margin:0}#s{overflow:scroll;height:100px}.x .y{color:red}</style>"
        "<div id=s><div style='height:60px'></div><div><div id=leaf>x</div></div>"
        "<div style='height:400px'></div></div>";
    Document document;
    document.set_html(html);
    document.layout(800, 600, nullptr);
    // The filler blocks make the content far taller than the 100px scroller, so an offset of 25
    // lies within its range.
    ASSERT_TRUE(detail::set_block_scroll_y(*probe::record_of(document), block_index(document, "s"), 25));
    // The second pass never sets the offset again, so its expectation holds only if the reload
    // carried the 25 over.
    for (int reload = 0; reload < 2; ++reload) {
        if (reload == 1) {
            document.set_html(html);
            document.layout(800, 600, nullptr);
        }
        const Rect box = probe::block_rect(document, std::size_t(block_index(document, "leaf")));
        probe::dirty_rects(document).clear();
        EXPECT_TRUE(set_attr(document, "leaf", "class", reload == 0 ? "unused" : "other"));
        const std::vector<Rect>& dirty = probe::dirty_rects(document);
        ASSERT_FALSE(dirty.empty()) << reload;
        // The block rect ignores scrolling: the leaf lies at y 60 below the first filler but shows
        // at 60 - 25 = 35, which is where the repaint has to be.
        EXPECT_EQ(dirty.front().y, box.y - 25) << reload;
    }
}

// The store's count of transformed slots lets a deep transform query skip
// its walk; it must follow every restyle that gives or takes a transform.
TEST(LiveMutation, TheCountOfTransformedSlotsFollowsRestyles) {
    // The 40 plain levels put the transformed ancestor far above the leaf, so the query has to
    // reach across a deep chain to find it.
    std::string html = "<style>.t{transform:translateX(30px)}</style><div class=t id=top>";
    for (int i = 0; i < 40; ++i) html += "<div>";
    html += "<div id=leaf>x</div>";
    for (int i = 0; i < 40; ++i) html += "</div>";
    html += "</div>";
    Document document;
    document.set_html(html);
    document.layout(800, 600, nullptr);
    // Read through the probe each time: a read settles the waiting writes.
    const auto slots = [&] { return probe::styles(document).style_store.transformed_slots(); };
    const auto leaf_shift = [&] { return effective_transform_for(*probe::record_of(document), block_index(document, "leaf")).e; };
    EXPECT_EQ(slots(), 1u);
    EXPECT_EQ(leaf_shift(), 30.0f);
    // The leaf now has its own 30px on top of the 30px from #top, so two slots are counted and the
    // shifts add up to 60.
    EXPECT_TRUE(set_attr(document, "leaf", "class", "t"));
    EXPECT_EQ(slots(), 2u);
    EXPECT_EQ(leaf_shift(), 60.0f);
    EXPECT_TRUE(set_attr(document, "top", "class", ""));
    EXPECT_TRUE(set_attr(document, "leaf", "class", ""));
    EXPECT_EQ(slots(), 0u);
    EXPECT_EQ(leaf_shift(), 0.0f);
    // A transform from an inline style has to be counted like one from a rule; if it were missed,
    // the query could skip its walk and lose the scale.
    EXPECT_TRUE(set_attr(document, "leaf", "style", "transform:scale(2)"));
    EXPECT_EQ(slots(), 1u);
    EXPECT_NE(effective_transform_for(*probe::record_of(document), block_index(document, "leaf")).a, 1.0f);
    // The old page still held one transformed slot, so the count must also drop when a load
    // replaces the elements, not only on a restyle.
    document.set_html("<div id=leaf>x</div>");
    EXPECT_EQ(slots(), 0u);
}

// Equal values have to be caught before any work is marked: the result is false, and neither a
// repaint nor a layout is left waiting.
TEST(LiveMutation, SettingTheSameValueDoesNothing) {
    Document document;
    document.set_html("<style>.hot{width:50px}</style><div id=a class=hot>x</div>");
    probe::dirty_rects(document).clear();
    EXPECT_FALSE(set_attr(document, "a", "class", "hot"));
    EXPECT_TRUE(probe::dirty_rects(document).empty());
    EXPECT_TRUE(probe::relayout_roots(document).empty());
}

// A missing attribute and an empty one both read as empty text, so presence has to be checked
// apart from the value. Otherwise this would pass for setting the same value and the attribute
// would never be added.
TEST(LiveMutation, MissingAttributeSetToEmptyIsAdded) {
    Document document;
    document.set_html("<div id=a>x</div>");
    EXPECT_TRUE(set_attr(document, "a", "title", ""));
    EXPECT_TRUE(lxb_dom_element_has_attribute(by_id_in(document, "a"), reinterpret_cast<const lxb_char_t*>("title"), 5));
}

// Removing an attribute that the element does not have is refused in the same way, so false covers
// both bad arguments and changes without effect.
TEST(LiveMutation, NullElementOrEmptyNameIsRefused) {
    Document document;
    document.set_html("<div id=a>x</div>");
    EXPECT_FALSE(detail::set_attribute_on_element(*probe::record_of(document), nullptr, "class", "x"));
    EXPECT_FALSE(set_attr(document, "a", "", "x"));
    EXPECT_FALSE(detail::remove_attribute_on_element(*probe::record_of(document), by_id_in(document, "a"), "class"));
}

// The class sits on #a but the rule styles the p inside it, so restyling the changed element alone
// would miss it. The marker on #q shows that the restyle stops at the end of that subtree.
TEST(LiveMutation, AttributeInADescendantSelectorRestylesTheSubtree) {
    Document document;
    document.set_html("<style>.dark p{width:40px}</style><div id=a><p id=p>t</p></div><p id=q>u</p>");
    plant_sentinel(document, "q");
    EXPECT_TRUE(set_attr(document, "a", "class", "dark"));
    EXPECT_EQ(computed_of(document, "p").width, 40);
    EXPECT_EQ(computed_of(document, "q").width, kSentinel);
}

// An element with display:none has no block, so there is nothing to restyle in place when the menu
// opens; the block list has to be collected anew. Block indexes taken before such a change must
// not be reused, which is why the test looks the menu up again.
TEST(LiveMutation, OpeningAMenuRecollectsTheRevealedBlocks) {
    Document document;
    document.set_html("<style>.menu{display:none}.open > .menu{display:block}</style>"
                      "<div id=bar><span id=label>File</span><menu id=menu class=menu>New</menu></div>");
    ASSERT_LT(block_index(document, "menu"), 0);
    EXPECT_TRUE(set_attr(document, "bar", "class", "open"));
    EXPECT_GE(block_index(document, "menu"), 0);
    EXPECT_EQ(probe::content_size(document).width, 0);
    EXPECT_EQ(probe::content_size(document).height, 0);
}

TEST(LiveMutation, DataAttributeSelectorsFollowSetAndRemove) {
    Document document;
    document.set_html("<style>[data-x]{width:30px}</style><div id=a>x</div>");
    EXPECT_TRUE(set_attr(document, "a", "data-x", "1"));
    EXPECT_EQ(computed_of(document, "a").width, 30);
    EXPECT_TRUE(detail::remove_attribute_on_element(*probe::record_of(document), by_id_in(document, "a"), "data-x"));
    // -1 is the computed width when nothing declares one, so the rule has stopped matching. The
    // block's attribute list must lose data-x too and keep only the id.
    EXPECT_EQ(computed_of(document, "a").width, -1);
    EXPECT_TRUE(probe::blocks(document)[std::size_t(block_index(document, "a"))].attrs ==
                (std::vector<std::pair<std::string, std::string>>{{"id", "a"}}));
}

// The sheet tests data-x, not data-y, so no selector result can change. The block must still
// report the new value, in its old place after the id, while the marker width and the empty
// relayout list show that neither style nor layout was touched.
TEST(LiveMutation, UnreferencedDataAttributeRefreshesMetadataWithoutRestyle) {
    Document document;
    document.set_html("<style>[data-x]{width:30px}</style><div id=a data-y=1>x</div>");
    plant_sentinel(document, "a");
    probe::relayout_roots(document).clear();
    EXPECT_TRUE(set_attr(document, "a", "data-y", "2"));
    EXPECT_EQ(computed_of(document, "a").width, kSentinel);
    EXPECT_TRUE(probe::relayout_roots(document).empty());
    const auto& attrs = probe::blocks(document)[std::size_t(block_index(document, "a"))].attrs;
    EXPECT_TRUE(attrs == (std::vector<std::pair<std::string, std::string>>{{"id", "a"}, {"data-y", "2"}}));
}

TEST(LiveMutation, BlocksOfAFreedElementReadNoAttributes) {
    // Blocks read their attributes from the element: one freed before the
    // next settle must leave its blocks reading none (never the freed list),
    // while the other blocks still read theirs.
    Document document;
    document.set_html("<div id=a data-k=v>x</div><div id=b data-k=w>y</div>");
    // Both indexes are taken while #a is still in the tree, since it cannot be found by id once
    // removed. The removal below calls lexbor directly rather than a mutation function, so the
    // block of #a stays in the list without its element.
    const std::size_t a = std::size_t(block_index(document, "a"));
    const std::size_t b = std::size_t(block_index(document, "b"));
    lxb_dom_node_t* node = lxb_dom_interface_node(by_id_in(document, "a"));
    lxb_dom_node_remove(node);
    lxb_dom_node_destroy_deep(node);
    EXPECT_TRUE(probe::blocks(document)[a].attrs.empty());
    EXPECT_TRUE(probe::blocks(document)[b].attrs ==
                (std::vector<std::pair<std::string, std::string>>{{"id", "b"}, {"data-k", "w"}}));
}

TEST(LiveMutation, InABatchTheChangeIsQueued) {
    Document document;
    document.set_html("<style>.hot{width:50px}</style><div id=a>x</div>");
    plant_sentinel(document, "a");
    // The flag is set by hand around the one change, so it takes the batch path without a view
    // sink being involved.
    probe::batch_active(document) = true;
    EXPECT_TRUE(set_attr(document, "a", "class", "hot"));
    probe::batch_active(document) = false;
    ASSERT_EQ(probe::attr_ops(document).size(), 1u);
    // The rule reaches only the element that carries the class, so the operation is rooted at its
    // own block. It carries no layout request, unlike the src change in
    // ImageSourceAlwaysAsksForLayout.
    EXPECT_EQ(probe::attr_ops(document)[0].root, block_index(document, "a"));
    EXPECT_FALSE(probe::attr_ops(document)[0].relayout);
    EXPECT_EQ(computed_of(document, "a").width, kSentinel) << "restyle waits for the settle step";
    // Classes are updated at once even though the style waits, so between the change and the
    // settle step a block can show new metadata beside its old computed style.
    EXPECT_EQ(probe::blocks(document)[std::size_t(block_index(document, "a"))].classes, std::vector<std::string>{"hot"});
}

TEST(LiveMutation, TextChangeMovesTextIntoTheBlock) {
    Document document;
    document.set_html("<p id=p>old</p><span id=s style='position:absolute'>x</span>");
    EXPECT_FALSE(detail::set_text_on_element(*probe::record_of(document), by_id_in(document, "p"), "old"));
    EXPECT_TRUE(detail::set_text_on_element(*probe::record_of(document), by_id_in(document, "p"), "new"));
    const int p = block_index(document, "p");
    std::string shown;
    int text_blocks = 0;
    // A block's descendants directly follow it in the list, so the walk can stop at the first
    // block outside the paragraph. It starts at the paragraph itself, so text left there by
    // mistake would show up in the joined string.
    for (std::size_t i = std::size_t(p); i < probe::blocks(document).size(); ++i) {
        if (!detail::is_descendant_of_or_self(probe::blocks(document), int(i), p)) break;
        shown += probe::blocks(document)[i].text;
        if (probe::blocks(document)[i].tag == "#text") ++text_blocks;
    }
    EXPECT_EQ(shown, "new");
    EXPECT_EQ(text_blocks, 1);
    EXPECT_TRUE(probe::blocks(document)[std::size_t(p)].text.empty()) << "the text lives in the #text block";
    EXPECT_FALSE(probe::relayout_roots(document).empty());
}

// New text leaves a positioned box's rect as it is only where its styles
// alone size it and it holds the text itself: text sized by its content, or
// in a text block of its own, is laid out again.
TEST(LiveMutation, TextOnAnAbsoluteElementRelayoutsOnlyWhereItsTextCanMoveABox) {
    // The span keeps its text in a separate text block, so even a fixed 40px by 20px size does not
    // spare the layout. The input holds its text itself: with both sizes given, or with all four
    // insets set, nothing can move, but with only a width its height still depends on the content.
    const struct {
        const char* markup;
        bool relayout;
    } cases[] = {
        {"<span id=s style='position:absolute'>x</span>", true},
        {"<span id=s style='position:absolute;width:40px;height:20px'>x</span>", true},
        {"<input id=s value=x style='position:absolute;width:40px;height:20px'>", false},
        {"<input id=s value=x style='position:absolute;left:0;right:9px;top:0;bottom:9px'>", false},
        {"<input id=s value=x style='position:absolute;width:40px'>", true},
    };
    for (const auto& c : cases) {
        Document document;
        document.set_html(c.markup);
        probe::relayout_roots(document).clear();
        EXPECT_TRUE(detail::set_text_on_element(*probe::record_of(document), by_id_in(document, "s"), "y")) << c.markup;
        EXPECT_EQ(!probe::relayout_roots(document).empty(), c.relayout) << c.markup;
        // Without a layout the new text must still be painted, either through a dirty rect or
        // through the flag that repaints without naming an area.
        EXPECT_FALSE(probe::dirty_rects(document).empty() && !probe::paint_dirty(document)) << c.markup;
    }
}

// New text shows as a load shows it: white space collapsed or kept, and
// transformed, as the element's style says.
TEST(LiveMutation, TextChangeShowsTheTextAsALoad) {
    Document document;
    document.set_html("<p id=p>old</p><p id=pre style='white-space:pre'>old</p><p id=up style='text-transform:uppercase'>old</p>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    const struct {
        const char* id;
        const char* given;
        const char* shown;
    } cases[] = {{"p", "line\nbreak  here", "line break here"}, {"pre", "line\nbreak", "line\nbreak"},
                 {"up", "shout", "SHOUT"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(detail::set_text_on_element(doc, by_id_in(document, c.id), c.given)) << c.id;
        const int own = block_index(document, c.id);
        std::string shown;
        // Starts one past the element's own block and stops before the subtree's end index, so
        // only text held by descendants is joined.
        for (std::size_t i = std::size_t(own) + 1; i < detail::subtree_end(doc.blocks, own); ++i) shown += doc.blocks[i].text;
        EXPECT_EQ(shown, c.shown) << c.id;
    }
}

// Without a block there is nothing to show the text in, so the call refuses and must do so before
// touching the DOM. A caller that gets false here can rely on the old text still being there.
TEST(LiveMutation, TextOnAnElementWithoutBlockLeavesTheDom) {
    Document document;
    document.set_html("<style>.h{display:none}</style><div id=a><em id=e class=h>old</em></div>");
    ASSERT_LT(block_index(document, "e"), 0);
    EXPECT_FALSE(detail::set_text_on_element(*probe::record_of(document), by_id_in(document, "e"), "new"));
    std::size_t length = 0;
    const lxb_char_t* t = lxb_dom_node_text_content(lxb_dom_interface_node(by_id_in(document, "e")), &length);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t), length), "old");
}

} // namespace
} // namespace orvaneui

namespace orvaneui {
namespace {

// An element of a second lexbor document without CSS support: lexbor cannot
// rematch it, so the change falls back to rebuilding the blocks from the DOM.
TEST(LiveMutation, FailedRematchRecollectsAndMarksTheOldAreaDirty) {
    Document document;
    document.set_html("<style>.hot{width:50px}</style><div id=a>x</div>");
    plant_sentinel(document, "a");
    // A size other than zero is planted first, so the zeros checked below can only come from the
    // fallback asking for a new layout.
    probe::set_laid_out(document, {100, 100});
    lxb_html_document_t* foreign = lxb_html_document_create();
    ASSERT_NE(foreign, nullptr);
    lxb_dom_element_t* element =
        lxb_dom_document_create_element(lxb_dom_interface_document(foreign), reinterpret_cast<const lxb_char_t*>("div"), 3, nullptr);
    ASSERT_NE(element, nullptr);

    // False does not mean that nothing happened here: the attribute is already written when the
    // rematch fails, and the blocks are rebuilt afterwards.
    EXPECT_FALSE(detail::set_attribute_on_element(*probe::record_of(document), element, "class", "hot"));
    EXPECT_TRUE(lxb_dom_element_has_attribute(element, reinterpret_cast<const lxb_char_t*>("class"), 5))
        << "the DOM keeps the new value";
    EXPECT_EQ(probe::content_size(document).width, 0) << "layout is asked for after the recollection";
    EXPECT_EQ(probe::content_size(document).height, 0);
    EXPECT_EQ(computed_of(document, "a").width, -1) << "the blocks were rebuilt from the DOM";
    // The element belongs to this second document and is freed with it, so this has to follow the
    // last check that reads the element.
    lxb_html_document_destroy(foreign);
}

} // namespace
} // namespace orvaneui

namespace orvaneui {
namespace {

// Neither width nor opacity is inherited, so the paragraph's computed style cannot change and its
// marker must survive.
TEST(LiveMutation, BlockLocalStyleChangeLeavesTheChildrenAlone) {
    Document document;
    document.set_html("<div id=a style='width:10px'><p id=p>t</p></div>");
    plant_sentinel(document, "p");
    EXPECT_TRUE(set_attr(document, "a", "style", "width:20px;opacity:0.5"));
    EXPECT_EQ(computed_of(document, "a").width, 20);
    EXPECT_EQ(computed_of(document, "p").width, kSentinel);
}

// Adding color, which is inherited, is enough to make the whole subtree stale. The paragraph's
// marker gives way to -1, the width of an element without a declaration.
TEST(LiveMutation, InheritedStyleChangeRestylesTheSubtree) {
    Document document;
    document.set_html("<div id=a style='width:10px'><p id=p>t</p></div>");
    plant_sentinel(document, "p");
    EXPECT_TRUE(set_attr(document, "a", "style", "width:20px;color:red"));
    EXPECT_EQ(computed_of(document, "p").width, -1);
}

// A new picture can have another natural size, so a layout is needed even though no style changes.
// In a batch the request travels with the queued operation; outside one it goes straight into the
// relayout list.
TEST(LiveMutation, ImageSourceAlwaysAsksForLayout) {
    Document document;
    document.set_html("<img id=i src=a.png>");
    probe::batch_active(document) = true;
    EXPECT_TRUE(set_attr(document, "i", "src", "b.png"));
    probe::batch_active(document) = false;
    ASSERT_EQ(probe::attr_ops(document).size(), 1u);
    EXPECT_TRUE(probe::attr_ops(document)[0].relayout);
    EXPECT_EQ(probe::blocks(document)[std::size_t(block_index(document, "i"))].control().img_src, "b.png");

    probe::relayout_roots(document).clear();
    EXPECT_TRUE(set_attr(document, "i", "src", "c.png"));
    EXPECT_FALSE(probe::relayout_roots(document).empty());
}

// The class on #a changes the match of #b, which is its sibling and not inside it. An operation
// rooted at #a would never reach #b, so the root moves up to #box, and selectors have to be
// matched again below it.
TEST(LiveMutation, SiblingSelectorsRootTheChangeAtTheParent) {
    Document document;
    document.set_html("<style>.on + p{width:60px}</style><div id=box><p id=a>a</p><p id=b>b</p></div>");
    probe::batch_active(document) = true;
    EXPECT_TRUE(set_attr(document, "a", "class", "on"));
    probe::batch_active(document) = false;
    ASSERT_EQ(probe::attr_ops(document).size(), 1u);
    EXPECT_EQ(probe::attr_ops(document)[0].root, block_index(document, "box"));
    EXPECT_TRUE(probe::attr_ops(document)[0].rematch);
}

TEST(LiveMutation, BodyChangeInABatchMarksTheRootStyle) {
    Document document;
    document.set_html("<style>body.dark{width:10px}</style><div id=a>x</div>");
    // The body is fetched through lexbor because it has no id to look up.
    lxb_dom_element_t* body = lxb_dom_interface_element(lxb_html_document_body_element(probe::html_document(document)));
    probe::batch_active(document) = true;
    EXPECT_TRUE(detail::set_attribute_on_element(*probe::record_of(document), body, "class", "dark"));
    probe::batch_active(document) = false;
    // A body change marks the root style and also queues an operation, so the settle step learns
    // of both the root and the selectors to match again.
    EXPECT_TRUE(probe::root_style_dirty(document));
    ASSERT_EQ(probe::attr_ops(document).size(), 1u);
    EXPECT_TRUE(probe::attr_ops(document)[0].rematch);
}

TEST(LiveMutation, ValueWithEmptyRectsOnlyRepaints) {
    Document document;
    document.set_html("<input id=i value=a>");
    // With every rect emptied there is no area to mark, so the change has to fall back to the
    // general paint flag. If it marked only rects, the new value would never be drawn.
    for (auto& b : probe::blocks(document)) b.doc_rect = {};
    probe::dirty_rects(document).clear();
    probe::paint_dirty(document) = false;
    probe::relayout_roots(document).clear();
    EXPECT_TRUE(set_attr(document, "i", "value", "b"));
    EXPECT_TRUE(probe::paint_dirty(document));
    EXPECT_TRUE(probe::dirty_rects(document).empty());
    EXPECT_TRUE(probe::relayout_roots(document).empty());
}

// The checked state follows the attribute and not the type, so it stays true when the checkbox
// becomes a text field, while text_entry turns on with the new type. The block is looked up after
// both changes, so no reference is held across them.
TEST(LiveMutation, InputMetadataFollowsItsAttributes) {
    Document document;
    document.set_html("<input id=i type=checkbox>");
    EXPECT_TRUE(set_attr(document, "i", "checked", ""));
    EXPECT_TRUE(set_attr(document, "i", "type", "text"));
    const auto& block = probe::blocks(document)[std::size_t(block_index(document, "i"))];
    EXPECT_TRUE(block.checked);
    EXPECT_EQ(block.control().input_type, "text");
    EXPECT_TRUE(block.text_entry);
}

} // namespace
} // namespace orvaneui

namespace orvaneui {
namespace {

// Without the inline style the sheet's 5px applies again. The two later writes check that a new
// value replaces the earlier inline declarations: 7 comes back after the removal, and 8 then takes
// the place of 7.
TEST(LiveMutation, RemovingTheStyleAttributeDropsItsDeclarations) {
    Document document;
    document.set_html("<style>div{width:5px}</style><div id=a style='width:10px'>x</div>");
    EXPECT_TRUE(detail::remove_attribute_on_element(*probe::record_of(document), by_id_in(document, "a"), "style"));
    EXPECT_EQ(computed_of(document, "a").width, 5);
    EXPECT_TRUE(set_attr(document, "a", "style", "width:7px"));
    EXPECT_EQ(computed_of(document, "a").width, 7);
    EXPECT_TRUE(set_attr(document, "a", "style", "width:8px"));
    EXPECT_EQ(computed_of(document, "a").width, 8);
}

} // namespace
} // namespace orvaneui
