// Small helpers for CSS values read as raw text by our own style passes.
#pragma once

#include <cstddef>
#include <string>

namespace orvaneui::detail {

// Without one pair of enclosing quotes (both " or both '); nothing inside is
// unescaped. Any other text comes back unchanged.
std::string unquote_css_string(std::string text);

// Every ASCII upper-case byte lowered; other bytes (UTF-8 included) as they are.
std::string lowercase_copy(const char* data, std::size_t len);
std::string lowercase_copy(const unsigned char* data, std::size_t len);

} // namespace orvaneui::detail
