// Numbers read from text as strtod reads them, without the C locale's say.
#include "core/number_text.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace orvaneui::detail {
namespace {

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_decimal_digit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a number that from_chars found out of range is too large (rather
// than too small): the position of its first significant digit plus its
// exponent. `hex` digits count four binary places each against a binary
// exponent.
bool out_of_range_is_overflow(std::string_view number, bool hex) {
    const auto digit = hex ? is_hex_digit : is_decimal_digit;
    const char exponent_mark = hex ? 'p' : 'e';
    long long order = 0;
    bool significant = false;
    bool after_point = false;
    std::size_t i = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            after_point = true;
            continue;
        }
        if (!digit(c)) break;
        if (c != '0') significant = true;
        if (!after_point && significant) ++order;
        if (after_point && !significant) --order;
        if (significant && after_point) break;
    }
    while (i < number.size() && (number[i] | 0x20) != exponent_mark) ++i;
    long long exponent = 0;
    if (i + 1 < number.size()) {
        std::size_t j = i + 1;
        const bool negative = number[j] == '-';
        if (number[j] == '-' || number[j] == '+') ++j;
        for (; j < number.size() && is_decimal_digit(number[j]); ++j) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (number[j] - '0');
        }
        if (negative) exponent = -exponent;
    }
    return (hex ? order * 4 : order) + exponent > 0;
}

// Reads one unsigned number at `p` with from_chars; the consumed length, 0
// when there is none. Out-of-range results saturate as strtod's do.
std::size_t read_unsigned(const char* p, const char* end, std::chars_format format, double& value, bool& range) {
    const auto r = std::from_chars(p, end, value, format);
    if (r.ptr == p) return 0;
    if (r.ec == std::errc::result_out_of_range) {
        range = true;
        const bool overflow =
            out_of_range_is_overflow(std::string_view(p, std::size_t(r.ptr - p)), format == std::chars_format::hex);
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return std::size_t(r.ptr - p);
}

} // namespace

std::size_t read_strtod(std::string_view text, double& out, bool& range_error) {
    range_error = false;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars would take a second '-'; strtod takes one sign only.
    if (p >= end || *p == '+' || *p == '-') return 0;
    double value = 0;
    std::size_t used = 0;
    if (end - p > 2 && p[0] == '0' && (p[1] | 0x20) == 'x') {
        // "0x" counts only before a hex digit (or a point and one); otherwise
        // the number is the 0 alone.
        const char* h = p + 2;
        if (is_hex_digit(*h) || (*h == '.' && h + 1 < end && is_hex_digit(h[1]))) {
            used = read_unsigned(h, end, std::chars_format::hex, value, range_error);
            if (used != 0) used += 2;
        }
    }
    if (used == 0) used = read_unsigned(p, end, std::chars_format::general, value, range_error);
    if (used == 0) return 0;
    out = negative ? -value : value;
    return std::size_t(p + used - text.data());
}

bool valid_floating_point_number(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i > from;
    };
    if (i < text.size() && text[i] == '-') ++i;
    const bool whole = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return false;
    } else if (!whole) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (!digits()) return false;
    }
    if (i != text.size()) return false;
    double value = 0;
    bool range_error = false;
    return read_strtod(text, value, range_error) == text.size() && std::isfinite(value);
}

} // namespace orvaneui::detail
