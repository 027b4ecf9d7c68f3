// Reading and rewriting declaration text ("name: value; name: value") without
// the CSS parser: rule bodies of our own passes and style attributes.
#pragma once

#include "css/text/css_whitespace.hpp"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace orvaneui::detail {

// The trimmed value of the first declaration named `name` (exact bytes); empty
// when there is none. The value ends at the first ';' outside quotes and
// parentheses; "!important" stays in it.
std::string find_decl_value(std::string_view text, std::string_view name);

// `style` without the declarations of the given names, with the pairs
// appended as "name:value", pieces joined by ';' and no trailing ';'.
std::string style_with_properties(
    std::string_view style,
    std::initializer_list<std::pair<std::string, std::string>> props);

// `style` split at every ';' (quotes not considered): the pieces whose name
// before the first ':', CSS white space trimmed, is one of `names` dropped,
// the others trimmed and kept when not empty, joined by ';' with no trailing
// ';'.
std::string style_without_properties(std::string_view style, std::initializer_list<std::string_view> names);

} // namespace orvaneui::detail
