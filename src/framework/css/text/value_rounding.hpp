// Rounding of converted CSS values into the integer fields of the style
// records: half away from zero, clamped to the field's range. Huge or
// non-finite inputs (1e999px parses as infinity) must not reach a plain
// float-to-integer cast, whose result would be undefined.
#pragma once

#include <cmath>

namespace orvaneui::detail {

// round(v) clamped to lo..hi; NaN gives 0 clamped to lo..hi.
inline long long round_clamped(double v, long long lo, long long hi) {
    if (std::isnan(v)) v = 0;
    const double r = std::round(v);
    if (r <= static_cast<double>(lo)) return lo;
    if (r >= static_cast<double>(hi)) return hi;
    return static_cast<long long>(r);
}

// trunc(v) clamped to lo..hi; NaN gives 0 clamped to lo..hi.
inline long long trunc_clamped(double v, long long lo, long long hi) {
    if (std::isnan(v)) v = 0;
    const double t = std::trunc(v);
    if (t <= static_cast<double>(lo)) return lo;
    if (t >= static_cast<double>(hi)) return hi;
    return static_cast<long long>(t);
}

} // namespace orvaneui::detail
