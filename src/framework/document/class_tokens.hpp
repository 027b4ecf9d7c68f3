// Adding and removing one class token on an element, either through the
// document's mutation path (restyle and dirty rectangles follow) or straight
// into the DOM for callers that re-settle the whole document right after.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <string>
#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// The class text with the token added (on: appended when absent) or its first
// occurrence removed (off), tokens joined by single spaces. Not written.
std::string class_text_with_token(lxb_dom_element_t* element, std::string_view token, bool on);

// Writes the class through set_attribute_on_element when the token's presence
// differs from `on`; true when the attribute changed. False for null.
bool set_element_class_token(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view token, bool on);

// The same change written directly into the DOM: no restyle, no dirty
// rectangle, no block refresh. True when the attribute changed.
bool write_class_token(lxb_dom_element_t* element, std::string_view token, bool on);

} // namespace orvaneui::detail
