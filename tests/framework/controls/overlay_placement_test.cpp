// Overlay placement, trigger targets, layer height estimates and the
// whole-number attribute readers.
#include "support/controls_page.hpp"

#include "document/int_attributes.hpp"
#include "controls/overlay_placement.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using test::InteractionPage;

// One call of place_overlay and the answer it must give. The anchor is x, y, w, h; width is the
// overlay's width and wanted the height it asks for. The last four fields are expected results,
// and the expected height can be smaller than wanted.
struct PlaceCase {
    const char* label;
    int vw, vh;
    Rect anchor;
    int width, wanted;
    const char* placement;
    int offset;
    int left, top, height;
    const char* side;
};

TEST(PlaceOverlay, FlipsShiftsAndAligns) {
    // An 8 px margin is kept to the viewport edges. The first row would end at 900 + 180 = 1080,
    // so left becomes 1000 - 180 - 8 = 812. In the second, 800 - 8 - 700 = 92 px are free below
    // and 492 above, so it flips and top is 500 - 300 = 200. In the third only 72 px lie above
    // against 92 below, so the overlay stays below and its height is cut to 92.
    const PlaceCase cases[] = {
        {"shifted in from the right edge", 1000, 800, {900, 10, 80, 20}, 180, 100, "bottom", 0, 812, 30, 100, "bottom"},
        {"flips to the top", 1000, 800, {10, 500, 80, 200}, 180, 300, "bottom", 0, 10, 200, 300, "top"},
        {"stays below with less room above", 1000, 800, {10, 80, 80, 620}, 180, 300, "bottom", 0, 10, 700, 92, "bottom"},
        {"end aligned", 1000, 800, {300, 10, 100, 20}, 60, 50, "bottom-end", 6, 340, 36, 50, "bottom"},
        {"right of the anchor", 1000, 800, {300, 100, 100, 20}, 60, 50, "right", 6, 406, 100, 50, "right"},
        {"left flips right", 1000, 800, {20, 100, 100, 20}, 60, 50, "left", 6, 126, 100, 50, "right"},
        {"top flips bottom", 1000, 800, {20, 30, 100, 20}, 60, 50, "top", 0, 20, 50, 50, "bottom"},
        {"top, no offset above", 1000, 800, {20, 300, 100, 20}, 60, 50, "top", 6, 20, 250, 50, "top"},
        {"unknown text means bottom", 1000, 800, {20, 300, 100, 20}, 60, 50, "sideways", 0, 20, 320, 50, "bottom"},
        {"wider than the viewport", 100, 100, {0, 0, 10, 10}, 500, 10, "bottom", 0, 8, 10, 10, "bottom"},
    };
    InteractionPage page("<p>x</p>");
    detail::DocumentImpl& doc = page.doc();
    for (const PlaceCase& c : cases) {
        doc.viewport_width = c.vw;
        doc.viewport_height = c.vh;
        const detail::OverlayPlacement p = detail::place_overlay(doc, c.anchor, c.width, c.wanted, c.placement, c.offset);
        EXPECT_EQ(p.left, c.left) << c.label;
        EXPECT_EQ(p.top, c.top) << c.label;
        EXPECT_EQ(p.height, c.height) << c.label;
        EXPECT_EQ(p.placement, c.side) << c.label;
    }
}

TEST(OverlayViewport, ContentSizeBeforeTheFirstLayout) {
    InteractionPage page("<p>x</p>");
    detail::DocumentImpl& doc = page.doc();
    doc.viewport_width = 0;
    doc.viewport_height = 0;
    doc.content_size = {300, 200};
    // The layout is marked as current so that the size set by hand stands for the result of a
    // finished layout.
    doc.layout_dirty = false;
    EXPECT_EQ(detail::viewport_width_for_overlay(doc), 300);
    EXPECT_EQ(detail::viewport_height_for_overlay(doc), 200);
    // With neither a viewport nor content the answer is 1 rather than 0, so the result is still a
    // positive size.
    doc.content_size = {0, 0};
    EXPECT_EQ(detail::viewport_width_for_overlay(doc), 1);
    EXPECT_EQ(detail::viewport_height_for_overlay(doc), 1);
    doc.viewport_width = 640;
    EXPECT_EQ(detail::viewport_width_for_overlay(doc), 640);
}

TEST(TriggerTarget, HashIdFromTargetElseHref) {
    // Blanks before and after the # are skipped and the id ends at the next blank, so t4 gives m2.
    // An empty target, as in t6, counts as absent and lets href answer. A lone # or an id that no
    // element has gives null.
    InteractionPage page(
        "<div id=menu-1></div><div id=m2></div>"
        "<a id=t1 data-tvr-target='#menu-1'></a><a id=t2 href='#menu-1'></a>"
        "<a id=t3 data-tvr-target='menu-1' href='#menu-1'></a><a id=t4 data-tvr-target=' # m2  rest'></a>"
        "<a id=t5 data-tvr-target='#'></a><a id=t6 data-tvr-target='' href='#m2'></a><a id=t7 href='#none'></a>");
    detail::DocumentImpl& doc = page.doc();
    EXPECT_EQ(detail::tvr_target_for_trigger(doc, page.el("t1")), page.el("menu-1"));
    EXPECT_EQ(detail::tvr_target_for_trigger(doc, page.el("t2")), page.el("menu-1"));
    EXPECT_EQ(detail::tvr_target_for_trigger(doc, page.el("t3")), nullptr) << "no # and href is not consulted";
    EXPECT_EQ(detail::tvr_target_for_trigger(doc, page.el("t4")), page.el("m2"));
    EXPECT_EQ(detail::tvr_target_for_trigger(doc, page.el("t5")), nullptr);
    EXPECT_EQ(detail::tvr_target_for_trigger(doc, page.el("t6")), page.el("m2"));
    EXPECT_EQ(detail::tvr_target_for_trigger(doc, page.el("t7")), nullptr);
    EXPECT_EQ(detail::tvr_target_for_trigger(doc, nullptr), nullptr);
}

TEST(LineHeight, MultipleAbsoluteAndNormal) {
    detail::ComputedStyle s;
    s.font_size = 20;
    // A positive line height is a percentage of the font size, 20 * 150 / 100 = 30. A negative one
    // is a pixel size with its sign turned. Zero means normal, which takes the second argument if
    // it is above zero and otherwise 1.32 times the font size.
    s.line_height = 150;
    EXPECT_FLOAT_EQ(detail::style_line_height_px(s, 0), 30);
    s.line_height = -24;
    EXPECT_FLOAT_EQ(detail::style_line_height_px(s, 0), 24);
    s.line_height = 0;
    EXPECT_FLOAT_EQ(detail::style_line_height_px(s, 18), 18);
    EXPECT_FLOAT_EQ(detail::style_line_height_px(s, 0), 20 * 1.32f);
    s.font_size = 0; // reads as 16; an absolute size then counts as normal
    s.line_height = -24;
    EXPECT_FLOAT_EQ(detail::style_line_height_px(s, 0), 16 * 1.32f);
}

TEST(MenuHeight, ExplicitHeightEstimatesAndCounts) {
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "<button class=dropdown-item role=option value=v>item</button>";
    InteractionPage page(
        "<style>.tall{height:400px;padding:5px 0 7px} .bb{box-sizing:border-box;height:50px;padding:9px}"
        " .item{height:30px} .fixed{position:absolute;height:500px} button{display:block}</style>"
        "<div id=tall class=tall hidden></div><div id=bb class=bb hidden></div>"
        "<div id=three hidden><div class=item></div><div class=item></div><div class=item></div>"
        "<div class=fixed></div></div>"
        "<div id=twenty hidden>" + twenty + "</div>"
        "<div id=empty hidden></div>");
    detail::DocumentImpl& doc = page.doc();
    EXPECT_EQ(detail::estimate_menu_height(doc, page.el("tall"), 160), 412) << "paddings added, no cap";
    EXPECT_EQ(detail::estimate_menu_height(doc, page.el("bb"), 160), 50);
    EXPECT_EQ(detail::estimate_menu_height(doc, page.el("three"), 160), 90) << "out-of-flow children skipped";
    // The 240 px limit applies to heights summed from children, 20 rows here, and not to the
    // explicit 412 above.
    EXPECT_EQ(detail::estimate_menu_height(doc, page.el("twenty"), 160), 240);
    // There is nothing to measure and no item to count, so the last argument is the answer.
    EXPECT_EQ(detail::estimate_menu_height(doc, page.el("empty"), 77), 77);
    EXPECT_EQ(detail::count_menu_items(page.el("twenty")), 20);
    EXPECT_EQ(detail::count_menu_items(page.el("empty")), 0);
}

TEST(MenuHeight, ItemCountWithoutAResolver) {
    InteractionPage page("<div id=m><a class=tvr-menu__item></a><a role=menuitem><b role=option></b></a></div>");
    // Without the resolver the subtree measures 0 and the menu height falls back to 24 px for each
    // item plus 8. The item class, the menuitem role and the nested option count one each, so the
    // result is 80 and the passed 10 is not used.
    page.doc().styles.resolver.reset();
    EXPECT_EQ(detail::estimate_subtree_height(page.doc(), page.el("m"), 0), 0);
    EXPECT_EQ(detail::estimate_menu_height(page.doc(), page.el("m"), 10), 3 * 24 + 8);
}

TEST(IntAttributes, LeadingDecimalNumbers) {
    struct Case {
        const char* value; // null: no attribute
        int positive;
        int any;
    };
    // Digits are read up to the first other character, so 250px gives 250. The positive reader
    // caps at 10000 and answers zero and below with the fallback -1; the other clamps to the int
    // range. The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {"250px", 250, 250}, {"0", -1, 0},          {"-5", -1, -5},          {"99999", 10000, 99999},
        {" +7", 7, 7},       {"", -1, -1},          {"px", -1, -1},          {nullptr, -1, -1},
        {"99999999999", 10000, 2147483647},         {"-99999999999", -1, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        // A std::string cannot be built from a null pointer, so a null value takes the branch that
        // writes no attribute.
        InteractionPage page(c.value == nullptr ? std::string("<p id=e></p>")
                                                : "<p id=e data-n='" + std::string(c.value) + "'></p>");
        EXPECT_EQ(detail::positive_int_attr(page.el("e"), "data-n", -1), c.positive) << (c.value ? c.value : "none");
        EXPECT_EQ(detail::int_attr(page.el("e"), "data-n", -1), c.any) << (c.value ? c.value : "none");
    }
    EXPECT_EQ(detail::int_attr(nullptr, "data-n", 3), 3);
    EXPECT_EQ(detail::positive_int_attr(nullptr, "data-n", 3), 3);
}

} // namespace
} // namespace orvaneui
