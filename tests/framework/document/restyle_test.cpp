/*
 * Checks how a restyle takes new style values into existing blocks and when it asks for a layout
 * pass. A test loads markup, changes a class or a state bit, restyles a block, a subtree or all
 * blocks, and then reads the stored records and rectangles. The restyle functions return true when
 * a layout pass is needed; false means that the change was paint only or was already carried out
 * in place, as with moved positioned boxes. After a class change the element must be rematched and
 * the resolver's cache cleared before the restyle, which set_class does. Many tests write
 * rectangles by hand so that the expected positions can be worked out without a layout.
 */
#include "support/loaded_document.hpp"

#include "document/element_styles_rematch.hpp"
#include "document/restyle.hpp"
#include "support/document_markup.hpp"
#include "support/document_probe.hpp"
#include "document/block_helpers.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace orvaneui {
namespace {

using test::animated_of;
using test::block_index;
using test::by_id_in;
using test::computed_of;

// Returns a reference into the block list, valid only while that list is not rebuilt. The id must
// have a block, as the -1 of a failed lookup would become a huge index.
Block& block_of(Document& document, std::string_view id) {
    return probe::blocks(document)[std::size_t(block_index(document, id))];
}
// Reads the whole-pixel rectangle; rectf_of below reads its fractional twin. A move in place has
// to update both, so some tests check the two side by side.
Rect rect_of(Document& document, std::string_view id) {
    return probe::block_rect(document, std::size_t(block_index(document, id)));
}
RectF rectf_of(Document& document, std::string_view id) {
    return probe::block_rectf(document, std::size_t(block_index(document, id)));
}

// Gives the element new classes and rematches it, as a live class change would.
void set_class(Document& document, std::string_view id, std::string_view classes) {
    // The asserts return from this helper only, not from the test that called it. After a failure
    // here the test goes on with the old style.
    lxb_dom_element_t* element = by_id_in(document, id);
    ASSERT_NE(element, nullptr);
    lxb_dom_element_set_attribute(element, reinterpret_cast<const lxb_char_t*>("class"), 5,
                                  reinterpret_cast<const lxb_char_t*>(classes.data()), classes.size());
    ASSERT_EQ(lxb_html_document_element_styles_rematch(element), LXB_STATUS_OK);
    // Without this the resolver could answer from results cached before the rematch.
    probe::styles(document).resolver->clear_cache();
}

// Restyles this one block and not its descendants. True means that a layout pass is needed.
bool restyle(Document& document, std::string_view id) {
    return detail::restyle_block(*probe::record_of(document), block_index(document, id));
}

TEST(Restyle, BackgroundColourAloneNeedsNoLayout) {
    Document document;
    document.set_html("<style>.red{background-color:#ff0000}</style><div id=a>x</div>");
    set_class(document, "a", "red");
    EXPECT_FALSE(restyle(document, "a"));
    // Colours are packed as red, green, blue, alpha, so #ff0000 becomes 0xff0000ff with full
    // opacity. The current record and the base record must both take the new colour.
    EXPECT_EQ(animated_of(document, "a").background_color, 0xff0000ffu);
    EXPECT_EQ(detail::base_animated(*probe::record_of(document), block_of(document, "a")).background_color, 0xff0000ffu);
}

TEST(Restyle, PaddingNeedsLayout) {
    Document document;
    document.set_html("<style>.pad{padding-left:4px}</style><div id=a>x</div>");
    set_class(document, "a", "pad");
    // Padding changes the size of the box, and a restyle does not work that out for a block in
    // normal flow.
    EXPECT_TRUE(restyle(document, "a"));
    EXPECT_EQ(computed_of(document, "a").padding_left, 4);
}

// One changed field of a computed record, and whether that change alone calls for a layout pass.
struct FieldCase {
    const char* name;
    std::function<void(detail::ComputedStyle&)> change;
    bool layout;
};

TEST(Restyle, LayoutStyleChangedFieldByField) {
    // The first group affects the size or place of boxes and text; the second, from
    // radius_top_left on, affects painting or interaction only. A new field of the record belongs
    // in one of the two groups.
    const FieldCase cases[] = {
        {"margin_top", [](auto& c) { c.margin_top = 3; }, true},
        {"padding_bottom", [](auto& c) { c.padding_bottom = 3; }, true},
        {"border_left_width", [](auto& c) { c.border_left_width = 3; }, true},
        {"border_style_sides", [](auto& c) { c.border_style_sides = 2; }, true},
        {"border_collapse", [](auto& c) { c.border_collapse = 1; }, true},
        {"min_height", [](auto& c) { c.min_height = 3; }, true},
        {"height_percent", [](auto& c) { c.height_percent = 50; }, true},
        {"inset_percent", [](auto& c) { c.inset_percent = 1; }, true},
        {"font_family", [](auto& c) { c.font_family = 2; }, true},
        {"letter_spacing", [](auto& c) { c.letter_spacing = 50; }, true},
        {"text_indent_percent", [](auto& c) { c.text_indent_percent = 1; }, true},
        {"list_style_type", [](auto& c) { c.list_style_type = detail::ComputedStyle::ListStyleType::Decimal; }, true},
        {"vertical_align", [](auto& c) { c.vertical_align = detail::ComputedStyle::VerticalAlign::Top; }, true},
        {"float_side", [](auto& c) { c.float_side = detail::ComputedStyle::FloatSide::Left; }, true},
        {"border_box", [](auto& c) { c.border_box = 1; }, true},
        {"align_self", [](auto& c) { c.align_self = detail::ComputedStyle::AlignSelf::Center; }, true},
        {"flex_basis_percent", [](auto& c) { c.flex_basis_percent = 30; }, true},
        {"column_gap", [](auto& c) { c.column_gap = 8; }, true},
        {"margin_right_auto", [](auto& c) { c.margin_right_auto = 1; }, true},
        {"radius_top_left", [](auto& c) { c.radius_top_left = 4; }, false},
        {"visibility", [](auto& c) { c.visibility = detail::ComputedStyle::Visibility::Hidden; }, false},
        {"overflow", [](auto& c) { c.overflow = detail::ComputedStyle::Overflow::Hidden; }, false},
        {"z_index", [](auto& c) { c.z_index = 9; }, false},
        {"cursor", [](auto& c) { c.cursor = detail::ComputedStyle::Cursor::Text; }, false},
        {"resize", [](auto& c) { c.resize = detail::ComputedStyle::Resize::Both; }, false},
        {"background_clip", [](auto& c) { c.background_clip = detail::ComputedStyle::BackgroundClip::ContentBox; }, false},
        {"text_decoration_line", [](auto& c) { c.text_decoration_line = 1; }, false},
        {"font_weight_set", [](auto& c) { c.font_weight_set = 1; }, false},
    };
    // Each case starts from a fresh default record, so just one field differs. The value set must
    // not be the field's default, or the comparison would see no change.
    for (const FieldCase& fc : cases) {
        detail::ComputedStyle changed;
        fc.change(changed);
        EXPECT_EQ(detail::layout_style_changed(detail::ComputedStyle{}, changed), fc.layout) << fc.name;
    }
}

// A positioned parent, an absolute box in it and a child in that. The classes on abs each change
// one thing about its placement, except flexed, which also changes display. The class right sets
// left to auto, because with left, right and width all given, left would win.
constexpr const char* kPositioned =
    "<style>#p{position:relative;width:200px;height:100px}"
    "#abs{position:absolute;left:10px;top:5px;width:50px;height:20px}"
    "#abs.far{left:30px}#abs.flexed{left:30px;display:flex}"
    "#abs.half{width:50%}#abs.right{left:auto;right:10px}"
    ".framed{border-left:2px solid #000}</style>"
    "<div id=p><div id=abs><div id=kid>k</div></div></div>";

// Places the blocks as a layout pass would have.
void place(Document& document) {
    // The numbers follow the stylesheet: p sits at 100,50, so abs with left 10 and top 5 sits at
    // 110,55. Both rectangles of each block are written. Call it after set_html, which makes the
    // blocks.
    block_of(document, "p").doc_rect = {100, 50, 200, 100};
    block_of(document, "p").doc_rectf = {100, 50, 200, 100};
    block_of(document, "abs").doc_rect = {110, 55, 50, 20};
    block_of(document, "abs").doc_rectf = {110, 55, 50, 20};
    block_of(document, "kid").doc_rect = {110, 55, 50, 18};
    block_of(document, "kid").doc_rectf = {110, 55, 50, 18};
}

// A new left inset only shifts the box, so the restyle moves it without a layout pass. From left
// 10 to 30 the box goes from 110 to 130, and kid moves along by the same 20 pixels.
TEST(Restyle, AbsoluteBlockMovesInPlaceWithItsDescendants) {
    Document document;
    document.set_html(kPositioned);
    place(document);
    set_class(document, "abs", "far");
    EXPECT_FALSE(restyle(document, "abs"));
    EXPECT_EQ(rect_of(document, "abs").x, 130);
    EXPECT_EQ(rect_of(document, "abs").y, 55);
    EXPECT_EQ(rect_of(document, "abs").w, 50);
    EXPECT_EQ(rect_of(document, "abs").h, 20);
    EXPECT_FLOAT_EQ(rectf_of(document, "abs").x, 130.0f);
    EXPECT_EQ(rect_of(document, "kid").x, 130);
    EXPECT_FLOAT_EQ(rectf_of(document, "kid").x, 130.0f);
    EXPECT_EQ(rect_of(document, "p").x, 100) << "the parent stays";
}

TEST(Restyle, AbsoluteBlockLandsInsideThePresentParentBorder) {
    Document document;
    document.set_html(kPositioned);
    // The border has to be in the parent's computed record before abs is restyled, as the inset is
    // measured from the inner edge of the border. The rectangles are placed only after that
    // restyle.
    set_class(document, "p", "framed");
    detail::restyle_block(*probe::record_of(document), block_index(document, "p"));
    place(document);
    set_class(document, "abs", "far");
    EXPECT_FALSE(restyle(document, "abs"));
    // Parent at 100, border 2, left inset 30: 132 for the box, and the same for its child.
    EXPECT_EQ(rect_of(document, "abs").x, 100 + 2 + 30);
    EXPECT_EQ(rect_of(document, "kid").x, 100 + 2 + 30);
}

TEST(Restyle, PercentWidthResizesInPlace) {
    Document document;
    // The box holds nothing that its size lays out.
    std::string empty_box(kPositioned);
    // The 25 characters replaced are the kid element and the closing tag of abs. In the new text
    // kid follows abs as a sibling, which leaves abs empty.
    empty_box.replace(empty_box.find("<div id=kid>k</div></div>"), 25, "</div><div id=kid>k</div>");
    document.set_html(empty_box);
    place(document);
    set_class(document, "abs", "half");
    // With nothing inside, the new width of 100 touches only the box itself, so it can be set in
    // place.
    EXPECT_FALSE(restyle(document, "abs"));
    EXPECT_EQ(rect_of(document, "abs").w, 100) << "half of 200";
    EXPECT_FLOAT_EQ(rectf_of(document, "abs").w, 100.0f);
    EXPECT_EQ(rect_of(document, "abs").x, 110);
}

// What lies inside a resized box is laid out against its new size, which
// only a layout pass does.
TEST(Restyle, AResizedBoxWithContentNeedsTheLayoutPass) {
    Document document;
    document.set_html(kPositioned);
    place(document);
    // The same class as in the test before, but here kid lies inside the box. The width therefore
    // stays at 50 and the call asks for a layout pass.
    set_class(document, "abs", "half");
    EXPECT_TRUE(restyle(document, "abs"));
    EXPECT_EQ(rect_of(document, "abs").w, 50) << "left to the layout pass";
}

// The right edge of the parent is 100 + 200 = 300; minus the inset of 10 and the width of 50 that
// leaves 240. The child started at the same x as its box and must end there too.
TEST(Restyle, RightInsetPlacesFromTheRightEdge) {
    Document document;
    document.set_html(kPositioned);
    place(document);
    set_class(document, "abs", "right");
    EXPECT_FALSE(restyle(document, "abs"));
    EXPECT_EQ(rect_of(document, "abs").x, 100 + 200 - 10 - 50);
    EXPECT_EQ(rect_of(document, "kid").x, 100 + 200 - 10 - 50);
}

// The class changes left and display together. The new display needs a layout pass, which will
// place the box as well, so nothing is moved beforehand and both blocks stay at 110.
TEST(Restyle, InsetChangeTogetherWithDisplayNeedsLayoutAndMovesNothing) {
    Document document;
    document.set_html(kPositioned);
    place(document);
    set_class(document, "abs", "flexed");
    EXPECT_TRUE(restyle(document, "abs"));
    EXPECT_EQ(rect_of(document, "abs").x, 110);
    EXPECT_EQ(rect_of(document, "kid").x, 110);
}

// A positioned box between a left and a right inset; the class narrows it.
constexpr const char* kBetweenInsets =
    "<style>body{margin:0}#p{position:relative;width:200px;height:100px}"
    "#abs{position:absolute;left:10px;right:10px;top:5px}#abs.narrow{right:150px}</style>";

// A box between a left and a right inset, narrowed by a class, lands where a
// fresh load of the new markup puts it: its height from its content follows
// its new width, and a text field or an image keeps its own size between
// the insets, which only the layout pass knows.
TEST(Restyle, ABoxBetweenInsetsNarrowedInPlaceLandsAsAFreshLoad) {
    // Boxes that react differently to narrower insets: fields with their own size, with a set
    // height or width, an empty div of fixed height, and a div whose height comes from wrapped
    // text. Its width goes from 200 - 10 - 10 = 180 to 200 - 10 - 150 = 40.
    const char* boxes[] = {
        "<input id=abs value='some words'>",
        "<input id=abs value='some words' style='height:20px'>",
        "<textarea id=abs style='height:40px'>some words</textarea>",
        "<textarea id=abs style='width:30px;bottom:50px'>some words</textarea>",
        "<div id=abs style='height:20px'></div>",
        "<div id=abs>words that wrap into more lines</div>",
    };
    for (const char* box : boxes) {
        // The first layout gives the box real geometry to change. The class is then set through
        // the public call, and the second layout completes whatever that change left open.
        Document document;
        document.set_html(std::string(kBetweenInsets) + "<div id=p>" + box + "</div>");
        document.layout(400, 300, nullptr);
        ASSERT_TRUE(document.set_attribute_by_id("abs", "class", "narrow")) << box;
        document.layout(400, 300, nullptr);
        // The reference is loaded from the changed document's own markup, with the new class in
        // it, and laid out at the same size. The test needs no hard-coded numbers for text or
        // field sizes this way.
        Document fresh;
        fresh.set_html(test::serialized_markup(document));
        fresh.layout(400, 300, nullptr);
        const Rect got = rect_of(document, "abs");
        const Rect want = rect_of(fresh, "abs");
        EXPECT_EQ(got.x, want.x) << box;
        EXPECT_EQ(got.y, want.y) << box;
        EXPECT_EQ(got.w, want.w) << box;
        EXPECT_EQ(got.h, want.h) << box;
    }
}

// A select holds its text itself (no block inside it) and wraps it to its
// width: narrowed between its insets, its height is the layout pass's to find.
TEST(Restyle, AWrappedSelectNarrowedBetweenInsetsNeedsTheLayoutPass) {
    Document document;
    document.set_html(std::string(kBetweenInsets) +
                      "<div id=p><select id=abs><option>words that wrap into more lines</option></select></div>");
    document.layout(400, 300, nullptr);
    // A copy, so it still holds the old size after the restyle.
    const Rect laid_out = rect_of(document, "abs");
    // The parent's 200 minus 10 on either side. After the class change 40 would remain, but the
    // restyle must leave the 180 alone.
    ASSERT_EQ(laid_out.w, 180);
    set_class(document, "abs", "narrow");
    EXPECT_TRUE(restyle(document, "abs"));
    EXPECT_EQ(rect_of(document, "abs").w, 180) << "left to the layout pass";
    EXPECT_EQ(rect_of(document, "abs").h, laid_out.h);
}

// The box has top and bottom but no height, so its height follows from the box it is placed in:
// the viewport, or the parent when no viewport is known.
constexpr const char* kFixed = "<style>#p{width:300px;height:40px}"
                               "#f{position:fixed;left:5px;top:0;bottom:0;width:10px}#f.m{left:7px}</style>"
                               "<div id=p><div id=f></div></div>";

TEST(Restyle, FixedBlockWithoutViewportUsesItsParentBox) {
    Document document;
    document.set_html(kFixed);
    // A width of 0 stands for a viewport that is not known yet.
    probe::viewport_width(document) = 0;
    block_of(document, "p").doc_rect = {20, 30, 300, 40};
    block_of(document, "f").doc_rect = {25, 30, 10, 40};
    set_class(document, "f", "m");
    EXPECT_FALSE(restyle(document, "f"));
    // Measured from the parent at 20,30: 20 + 7 = 27 across and 30 + 0 down. Top and bottom of 0
    // span the parent's height of 40.
    EXPECT_EQ(rect_of(document, "f").x, 27);
    EXPECT_EQ(rect_of(document, "f").y, 30);
    EXPECT_EQ(rect_of(document, "f").h, 40);
}

TEST(Restyle, FixedBlockStretchesOverTheViewport) {
    Document document;
    document.set_html(kFixed);
    probe::viewport_width(document) = 800;
    probe::viewport_height(document) = 600;
    block_of(document, "p").doc_rect = {20, 30, 300, 40};
    // The old height of 40 differs from the viewport's on purpose, so that the stretching to 600
    // can be seen.
    block_of(document, "f").doc_rect = {5, 0, 10, 40};
    set_class(document, "f", "m");
    EXPECT_FALSE(restyle(document, "f"));
    // Now the viewport is the reference, so x is 7 and the parent's 20 plays no part. The height
    // is 600 with 0 off at top and bottom. The box is empty, so even this resize needs no layout
    // pass.
    EXPECT_EQ(rect_of(document, "f").x, 7);
    EXPECT_EQ(rect_of(document, "f").y, 0);
    EXPECT_EQ(rect_of(document, "f").w, 10);
    EXPECT_EQ(rect_of(document, "f").h, 600);
}

TEST(Restyle, PseudoStatesGoThroughTheOverlay) {
    Document document;
    document.set_html("<style>.row:hover{color:#ff0000}.row:active{background-color:#00ff00}"
                      ".row:focus{border-top-color:#0000ff}</style>"
                      "<div id=sel class=row aria-selected=true>x</div><div id=plain class=row>y</div>"
                      "<div id=off class=row>z</div>");
    // Sets hover (1), active (2) and focus (4) on two rows. The third row keeps no bits and shows
    // that the rules do not apply without a state.
    for (const char* id : {"sel", "plain"}) {
        probe::styles(document).style_store.state_bits(block_of(document, id).element) = 1 | 2 | 4;
    }
    detail::restyle_all_blocks(*probe::record_of(document));
    EXPECT_NE(animated_of(document, "sel").color, 0xff0000ffu) << "hover is suppressed on a selected row";
    EXPECT_EQ(animated_of(document, "sel").background_color, 0x00ff00ffu);
    EXPECT_EQ(animated_of(document, "sel").border_top_color, 0x0000ffffu);
    EXPECT_EQ(animated_of(document, "plain").color, 0xff0000ffu);
    EXPECT_EQ(animated_of(document, "plain").background_color, 0x00ff00ffu);
    EXPECT_EQ(animated_of(document, "off").background_color, 0u);

    // Clearing the bits does not change the record by itself; the restyle does, going back to the
    // value without the state, here no background at all. Colours alone need no layout pass.
    probe::styles(document).style_store.state_bits(block_of(document, "plain").element) = 0;
    EXPECT_FALSE(restyle(document, "plain"));
    EXPECT_EQ(animated_of(document, "plain").background_color, 0u) << "the state ended";
}

TEST(Restyle, AncestorHoverReachesDescendantsOnlyThroughTheSubtree) {
    Document document;
    document.set_html("<style>.menu:hover .item{color:#ff0000}</style>"
                      "<div id=m class=menu><div id=i class=item>x</div></div>");
    probe::styles(document).style_store.state_bits(block_of(document, "m").element) = 1;
    // Restyling the menu alone leaves the item's record as it was, though the hover rule now
    // matches the item. Whoever changes a state that descendants depend on has to restyle the
    // subtree.
    detail::restyle_block(*probe::record_of(document), block_index(document, "m"));
    EXPECT_NE(animated_of(document, "i").color, 0xff0000ffu);
    detail::restyle_subtree(*probe::record_of(document), block_index(document, "m"));
    EXPECT_EQ(animated_of(document, "i").color, 0xff0000ffu);
}

TEST(Restyle, AnimationCountFollowsTheNames) {
    Document document;
    document.set_html("<style>@keyframes spin{from{opacity:0}to{opacity:1}}"
                      ".anim{animation-name:spin;animation-duration:1s}.slow{animation-duration:2s}</style>"
                      "<div id=a>x</div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    ASSERT_EQ(doc.active_animation_count, 0);
    // The counter must rise by one when a block gains an animation name.
    set_class(document, "a", "anim");
    restyle(document, "a");
    EXPECT_EQ(doc.active_animation_count, 1);

    // A start time that no running animation would get, so it is easy to tell whether a restyle
    // replaced it.
    const auto long_ago = std::chrono::steady_clock::time_point{};
    block_of(document, "a").animation_start = long_ago;
    // The name stays and the duration goes from 1s to 2s. That is still one animation, so the
    // counter stays at 1, but its start time is set anew.
    set_class(document, "a", "anim slow");
    restyle(document, "a");
    EXPECT_EQ(doc.active_animation_count, 1);
    EXPECT_NE(block_of(document, "a").animation_start, long_ago) << "a changed animation starts over";

    // The restart above overwrote the marker, so it is put back. Restyling with the same settings
    // must not touch it, or every unrelated restyle would make animations jump back.
    block_of(document, "a").animation_start = long_ago;
    restyle(document, "a");
    EXPECT_EQ(block_of(document, "a").animation_start, long_ago) << "unchanged settings keep running";

    set_class(document, "a", "");
    restyle(document, "a");
    EXPECT_EQ(doc.active_animation_count, 0);

    set_class(document, "a", "anim");
    restyle(document, "a");
    // Puts the counter out of step with the block, which still has its animation. Taking the class
    // away would then count down from 0, and the result has to stop there.
    doc.active_animation_count = 0;
    set_class(document, "a", "");
    restyle(document, "a");
    EXPECT_EQ(doc.active_animation_count, 0) << "never below zero";
}

TEST(Restyle, GeneratedContentFollowsItsParent) {
    Document document;
    document.set_html("<style>#a::before{content:'x'}.big{font-size:30px}</style><div id=a>y</div>");
    const int before = test::first_block_with_tag(document, "#before");
    ASSERT_GE(before, 0);
    detail::DocumentImpl& doc = *probe::record_of(document);
    // Written by hand into the record of the generated block. Resolving that record from scratch
    // would lose it, so it shows that the restyle replaces only what comes from the parent.
    doc.styles.style_store.computed(doc.blocks[std::size_t(before)].element).padding_left = 3;
    set_class(document, "a", "big");
    // The inherited font size changes the size of the text, hence true.
    EXPECT_TRUE(detail::restyle_subtree(doc, block_index(document, "a")));
    const detail::ComputedStyle& c = doc.styles.style_store.computed(doc.blocks[std::size_t(before)].element);
    EXPECT_EQ(c.font_size, 30);
    EXPECT_EQ(c.padding_left, 3) << "the generated rule's padding stays";
}

TEST(Restyle, EmptyGeneratedBlockIsLeftAlone) {
    Document document;
    document.set_html("<style>#a::before{content:'x'}</style><div id=a>y</div>");
    const int before = test::first_block_with_tag(document, "#before");
    ASSERT_GE(before, 0);
    detail::DocumentImpl& doc = *probe::record_of(document);
    // With its text gone the generated block has nothing to show. The 77 set next is a marker that
    // a restyle would overwrite with the inherited size.
    doc.blocks[std::size_t(before)].text.clear();
    doc.styles.style_store.computed(doc.blocks[std::size_t(before)].element).font_size = 77;
    EXPECT_FALSE(detail::restyle_block(doc, before));
    EXPECT_EQ(doc.styles.style_store.computed(doc.blocks[std::size_t(before)].element).font_size, 77);
}

TEST(Restyle, InlineRunsAndTextTakeTheParentsTextValues) {
    Document document;
    document.set_html("<style>.big{font-size:30px;text-align:right;color:#ff0000}</style>"
                      "<div id=a>text <span>x</span> more</div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    int run = -1;
    // An anonymous run has no id to look up, so it is found by its flag; the last one wins if
    // there are several.
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        if (doc.blocks[i].anonymous_run) run = int(i);
    }
    ASSERT_GE(run, 0);
    const int text = test::first_block_with_tag(document, "#text");
    ASSERT_GE(text, 0);
    // Only the div gets the class. The run and the text have no rules of their own, so everything
    // checked below must have been passed down from the div.
    set_class(document, "a", "big");
    EXPECT_TRUE(detail::restyle_subtree(doc, block_index(document, "a")));
    const Block& r = doc.blocks[std::size_t(run)];
    EXPECT_EQ(doc.styles.style_store.computed(r.element).font_size, 30);
    // The run takes right alignment as a justify_content value, so text-align of the parent has to
    // be translated and not just copied.
    EXPECT_EQ(int(doc.styles.style_store.computed(r.element).justify_content), 1) << "right aligned text packs at the end";
    EXPECT_EQ(doc.styles.style_store.animated(r.element).color, 0xff0000ffu);
    // As with ordinary blocks, the colour must reach both the current and the base record.
    EXPECT_EQ(base_animated(doc, r).color, 0xff0000ffu);
    EXPECT_EQ(doc.styles.style_store.computed(doc.blocks[std::size_t(text)].element).font_size, 30);
}

// The text of an inline element without a block keeps that element's own
// style through a restyle of its parent: bold stays bold, and the rules of
// the element win over what its parent passes on.
TEST(Restyle, TextOfAnInlineElementWithoutABlockKeepsItsStyle) {
    Document document;
    document.set_html("<style>.big{font-size:30px} .hot{font-size:9px;letter-spacing:2px}</style>"
                      "<div id=a>delta <b class=hot>eps</b> <i>iota</i></div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    // Finds a text block by its exact text, without the spaces around it in the markup. When there
    // is none it reports a failure and returns the first block's record, because a reference must
    // refer to something.
    auto piece = [&](std::string_view text) -> const detail::ComputedStyle& {
        for (const Block& b : doc.blocks) {
            if (b.tag == "#text" && b.text == text) return doc.styles.style_store.computed(b.element);
        }
        ADD_FAILURE() << "no piece " << text;
        return doc.styles.style_store.computed(doc.blocks[0].element);
    };
    // The weight comes from the built-in rule for b, before any restyle.
    EXPECT_EQ(piece("eps").font_weight, 700);
    set_class(document, "a", "big");
    EXPECT_TRUE(detail::restyle_subtree(doc, block_index(document, "a")));
    // The bare text simply follows the div: size 30 and normal weight.
    EXPECT_EQ(piece("delta").font_size, 30);
    EXPECT_EQ(piece("delta").font_weight, 400);
    EXPECT_EQ(piece("eps").font_weight, 700);
    // The rule for .hot beats the inherited 30. Letter spacing is stored in hundredths of a pixel,
    // so 2px reads as 200.
    EXPECT_EQ(piece("eps").font_size, 9);
    EXPECT_EQ(piece("eps").letter_spacing, 200);
    EXPECT_EQ(int(piece("iota").font_style), int(detail::ComputedStyle::FontStyle::Italic));
    // The i element sets no size, so its text takes the new 30 from the div while staying italic.
    EXPECT_EQ(piece("iota").font_size, 30);
}

// The element is destroyed before its parent's blocks are collected again:
// a restyle meanwhile does not read it.
TEST(Restyle, TextOfADestroyedInlineElementIsNotReadFrom) {
    Document document;
    document.set_html("<div id=a>delta <b id=b>eps</b></div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    lxb_dom_node_t* bold = lxb_dom_interface_node(by_id_in(document, "b"));
    // Unlinks the element and then frees it with its text node. The block list is not collected
    // again, so the block for the text is still there while its element is gone.
    lxb_dom_node_remove(bold);
    lxb_dom_node_destroy_deep(bold);
    detail::restyle_subtree(doc, block_index(document, "a"));
    for (const Block& b : doc.blocks) {
        if (b.text == "eps") {
            // Without the element its bold is lost too, and the text falls back to the normal
            // weight of the div.
            EXPECT_EQ(doc.styles.style_store.computed(b.element).font_weight, 400);
        }
    }
}

TEST(Restyle, SubtreeOfTheLastBlockRestylesOnlyIt) {
    Document document;
    document.set_html("<div id=a>x</div><div id=b>y</div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    const int last = int(doc.blocks.size()) - 1;
    // The markers show which records were written: a restyled one goes back to the default z-index
    // of 0, an untouched one keeps 99.
    doc.styles.style_store.computed(doc.blocks[0].element).z_index = 99;
    doc.styles.style_store.computed(doc.blocks[std::size_t(last)].element).z_index = 99;
    detail::restyle_subtree(doc, last);
    EXPECT_EQ(doc.styles.style_store.computed(doc.blocks[0].element).z_index, 99);
    EXPECT_EQ(doc.styles.style_store.computed(doc.blocks[std::size_t(last)].element).z_index, 0);
    // Indices on either side of the list, -1 and one past the end, do nothing and report no layout
    // change.
    EXPECT_FALSE(detail::restyle_subtree(doc, -1));
    EXPECT_FALSE(detail::restyle_block(doc, int(doc.blocks.size())));
}

TEST(Restyle, RestyleAllReportsAnyLayoutChange) {
    Document document;
    document.set_html("<style>.pad{padding-top:2px}.red{color:#ff0000}</style>"
                      "<div id=a>x</div><div id=b>y</div>");
    // Freshly built inline runs carry no font values yet; the first pass gives them their parent's.
    detail::restyle_all_blocks(*probe::record_of(document));
    // Nothing changed since the pass before, so a second one must report false. This also makes
    // sure that the true below comes from the class changes.
    EXPECT_FALSE(detail::restyle_all_blocks(*probe::record_of(document)));
    // The earlier block needs layout and the later one only a new colour. The walk must not stop
    // at the first block that reports true, or b would keep its old colour.
    set_class(document, "a", "pad");
    set_class(document, "b", "red");
    EXPECT_TRUE(detail::restyle_all_blocks(*probe::record_of(document)));
    EXPECT_EQ(animated_of(document, "b").color, 0xff0000ffu) << "blocks after the first change are restyled";
}

TEST(Restyle, DescendantTest) {
    // A chain built by hand: 2 lies in 1, and 1 lies in 0.
    std::vector<Block> blocks(3);
    blocks[1].parent = 0;
    blocks[2].parent = 1;
    // Index 5 is outside the three blocks, so a block must count as its own ancestor before the
    // list is read.
    EXPECT_TRUE(detail::is_descendant_of_or_self(blocks, 5, 5));
    EXPECT_FALSE(detail::is_descendant_of_or_self(blocks, 5, -1));
    // A negative index stands for no block, so two equal ones still give false.
    EXPECT_FALSE(detail::is_descendant_of_or_self(blocks, -1, -1));
    // Found by following the parents, 2 to 1 to 0. The order of the arguments matters: the block
    // comes first, the possible ancestor second, as the swapped call after this shows.
    EXPECT_TRUE(detail::is_descendant_of_or_self(blocks, 2, 0));
    EXPECT_FALSE(detail::is_descendant_of_or_self(blocks, 0, 2));
}

TEST(Restyle, HoverChainIsNearestFirst) {
    Document document;
    document.set_html(kPositioned);
    // The chain follows the parent indices from kid through abs to p and ends there, so the body
    // has no entry in it. An index of -1 gives an empty chain.
    const auto chain = detail::build_hover_chain(probe::blocks(document), block_index(document, "kid"));
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0], block_index(document, "kid"));
    EXPECT_EQ(chain[1], block_index(document, "abs"));
    EXPECT_EQ(chain[2], block_index(document, "p"));
    EXPECT_TRUE(detail::build_hover_chain(probe::blocks(document), -1).empty());
}

TEST(Restyle, ParentContextFallsBackToTheRootStyle) {
    Document document;
    document.set_html("<style>#a{font-size:22px;--k:v}</style><div id=a><p id=c>x</p></div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    // The context is what a block inherits from, not its own style. For the outermost div this is
    // the root style, so its own 22 pixels must not show up here.
    const detail::ResolvedStyle top = detail::parent_style_context(doc, block_index(document, "a"));
    EXPECT_EQ(top.computed.font_size, doc.styles.root_style.computed.font_size);
    const detail::ResolvedStyle inner = detail::parent_style_context(doc, block_index(document, "c"));
    EXPECT_EQ(inner.computed.font_size, 22);
    // Custom properties are passed down with the context, so the paragraph can use --k, which is
    // declared on the div.
    ASSERT_NE(inner.custom_properties, nullptr);
    EXPECT_EQ(inner.custom_properties->at("--k"), "v");
    // The div sets neither an animation nor a shadow, so these hold their defaults: one iteration
    // and no shadow list.
    EXPECT_EQ(inner.animation.iteration_count, 1.0f);
    EXPECT_EQ(inner.box_shadows, nullptr);
}

} // namespace
} // namespace orvaneui
