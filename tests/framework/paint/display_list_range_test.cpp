// What the recorder does with geometry beyond the records' 16-bit coordinates
// and with text runs longer than their 16-bit length field.
#include "support/display_list_fixture.hpp"

#include "paint/display_list_bounds.hpp"
#include "paint/display_list_diff.hpp"
#include "paint/display_list_replay.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace orvaneui {
namespace {

using detail::DisplayList;
using detail::DisplayListBuilder;
using test::rect_text;

// Checks that geometry and long texts survive being squeezed into fixed-size records. Most tests
// record calls through a DisplayListBuilder and read the 16-bit fields back by byte offset, so
// they depend on the record layout as well as on the clipping. The later ones pass the finished
// lists on to the bounds, diff, compare and replay functions, where a wrapped coordinate or a
// shortened text would show up as wrong damage, a false match or a different hash.
constexpr Color kRed{255, 0, 0, 255};

// --- 16-bit coordinates -----------------------------------------------------------------------

TEST(DisplayListRange, RectsOutsideTheRangeAreDroppedAndStraddlingOnesCut) {
    struct Case {
        Rect rect;
        const char* recorded; // "none" when dropped
    };
    // A rect is kept as its overlap with -32768..32767, then limited to a size of 32767. For y
    // -32800 and height 100 the bottom edge is -32700, so the cut top leaves -32700 + 32768 = 68.
    // For y -40000 and height 40100 the bottom edge is 100, and keeping that end gives a top of
    // 100 - 32767 = -32667. A rect that starts exactly on 32767 is still recorded, with height 0.
    const Case cases[] = {
        {{0, 40000, 100, 20}, "none"},                  // a row far down a long list
        {{0, -40000, 100, 20}, "none"},
        {{40000, 0, 10, 10}, "none"},
        {{0, -32800, 10, 32}, "none"},                  // ends exactly where the range starts
        {{0, 32000, 100, 1000}, "0 32000 100 767"},     // bottom cut at 32767
        {{0, -32800, 10, 100}, "0 -32768 10 68"},       // top cut at -32768
        {{0, -100, 10, 40000}, "0 -100 10 32767"},      // too tall for 16 bits: the far end goes
        {{0, -40000, 10, 40100}, "0 -32667 10 32767"},  // the end nearer 0 stays
        {{0, 32767, 10, 10}, "0 32767 10 0"},
        {{-5, -5, 10, 10}, "-5 -5 10 10"},
    };
    for (const Case& c : cases) {
        // A fresh builder for each case keeps a dropped rect visible as an empty command list.
        DisplayListBuilder b;
        b.fill_rect(c.rect, kRed);
        const std::string got = b.list().commands.empty() ? "none" : rect_text(b.list().commands[0].rect(4));
        EXPECT_EQ(got, c.recorded) << rect_text(c.rect);
    }
}

TEST(DisplayListRange, EveryDrawingOpDropsWhatLiesBeyondTheRange) {
    test::Recorder r;
    auto& b = r.builder;
    // With y 50000 the top edge is already past 32767, so no part of the rect can be stored.
    const Rect far{0, 50000, 100, 20};
    b.fill_rect(far, kRed);
    b.stroke_rect(far, kRed, 1);
    b.fill_rounded_rect(far, kRed, 3);
    b.stroke_rounded_rect(far, kRed, 3, 1);
    b.fill_rounded_rect_varying(far, kRed, 1, 2, 3, 4);
    b.stroke_rounded_rect_varying(far, kRed, 1, 2, 3, 4, 1);
    b.fill_border_ring(far, kRed, 3, 1);
    b.fill_linear_gradient(far, kRed, kRed, 0, 0, 0, 0, 0);
    b.fill_radial_gradient(far, kRed, kRed, 0, 0, 0, 0, 50, 50, 100);
    b.fill_stripe_pattern(far, kRed, 45, 4, 0, 0, 0, 0);
    b.fill_tile_pattern(far, kRed, 8, 1, 0, 0, 0, 0);
    b.draw_box_shadow(far, kRed, false, 0, 0, 4, 8, 0);
    b.draw_text(0x0001000au, Point{0, 50000}, "row 2500", kRed);
    b.draw_text_box(0x0001000au, "row 2500", kRed, TextAlign::Left, 0, 50000.5f, 100, 0, 0);
    b.draw_image(3, far, Rect{});
    b.draw_texture(5, 10, 10, false, far);
    // Each point is a code followed by x and y, so these six floats run from (0, 50000) to (10,
    // 50010), wholly out of range.
    const float path[] = {0, 0, 50000, 1, 10, 50010};
    b.fill_path(path, 6, PathPaint{});
    b.stroke_path(path, 6, PathPaint{}, LineCap::Butt, LineJoin::Miter, 2);
    EXPECT_TRUE(r.list().commands.empty());
    EXPECT_TRUE(r.list().payload.empty()) << "no text or path bytes for dropped calls";

    // A shadow whose rect is beyond the range but whose blur reaches into it stays.
    b.draw_box_shadow(Rect{0, 32770, 10, 10}, kRed, false, 0, 0, -10, 4, 0);
    ASSERT_EQ(r.list().commands.size(), 1u);
    // The rect itself has no part in range, so it is stored with no height on the edge. The offset
    // of -10 is what brings the shadow back: 32770 - 10 = 32760.
    EXPECT_EQ(rect_text(r.list().commands[0].rect(4)), "0 32767 10 0");
}

// A push cannot be dropped as a fill can, because its pop would then close some outer clip. The
// first clip is therefore stored with no height, which still hides what is drawn under it, and
// only the fill between push and pop disappears. That leaves four commands, with the pop at index
// 1. The second clip straddles the edge and keeps 32767 - 30000 = 2767 rows.
TEST(DisplayListRange, PushesAreKeptAndClipsBeyondTheRangeBecomeEmpty) {
    DisplayListBuilder b;
    b.push_clip(Rect{0, 40000, 100, 100});
    b.fill_rect(Rect{0, 40000, 100, 20}, kRed);
    b.pop_clip();
    b.push_clip(Rect{0, 30000, 100, 5000});
    b.pop_clip();
    const auto& c = b.list().commands;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(rect_text(c[0].rect(4)), "0 32767 100 0");
    EXPECT_TRUE(c[1].is(detail::DisplayOp::PopClip));
    EXPECT_EQ(rect_text(c[2].rect(4)), "0 30000 100 2767");
}

TEST(DisplayListRange, StraddlingPathBoundsAreCutAtTheRange) {
    DisplayListBuilder b;
    const float path[] = {0, 0, 32000, 1, 10, 33000};
    b.fill_path(path, 6, PathPaint{});
    ASSERT_EQ(b.list().commands.size(), 1u);
    // The points span x 0..10 and y 32000..33000. Growing by 1 gives x -1..11, so width 12, and y
    // 31999..33001, which is cut at 32767 and leaves 768. A path record keeps its bounds at byte
    // 12, not at byte 4 as a fill does.
    EXPECT_EQ(rect_text(b.list().commands[0].rect(12)), "-1 31999 12 768");
}

TEST(DisplayListRange, ChangesFarDownALongListDoNotDamageTheTop) {
    // Before the mend, a row at y 40000 wrapped to y 40000 - 65536 and its
    // change damaged rows near the top.
    const auto frame = [](Color row_color) {
        // Declared before the builder, which holds a pointer to it, so that it is destroyed after
        // the builder.
        test::CallLogPainter fonts;
        DisplayListBuilder b(&fonts);
        b.begin_frame(800, 600, 1);
        b.push_clip(Rect{0, 0, 800, 600});
        for (int row = 0; row < 2500; ++row) {
            // Row 2400 lies at y 48000. Wrapped to 16 bits it would read 48000 - 65536 = -17536.
            const Color c = row == 2400 ? row_color : kRed;
            b.fill_rect(Rect{0, row * 20, 800, 20}, c);
            b.draw_text(0x0001000au, Point{4, row * 20 + 4}, "row", c);
        }
        b.pop_clip();
        b.end_frame();
        return std::move(b.list());
    };
    const DisplayList before = frame(kRed);
    const DisplayList after = frame(Color{0, 0, 255, 255});
    // The full page would be 5000 draws plus the clip's push and pop. Row 1639 starts at y 32780,
    // so from there on nothing is recorded.
    EXPECT_LT(before.commands.size(), 2u * 2500u + 2u) << "rows past the range are not recorded";
    for (const detail::DisplayCommand& c : before.commands) {
        if (c.is(detail::DisplayOp::FillRect)) {
            EXPECT_GE(c.i16(6), 0) << "no row wrapped to a negative y";
        }
    }
    // The only row that differs is one neither list contains, so the diff must find nothing
    // changed and an empty damage rect.
    const detail::DisplayListDiff d = detail::diff_display_lists(before, after);
    EXPECT_EQ(d.partial, 1);
    EXPECT_EQ(d.changed, 0);
    EXPECT_EQ(rect_text(d.damage), "0 0 0 0");
}

// Converting an infinite, NaN or oversized float to an integer is undefined in C++, so such values
// have to be limited before they reach the integer fields. The bounds and diff calls at the end
// read the same records again and must cope with the floats that were stored.
TEST(DisplayListRange, NonFiniteGeometryRecordsAndBoundsWithoutOverflow) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    test::Recorder r;
    auto& b = r.builder;
    b.begin_frame(10, 10, 1);
    b.draw_line(kRed, -inf, nan, inf, 1e30f, inf);
    b.fill_circle(kRed, nan, inf, -inf);
    b.stroke_arc(kRed, 1e30f, -1e30f, inf, nan, inf, 1e30f);
    b.stroke_rect(Rect{0, 0, 5, 5}, kRed, inf);
    b.fill_linear_gradient(Rect{0, 0, 5, 5}, kRed, kRed, nan, nan, inf, -inf, 1e30f);
    b.fill_radial_gradient(Rect{0, 0, 5, 5}, kRed, kRed, 0, 0, 0, 0, nan, inf, -inf);
    b.draw_box_shadow(Rect{0, 0, 5, 5}, kRed, true, nan, inf, -inf, 1e30f, nan);
    b.draw_text_box(0x0001000au, "x", kRed, TextAlign::Right, nan, 0, inf, nan, -inf);
    b.draw_text_box(0x0001000au, "x", kRed, TextAlign::Left, inf, 0, 10, 1, 0);
    b.push_transform(Transform2D{inf, nan, 1e30f, -1e30f, inf, -inf});
    // The far edges are INT32_MIN + INT32_MAX = -1, so the rect still reaches into the range and
    // is recorded. The part from -32768 to -1 is 32767 wide, which just fits.
    b.fill_rect(Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, kRed);
    const float path[] = {0, nan, inf, 1, -inf, 1e30f};
    b.fill_path(path, 6, PathPaint{});
    b.pop_transform();
    b.end_frame();
    EXPECT_EQ(r.list().commands.size(), 11u) << "the text box at an infinite x and the path reaching y 1e30 are dropped";
    std::vector<Rect> bounds;
    std::vector<std::uint8_t> known;
    detail::display_command_bounds(r.list(), bounds, known);
    DisplayListBuilder other;
    other.end_frame();
    const detail::DisplayListDiff d = detail::diff_display_lists(other.list(), r.list());
    EXPECT_EQ(d.changed, 0);
}

// --- long text runs -------------------------------------------------------------------------

// Captures the text handed to draw_text and draw_text_box.
struct TextCapture : test::CallLogPainter {
    // Owned copies, so the texts can be compared after the replay has returned.
    std::vector<std::string> texts;
    void draw_text(std::uint32_t, const Point&, std::string_view text, Color) override { texts.emplace_back(text); }
    void draw_text_box(std::uint32_t, std::string_view text, Color, TextAlign, float, float, float, float,
                       float) override {
        texts.emplace_back(text);
    }
};

// Returns exactly `bytes` bytes. The loop stops when fewer than two are left, and an odd size is
// completed by one 'x': 65535 gives 32767 pairs and the 'x'.
std::string pasted_text(std::size_t bytes) {
    std::string s;
    while (s.size() + 2 <= bytes) s += "\xC3\xA9"; // two-byte sequences: a cut inside one would show
    if (s.size() < bytes) s += 'x';
    return s;
}

TEST(DisplayListRange, LongTextRunsReplayWhole) {
    // The sizes sit on both sides of the switch: 65534 is the last length stored directly, and
    // 65535 already needs the long form because 0xFFFF in the length field marks it.
    for (std::size_t size : {std::size_t{65534}, std::size_t{65535}, std::size_t{65536}, std::size_t{200001}}) {
        const std::string text = pasted_text(size);
        DisplayListBuilder b;
        b.draw_text(0x0001000au, Point{0, 0}, text, kRed);
        b.draw_text_box(0x0001000au, text, kRed, TextAlign::Left, 0, 20, 400, 0, 0);
        b.end_frame();
        ASSERT_EQ(b.list().commands.size(), 2u);
        const bool long_form = size >= 65535;
        EXPECT_EQ(b.list().commands[0].u16(20), long_form ? 0xFFFF : size) << size;
        // The long form puts four extra bytes in the payload for each run, and both commands store
        // their own copy of the text. For 65535 that is 2 * (65535 + 4) = 131078.
        EXPECT_EQ(b.list().payload.size(), 2 * (size + (long_form ? 4 : 0))) << size;
        TextCapture out;
        detail::replay_display_list(b.list(), out);
        ASSERT_EQ(out.texts.size(), 2u);
        EXPECT_TRUE(out.texts[0] == text) << size;
        EXPECT_TRUE(out.texts[1] == text) << size;

        // A builder is itself a painter, so replaying into one records the list again. The hash
        // covers records and payload, so equal hashes show that the marker and the extra bytes
        // were rebuilt identically.
        DisplayListBuilder again;
        detail::replay_display_list(b.list(), again);
        again.end_frame();
        EXPECT_EQ(again.list().hash, b.list().hash) << size;
    }
}

TEST(DisplayListRange, LongTextRunsCompareByAllTheirBytes) {
    const std::string text = pasted_text(70000);
    std::string changed_at_end = text;
    changed_at_end.back() = 'y';
    const auto frame = [](const std::string& t) {
        DisplayListBuilder b;
        b.draw_text(0x0001000au, Point{0, 0}, "moves the next run", kRed);
        b.draw_text(0x0001000au, Point{0, 0}, t, kRed);
        b.end_frame();
        return std::move(b.list());
    };
    const DisplayList a = frame(text);
    // The shorter first text moves the long run's payload offset from 18 to 5. The runs must still
    // compare equal, since the offset says where the text is stored and not what is drawn.
    DisplayListBuilder shifted;
    shifted.draw_text(0x0001000au, Point{0, 0}, "moves", kRed);
    shifted.draw_text(0x0001000au, Point{0, 0}, text, kRed);
    const DisplayList b = frame(changed_at_end);
    EXPECT_TRUE(detail::display_commands_equal(a, a.commands[1], shifted.list(), shifted.list().commands[1]));
    // Both long runs have the same length and offset and differ only in byte 69999, so a
    // comparison that stopped at the 16-bit length would call them equal.
    EXPECT_FALSE(detail::display_commands_equal(a, a.commands[1], b, b.commands[1])) << "differs past 65535 bytes";
}

} // namespace
} // namespace orvaneui
