// CSS lengths to pixels. The style engine supports px, em, rem and the
// viewport units; every other unit (physical units, font-relative units other
// than em and rem) does not convert, and callers keep their earlier value.
// Results are rounded half away from zero unless a function says otherwise.
#pragma once

#include <cstdint>

#include <lexbor/css/property.h>
#include <lexbor/css/value.h>

namespace orvaneui::detail {

// What lengths are measured against while one element's declarations are
// applied.
struct LengthContext {
    double font_size = 0;       // px; the base of em
    double viewport_width = 0;  // px; 0 or less makes vw, vi, vmin, vmax fail
    double viewport_height = 0; // px; 0 or less makes vh, vb, vmin, vmax fail
    // Two bytes or null: [0] is set to 1 when a width-relative unit was used,
    // [1] when a height-relative one was; the resolver keeps them to know
    // which styles depend on the viewport.
    char* viewport_use = nullptr;
};

// value in `unit` (a lexbor unit id, 0 for none) to px in `out`. The
// viewport-use marks are made before the viewport sizes are looked at.
bool resolve_length_px(std::uint32_t unit, double& out, char* viewport_use, double value,
                       double font_size, double viewport_width, double viewport_height);

// Whole px. A unitless number (only 0 parses) gives 0, a percentage only
// converts when it is 0%.
bool length_to_px(const LengthContext& ctx, const lxb_css_value_length_percentage_t* value,
                  int& out);

// As length_to_px, for a value that cannot hold a percentage.
bool width_length_to_px(const LengthContext& ctx, const lxb_css_value_length_type_t& value,
                        int& out);

// font-size's nested length-percentage by the length_to_px rules.
bool font_size_to_px(const LengthContext& ctx, const lxb_css_property_font_size_t& value,
                     int& out);

// Hundredths of a px, clamped to -32767..32767.
bool length_to_centipx(const LengthContext& ctx, std::uint32_t unit, int& out, double value);

// Fractional px into `px` for a length (and for the unitless 0), or the
// percentage into `percent`; the output not written keeps the caller's value.
// Viewport units used are marked in `viewport_use` (two bytes, may be null).
bool length_percentage_to_px_percent(const lxb_css_value_length_percentage_t& value, float& px,
                                     float& percent, double font_size, double viewport_width,
                                     double viewport_height, char* viewport_use = nullptr);

} // namespace orvaneui::detail
