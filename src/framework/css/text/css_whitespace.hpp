// CSS whitespace in raw text: what our own passes skip and trim.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvaneui::detail {

// Space, tab, line feed, form feed and carriage return; vertical tab is not
// CSS whitespace.
constexpr bool is_css_ws(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// The view without leading and trailing CSS whitespace.
inline std::string_view trim_css_ws(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_css_ws(text[begin])) ++begin;
    while (end > begin && is_css_ws(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

} // namespace orvaneui::detail
