// Numbers as the widget markup writes them (data-value, aria-valuenow, CSS
// percentages): the "%g" form in every C locale.
#pragma once

#include <string>

namespace orvaneui::detail {

// Six significant digits, the shorter of fixed and exponent notation, as
// "%g" writes it in the "C" locale: 0.01 -> "0.01", 50 -> "50", 1234567 ->
// "1.23457e+06", infinity -> "inf". A comma-decimal locale changes nothing.
std::string format_number(double value);

} // namespace orvaneui::detail
