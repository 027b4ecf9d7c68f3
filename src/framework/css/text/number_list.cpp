#include "css/text/number_list.hpp"

#include "css/text/declaration_text.hpp"

#include <charconv>
#include <limits>
#include <system_error>

namespace orvaneui::detail {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What strtod gives for a number too large or too small for a double:
// infinity on overflow, zero on underflow, with the number's sign.
double saturated_value(const char* p, const char* end) {
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    long order = 0; // about the decimal exponent of the mantissa
    bool seen_nonzero = false;
    bool in_fraction = false;
    for (; p < end && (is_digit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            in_fraction = true;
        } else {
            if (*p != '0') seen_nonzero = true;
            if (!in_fraction && seen_nonzero) ++order;
            if (in_fraction && !seen_nonzero) --order;
        }
    }
    long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool exp_negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        for (; p < end && is_digit(*p); ++p) {
            if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
        }
        if (exp_negative) exponent = -exponent;
    }
    const double magnitude = order + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

} // namespace

bool parse_number_list(const char* data, std::size_t len, std::vector<double>& out) {
    if (data == nullptr) return !out.empty();
    const char* p = data;
    const char* const end = data + len;
    while (true) {
        while (p < end && (is_css_ws(*p) || *p == ',' || *p == '/')) ++p;
        if (p == end) return !out.empty();

        // Read as strtod would, but without the C locale: its own leading
        // blank skip also passes a vertical tab, and it takes a leading '+'.
        const char* start = p;
        while (start < end && *start == '\v') ++start;
        if (start == end) return false;
        if (*start == '+' && start + 1 < end && start[1] != '-' && start[1] != '+') ++start;
        double value = 0;
        const auto [next, ec] = std::from_chars(start, end, value);
        if (next == start) return false;
        if (ec == std::errc::result_out_of_range) value = saturated_value(start, next);
        out.push_back(value);
        p = next;
        while (p < end && is_css_ws(*p)) ++p;
        if (p < end && *p == '%') ++p;
    }
}

} // namespace orvaneui::detail
