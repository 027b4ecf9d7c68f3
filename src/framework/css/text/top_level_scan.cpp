/*
 * One scanner tracks quotes and parenthesis depth and reports the first top-level byte its
 * predicate accepts; the find and split functions are built on it. Quotes and parentheses are
 * consumed as structure before the predicate runs, so they cannot serve as delimiters.
 */
#include "css/text/top_level_scan.hpp"

#include "css/text/css_whitespace.hpp"

namespace orvaneui::detail {

namespace {

// Walks the text and calls `hit` for every top-level byte position; stops
// when `hit` answers true.
template <class Hit>
std::size_t scan_top_level(std::string_view text, std::size_t from, Hit hit) {
    // The state starts fresh on each call, so `from` must itself lie outside quotes and
    // parentheses for the result to be right.
    char quote = 0;
    std::size_t depth = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // The guard keeps the unsigned depth from wrapping, which would hide every later
            // delimiter.
            if (depth > 0) --depth;
        } else if (depth == 0 && hit(c)) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::size_t find_top_level(std::string_view text, char delimiter, std::size_t from) {
    return scan_top_level(text, from, [delimiter](char c) { return c == delimiter; });
}

std::vector<std::string_view> split_top_level(std::string_view text, char delimiter) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = find_top_level(text, delimiter, start);
        if (at == std::string_view::npos) break;
        pieces.push_back(text.substr(start, at - start));
        // A hit is always top-level, so restarting just after it is valid. "a,(b,c),d" gives "a",
        // "(b,c)" and "d".
        start = at + 1;
    }
    // `start` may equal the size here, so "a," ends with an empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string_view> split_top_level_whitespace(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = scan_top_level(text, start, [](char c) { return is_css_ws(c); });
        const std::string_view piece =
            trim_css_ws(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        // Each white space byte ends a piece, so a run of them yields empty pieces, dropped here.
        if (!piece.empty()) pieces.push_back(piece);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return pieces;
}

} // namespace orvaneui::detail
