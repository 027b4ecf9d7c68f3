// Whole-number attributes.
#include "interaction/int_attributes.hpp"

#include "document/block_helpers.hpp"

#include <climits>
#include <cstdint>
#include <optional>
#include <algorithm>

namespace orvaneui::detail {
namespace {

// Leading white space and a sign, then decimal digits; saturates far beyond
// the 32-bit range. Empty without a digit.
std::optional<std::int64_t> leading_int(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    // Takes one sign at most: "+-5" stops at the second sign, has no digit there and reads as
    // empty.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t first = i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once the value reaches 2^40 further digits are skipped but still consumed. The last
        // digit taken leaves it below about 1.1e13, so the 64-bit sum cannot overflow and the
        // result is still far outside the 32-bit range.
        if (value < (std::int64_t(1) << 40)) value = value * 10 + (text[i] - '0');
    }
    // Keeps text without digits, such as "-" or "px", apart from a real "0".
    if (i == first) return std::nullopt;
    return negative ? -value : value;
}

} // namespace

int positive_int_attr(lxb_dom_element_t* element, std::string_view name, int fallback) {
    if (element == nullptr) return fallback;
    const std::optional<std::int64_t> v = leading_int(attr_view(element, name));
    if (!v || *v <= 0) return fallback;
    return int(std::min<std::int64_t>(*v, 10000));
}

int int_attr(lxb_dom_element_t* element, std::string_view name, int fallback) {
    if (element == nullptr) return fallback;
    const std::optional<std::int64_t> v = leading_int(attr_view(element, name));
    if (!v) return fallback;
    // Clamped while still 64 bits wide, before the narrowing cast: "3000000000" gives 2147483647.
    // Zero and negative numbers pass through here, unlike in positive_int_attr.
    return int(std::clamp<std::int64_t>(*v, INT_MIN, INT_MAX));
}

} // namespace orvaneui::detail
