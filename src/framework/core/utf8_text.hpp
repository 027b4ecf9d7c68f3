// Text as the document stores it: valid UTF-8 without NUL, the form the HTML
// parser produces from any bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvaneui::detail {

// The text with NUL dropped and each ill-formed sequence replaced by U+FFFD
// (one per maximal invalid subpart, as a UTF-8 decoder reports them).
// Returns `text` itself when it is already in that form, else a view of
// `storage`, which then holds the result.
std::string_view valid_utf8_text(std::string_view text, std::string& storage);

// The text as it is when it holds no ill-formed sequence (NUL may stay),
// else valid_utf8_text's result: for messages that quote what they refuse.
std::string quoted_utf8_text(std::string_view text);

// The length (1 to 4) of the well-formed UTF-8 sequence that starts at byte
// `i` (< text size; NUL counts as well-formed); 0 when the bytes there begin
// an ill-formed one, with `bad` set to the length of its maximal subpart.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i, std::size_t& bad);

} // namespace orvaneui::detail
