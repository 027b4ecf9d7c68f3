// Scanning raw CSS text for delimiters that stand outside quoted runs and
// parentheses. A quoted run starts at " or ' and ends at the next occurrence
// of the same character (no escapes); a ')' without an open '(' is ignored.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

// Position of the first top-level `delimiter` at or after `from`; npos when
// there is none.
std::size_t find_top_level(std::string_view text, char delimiter, std::size_t from = 0);

// The pieces between top-level occurrences of `delimiter`, untrimmed; one
// piece (the whole text) when there is none.
std::vector<std::string_view> split_top_level(std::string_view text, char delimiter);

// The pieces between runs of top-level CSS whitespace, trimmed; empty pieces
// are left out.
std::vector<std::string_view> split_top_level_whitespace(std::string_view text);

} // namespace orvaneui::detail
