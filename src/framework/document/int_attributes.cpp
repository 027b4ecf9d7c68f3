// Whole-number attributes and declaration values.
#include "document/int_attributes.hpp"

#include "document/block_helpers.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace orvaneui::detail {

std::optional<int> leading_int(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    // The sign is consumed before `first` is set, so a lone "-" or "+ 5" leaves i at `first` and
    // gives no value.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t first = i;
    // Digits past 2^40 no longer change the clamped result.
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The value is below 2^40 before each multiplication, so it stays under about 1.1e13 and
        // cannot overflow 64 bits; later digits are consumed but dropped.
        if (value < (std::int64_t(1) << 40)) value = value * 10 + (text[i] - '0');
    }
    if (i == first) return std::nullopt;
    return int(std::clamp<std::int64_t>(negative ? -value : value, INT_MIN, INT_MAX));
}

int positive_int_attr(lxb_dom_element_t* element, std::string_view name, int fallback) {
    if (element == nullptr) return fallback;
    const std::optional<int> v = leading_int(attr_view(element, name));
    // "0" and "-3" take the fallback here, whereas int_attr returns them as 0 and -3.
    if (!v || *v <= 0) return fallback;
    return std::min(*v, 10000);
}

int int_attr(lxb_dom_element_t* element, std::string_view name, int fallback) {
    if (element == nullptr) return fallback;
    return leading_int(attr_view(element, name)).value_or(fallback);
}

} // namespace orvaneui::detail
