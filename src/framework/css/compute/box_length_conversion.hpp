// The box-specific encodings of lengths in ComputedStyle: corner radii,
// border widths, insets, sizes and flex bases.
#pragma once

#include <cstdint>

#include <lexbor/css/property.h>
#include <lexbor/css/value.h>

#include "css/compute/length_conversion.hpp"
#include "css/compute/resolved_style.hpp"

namespace orvaneui::detail {

// px (0 or more), or a percentage p stored as -round(p x 100), at least
// -32767, so that negative radii read as hundredths of a percent.
bool radius_to_px(const LengthContext& ctx, const lxb_css_value_length_percentage_t& value,
                  std::int16_t& out);

// Never fails: thin 1, medium 3, thick 5; anything unusable 0.
int border_width_to_px(const LengthContext& ctx, const lxb_css_value_length_type_t& value);

// One side of top/right/bottom/left (side 0 to 3 in that order) with its bits
// of inset_set and inset_percent. Viewport units used are marked in
// `viewport_use` (two bytes, may be null).
void apply_inset_side(const lxb_css_value_length_percentage_t& value, ResolvedStyle& style,
                      int side, double font_size, double viewport_width, double viewport_height,
                      char* viewport_use = nullptr);

// flex_basis and flex_basis_percent.
void apply_flex_basis(const LengthContext& ctx, const lxb_css_property_flex_basis_t& value,
                      ResolvedStyle& style);

// width, height and the min/max sizes. `percent`, when given, receives the
// percentage in hundredths (0 to 10000) or -1; `out` receives the default
// for keywords and for a percentage that went to `percent`.
void size_to_px(const LengthContext& ctx, const lxb_css_value_length_percentage_t& value,
                int& out, int default_value, std::int16_t* percent);

} // namespace orvaneui::detail
