// CSS cursor keywords as the document's cursor codes.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvaneui::detail {

// 0 default (also every unknown word), 1 pointer, 2 text, 3 crosshair,
// 4 move, 5 not-allowed, 6 ew-resize/col-resize, 7 ns-resize/row-resize.
// Exact, case-sensitive match.
std::uint8_t parse_cursor_keyword(std::string_view word);

} // namespace orvaneui::detail
