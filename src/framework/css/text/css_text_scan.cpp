/*
 * Small searches over raw text: bracket matching that ignores quoted runs, comma splitting handed
 * to split_top_level, and ASCII case-insensitive comparison. Each works on views and copies no
 * text.
 */
#include "css/text/css_text_scan.hpp"

#include "core/ascii.hpp"
#include "css/text/top_level_scan.hpp"

namespace orvaneui::detail {

std::size_t find_matching_close(std::string_view text, std::size_t open, char opener, char closer) {
    if (open >= text.size() || text[open] != opener) return std::string_view::npos;
    std::size_t depth = 0;
    char quote = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == opener) {
            ++depth;
        } else if (c == closer) {
            // The first byte read is the opener, so depth is 1 or more here. For "(a(b)c)" from 0,
            // depth goes 1, 2, 1, 0 and the result is 6.
            if (--depth == 0) return i;
        }
    }
    return std::string_view::npos;
}

std::vector<std::string_view> split_at_top_level_commas(std::string_view text) {
    return split_top_level(text, ',');
}

std::size_t find_ignoring_case(std::string_view text, std::string_view needle, std::size_t from) {
    // An empty needle matches at `from` itself, the end of the text included.
    if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
    if (needle.size() > text.size()) return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && ascii_lower(text[i + k]) == ascii_lower(needle[k])) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    // Cutting the text to the prefix's length leaves one position to try, so a mismatch does not
    // search the rest.
    return text.size() >= prefix.size() && find_ignoring_case(text.substr(0, prefix.size()), prefix) == 0;
}

} // namespace orvaneui::detail
