// Whole numbers read from attributes the way layers and rows read sizes and
// counts: base 10 from the start of the text, trailing text ignored.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

// `fallback` for a null element, a missing or empty attribute, no digit, or a
// value of 0 or below; otherwise the value capped at 10000 ("250px" is 250).
int positive_int_attr(lxb_dom_element_t* element, std::string_view name, int fallback);
// `fallback` for a null element, a missing or empty attribute or no digit;
// otherwise the value clamped to the 32-bit signed range.
int int_attr(lxb_dom_element_t* element, std::string_view name, int fallback);

} // namespace orvaneui::detail
