// Where a CSS animation stands at a given time: its eased progress, whether
// it affects the style now, and whether it still needs frames.
#pragma once

#include "css/compute/resolved_style.hpp"

namespace orvaneui {

// `seconds` count from the block's animation start. Sets `progress` (eased,
// 0 to 1) and `active` (the animation, or its fill, styles the block now) and
// answers whether the animation still runs. A paused animation is evaluated
// at time 0 and never runs; one without a name or duration does nothing.
bool animation_progress_at(const detail::ResolvedStyle::CssAnimation& animation, double seconds, float& progress,
                           bool& active);

} // namespace orvaneui
