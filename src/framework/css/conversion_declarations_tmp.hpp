// TEMPORARY: declarations of the value conversions until they land.
#pragma once

#include <cstdint>

#include "css/property_records.hpp"
#include "css/resolved_style.hpp"

namespace orvaneui::detail {

// What relative lengths are resolved against. Functions take it by const reference, yet
// viewport_use is a pointer, so they can still mark viewport units through it.
struct LengthContext {
    double font_size;
    double viewport_width;
    double viewport_height;
    char* viewport_use;
};

// The px result stays a double in `out`; rounding and clamping to a field's range are left to the
// caller, as shadow_length does. A null viewport_use means that no use is recorded.
bool resolve_length_px(lxb_css_unit_t unit, double& out, char* viewport_use, double value,
                       double font_size, double viewport_width, double viewport_height);
bool length_to_px(const LengthContext& ctx, const lxb_css_value_length_percentage_t* value, int& out);
bool width_length_to_px(const LengthContext& ctx, const lxb_css_value_length_type_t& value, int& out);
bool radius_to_px(const LengthContext& ctx, const lxb_css_value_length_percentage_t& value,
                  std::int16_t& out);
// Returns the width itself, so unlike the bool conversions it cannot tell the caller that a value
// failed.
int border_width_to_px(const LengthContext& ctx, const lxb_css_value_length_type_t& value);
void apply_inset_side(const lxb_css_value_length_percentage_t& value, ResolvedStyle& style, int side,
                      double font_size, double viewport_width, double viewport_height);
void apply_flex_basis(const LengthContext& ctx, const lxb_css_property_flex_basis_t& value,
                      ResolvedStyle& style);
bool font_size_to_px(const LengthContext& ctx, const lxb_css_property_font_size_t& value, int& out);
bool length_to_centipx(const LengthContext& ctx, lxb_css_unit_t unit, int& out, double value);
void size_to_px(const LengthContext& ctx, const lxb_css_property_width_t& value, int& out,
                int default_value, std::int16_t* percent);
// The caller picks the fallback when this returns false: a box shadow takes the element's colour,
// a gradient colour becomes 0.
bool color_from_lexbor(const lxb_css_value_color_t* color, std::uint32_t& out);

void apply_gradient_layer(ResolvedStyle& style, const lxb_css_property_background_layer_t& layer);
// The stops are returned by value and moved into the layer; a layer with fewer than two is not
// kept.
std::vector<GradientStop> gradient_stops_from_layer(const lxb_css_property_background_layer_t& layer);
void apply_transform(const lxb_css_property_transform_t& value, AnimatedStyle& animated, double font_size,
                     double viewport_width, double viewport_height);
void apply_transform_origin(const lxb_css_property_transform_origin_t& value, AnimatedStyle& animated,
                            double font_size, double viewport_width, double viewport_height);
// Handles the whole shorthand; the longhands are written one field at a time by apply_animation.
void animation_from_lexbor(const lxb_css_property_animation_t& value, ResolvedStyle::CssAnimation& animation);

} // namespace orvaneui::detail
