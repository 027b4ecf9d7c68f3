// Lists of numbers such as "10, 20 30", "0/0/24/24" or "100% 0% 0%": the
// arguments of rgb() and the number lists of inline SVG attributes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

// Appends the numbers of the list to `out`. Numbers are separated by any run
// of CSS whitespace, ',' and '/'; a '%' after a number (after optional
// whitespace) is skipped. False at the first token that is not a number (the
// numbers before it stay appended); otherwise true when at least one number
// was read. Parsing does not depend on the C locale.
bool parse_number_list(const char* data, std::size_t len, std::vector<double>& out);

inline bool parse_number_list(std::string_view text, std::vector<double>& out) {
    return parse_number_list(text.data(), text.size(), out);
}

} // namespace orvaneui::detail
