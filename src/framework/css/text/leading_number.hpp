// A number at the start of raw CSS text, read as strtod would read it but
// independently of the C locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvaneui::detail {

// Reads an optional sign and a decimal number (fraction and exponent allowed)
// from the start of `text`; no whitespace is skipped. Out-of-range values
// saturate to infinity or 0. Sets `consumed` to the bytes read; false when no
// number stands at the start.
bool read_leading_number(std::string_view text, double& value, std::size_t& consumed);

} // namespace orvaneui::detail
