// Text as the document stores it: valid UTF-8 without NUL, the form the HTML
// parser produces from any bytes.
#pragma once

#include <string>
#include <string_view>

namespace orvaneui::detail {

// The text with NUL dropped and each ill-formed sequence replaced by U+FFFD
// (one per maximal invalid subpart, as a UTF-8 decoder reports them).
// Returns `text` itself when it is already in that form, else a view of
// `storage`, which then holds the result.
std::string_view valid_utf8_text(std::string_view text, std::string& storage);

} // namespace orvaneui::detail
