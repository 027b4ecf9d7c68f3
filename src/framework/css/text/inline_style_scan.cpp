/*
 * Reads declarations from an element's style attribute in two ways, both starting from
 * inline_style_text. The value scan hands the text to find_decl_value, while the keyword scan
 * takes one word after the first textual match. Missing elements and attributes become an empty
 * view, which both turn into an empty string.
 */
#include "css/text/inline_style_scan.hpp"

#include "css/text/declaration_text.hpp"

#include <cstddef>

namespace orvaneui::detail {

std::string_view inline_style_text(lxb_dom_element_t* element) {
    if (element == nullptr) return {};
    static constexpr lxb_char_t kStyle[] = "style";
    std::size_t len = 0;
    // The length passed leaves out the terminating NUL that sizeof counts.
    const lxb_char_t* value = lxb_dom_element_get_attribute(element, kStyle, sizeof(kStyle) - 1, &len);
    if (value == nullptr || len == 0) return {};
    return std::string_view(reinterpret_cast<const char*>(value), len);
}

std::string scan_inline_decl_value(lxb_dom_element_t* element, std::string_view name) {
    const std::string_view style = inline_style_text(element);
    if (style.empty()) return {};
    return find_decl_value(style, name);
}

std::string scan_inline_keyword(lxb_dom_element_t* element, std::string_view name) {
    return scan_style_keyword(inline_style_text(element), name);
}

// For "display : flex; top:0" and "display", the spaces around ':' are skipped and the word stops
// at ';', giving "flex". A ';' directly after the ':' gives an empty string.
std::string scan_style_keyword(std::string_view style, std::string_view name) {
    if (style.empty() || name.empty()) return {};
    const std::size_t at = style.find(name);
    if (at == std::string_view::npos) return {};
    std::size_t pos = at + name.size();
    while (pos < style.size() && (style[pos] == ' ' || style[pos] == '\t')) ++pos;
    if (pos >= style.size() || style[pos] != ':') return {};
    ++pos;
    while (pos < style.size() && (style[pos] == ' ' || style[pos] == '\t')) ++pos;
    std::size_t end = pos;
    while (end < style.size()) {
        const char c = style[end];
        if (c == '\t' || c == '\n' || c == ' ' || c == ';') break;
        ++end;
    }
    return std::string(style.substr(pos, end - pos));
}

} // namespace orvaneui::detail
