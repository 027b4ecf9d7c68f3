/*
 * Turns a linear progress value into an eased one: the timing code picks a curve, and the cubic
 * curves are solved by finding the parameter t whose x matches, then evaluating y at that t.
 */
#include "document/animation_easing.hpp"

#include "css/compute/resolved_style.hpp"

#include <cmath>

namespace orvaneui {

float clamp01(float value) {
    if (!(value > 0.0f)) return 0.0f; // also NaN
    return value < 1.0f ? value : 1.0f;
}

float solve_cubic_bezier(float x1, float y1, float x2, float y2, float x) {
    float t = clamp01(x);
    for (int step = 0; step < 8; ++step) {
        const float u = 1.0f - t;
        const float slope = 3.0f * u * u * x1 + 6.0f * u * t * (x2 - x1) + 3.0f * t * t * (1.0f - x2);
        // A near-zero slope cannot be divided by, so t stays as it is: ease-out at x = 0 has slope
        // 0 at t = 0 and returns exactly 0.
        if (std::fabs(slope) < 1e-5f) break;
        const float bx = 3.0f * u * u * t * x1 + 3.0f * u * t * t * x2 + t * t * t;
        t = clamp01(t - (bx - x) / slope);
    }
    const float u = 1.0f - t;
    return 3.0f * u * u * t * y1 + 3.0f * u * t * t * y2 + t * t * t;
}

float ease_animation_progress(std::uint8_t timing, float x) {
    using Timing = detail::ResolvedStyle::CssAnimation::Timing;
    x = clamp01(x);
    switch (Timing(timing)) {
    case Timing::Linear:
        return x;
    case Timing::EaseIn:
        return solve_cubic_bezier(0.42f, 0.0f, 1.0f, 1.0f, x);
    case Timing::EaseOut:
        return solve_cubic_bezier(0.0f, 0.0f, 0.58f, 1.0f, x);
    case Timing::EaseInOut:
        return solve_cubic_bezier(0.42f, 0.0f, 0.58f, 1.0f, x);
    case Timing::StepStart:
        // Still 0 at x = 0 itself; the jump comes with the first value above it.
        return x > 0.0f ? 1.0f : 0.0f;
    case Timing::StepEnd:
        return x >= 1.0f ? 1.0f : 0.0f;
    case Timing::Ease:
    default:
        return solve_cubic_bezier(0.25f, 0.1f, 0.25f, 1.0f, x);
    }
}

} // namespace orvaneui
