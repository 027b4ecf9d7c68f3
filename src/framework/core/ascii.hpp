// ASCII case for names and keywords from markup and CSS. The C library's
// tolower and toupper follow the host's locale, so these never call them:
// bytes outside A-Z and a-z (UTF-8 included) pass unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvaneui::detail {

constexpr bool ascii_is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool ascii_is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr char ascii_lower(char c) { return ascii_is_upper(c) ? char(c - 'A' + 'a') : c; }
constexpr char ascii_upper(char c) { return ascii_is_lower(c) ? char(c - 'a' + 'A') : c; }

// Equal when they differ only in ASCII case.
constexpr bool ascii_iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

inline void ascii_lower_in_place(std::string& text) {
    for (char& c : text) c = ascii_lower(c);
}

inline std::string ascii_lowercase_copy(std::string_view text) {
    std::string out(text);
    ascii_lower_in_place(out);
    return out;
}

} // namespace orvaneui::detail
