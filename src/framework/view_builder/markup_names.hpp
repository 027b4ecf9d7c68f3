// Which tag and attribute names may enter the tree. The HTML writer emits
// names unescaped, so a name must not be able to end its tag: these are the
// characters an HTML tokenizer would stop the name at, or worse.
#pragma once

#include <string_view>

namespace orvaneui::detail {

// Whitespace, NUL and every other control character.
inline bool is_control_or_space(unsigned char c) { return c <= 0x20 || c == 0x7f; }

// Not empty; no whitespace, control character, NUL, " ' > / = or <.
inline bool valid_attribute_name(std::string_view name) {
    if (name.empty()) return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (is_control_or_space(c) || c == '"' || c == '\'' || c == '>' || c == '/' || c == '=' || c == '<') {
            return false;
        }
    }
    return true;
}

// An ASCII letter first; no whitespace, control character, NUL, / > or <.
inline bool valid_tag_name(std::string_view tag) {
    if (tag.empty()) return false;
    const auto first = static_cast<unsigned char>(tag[0]);
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
    for (const char ch : tag) {
        const auto c = static_cast<unsigned char>(ch);
        if (is_control_or_space(c) || c == '/' || c == '>' || c == '<') return false;
    }
    return true;
}

} // namespace orvaneui::detail
