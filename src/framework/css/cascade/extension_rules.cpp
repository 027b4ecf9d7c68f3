/*
 * Collects a handful of properties from raw CSS text into records that can be matched and applied
 * one selector at a time. The text is split into selector and body pairs, the :root custom
 * properties are gathered first, and each body is then read with its variables expanded. Every
 * selector of a comma list that parses gets its own copy of the values. The list stays sorted by
 * specificity and then order, so applying it from front to back lets the stronger or later rule
 * win.
 */
#include "css/cascade/extension_rules.hpp"

#include "css/text/css_rule_split.hpp"
#include "css/grammar/cursor_keyword.hpp"
#include "css/text/declaration_text.hpp"
#include "css/compute/style_var_expansion.hpp"
#include "css/text/top_level_scan.hpp"

#include <algorithm>
#include <iterator>

namespace orvaneui::detail {

namespace {

bool is_root_selector(std::string_view selector) {
    // One ":root" piece in a comma list is enough: "html, :root" counts.
    for (const std::string_view piece : split_top_level(selector, ',')) {
        if (trim_css_ws(piece) == ":root") return true;
    }
    return false;
}

// Custom properties declared in a :root body; later names replace earlier.
void read_root_custom_properties(std::string_view body, CustomPropertyMap& props) {
    std::size_t p = 0;
    // Moves p past the next top-level ';', or to the end of the body when there is none, so the
    // loop always makes progress.
    const auto skip_declaration = [&] {
        const std::size_t semi = find_top_level(body, ';', p);
        p = semi == std::string_view::npos ? body.size() : semi + 1;
    };
    while (p < body.size()) {
        if (is_css_ws(body[p]) || body[p] == ';') {
            ++p;
            continue;
        }
        if (body.compare(p, 2, "--") != 0) {
            skip_declaration();
            continue;
        }
        const std::size_t name_begin = p;
        while (p < body.size() && !is_css_ws(body[p]) && body[p] != ':') ++p;
        const std::string_view name = body.substr(name_begin, p - name_begin);
        while (p < body.size() && is_css_ws(body[p])) ++p;
        if (p >= body.size() || body[p] != ':') {
            skip_declaration();
            continue;
        }
        ++p;
        const std::size_t semi = find_top_level(body, ';', p);
        const std::size_t end = semi == std::string_view::npos ? body.size() : semi;
        const std::string_view value = trim_css_ws(body.substr(p, end - p));
        // An empty value is ignored and leaves an earlier definition of the name in place.
        if (!value.empty()) props[std::string(name)] = std::string(value);
        // Stops on the ';' itself, which the top of the loop then skips.
        p = end;
    }
}

// Before the first '!', trimmed.
std::string without_bang(std::string_view text) {
    // "Arial, serif !important" becomes "Arial, serif"; text that starts with '!' becomes empty
    // and so counts as not set.
    text = trim_css_ws(text);
    if (const std::size_t bang = text.find('!'); bang != std::string_view::npos) {
        text = trim_css_ws(text.substr(0, bang));
    }
    return std::string(text);
}

// The rule's five values; false when none of them is set.
bool read_extension_values(std::string_view body, const CustomPropertyMap& props, ExtensionRule& rule) {
    const auto value_of = [&](std::string_view name) {
        return expand_style_vars(find_decl_value(body, name), props, 0);
    };
    bool any = false;
    rule.font_family = without_bang(value_of("font-family"));
    any |= !rule.font_family.empty();

    const std::uint16_t resize = parse_resize_keyword(value_of("resize"));
    // The high byte tells whether a keyword was recognised and the low byte holds its enum value,
    // so a valid keyword with value 0 is still told apart from no keyword.
    if ((resize >> 8) != 0) {
        rule.resize = ComputedStyle::Resize(resize & 0xff);
        rule.has_resize = any = true;
    }

    // Kept in a named string because `word` is a view into it; the same holds for `clip` below.
    const std::string cursor = value_of("cursor");
    if (const std::string_view word = trim_css_ws(cursor); !word.empty()) {
        rule.cursor = ComputedStyle::Cursor(parse_cursor_keyword(word));
        rule.has_cursor = any = true;
    }

    const std::string clip = value_of("background-clip");
    if (const std::string_view word = trim_css_ws(clip); !word.empty()) {
        rule.background_clip = word == "padding-box"   ? ComputedStyle::BackgroundClip::PaddingBox
                               : word == "content-box" ? ComputedStyle::BackgroundClip::ContentBox
                                                       : ComputedStyle::BackgroundClip::BorderBox;
        rule.has_background_clip = any = true;
    }

    rule.grid_track_count =
        std::uint8_t(parse_grid_template_columns(value_of("grid-template-columns"), rule.grid_tracks));
    any |= rule.grid_track_count > 0;
    return any;
}

} // namespace

// Works in two passes so that a variable defined in a :root rule further down also reaches the
// rules above it. Only :root rules of this same text are seen.
void extract_extension_rules(std::string_view css, std::vector<ExtensionRule>& rules) {
    const auto pairs = split_css_rules(css);
    CustomPropertyMap root_props;
    for (const auto& [selector, body] : pairs) {
        if (is_root_selector(selector)) read_root_custom_properties(body, root_props);
    }

    for (const auto& [selector, body] : pairs) {
        ExtensionRule values;
        // A rule that sets none of the properties is dropped before its selectors are parsed.
        if (!read_extension_values(body, root_props, values)) continue;
        std::string_view list = trim_css_ws(selector);
        for (;;) {
            const std::size_t comma = list.find(',');
            const std::string_view piece = trim_css_ws(list.substr(0, comma));
            if (!piece.empty()) {
                ExtensionRule rule = values;
                std::uint8_t bits = 0;
                // A piece that does not parse is skipped alone; the other selectors of the list
                // keep their records.
                if (parse_selector_chain(piece, rule.subject, rule.ancestors, bits)) {
                    rule.specificity = selector_specificity(rule.subject, rule.ancestors);
                    // Taken before the push, so it continues the count over rules already in the
                    // list: with three present, the next gets 3.
                    rule.order = std::uint32_t(rules.size());
                    rule.state_mask = bits;
                    rules.push_back(std::move(rule));
                }
            }
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
    }

    std::stable_sort(rules.begin(), rules.end(), [](const ExtensionRule& a, const ExtensionRule& b) {
        return a.specificity != b.specificity ? a.specificity < b.specificity : a.order < b.order;
    });
}

void append_extension_rules(const std::vector<ExtensionRule>& sheet_rules, std::vector<ExtensionRule>& rules) {
    if (sheet_rules.empty()) return;
    // The sheet's orders start at 0, so they are shifted by the old length: after three rules, 0
    // and 1 become 3 and 4. `sheet_rules` must be a different vector from `rules`, which grows
    // while the loop reads the other.
    const auto first = std::uint32_t(rules.size());
    rules.reserve(rules.size() + sheet_rules.size());
    for (const ExtensionRule& rule : sheet_rules) {
        rules.push_back(rule);
        rules.back().order += first;
    }
    // A sheet's records appended to an empty list are in order already;
    // sorting would move every record's strings even then.
    const auto before = [](const ExtensionRule& a, const ExtensionRule& b) {
        return a.specificity != b.specificity ? a.specificity < b.specificity : a.order < b.order;
    };
    if (!std::is_sorted(rules.begin(), rules.end(), before)) std::stable_sort(rules.begin(), rules.end(), before);
}

} // namespace orvaneui::detail
