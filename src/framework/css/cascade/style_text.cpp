/*
 * Prepares DOM text for display and derives the style of anonymous text from its parent. node_text
 * fetches a node's text through raw_text_content and hands it to display_text, which keeps or
 * collapses whitespace by mode; apply_text_transform is a separate step left to the caller.
 * node_is_collapsible_whitespace judges the raw text, before any of this. The style half rests on
 * one field list, ORV_TEXT_FIELDS, which the copy and the comparison both expand, so the two
 * cannot drift apart.
 */
#include "css/cascade/style_text.hpp"

#include "core/ascii.hpp"

#include <lexbor/dom/interfaces/document.h>

#include <string_view>
#include <utility>

namespace orvaneui::detail {

namespace {

// Lexbor allocates the text from the node's document, so it is copied and then given back to that
// same document. A null node, or one for which lexbor returns no text, yields an empty string.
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
    // No branch writes more characters than it reads, so this one reservation is enough.
    out.reserve(raw.size());
    if (preserves_whitespace(mode)) {
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            // A tab becomes exactly one space, without tab stops.
            if (c == '\t') {
                out.push_back(' ');
            } else if (c == '\r') {
                out.push_back('\n');
                // Skipping the line feed of a CR LF pair makes one break of the two: "a\r\nb"
                // gives "a\nb", as does "a\rb".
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
        // The space waits until a non-whitespace character follows and is dropped at the start, so
        // runs shrink to one space and both ends are trimmed: "  a \n b " gives "a b", and
        // whitespace alone gives an empty string.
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
            // A word starts only at the beginning or after whitespace, and its other letters keep
            // their case: "foo bAr-baz" gives "Foo BAr-baz".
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
    // The loop below would accept empty text, so it is turned down here.
    if (raw.empty()) return false;
    for (const char c : raw) {
        // Tested byte by byte, so a UTF-8 no-break space (0xC2 0xA0) counts as content.
        if (!is_html_ws(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The fields anonymous text and runs take from their parent, for the copy
// and the comparison alike.
#define ORV_TEXT_FIELDS(X)                                                                                    \
    X(font_family)                                                                                            \
    X(font_size)                                                                                              \
    X(font_weight)                                                                                            \
    X(line_height)                                                                                            \
    X(letter_spacing)                                                                                         \
    X(text_indent)                                                                                            \
    X(white_space)                                                                                            \
    X(text_transform)                                                                                         \
    X(font_style)                                                                                             \
    X(cursor)                                                                                                 \
    X(text_align)                                                                                             \
    X(text_decoration_line)                                                                                   \
    X(text_indent_percent)                                                                                    \
    X(visibility)

// Fields outside the list, such as display, keep the value they had in `c`.
void inherit_text_fields(ComputedStyle& c, const ComputedStyle& p) {
#define ORV_TEXT_FIELD_COPY(field) c.field = p.field;
    ORV_TEXT_FIELDS(ORV_TEXT_FIELD_COPY)
#undef ORV_TEXT_FIELD_COPY
}

bool text_fields_differ(const ComputedStyle& a, const ComputedStyle& b) {
#define ORV_TEXT_FIELD_DIFFERS(field) || !(a.field == b.field)
    // Expands to false || !(a.font_family == b.font_family) || ..., so the comparison stops at the
    // first field that differs.
    return false ORV_TEXT_FIELDS(ORV_TEXT_FIELD_DIFFERS);
#undef ORV_TEXT_FIELD_DIFFERS
}

#undef ORV_TEXT_FIELDS

ResolvedStyle anonymous_text_style(const ResolvedStyle& parent) {
    ResolvedStyle s;
    ComputedStyle& c = s.computed;
    const ComputedStyle& p = parent.computed;
    c.display = ComputedStyle::Display::Inline;
    // Both colours sit in the animated part, which the field list does not reach, so they are
    // copied one by one.
    s.animated.color = parent.animated.color;
    s.animated.text_decoration_color = parent.animated.text_decoration_color;
    inherit_text_fields(c, p);
    s.custom_properties = parent.custom_properties;
    return s;
}

} // namespace orvaneui::detail
