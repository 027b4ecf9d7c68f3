// Control attribute readers; numbers are read as strtod reads them, without
// the C locale.
#include "document/control_attributes.hpp"

#include "document/block_helpers.hpp"

#include <cmath>
#include <cstddef>

namespace orvaneui::detail {

// Reads numbers, flags and class tokens from element attributes, with a fallback or false for a
// null element. The finite reader filters the result of the plain one.
double element_attr_double(lxb_dom_element_t* element, std::string_view name, double fallback) {
    if (element == nullptr) return fallback;
    const std::string_view text = attr_view(element, name);
    if (text.empty()) return fallback;
    double value = 0;
    bool range_error = false;
    // The return value, not the number, tells whether anything was read, so an attribute of "0"
    // gives 0 and not the fallback.
    return read_strtod(text, value, range_error) != 0 ? value : fallback;
}

double element_attr_finite(lxb_dom_element_t* element, std::string_view name, double fallback) {
    const double value = element_attr_double(element, name, fallback);
    return std::isfinite(value) ? value : fallback;
}

bool element_attr_true(lxb_dom_element_t* element, std::string_view name) {
    // Presence is tested apart from the text, because an empty attribute counts as set.
    if (element == nullptr || !has_attr(element, name)) return false;
    const std::string_view text = attr_view(element, name);
    return text.empty() || text == "1" || text == "true" || text == "checked";
}

bool class_list_contains(lxb_dom_element_t* element, std::string_view token) {
    return element != nullptr && class_tokens_contain(class_attr_view(element), token);
}

} // namespace orvaneui::detail
