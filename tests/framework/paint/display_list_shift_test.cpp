// Content that only moved: which commands move to the pixel, and the shift
// with what is left to redraw, between two recorded frames.
#include "support/display_list_fixture.hpp"

#include "paint/display_list_bounds.hpp"
#include "paint/display_list_diff.hpp"
#include "paint/display_list_shift.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvaneui {
namespace {

using detail::DisplayList;
using detail::DisplayListBuilder;

constexpr Color kInk{20, 20, 40, 255};
constexpr Color kPaper{250, 250, 250, 255};
constexpr std::uint32_t kFont = 0x0001000du;

using Paint = std::function<void(DisplayListBuilder&)>;

DisplayList record(const Paint& paint) { return test::record_frame(paint); }

TEST(DisplayListShift, CommandsMoveToThePixelOnlyWhereThePainterRoundsAlike) {
    struct Case {
        const char* name;
        std::function<void(DisplayListBuilder&, int dx, int dy)> draw;
        int dx, dy;
        bool translated;
    };
    const std::vector<Case> cases = {
        {"fill", [](DisplayListBuilder& b, int x, int y) { b.fill_rect(Rect{10 + x, 20 + y, 30, 8}, kInk); }, 5, 7,
         true},
        {"stroke down", [](DisplayListBuilder& b, int x, int y) { b.stroke_rect(Rect{10 + x, 20 + y, 30, 8}, kInk, 1); },
         0, 4, true},
        {"stroke across", [](DisplayListBuilder& b, int x, int y) { b.stroke_rect(Rect{10 + x, 20 + y, 30, 8}, kInk, 1); },
         -4, 0, false},
        {"text down", [](DisplayListBuilder& b, int x, int y) { b.draw_text(kFont, Point{4 + x, 9 + y}, "row", kInk); },
         0, 12, true},
        {"text across", [](DisplayListBuilder& b, int x, int y) { b.draw_text(kFont, Point{4 + x, 9 + y}, "row", kInk); },
         3, 0, false},
        {"level line",
         [](DisplayListBuilder& b, int x, int y) { b.draw_line(kInk, 2.5f + x, 30.5f + y, 90.5f + x, 30.5f + y, 1); },
         0, -6, true},
        {"slanted line",
         [](DisplayListBuilder& b, int x, int y) { b.draw_line(kInk, 2.5f + x, 30.5f + y, 90.5f + x, 40.5f + y, 1); },
         0, -6, false},
        {"rounded fill",
         [](DisplayListBuilder& b, int x, int y) { b.fill_rounded_rect(Rect{10 + x, 20 + y, 30, 8}, kInk, 3); }, 0, 6,
         true},
        {"rounded stroke",
         [](DisplayListBuilder& b, int x, int y) { b.stroke_rounded_rect(Rect{10 + x, 20 + y, 30, 8}, kInk, 3, 1); },
         0, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DisplayList before = record([&c](DisplayListBuilder& b) { c.draw(b, 0, 0); });
        const DisplayList after = record([&c](DisplayListBuilder& b) { c.draw(b, c.dx, c.dy); });
        ASSERT_EQ(before.commands.size(), 1u);
        ASSERT_EQ(after.commands.size(), 1u);
        EXPECT_EQ(detail::display_command_translated(before, before.commands[0], after, after.commands[0], c.dx, c.dy),
                  c.translated);
        // Never by another translation.
        EXPECT_FALSE(
            detail::display_command_translated(before, before.commands[0], after, after.commands[0], c.dx, c.dy + 1));
    }
}

// Rows of a list over a paper fill, pushed down by a header that grew.
void rows(DisplayListBuilder& b, int header, bool gradient_under = false) {
    b.fill_rect(Rect{0, 0, 200, 200}, kPaper);
    if (gradient_under) b.fill_linear_gradient(Rect{0, 0, 120, 200}, kPaper, kInk, 180.0f, 0, 0, 0, 0);
    b.fill_rect(Rect{0, 0, 120, header}, kInk);
    for (int i = 0; i < 8; ++i) {
        const int y = header + 4 + 20 * i;
        b.fill_rect(Rect{4, y, 100, 16}, Color{200, 220, 240, 255});
        b.draw_text(kFont, Point{8, y + 2}, "row", kInk);
    }
}

bool find(const Paint& before, const Paint& after, float scale, detail::DisplayListShift& shift) {
    const DisplayList p = record(before);
    const DisplayList n = record(after);
    const Rect view{0, 0, 200, 200};
    return detail::find_display_list_shift(p, n, view, scale, shift);
}

bool covers(const std::vector<Rect>& set, const Rect& r) {
    for (const Rect& s : set)
        if (r.x >= s.x && r.y >= s.y && r.x + r.w <= s.x + s.w && r.y + r.h <= s.y + s.h) return true;
    return false;
}

TEST(DisplayListShift, RowsPushedDownMoveAndLeaveTheUncoveredStripToRedraw) {
    detail::DisplayListShift shift;
    ASSERT_TRUE(find([](DisplayListBuilder& b) { rows(b, 10); }, [](DisplayListBuilder& b) { rows(b, 16); }, 1.0f,
                     shift));
    EXPECT_EQ(shift.dx, 0);
    EXPECT_EQ(shift.dy, 6);
    EXPECT_LE(shift.source.y, 14);
    EXPECT_GE(shift.source.y + shift.source.h, 14 + 20 * 8);
    EXPECT_TRUE(covers(shift.redraw, Rect{0, 10, 120, 6})) << "the header's new strip";
    EXPECT_TRUE(covers(shift.redraw, Rect{4, shift.source.y, 100, 6})) << "what the rows uncovered";
    EXPECT_LT(shift.redraw_area, 200 * 40) << "the moved rows are not redrawn";

    // Up again: the same, the other way.
    ASSERT_TRUE(find([](DisplayListBuilder& b) { rows(b, 16); }, [](DisplayListBuilder& b) { rows(b, 10); }, 1.0f,
                     shift));
    EXPECT_EQ(shift.dy, -6);
    EXPECT_LT(shift.redraw_area, 200 * 40);
}

TEST(DisplayListShift, WhatTheMoveCannotCarryIsRedrawnOrNothingMoves) {
    detail::DisplayListShift shift;
    const Paint short_header = [](DisplayListBuilder& b) { rows(b, 10); };
    const Paint tall_header = [](DisplayListBuilder& b) { rows(b, 16); };
    // Scales where edges fall on fractions of a pixel that do not sum exactly.
    EXPECT_FALSE(find(short_header, tall_header, 1.5f, shift));
    EXPECT_TRUE(find(short_header, tall_header, 2.0f, shift));
    // A gradient under the rows differs from place to place: all the moved
    // rows land on it and are drawn again.
    ASSERT_TRUE(find([](DisplayListBuilder& b) { rows(b, 10, true); }, [](DisplayListBuilder& b) { rows(b, 16, true); },
                     1.0f, shift));
    EXPECT_TRUE(covers(shift.redraw, Rect{4, 20, 100, 150}));
}

// A bordered section around a header that grows, with rows below it in the
// section, and a second section below: the first grows by as much as the
// rows and the second move.
struct Section {
    float ring_radius = 0;
    bool gradient = false; // a gradient background, which stretches with it
    bool clipped = false;
    Color shadow{0, 0, 0, 0}; // an unblurred outer shadow, offset and spread
};

void section(DisplayListBuilder& b, const Section& s, int header) {
    const int height = 2 * 4 + header + 4 * 20 + 10;
    b.fill_rect(Rect{0, 0, 200, 200}, kPaper);
    if (s.clipped) b.push_clip(Rect{0, 0, 200, 200});
    for (const Rect& box : {Rect{10, 10, 180, height}, Rect{10, 10 + height + 6, 180, 30}}) {
        if (s.shadow.a != 0) b.draw_box_shadow(box, s.shadow, false, 0, 2, 3, 0, 1);
        if (s.gradient) b.fill_linear_gradient(box, kPaper, Color{240, 244, 250, 255}, 180.0f, 0, 0, 0, 0);
        else b.fill_rect(box, Color{240, 244, 250, 255});
        b.fill_border_ring(box, kInk, s.ring_radius, 1);
    }
    b.fill_rect(Rect{14, 14, 100, header}, kInk);
    for (int i = 0; i < 5; ++i) {
        const int y = 14 + header + 4 + 20 * i + (i == 4 ? 6 + 14 : 0);
        b.fill_rect(Rect{14, y, 100, 16}, Color{200, 220, 240, 255});
    }
    if (s.clipped) b.pop_clip();
}

bool meets_any(const std::vector<Rect>& set, const Rect& r) {
    for (const Rect& s : set)
        if (!detail::rect_empty(detail::rect_intersection(s, r))) return true;
    return false;
}

TEST(DisplayListShift, ABoxAroundTheChangeGrownByTheMoveIsCarriedWithIt) {
    struct Case {
        const char* name;
        Section look;
        bool carried; // its sides and bottom edge move with the rows
    };
    const Case cases[] = {
        {"square ring", {}, true},
        {"square ring and shadow", {0, false, false, Color{0, 0, 0, 100}}, true},
        {"rounded ring", {3, false, false, {}}, false},
        {"gradient background", {0, true, false, {}}, false},
        {"under a clip", {0, false, true, {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        detail::DisplayListShift shift;
        ASSERT_TRUE(find([&c](DisplayListBuilder& b) { section(b, c.look, 10); },
                         [&c](DisplayListBuilder& b) { section(b, c.look, 16); }, 1.0f, shift));
        ASSERT_EQ(shift.dy, 6);
        const int bottom = 10 + 2 * 4 + 16 + 4 * 20 + 10;
        // The left border between the uncovered strip and the bottom, and
        // the bottom edge where it is now.
        const Rect side{10, 60, 1, bottom - 70};
        const Rect bottom_edge{40, bottom - 1, 60, 1};
        EXPECT_EQ(meets_any(shift.redraw, side), !c.carried);
        EXPECT_EQ(meets_any(shift.redraw, bottom_edge), !c.carried);
        EXPECT_TRUE(meets_any(shift.redraw, Rect{14, shift.source.y, 100, 6})) << "what the rows uncovered";
    }
}

} // namespace
} // namespace orvaneui
