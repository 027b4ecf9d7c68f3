// Scanning raw stylesheet text the way our own passes read it: quoted runs
// (from a quote to the next same quote, no escapes), matching brackets and
// commas outside quotes and parentheses.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

// Index of the bracket that closes the one at `open` (text[open] == opener),
// counting nested pairs and skipping quoted runs; npos when it never closes.
std::size_t find_matching_close(std::string_view text, std::size_t open, char opener, char closer);

// The pieces between commas that lie outside quoted runs and parentheses (a
// ')' without an open '(' is ignored). Pieces are not trimmed; an empty text
// gives one empty piece.
std::vector<std::string_view> split_at_top_level_commas(std::string_view text);

// ASCII case-insensitive search for `needle` from `from`; npos when absent.
std::size_t find_ignoring_case(std::string_view text, std::string_view needle, std::size_t from = 0);

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

} // namespace orvaneui::detail
