// Whole numbers read from attribute and declaration texts the way layers,
// rows and docking read sizes, counts and positions: base 10 from the start
// of the text, trailing text ignored ("250px" is 250), saturated to the
// 32-bit signed range however many digits follow.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <optional>
#include <string_view>

namespace orvaneui::detail {

// Leading white space and one sign, then decimal digits; empty without a
// digit. Values beyond the int range give its nearest end.
std::optional<int> leading_int(std::string_view text);

// `fallback` for a null element, a missing or empty attribute, no digit, or a
// value of 0 or below; otherwise the value capped at 10000.
int positive_int_attr(lxb_dom_element_t* element, std::string_view name, int fallback);
// `fallback` for a null element, a missing or empty attribute or no digit;
// otherwise the value clamped to the 32-bit signed range.
int int_attr(lxb_dom_element_t* element, std::string_view name, int fallback);

} // namespace orvaneui::detail
