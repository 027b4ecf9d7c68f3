// calc() in the value of an unparsed declaration, evaluated to a plain
// number, length or percentage before the value is parsed again.
#pragma once

#include <string>
#include <string_view>

namespace orvaneui::detail {

// Sets byte 0 of `viewport_flags` (two bytes, may be null) when the text uses
// vw, vi, vmin or vmax anywhere and byte 1 for vh, vb, vmin or vmax, then
// replaces every calc() that evaluates by its value, "%g"-formatted with "px"
// for a length and "%" for a percentage. A calc() that does not evaluate
// stays as written (a calc() nested inside it may still be replaced).
// `em_basis` is the px size of 1em; rem is always 16px; viewport units need
// their viewport side above 0.
std::string evaluate_calc(std::string_view text, char* viewport_flags, double em_basis,
                          double viewport_width, double viewport_height);

} // namespace orvaneui::detail
