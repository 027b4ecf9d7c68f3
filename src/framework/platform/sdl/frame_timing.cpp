// The timing filter of the frame loop.
#include "platform/sdl/frame_timing.hpp"

#include <cmath>

namespace orvaneui::detail {

// Turns clock readings into a clamped frame time and a smoothed one. The group must be started
// here before it is measured, since a zero timebase_denom makes every conversion 0. Each
// measurement then depends on last_time and the durations left by the one before.
FrameTiming frame_timing_start(std::uint64_t start_time) {
    FrameTiming t;
    t.timebase_numer = 1;
    t.timebase_denom = 1;
    t.start_time = start_time;
    t.clamp_min = 1e-6;
    t.clamp_max = 0.1;
    t.jump_threshold = 0.004;
    t.smoothing = 0.025;
    t.raw_duration = t.smooth_duration = t.filtered_duration = kStartFrameDuration;
    return t;
}

std::uint64_t clock_ticks_to_ns(std::uint64_t ticks, std::uint32_t numer, std::uint32_t denom) {
    if (denom == 0) return 0;
    // Whole and remaining ticks are scaled apart to keep the products small: 10 ticks at 125/3
    // give 3 * 125 + 125 / 3 = 416, the same as 1250 / 3.
    return (ticks / denom) * numer + ((ticks % denom) * numer) / denom;
}

double clamp_duration(double value, double lo, double hi) {
    if (!(value >= lo)) return lo; // NaN too
    return value > hi ? hi : value;
}

void frame_timing_measure(FrameTiming& t, std::uint64_t now) {
    const std::uint64_t since = now >= t.start_time ? now - t.start_time : 0;
    const double seconds = double(clock_ticks_to_ns(since, t.timebase_numer, t.timebase_denom)) / 1e9;
    if (t.last_time > 0) {
        t.raw_duration = clamp_duration(seconds - t.last_time, t.clamp_min, t.clamp_max);
        // From 1/60 s, a frame of 1/30 s differs by about 0.0167 and is taken over at once. One
        // that is 0.001 s longer moves the smoothed value by only 0.000025.
        if (std::fabs(t.raw_duration - t.filtered_duration) > t.jump_threshold) {
            t.smooth_duration = t.raw_duration;
            t.filtered_duration = t.raw_duration;
        } else {
            t.smooth_duration += (t.raw_duration - t.smooth_duration) * t.smoothing;
            t.filtered_duration = clamp_duration(t.smooth_duration, t.clamp_min, t.clamp_max);
        }
    }
    t.last_time = seconds;
}

} // namespace orvaneui::detail
