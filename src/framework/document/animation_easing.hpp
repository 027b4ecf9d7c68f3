// The easing curves of CSS animation timing functions.
#pragma once

#include <cstdint>

namespace orvaneui {

// Clamped to [0, 1]; NaN counts as 0.
float clamp01(float value);

// The CSS cubic-bezier(x1, y1, x2, y2) easing at x.
float solve_cubic_bezier(float x1, float y1, float x2, float y2, float x);

// x clamped to [0, 1] and eased by the timing code (ResolvedStyle::CssAnimation::Timing);
// an unknown code eases like "ease".
float ease_animation_progress(std::uint8_t timing, float x);

} // namespace orvaneui
