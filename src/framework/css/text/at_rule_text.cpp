#include "css/text/at_rule_text.hpp"

#include "css/text/declaration_text.hpp"

namespace orvaneui::detail {

namespace {

// Past the comment that starts at `i` ("/*"), or the end of the text.
std::size_t skip_comment(std::string_view css, std::size_t i) {
    const std::size_t end = css.find("*/", i + 2);
    return end == std::string_view::npos ? css.size() : end + 2;
}

// The '}' closing the block opened at `open`, read as the tokenizer reads it:
// comments and strings (with escapes) hide their braces. npos when unclosed.
std::size_t block_close(std::string_view css, std::size_t open) {
    std::size_t depth = 0;
    for (std::size_t i = open; i < css.size();) {
        const char c = css[i];
        if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
            i = skip_comment(css, i);
            continue;
        }
        if (c == '"' || c == '\'') {
            for (++i; i < css.size() && css[i] != c && css[i] != '\n'; ++i) {
                if (css[i] == '\\') ++i;
            }
            ++i;
            continue;
        }
        if (c == '\\') {
            i += 2;
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) return i;
        ++i;
    }
    return std::string_view::npos;
}

} // namespace

AtRuleText at_rule_text(const lxb_css_rule_at_t& rule, std::string_view css) {
    AtRuleText out;
    if (rule.prelude_begin > rule.prelude_end || rule.prelude_end > css.size()) return out;
    out.prelude = css.substr(rule.prelude_begin, rule.prelude_end - rule.prelude_begin);
    std::size_t open = rule.prelude_end;
    while (open < css.size()) {
        if (is_css_ws(css[open])) {
            ++open;
        } else if (css[open] == '/' && open + 1 < css.size() && css[open + 1] == '*') {
            open = skip_comment(css, open);
        } else {
            break;
        }
    }
    if (open >= css.size() || css[open] != '{') return out;
    out.has_block = true;
    const std::size_t close = block_close(css, open);
    out.block = close == std::string_view::npos ? css.substr(open + 1) : css.substr(open + 1, close - open - 1);
    return out;
}

} // namespace orvaneui::detail
