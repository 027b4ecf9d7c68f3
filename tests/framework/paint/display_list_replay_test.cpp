// Replaying recorded frames into painters.
#include "support/display_list_fixture.hpp"

#include "paint/display_list_replay.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orvaneui {
namespace {

using detail::DisplayList;
using detail::DisplayListBuilder;

constexpr Color kRed{255, 0, 0, 255};
// The alpha of 200 prints as c8, so this colour appears as #008080c8 in the expected logs.
constexpr Color kTeal{0, 128, 128, 200};

// One frame using every recorded operation.
void paint_everything(Painter& p) {
    p.push_clip(Rect{0, 0, 300, 200});
    p.fill_rect(Rect{1, 2, 3, 4}, kRed);
    p.stroke_rect(Rect{5, 6, 7, 8}, kTeal, 1.5f);
    p.draw_line(kRed, 0.5f, 1.5f, 20.25f, 30, 2);
    p.fill_circle(kTeal, 40, 41, 5.5f);
    p.stroke_arc(kRed, 50, 50, 10, -45.7f, 200, 3);
    p.fill_rounded_rect(Rect{10, 10, 50, 20}, kRed, 4.5f);
    p.stroke_rounded_rect(Rect{10, 40, 50, 20}, kRed, 4.5f, 1);
    p.fill_rounded_rect_varying(Rect{70, 10, 50, 20}, kTeal, 1, 2, 3, 4);
    p.stroke_rounded_rect_varying(Rect{70, 40, 50, 20}, kTeal, 4, 3, 2, 1, 2.5f);
    p.fill_border_ring(Rect{0, 70, 30, 30}, kRed, 6, 2);
    p.push_opacity(0.75f);
    p.fill_linear_gradient(Rect{0, 100, 40, 40}, kRed, kTeal, -30, 1, 2, 3, 4);
    p.fill_radial_gradient(Rect{50, 100, 40, 40}, kRed, kTeal, 5, 6, 7, 8, 25, 75, 60);
    p.pop_opacity();
    const GradientStop stops[] = {{0, 0xff0000ffu}, {0.4f, 0x00ff00ffu}, {1, 0x0000ffffu}};
    p.fill_linear_gradient_stops(Rect{100, 100, 40, 40}, stops, 45, 3, 3, 3, 3);
    p.fill_radial_gradient_stops(Rect{150, 100, 40, 40}, stops, 0, 0, 0, 0, 50, 50, 100, 0, 0);
    p.fill_stripe_pattern(Rect{200, 100, 40, 40}, kRed, -60, 8, 2, 2, 2, 2);
    p.fill_tile_pattern(Rect{250, 100, 40, 40}, kTeal, 10, 1, 0, 0, 0, 0);
    p.push_transform(Transform2D{0.5f, 0, 0, 0.5f, 10, 20});
    p.draw_box_shadow(Rect{0, 150, 30, 30}, kRed, false, 4, 2, -3, 6, 1);
    p.draw_text(0x0001000au, Point{3, 160}, "text \xC3\xA9", kTeal);
    p.draw_text_box(0x0001000cu, "box text", kRed, TextAlign::Right, 10.97f, -0.25f, 120, 1.5f, 0.25f);
    p.pop_transform();
    p.draw_image(7, Rect{0, 180, 16, 16}, Rect{0, 0, 8, 8});
    p.draw_texture(99, 64, 32, true, Rect{20, 180, 32, 16});
    // A path is a flat run of floats, a verb followed by its points: 0 moves to one point, 2
    // curves through three, 3 closes and takes none. That makes 3 + 7 + 1 = 11 floats here.
    const float curve[] = {0, 0, 0, 2, 10, 0, 10, 10, 0, 10, 3};
    PathPaint solid;
    solid.stop_colors[0] = kTeal;
    p.fill_path(curve, std::size(curve), solid);
    p.stroke_path(curve, std::size(curve), solid, LineCap::Square, LineJoin::Round, 1.5f);
    p.pop_clip();
}

// Recording can round a value, so replay must hand back numbers that record to the same bytes
// again. The start angle -45.7 reads back as -45, and -45 must then be stored as -45.
TEST(DisplayListReplay, ReplayingIntoASecondRecorderGivesTheSameBytes) {
    test::CallLogPainter fonts;
    DisplayListBuilder first(&fonts);
    first.begin_frame(300, 200, 1);
    paint_everything(first);
    first.end_frame();
    // One command for each of the 29 calls in paint_everything. A new operation added there must
    // raise this count.
    ASSERT_EQ(first.list().commands.size(), 29u);

    DisplayListBuilder second(&fonts);
    second.begin_frame(300, 200, 1);
    detail::replay_display_list(first.list(), second);
    second.end_frame();
    // Stops the test on a length mismatch, so the loop below cannot index past the end of the
    // second list.
    ASSERT_EQ(second.list().commands.size(), first.list().commands.size());
    for (std::size_t i = 0; i < first.list().commands.size(); ++i) {
        EXPECT_EQ(test::hex(second.list().commands[i]), test::hex(first.list().commands[i])) << "command " << i;
    }
    // Commands refer to strings and paths by their place in the payload, so it has to be refilled
    // in the same order too.
    EXPECT_EQ(second.list().payload, first.list().payload);
    EXPECT_EQ(second.list().hash, first.list().hash);
}

// The inputs are chosen so that the stored form shows in the log. Angles and corner radii lose
// their fraction (-45.7 to -45, 1.9 to 1), and a radius of 400 is capped at 255. Gradient
// percentages round and stay in range: 12.5 gives 13, 150 gives 100 and 0.4 gives 1. The text x of
// 10.97 comes back as 10.9375, which is 175 sixteenths.
TEST(DisplayListReplay, ReplayCallsReadBackTheStoredValues) {
    DisplayListBuilder b;
    b.stroke_arc(kRed, 50, 50, 10, -45.7f, 200, 3);
    b.fill_linear_gradient(Rect{0, 100, 40, 40}, kRed, kTeal, -30, 1, 2, 3, 400);
    b.fill_radial_gradient(Rect{50, 100, 40, 40}, kRed, kTeal, 5, 6, 7, 8, 12.5f, 150, 0.4f);
    // A border ring reaches this painter as an inset shadow with no offset or blur, its thickness
    // given as the spread: 6.5 and 1.5 come out as r=6 and spread=1.
    b.fill_border_ring(Rect{0, 70, 30, 30}, kRed, 6.5f, 1.5f);
    b.draw_text_box(0x0001000cu, "box", kRed, TextAlign::Right, 10.97f, -0.25f, 120, 1.5f, 0.25f);
    b.fill_rounded_rect_varying(Rect{70, 10, 50, 20}, kTeal, 1.9f, 2, 3, 4);
    test::CallLogPainter out;
    detail::replay_display_list(b.list(), out);
    EXPECT_EQ(out.log(),
              "stroke_arc 50 50 r=10 -45..200 #ff0000ff w=3\n"
              "fill_linear_gradient 0 100 40 40 #ff0000ff #008080c8 angle=-30 r=1,2,3,255\n"
              "fill_radial_gradient 50 100 40 40 #ff0000ff #008080c8 r=5,6,7,8 at 13% 100% radius=1%\n"
              "draw_box_shadow 0 70 30 30 #ff0000ff inset r=6 d=0 0 blur=0 spread=1\n"
              "draw_text_box font=65548 at 10.9375 -0.25 #ff0000ff align=2 max=120 lh=1.5 ls=0.25 \"box\"\n"
              "fill_rounded_rect_varying 70 10 50 20 #008080c8 r=1,2,3,4\n");
}

// A page background, a section's opaque background and border ring, a
// translucent panel and a cell: redrawn within an area, what an opaque fill
// covering it hides and a ring whose hole holds it are left out, and only
// those.
TEST(DisplayListReplay, AnAreaLeavesOutWhatItsCoveringFillHidesAndRingsAroundIt) {
    constexpr Color kPage{240, 240, 244, 255}, kSection{251, 251, 253, 255}, kFaint{0, 0, 0, 40};
    DisplayListBuilder b;
    b.fill_rect(Rect{0, 0, 400, 300}, kPage);
    b.fill_rect(Rect{8, 8, 300, 200}, kFaint);
    b.fill_rect(Rect{10, 10, 200, 100}, kSection);
    b.fill_border_ring(Rect{10, 10, 200, 100}, kRed, 0, 1);
    b.fill_rounded_rect(Rect{20, 20, 60, 24}, kTeal, 4);
    b.push_clip(Rect{0, 0, 400, 300});
    b.fill_rect(Rect{0, 0, 400, 300}, kPage); // clipped: hides nothing
    b.pop_clip();
    b.fill_rounded_rect(Rect{90, 20, 60, 24}, kTeal, 4);
    struct Case {
        const char* name;
        Rect area;
        // Commands skipped out of the nine recorded, so the drawn lines number nine minus this.
        std::uint32_t left_out;
        const char* drawn;
    };
    // The first area spans x 20 to 100 and y 20 to 40, inside the opaque section. The page and the
    // faint panel beneath are hidden, and the ring's hole, x 11 to 209, holds the area: three left
    // out. The second starts at x 5, left of the section's edge at 10, so the section hides
    // nothing and the ring is crossed. Only the two rounded cells, starting at x 20 and 90, miss
    // it.
    const std::vector<Case> cases = {
        {"inside the section, clear of its edge", Rect{20, 20, 80, 20}, 3,
         "fill_rect 10 10 200 100 #fbfbfdff\n"
         "fill_rounded_rect 20 20 60 24 #008080c8 r=4\n"
         "push_clip 0 0 400 300\n"
         "fill_rect 0 0 400 300 #f0f0f4ff\n"
         "pop_clip\n"
         "fill_rounded_rect 90 20 60 24 #008080c8 r=4\n"},
        {"across the section's edge", Rect{5, 40, 10, 10}, 2,
         "fill_rect 0 0 400 300 #f0f0f4ff\n"
         "fill_rect 8 8 300 200 #00000028\n"
         "fill_rect 10 10 200 100 #fbfbfdff\n"
         "draw_box_shadow 10 10 200 100 #ff0000ff inset r=0 d=0 0 blur=0 spread=1\n"
         "push_clip 0 0 400 300\n"
         "fill_rect 0 0 400 300 #f0f0f4ff\n"
         "pop_clip\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CallLogPainter out;
        // Both vectors start empty for each case, so nothing carries over from one area to the
        // next.
        std::vector<Rect> bounds;
        std::vector<std::uint8_t> known;
        EXPECT_EQ(detail::replay_display_list_within(b.list(), out, c.area, bounds, known), c.left_out);
        EXPECT_EQ(out.log(), c.drawn);
    }
}

TEST(DisplayListReplay, DamagedPayloadDrawsEmptyOrNothing) {
    DisplayListBuilder b;
    b.draw_text(1, Point{0, 0}, "abc", kRed);
    const float line[] = {0, 0, 0, 1, 5, 5};
    PathPaint paint;
    paint.stop_count = 2;
    b.fill_path(line, 6, paint);
    b.fill_path(line, 6, paint);
    b.fill_rect(Rect{0, 0, 1, 1}, kRed);
    DisplayList& list = b.list();
    // With the length of 3 for "abc", a 32-bit sum would come to 1 and pass for a valid end. The
    // text is still drawn, but as an empty string.
    list.commands[0].put<std::uint32_t>(16, 0xFFFFFFFEu); // offset + length wraps in 32 bits
    // Two stops of 8 bytes after the 36-byte header need 52 bytes; 44 falls short, so the path is
    // not drawn at all.
    list.commands[1].put<std::uint32_t>(8, 36 + 8);       // header and one stop only: too short for two
    list.commands[2].put<std::uint32_t>(8, 20);           // shorter than a header
    // An unknown op is skipped without a call to the painter.
    list.commands[3].bytes[0] = 26;                       // unknown op
    test::CallLogPainter out;
    detail::replay_display_list(list, out);
    EXPECT_EQ(out.log(), "draw_text font=1 at 0 0 #ff0000ff \"\"\n");

    // A block cut inside its floats replays the whole floats it has.
    list.commands[1].put<std::uint32_t>(8, 36 + 16 + 4 * 3 + 2);
    // Drops the text line logged above, so that the next check sees the path alone.
    out.clear();
    detail::replay_display_command(list, list.commands[1], out);
    // The block now holds the header, both stops, three whole floats and 2 spare bytes. The floats
    // 0, 0, 0 give the move to the origin; the line verb that followed is cut off and leaves no
    // trace.
    EXPECT_EQ(out.log(), "fill_path M0 0 paint=solid #000000ff\n");
}

} // namespace
} // namespace orvaneui
