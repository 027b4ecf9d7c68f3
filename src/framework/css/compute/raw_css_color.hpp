// Colours read from raw CSS text (generated content, extension properties,
// inline SVG, colour-field values) as style colour words 0xRRGGBBAA.
#pragma once

#include "css/compute/resolved_style.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvaneui::detail {

// Exactly "#" and 3, 4, 6 or 8 hex digits; no whitespace. `out` is written
// only on true.
bool parse_hex_color(std::string_view text, std::uint32_t& out);

// rgb() or rgba() (name in any case) with three or four numbers, separated by
// whitespace, ',' or '/'; a '%' counts as its plain number. `out` is written
// only on true.
bool parse_color_function(std::string_view text, std::uint32_t& out);

// After var() expansion: gray/grey, black, white, transparent, currentcolor
// (any case; the style's text colour), a hex colour or rgb()/rgba(). No other
// names or functions. `out` is written only on true.
bool parse_generated_color(std::string value, const ResolvedStyle& style, std::uint32_t& out);

} // namespace orvaneui::detail
