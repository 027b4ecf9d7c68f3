// Values read straight from an element's style attribute, so that an inline
// declaration can override what the extension rules set.
#pragma once

#include <string>
#include <string_view>

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

// find_decl_value over the element's style attribute; empty when the
// element is null or has no (or an empty) style attribute.
std::string scan_inline_decl_value(lxb_dom_element_t* element, std::string_view name);

// The first word after the first occurrence of `name` in the style attribute
// and a ':' (only spaces and tabs may stand between). A quick scan: the
// occurrence is not checked to start a declaration and later ones are not
// tried. Empty when there is no such word.
std::string scan_inline_keyword(lxb_dom_element_t* element, std::string_view name);

} // namespace orvaneui::detail
