/*
 * Cuts raw CSS into selector and body views with a single forward cursor, skipping white space,
 * comments and at-rules between rules. The returned views point into the input text, so that text
 * must outlive them.
 */
#include "css/text/css_rule_split.hpp"

#include "css/text/declaration_text.hpp"

namespace orvaneui::detail {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Position of the '}' that closes the '{' at `open`; npos when the text ends.
std::size_t matching_brace(std::string_view css, std::size_t open) {
    std::size_t depth = 0;
    for (std::size_t i = open; i < css.size(); ++i) {
        if (css[i] == '{') {
            ++depth;
        } else if (css[i] == '}') {
            // The scan starts on a '{', so depth is at least 1 here and cannot wrap below zero.
            if (--depth == 0) return i;
        }
    }
    return npos;
}

} // namespace

std::vector<std::pair<std::string_view, std::string_view>> split_css_rules(std::string_view css) {
    std::vector<std::pair<std::string_view, std::string_view>> rules;
    std::size_t pos = 0;
    for (;;) {
        for (;;) {
            while (pos < css.size() && is_css_ws(css[pos])) ++pos;
            // Loops because white space and comments may alternate. At the end of the text compare
            // sees an empty remainder and the loop ends.
            if (css.compare(pos, 2, "/*") != 0) break;
            const std::size_t close = css.find("*/", pos + 2);
            pos = close == npos ? css.size() : close + 2;
        }
        if (pos >= css.size()) break;
        if (css[pos] == '@') {
            // Whichever comes first decides the form: ';' ends a statement such as "@import x;",
            // while '{' opens a block that is skipped up to its matching brace, nested rules
            // included.
            const std::size_t stop = css.find_first_of(";{", pos);
            if (stop == npos) break;
            if (css[stop] == ';') {
                pos = stop + 1;
                continue;
            }
            const std::size_t close = matching_brace(css, stop);
            if (close == npos) break;
            pos = close + 1;
            continue;
        }
        const std::size_t open = css.find('{', pos);
        if (open == npos) break;
        const std::size_t close = matching_brace(css, open);
        if (close == npos) break;
        rules.emplace_back(css.substr(pos, open - pos), css.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
    return rules;
}

} // namespace orvaneui::detail
