// animation and its longhands to ResolvedStyle::CssAnimation.
#pragma once

#include <cstdint>

#include "css/grammar/property_records.hpp"
#include "css/compute/resolved_style.hpp"

namespace orvaneui::detail {

// The shorthand: every setting, and the name only when one is given.
void animation_from_lexbor(const lxb_css_property_animation_t& value,
                           ResolvedStyle::CssAnimation& animation);

// The shorthand or one longhand, by property id (animation to
// animation-play-state); other ids change nothing.
void apply_animation_property(std::uintptr_t property_id, const lxb_css_property_animation_t& value,
                              ResolvedStyle::CssAnimation& animation);

} // namespace orvaneui::detail
