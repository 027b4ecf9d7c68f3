/*
 * Parses a leading number with from_chars, adding what it does not do itself: accepting a leading
 * '+' and giving a value to out-of-range numbers. The outputs are written only on success.
 */
#include "css/text/leading_number.hpp"

#include <charconv>
#include <limits>
#include <system_error>

namespace orvaneui::detail {

bool read_leading_number(std::string_view text, double& value, std::size_t& consumed) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    // from_chars takes '-' but not '+'.
    if (p < end && *p == '+' && p + 1 < end && p[1] != '+' && p[1] != '-') ++p;
    double v = 0;
    const auto [next, ec] = std::from_chars(p, end, v);
    if (next == p) return false;
    // from_chars leaves `v` unset here but `next` is past the number, so its text decides:
    // "1e-999" gives 0, "-1e999" negative infinity.
    if (ec == std::errc::result_out_of_range) {
        bool tiny = false;
        for (const char* q = p; q + 1 < next; ++q) {
            if ((*q == 'e' || *q == 'E') && q[1] == '-') tiny = true;
        }
        const bool negative = *p == '-';
        if (tiny) {
            v = negative ? -0.0 : 0.0;
        } else {
            v = negative ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
        }
    }
    value = v;
    // Counted from `begin`, so a skipped '+' is included: "+5px" gives 2.
    consumed = static_cast<std::size_t>(next - begin);
    return true;
}

} // namespace orvaneui::detail
