// DOM text as a white-space mode presents it, text-transform, and the style
// of the anonymous blocks that carry inline content.
#pragma once

#include "css/compute/computed_style.hpp"
#include "css/compute/resolved_style.hpp"

#include <lexbor/dom/interfaces/node.h>

#include <string>

namespace orvaneui::detail {

// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool is_html_ws(unsigned char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

// The node's text content prepared for display under `mode`; empty when the
// node has none.
std::string node_text(lxb_dom_node_t* node, ComputedStyle::WhiteSpace mode);
// The same preparation for text already gathered from a node's descendants.
std::string display_text(std::string_view raw, ComputedStyle::WhiteSpace mode);
// Only ASCII letters change case.
std::string apply_text_transform(std::string text, ComputedStyle::TextTransform transform);
// A text node with non-empty content made only of HTML whitespace.
bool node_is_collapsible_whitespace(lxb_dom_node_t* node);

// Inline display, the parent's text and font values, nothing else.
// Copies the font, spacing, white-space, alignment, decoration-line, cursor
// and visibility fields that anonymous text and runs take from their parent
// (a hidden element's text is hidden with it).
void inherit_text_fields(ComputedStyle& c, const ComputedStyle& p);
// Whether inherit_text_fields from `a` and from `b` give different records,
// field by field (a NaN differs), without building either.
bool text_fields_differ(const ComputedStyle& a, const ComputedStyle& b);
ResolvedStyle anonymous_text_style(const ResolvedStyle& parent);

} // namespace orvaneui::detail
