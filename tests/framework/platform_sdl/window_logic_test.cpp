// The window layer's platform-free rules: description defaults, the bounded
// copy, size rounding, pixels as points, the quit protocol, the wake flags and the timing filter.
#include "platform/sdl/bounded_copy.hpp"
#include "platform/sdl/description_defaults.hpp"
#include "platform/sdl/dimension_rounding.hpp"
#include "platform/sdl/frame_timing.hpp"
#include "platform/sdl/quit_protocol.hpp"
#include "platform/sdl/wake_machine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace orvaneui::detail {
namespace {

// The cut is at one, not at zero: 0, -1 and the smallest int32 become the default, while 1 is
// already a real value and passes through. One given value goes into all five fields, so a row
// shows which default belongs to which field.
TEST(WindowDefaults, ValuesBelowOneTakeTheirDefaults) {
    struct Case {
        std::int32_t given;
        std::int32_t sample_count, swap_interval, clipboard_size, max_files, path_length;
    };
    const Case cases[] = {
        {0, 1, 1, 8192, 1, 2048},
        {-1, 1, 1, 8192, 1, 2048},
        {std::numeric_limits<std::int32_t>::min(), 1, 1, 8192, 1, 2048},
        {1, 1, 1, 1, 1, 1},
        {4, 4, 4, 4, 4, 4},
    };
    for (const Case& c : cases) {
        sapp_desc in{};
        in.sample_count = in.swap_interval = in.clipboard_size = c.given;
        in.max_dropped_files = in.max_dropped_file_path_length = c.given;
        const sapp_desc out = description_with_defaults(in);
        SCOPED_TRACE(c.given);
        EXPECT_EQ(out.sample_count, c.sample_count);
        EXPECT_EQ(out.swap_interval, c.swap_interval);
        EXPECT_EQ(out.clipboard_size, c.clipboard_size);
        EXPECT_EQ(out.max_dropped_files, c.max_files);
        EXPECT_EQ(out.max_dropped_file_path_length, c.path_length);
    }
}

// Below one means 0 here, not 1 as for the counts, because 0 is the value that asks for a size
// taken from the display. The two sides are independent: a width of -5 becomes 0 and the height
// keeps its 600.
TEST(WindowDefaults, SizesBelowOneMeanFromTheDisplay) {
    sapp_desc in{};
    in.width = -5;
    in.height = 600;
    const sapp_desc out = description_with_defaults(in);
    EXPECT_EQ(out.width, 0);
    EXPECT_EQ(out.height, 600);
}

TEST(WindowDefaults, DropBufferProductOverflowIsRefused) {
    std::size_t bytes = 1;
    EXPECT_TRUE(drop_buffer_bytes(3, 2048, bytes));
    EXPECT_EQ(bytes, 6144u);
    // (2^31 - 1) squared stays below 2^62, so two positive int32 factors fit a 64-bit std::size_t.
    // The refusal is therefore reached through the negative count below, which would turn into a
    // huge number as an unsigned size.
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    EXPECT_TRUE(drop_buffer_bytes(big, big, bytes)); // 64-bit size_t holds it
    EXPECT_EQ(bytes, std::size_t(big) * std::size_t(big));
    EXPECT_FALSE(drop_buffer_bytes(-1, 2048, bytes));
}

TEST(WindowBoundedCopy, CutsOnWholeCharacters) {
    struct Case {
        std::string source;
        std::size_t buffer;
        std::string expected;
        bool fits;
    };
    // A buffer of 128 holds 127 bytes and the terminator. The two-byte character at 126 would need
    // byte 127, so the copy ends at 126; the four-byte one at 124 is dropped whole, but after 123
    // letters it fits exactly. With nothing but continuation bytes there is no character start to
    // back up to, and the cut stays at 127.
    const std::string ascii200(200, 'a');
    const std::string straddling = std::string(126, 'a') + "\xc3\xa9" + "b";       // é at bytes 126-127
    const std::string emoji_end = std::string(124, 'a') + "\xf0\x9f\x98\x80" + "b"; // 😀 at 124-127
    const std::string runaway = std::string(130, '\x80');                          // no character at all
    const Case cases[] = {
        {ascii200, 128, std::string(127, 'a'), false},
        {std::string(127, 'a'), 128, std::string(127, 'a'), true},
        {straddling, 128, std::string(126, 'a'), false},
        {emoji_end, 128, std::string(124, 'a'), false},
        {std::string(123, 'a') + "\xf0\x9f\x98\x80", 128, std::string(123, 'a') + "\xf0\x9f\x98\x80", true},
        {"h\xc3\xa9llo", 3, "h", false},
        {"", 1, "", true},
        {"x", 1, "", false},
        {runaway, 128, std::string(127, '\x80'), false},
    };
    for (const Case& c : cases) {
        // The '#' filling exposes a missing terminator: the text read back would then run on into
        // '#' and differ from the expected one. The string's own null after its last byte still
        // bounds that read.
        std::string buffer(c.buffer, '#');
        SCOPED_TRACE(c.source.substr(0, 20) + " into " + std::to_string(c.buffer));
        EXPECT_EQ(_sapp_copy_string(c.source.c_str(), buffer.data(), buffer.size()), c.fits);
        EXPECT_EQ(std::string(buffer.c_str()), c.expected);
    }
}

TEST(WindowBoundedCopy, NullSourceIsEmpty) {
    // The old text has to be overwritten, and the result is true because nothing was cut off.
    char buffer[4] = "abc";
    EXPECT_TRUE(_sapp_copy_string(nullptr, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

// The floor of one is applied after rounding, so 0.4 goes to 0 and then to 1, and negative values
// and NaN end at 1 too. 1e20 saturates at 2147483520, which is 2^31 - 128, the largest float an
// int32 can hold.
TEST(WindowRounding, HalvesAwayFromZeroAndAtLeastOne) {
    const std::pair<float, std::int32_t> cases[] = {
        {2.5f, 3}, {2.4999f, 2}, {0.4f, 1}, {0.0f, 1}, {-7.0f, 1}, {1279.5f, 1280}, {819.2f, 819},
        {std::nanf(""), 1}, {1e20f, 2147483520},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(round_dimension(value), expected) << value;
}

// Fractions drop toward zero: 101 / 2 is 50 and -101 / 2 is -50. A scale of zero, below zero or
// NaN counts as 1. The rows near the limits need more precision than float has, since kMax - 64 is
// no float value and must come back unchanged; quotients beyond int32, such as 1 / 1e-30,
// saturate.
TEST(WindowRounding, PixelsAsPointsTruncateAndStayInRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t pixels;
        float scale;
        std::int32_t expected;
    };
    const Case cases[] = {
        {100, 2.0f, 50},        {101, 2.0f, 50},      {-101, 2.0f, -50},     {7, 1.0f, 7},
        {7, 0.0f, 7},           {7, -2.0f, 7},        {7, std::nanf(""), 7}, {kMax, 1.0f, kMax},
        {kMin, 1.0f, kMin},     {kMax, 0.5f, kMax},   {kMin, 0.5f, kMin},    {kMax - 64, 1.0f, kMax - 64},
        {1, 1e-30f, kMax},      {-1, 1e-30f, kMin},   {kMax, 2.0f, kMax / 2}, {kMax, INFINITY, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(points_from_pixels(c.pixels, c.scale), c.expected) << c.pixels << " / " << c.scale;
}

// A standing order closes without an event and ignores a cancel; otherwise the event is raised
// once and the answer decides. The first row starts with both flags clear and still closes, so
// calling should_close is itself an attempt to close.
TEST(WindowQuitProtocol, RequestCancelAndOrder) {
    struct Case {
        const char* name;
        QuitFlags start;
        bool cancel_in_event;
        bool closes;
        int quit_events;
    };
    const Case cases[] = {
        {"close button, no answer", {}, false, true, 1},
        {"request, no answer", {true, false}, false, true, 1},
        {"request, cancelled", {true, false}, true, false, 1},
        {"ordered quit", {false, true}, false, true, 0},
        {"ordered beats a cancel", {true, true}, true, true, 0},
    };
    for (const Case& c : cases) {
        QuitFlags flags = c.start;
        int events = 0;
        // The callback changes the same flags object that should_close works on. A cancel counts
        // only if quit_requested is read again after the event returns.
        const bool closes = should_close(flags, [&] {
            ++events;
            if (c.cancel_in_event) flags.quit_requested = false;
        });
        SCOPED_TRACE(c.name);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(events, c.quit_events);
        // Closing leaves the order set even when it began as a request, so asking again would
        // raise no second event.
        EXPECT_EQ(flags.quit_ordered, c.closes);
        EXPECT_EQ(quit_asked(flags), c.closes); // a cancelled request leaves nothing asked
    }
}

// A true result tells the caller to post a wake. The second tick finds one pending and posts
// nothing; beginning the frame uses it up, and with no tick during the frame all three flags
// return to rest.
TEST(WindowWakeMachine, TwoTicksBeforeTheWakePostOne) {
    WakeFlags flags;
    EXPECT_TRUE(wake_on_tick(flags, false));
    EXPECT_FALSE(wake_on_tick(flags, false));
    EXPECT_TRUE(wake_begin_frame(flags));
    EXPECT_FALSE(wake_end_frame(flags, false));
    EXPECT_FALSE(flags.wake_pending || flags.in_frame || flags.wake_requested);
}

TEST(WindowWakeMachine, TicksDuringAFrameGiveExactlyOneFollowUp) {
    WakeFlags flags;
    ASSERT_TRUE(wake_on_tick(flags, false));
    ASSERT_TRUE(wake_begin_frame(flags));
    EXPECT_FALSE(wake_on_tick(flags, false));
    EXPECT_FALSE(wake_on_tick(flags, false));
    EXPECT_TRUE(wake_end_frame(flags, false)); // the one follow-up wake
    // The follow-up counts as pending as soon as wake_end_frame asks for it, so the next tick must
    // not post another.
    EXPECT_TRUE(flags.wake_pending);
    EXPECT_FALSE(wake_on_tick(flags, false));
    EXPECT_TRUE(wake_begin_frame(flags));
    EXPECT_FALSE(wake_end_frame(flags, false));
}

TEST(WindowWakeMachine, NestedWakeIsKeptAsARequest) {
    WakeFlags flags;
    ASSERT_TRUE(wake_begin_frame(flags));
    EXPECT_FALSE(wake_begin_frame(flags)); // a wake taken inside the frame runs nothing
    EXPECT_TRUE(flags.wake_requested);
    EXPECT_TRUE(wake_end_frame(flags, false));
}

// The bool argument says that cleanup has happened. The tick at false leaves a request behind, so
// wake_end_frame has a follow-up to suppress; without that tick its false result would prove
// nothing.
TEST(WindowWakeMachine, NothingAfterCleanup) {
    WakeFlags flags;
    EXPECT_FALSE(wake_on_tick(flags, true));
    ASSERT_TRUE(wake_begin_frame(flags));
    wake_on_tick(flags, false);
    EXPECT_FALSE(wake_end_frame(flags, true));
}

// Adding 0.5 rounds to the nearest nanosecond instead of cutting: 1/60 s becomes 16666667, not
// 16666666.
constexpr std::uint64_t ns(double seconds) { return std::uint64_t(seconds * 1e9 + 0.5); }

// The first measurement has no earlier frame to compare with, so the half second before it sets
// last_time, counted from the start value 1000, and leaves the durations at 1/60.
TEST(WindowFrameTiming, FirstFrameMeasuresNothing) {
    FrameTiming t = frame_timing_start(1000);
    EXPECT_EQ(t.raw_duration, 0.016666666666666666);
    frame_timing_measure(t, 1000 + ns(0.5));
    EXPECT_EQ(t.raw_duration, 1.0 / 60.0);
    EXPECT_EQ(t.filtered_duration, 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(t.last_time, 0.5);
}

// The measurement at 1.0 s only sets the baseline. The next interval of 0.2 s is cut to 0.1, and
// being far from 1/60 it replaces the filtered value at once instead of being blended in.
TEST(WindowFrameTiming, StallIsClampedAndJumpsTheFilter) {
    FrameTiming t = frame_timing_start(0);
    frame_timing_measure(t, ns(1.0));
    frame_timing_measure(t, ns(1.2));
    EXPECT_EQ(t.raw_duration, 0.1);
    EXPECT_EQ(t.filtered_duration, 0.1);
    EXPECT_EQ(t.smooth_duration, 0.1);
}

TEST(WindowFrameTiming, SmallChangeMovesTwoAndAHalfPercent) {
    FrameTiming t = frame_timing_start(0);
    std::uint64_t now = ns(1.0);
    frame_timing_measure(t, now);
    // Ten steady intervals settle the filter near 1/60. The 18 ms one then differs by about 1.33
    // ms, small enough to be blended: 0.016667 + 0.00133 * 0.025 is about 0.0167.
    for (int i = 0; i < 10; ++i) frame_timing_measure(t, now += ns(1.0 / 60.0));
    const double before = t.filtered_duration;
    frame_timing_measure(t, now += ns(0.018));
    EXPECT_NEAR(t.raw_duration, 0.018, 1e-9);
    EXPECT_NEAR(t.filtered_duration, before + (0.018 - before) * 0.025, 1e-9);
}

TEST(WindowFrameTiming, TinyIntervalsClampToTheMinimum) {
    FrameTiming t = frame_timing_start(0);
    frame_timing_measure(t, ns(1.0));
    frame_timing_measure(t, ns(1.0)); // the same instant
    EXPECT_EQ(t.raw_duration, 1e-6);
    EXPECT_EQ(t.filtered_duration, 1e-6); // more than 4 ms from 1/60: a jump
}

TEST(WindowFrameTiming, ClockTicksToNanosecondsWithoutOverflow) {
    EXPECT_EQ(clock_ticks_to_ns(123456789, 1, 1), 123456789u);
    EXPECT_EQ(clock_ticks_to_ns(1000, 125, 3), 41666u);
    // Multiplying this value by 3 first would overflow 64 bits. The expected value scales quotient
    // and remainder apart: big % 4 is 3, so the second term is 9 / 4 = 2.
    const std::uint64_t big = std::numeric_limits<std::uint64_t>::max() / 2;
    EXPECT_EQ(clock_ticks_to_ns(big, 3, 4), (big / 4) * 3 + ((big % 4) * 3) / 4);
}

} // namespace
} // namespace orvaneui::detail
