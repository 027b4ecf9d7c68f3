// Numbers and class tokens read from the attributes of control elements.
#pragma once

#include "core/number_text.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstddef>
#include <string_view>

namespace orvaneui::detail {

// The attribute read as strtod reads the start of a text (white space, sign,
// decimal or hexadecimal digits, exponent, inf and nan spellings; trailing
// text ignored, so "12px" is 12), independently of the C locale. `fallback`
// for a null element, a missing or empty attribute, or text without a number.
double element_attr_double(lxb_dom_element_t* element, std::string_view name, double fallback);
// The same, but `fallback` too where the attribute reads as infinite or
// not a number ("1e999", "nan"): what a control's bounds, step and value
// take, as HTML's number parsing rejects them.
double element_attr_finite(lxb_dom_element_t* element, std::string_view name, double fallback);

// Whether the attribute is present and reads as set: its text is empty, "1",
// "true" or "checked" (case-sensitive). False for a null element.
bool element_attr_true(lxb_dom_element_t* element, std::string_view name);

// Whether the class attribute holds the token as a whole token (separated by
// space, tab or line feed, as block class lists are). False for a null element
// or an empty token.
bool class_list_contains(lxb_dom_element_t* element, std::string_view token);

} // namespace orvaneui::detail
