#include "css/cascade/style_text.hpp"

#include "core/ascii.hpp"

#include <lexbor/dom/interfaces/document.h>

#include <string_view>
#include <utility>

namespace orvaneui::detail {

namespace {

std::string raw_text_content(lxb_dom_node_t* node) {
    if (node == nullptr) return {};
    size_t len = 0;
    lxb_char_t* data = lxb_dom_node_text_content(node, &len);
    if (data == nullptr) return {};
    std::string out(reinterpret_cast<const char*>(data), len);
    lxb_dom_document_destroy_text(node->owner_document, data);
    return out;
}

bool preserves_whitespace(ComputedStyle::WhiteSpace mode) {
    return mode == ComputedStyle::WhiteSpace::Pre || mode == ComputedStyle::WhiteSpace::PreWrap ||
           mode == ComputedStyle::WhiteSpace::PreLine;
}

} // namespace

std::string node_text(lxb_dom_node_t* node, ComputedStyle::WhiteSpace mode) {
    return display_text(raw_text_content(node), mode);
}

std::string display_text(std::string_view raw, ComputedStyle::WhiteSpace mode) {
    std::string out;
    out.reserve(raw.size());
    if (preserves_whitespace(mode)) {
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (c == '\t') {
                out.push_back(' ');
            } else if (c == '\r') {
                out.push_back('\n');
                if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
            } else {
                out.push_back(c);
            }
        }
        return out;
    }
    bool in_space = false;
    for (const char c : raw) {
        if (is_html_ws(static_cast<unsigned char>(c))) {
            in_space = true;
            continue;
        }
        if (in_space && !out.empty()) out.push_back(' ');
        in_space = false;
        out.push_back(c);
    }
    return out;
}

std::string apply_text_transform(std::string text, ComputedStyle::TextTransform transform) {
    switch (transform) {
    case ComputedStyle::TextTransform::Uppercase:
        for (char& c : text) c = ascii_upper(c);
        break;
    case ComputedStyle::TextTransform::Lowercase:
        for (char& c : text) c = ascii_lower(c);
        break;
    case ComputedStyle::TextTransform::Capitalize:
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i == 0 || is_html_ws(static_cast<unsigned char>(text[i - 1]))) text[i] = ascii_upper(text[i]);
        }
        break;
    default:
        break;
    }
    return text;
}

bool node_is_collapsible_whitespace(lxb_dom_node_t* node) {
    if (node == nullptr || node->type != LXB_DOM_NODE_TYPE_TEXT) return false;
    const std::string raw = raw_text_content(node);
    if (raw.empty()) return false;
    for (const char c : raw) {
        if (!is_html_ws(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

void inherit_text_fields(ComputedStyle& c, const ComputedStyle& p) {
    c.font_family = p.font_family;
    c.font_size = p.font_size;
    c.font_weight = p.font_weight;
    c.line_height = p.line_height;
    c.letter_spacing = p.letter_spacing;
    c.text_indent = p.text_indent;
    c.white_space = p.white_space;
    c.text_transform = p.text_transform;
    c.font_style = p.font_style;
    c.cursor = p.cursor;
    c.text_align = p.text_align;
    c.text_decoration_line = p.text_decoration_line;
    c.text_indent_percent = p.text_indent_percent;
    c.visibility = p.visibility;
}

ResolvedStyle anonymous_text_style(const ResolvedStyle& parent) {
    ResolvedStyle s;
    ComputedStyle& c = s.computed;
    const ComputedStyle& p = parent.computed;
    c.display = ComputedStyle::Display::Inline;
    s.animated.color = parent.animated.color;
    s.animated.text_decoration_color = parent.animated.text_decoration_color;
    inherit_text_fields(c, p);
    s.custom_properties = parent.custom_properties;
    return s;
}

} // namespace orvaneui::detail
