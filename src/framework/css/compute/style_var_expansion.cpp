#include "css/compute/style_var_expansion.hpp"
#include "css/text/css_text_scan.hpp"
#include "css/text/top_level_scan.hpp"

#include "css/text/declaration_text.hpp"
#include "css/compute/empty_custom_properties.hpp"

#include <algorithm>
#include <cstddef>

namespace orvaneui::detail {

namespace {

// Bytes of property text that one top-level expansion may take in through
// substitutions. Values that each name another property several times would
// otherwise grow the result exponentially over the 13 levels. Past the budget
// references stay as written; real styles stay far below it.
constexpr std::size_t kExpansionBudget = std::size_t{1} << 20;

struct Expansion {
    const CustomPropertyMap& props;
    std::size_t budget;
};

constexpr std::string_view kVarOpen = "var(";

std::string expand(std::string_view text, Expansion& ex, int depth);

// Appends the expansion of `value` unless the budget is spent.
bool append_nested(std::string& out, std::string_view value, Expansion& ex, int depth) {
    const std::size_t cost = std::max<std::size_t>(value.size(), 1);
    if (cost > ex.budget) return false;
    ex.budget -= cost;
    out += expand(value, ex, depth);
    return true;
}

std::string expand(std::string_view text, Expansion& ex, int depth) {
    if (depth > kMaxStyleVarDepth || text.find(kVarOpen) == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t scan = 0;
    while (true) {
        const std::size_t at = text.find(kVarOpen, scan);
        if (at == std::string_view::npos) {
            out += text.substr(scan);
            break;
        }
        out += text.substr(scan, at - scan);

        const std::size_t arg_begin = at + kVarOpen.size();
        const std::size_t close = find_matching_close(text, arg_begin - 1, '(', ')');
        const std::size_t arg_end = close == std::string_view::npos ? text.size() : close;
        const std::size_t ref_end = close == std::string_view::npos ? text.size() : close + 1;

        const std::string_view arg = trim_css_ws(text.substr(arg_begin, arg_end - arg_begin));
        const std::size_t comma = find_top_level(arg, ',');
        const std::string name(trim_css_ws(arg.substr(0, comma)));

        bool done = false;
        if (const auto it = ex.props.find(name); it != ex.props.end()) {
            done = append_nested(out, it->second, ex, depth + 1);
        } else if (comma != std::string_view::npos) {
            done = append_nested(out, trim_css_ws(arg.substr(comma + 1)), ex, depth + 1);
        }
        if (!done) out += text.substr(at, ref_end - at);

        if (close == std::string_view::npos) break;
        scan = ref_end;
    }
    return out;
}

} // namespace

std::string expand_style_vars(std::string_view text, const CustomPropertyMap& props, int depth) {
    Expansion ex{props, kExpansionBudget};
    return expand(text, ex, depth);
}

std::string substitute_style_vars(std::string_view text, const ResolvedStyle& style) {
    return expand_style_vars(text, custom_properties_of(style), 0);
}

} // namespace orvaneui::detail
