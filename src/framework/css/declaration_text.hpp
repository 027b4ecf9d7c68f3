// Reading and rewriting declaration text ("name: value; name: value") without
// the CSS parser: rule bodies of our own passes and style attributes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace orvaneui::detail {

// Space, tab, line feed, form feed and carriage return; vertical tab is not
// CSS whitespace.
constexpr bool is_css_ws(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// The view without leading and trailing CSS whitespace.
std::string_view trim_css_ws(std::string_view text);

// The trimmed value of the first declaration named `name` (exact bytes); empty
// when there is none. The value ends at the first ';' outside quotes and
// parentheses; "!important" stays in it.
std::string find_decl_value(std::string_view text, std::string_view name);

// `style` without the declarations of the given names, with the pairs
// appended as "name:value", pieces joined by ';' and no trailing ';'.
std::string style_with_properties(
    std::string_view style,
    std::initializer_list<std::pair<std::string, std::string>> props);

} // namespace orvaneui::detail
