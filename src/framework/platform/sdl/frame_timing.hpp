// Frame timing: the measured time between frames, clamped, and a smoothed
// form that follows small changes slowly and jumps with large ones.
#pragma once

#include <cstdint>

namespace orvaneui::detail {

inline constexpr double kStartFrameDuration = 1.0 / 60.0; // 0.016666666666666666
inline constexpr double kFallbackTickSeconds = 0.0166667; // while minimised or hidden

// All zero outside a run; frame_timing_start fills it.
struct FrameTiming {
    std::uint32_t timebase_numer = 0; // clock ticks to nanoseconds
    std::uint32_t timebase_denom = 0;
    std::uint64_t start_time = 0;     // clock at sapp_run
    double clamp_min = 0;             // 1e-6 s
    double clamp_max = 0;             // 0.1 s
    double jump_threshold = 0;        // 0.004 s
    double smoothing = 0;             // 0.025
    double last_time = 0; // seconds since start_time at the previous frame; 0 before the first
    double raw_duration = 0;          // the three start at 1/60 s
    double smooth_duration = 0;
    double filtered_duration = 0;
};

// A fresh timing group starting at `start_time`, for a clock in nanoseconds.
FrameTiming frame_timing_start(std::uint64_t start_time);

// Clock ticks since the start in nanoseconds, by the timebase ratio without
// overflowing the intermediate product.
std::uint64_t clock_ticks_to_ns(std::uint64_t ticks, std::uint32_t numer, std::uint32_t denom);

// `value` within [lo, hi].
double clamp_duration(double value, double lo, double hi);

// One frame at `now` clock ticks: measures and smooths, except at the first
// frame, which only records the time.
void frame_timing_measure(FrameTiming& timing, std::uint64_t now);

} // namespace orvaneui::detail
