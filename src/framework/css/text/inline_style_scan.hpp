// Values read straight from an element's style attribute, so that an inline
// declaration can override what the extension rules set.
#pragma once

#include <string>
#include <string_view>

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

// The element's style attribute; empty when the element is null or has no
// (or an empty) one. Valid until the attribute changes.
std::string_view inline_style_text(lxb_dom_element_t* element);

// find_decl_value over the element's style attribute; empty when the
// element is null or has no (or an empty) style attribute.
std::string scan_inline_decl_value(lxb_dom_element_t* element, std::string_view name);

// The first word after the first occurrence of `name` in the style attribute
// and a ':' (only spaces and tabs may stand between). A quick scan: the
// occurrence is not checked to start a declaration and later ones are not
// tried. Empty when there is no such word.
std::string scan_inline_keyword(lxb_dom_element_t* element, std::string_view name);
// The same over style-attribute text read before (inline_style_text), so
// that several scans of one element look the attribute up once.
std::string scan_style_keyword(std::string_view style, std::string_view name);

} // namespace orvaneui::detail
