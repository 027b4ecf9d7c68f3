// Window and framebuffer sizes from fractional measures.
#pragma once

#include <cmath>
#include <cstdint>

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

} // namespace orvaneui::detail
