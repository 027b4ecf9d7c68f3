// The default text faces compiled into the library.
#pragma once

#include <cstdint>
#include <span>

namespace orvaneui {

// The TrueType file of the embedded regular face (bold false) or bold face
// (bold true): Roboto. The bytes are read-only and live as long as the
// program.
std::span<const std::uint8_t> embedded_font_data(bool bold);

} // namespace orvaneui
