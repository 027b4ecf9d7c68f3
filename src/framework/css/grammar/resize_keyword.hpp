// The resize property as the document's resize codes.
#pragma once

#include <cstdint>
#include <string>

namespace orvaneui::detail {

// Low byte: 0 none, 1 both, 2 horizontal, 3 vertical; high byte 1 when the
// keyword (any case, "!important" ignored) was recognised, else 0.
std::uint16_t parse_resize_keyword(const std::string& value);

} // namespace orvaneui::detail
