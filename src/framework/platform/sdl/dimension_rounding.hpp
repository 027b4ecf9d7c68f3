// Window and framebuffer sizes from fractional measures, and pixels as window
// points.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace orvaneui::detail {

// Rounded to the nearest integer in single precision, halves away from zero,
// then raised to at least 1 (NaN and anything below 1 give 1; huge values
// stop at the int32 range).
inline std::int32_t round_dimension(float value) {
    if (!(value >= 1.0f)) return 1;
    const float rounded = std::round(value);
    if (rounded >= 2147483520.0f) return 2147483520; // largest float below 2^31
    return static_cast<std::int32_t>(rounded);
}

// Framebuffer pixels as window points at a scale of `scale` pixels per point
// (none above 0, NaN included, counts as 1), truncated toward zero and held to
// the int32 range: computed in double, where every int32 and quotient fits.
inline std::int32_t points_from_pixels(std::int32_t pixels, float scale) {
    const double points = double(pixels) / (scale > 0 ? double(scale) : 1.0);
    constexpr double kMax = double(std::numeric_limits<std::int32_t>::max());
    constexpr double kMin = double(std::numeric_limits<std::int32_t>::min());
    if (points >= kMax) return std::numeric_limits<std::int32_t>::max();
    if (points <= kMin) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(points);
}

} // namespace orvaneui::detail
