// box-shadow to the first-layer fields of AnimatedStyle and, for two or more
// layers, a shared box_shadows vector.
#pragma once

#include "css/grammar/property_records.hpp"
#include "css/compute/resolved_style.hpp"

namespace orvaneui::detail {

// Always releases box_shadows first. A layer whose offset does not convert
// is dropped; a layer without a colour takes the current text colour.
// Viewport units used are marked in `viewport_use` (two bytes, may be null).
void apply_box_shadow(const lxb_css_property_box_shadow_t& value, ResolvedStyle& style,
                      double font_size, double viewport_width, double viewport_height,
                      char* viewport_use = nullptr);

} // namespace orvaneui::detail
