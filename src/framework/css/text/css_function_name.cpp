/*
 * Finds a function by name in raw text in one left-to-right pass. A candidate must match the first
 * letter, must not follow a name character, and only then has its remaining letters and the "("
 * compared by name_at.
 */
#include "css/text/css_function_name.hpp"

namespace orvaneui::detail {

namespace {

constexpr bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr bool continues_name(char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Requires `at` <= text.size(), since the unsigned subtraction would wrap otherwise. Only the text
// is lowered, so `name` must already be lower-case. The extra byte in the length test is the "(".
bool name_at(std::string_view text, std::size_t at, std::string_view name) {
    if (text.size() - at < name.size() + 1) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (lower(text[at + i]) != name[i]) return false;
    }
    return text[at + name.size()] == '(';
}

} // namespace

std::size_t find_css_function(std::string_view text, std::string_view name, std::size_t from) {
    if (name.empty()) return std::string_view::npos;
    for (std::size_t at = from; at < text.size(); ++at) {
        if (lower(text[at]) != name[0]) continue;
        if (at > 0 && continues_name(text[at - 1])) continue;
        if (name_at(text, at, name)) return at;
    }
    return std::string_view::npos;
}

bool mentions_var_or_calc(std::string_view text) {
    return find_css_function(text, "var") != std::string_view::npos ||
           find_css_function(text, "calc") != std::string_view::npos;
}

} // namespace orvaneui::detail
