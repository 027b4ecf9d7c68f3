// Parsed CSS colours to packed RGBA style words (red in bits 24-31, alpha in
// bits 0-7). Converts hex, rgb()/rgba(), hsl()/hsla(), transparent and the
// named colours; currentcolor, system colours, hwb(), lab(), lch(), oklab()
// and oklch() do not convert, and callers keep their earlier value.
#pragma once

#include <cstdint>

#include <lexbor/css/value.h>

namespace orvaneui::detail {

// false leaves `out` untouched.
bool color_from_lexbor(const lxb_css_value_color_t* color, std::uint32_t& out);

} // namespace orvaneui::detail
