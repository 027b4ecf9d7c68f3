// Numbers read from text the way strtod reads them, but the same in every C
// locale: a comma-decimal locale must not turn "2.5" into 2.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvaneui::detail {

// The number at the start of the text as strtod reads it (leading white
// space, sign, decimal or hexadecimal digits, exponent, inf and nan
// spellings; trailing text ignored, so "12px" is 12): the count of
// characters read, 0 when there is no number (`out` is then untouched).
// `range_error` tells that the value over- or underflowed; it then
// saturates as strtod's does (infinity, or 0).
std::size_t read_strtod(std::string_view text, double& out, bool& range_error);

// Whether the whole text is a valid floating-point number as HTML defines
// it (an optional "-", digits with at most one "." and a digit after it, an
// optional exponent) whose value is finite: "1e999" is not.
bool valid_floating_point_number(std::string_view text);

} // namespace orvaneui::detail
