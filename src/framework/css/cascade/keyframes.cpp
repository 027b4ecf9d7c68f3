/*
 * Collects the @keyframes rules of a parsed stylesheet into a list keyed by a hash of the
 * animation name. extract_keyframes finds the at-rules in lexbor's rule list, takes their prelude
 * and block as text, and hands the block to parse_keyframe_steps, which returns pairs of offset
 * and declaration list in ascending offset. The declarations are parsed into the memory the caller
 * passes, so the steps hold pointers that are valid only while that memory lives. Sheets have to
 * be fed in cascade order, since a later definition replaces an earlier one of the same name.
 */
#include "css/cascade/keyframes.hpp"

#include "css/text/at_rule_text.hpp"
#include "css/text/css_text_scan.hpp"
#include "css/text/declaration_text.hpp"
#include "css/text/raw_css_value.hpp"
#include "css/compute/resolved_style.hpp"

#include <lexbor/css/declaration.h>
#include <lexbor/css/parser.h>
#include <lexbor/css/stylesheet.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace orvaneui::detail {

namespace {

// A step selector item: from, to or a percentage; nothing for anything else.
std::optional<float> keyframe_offset(std::string_view item) {
    if (item == "from") return 0.0f;
    if (item == "to") return 1.0f;
    if (item.size() < 2 || item.back() != '%') return std::nullopt;
    std::string_view number = trim_css_ws(item.substr(0, item.size() - 1));
    // from_chars, unlike strtod, does not follow the C locale but refuses a '+'.
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
        // Without this test "+-5%" would lose its plus and be read as -5.
        if (!number.empty() && (number.front() == '+' || number.front() == '-')) return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the item: "50x%" is refused because `end` stops at the x.
    if (ec != std::errc() || end != number.data() + number.size() || std::isnan(value)) return std::nullopt;
    // "25%" gives 0.25; values outside 0 to 100 are held at the ends, so "120%" gives 1.
    return static_cast<float>(std::clamp(value / 100.0, 0.0, 1.0));
}

// Past CSS whitespace and comments from `i`; npos at an unterminated comment.
std::size_t skip_blank(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        if (is_css_ws(text[i])) {
            ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) return std::string_view::npos;
            i = end + 2;
        } else {
            break;
        }
    }
    return i;
}

// The parser must not be null here; extract_keyframes turns a null one away before any block is
// parsed.
lxb_css_rule_declaration_list_t* parse_declarations(std::string_view body, lxb_css_parser_t* parser,
                                                    lxb_css_memory_t* memory) {
    // lexbor 3 parses into the parser's memory; the lists must live in the
    // document's, so the given memory stands in for the call.
    lxb_css_memory_t* previous = lxb_css_parser_memory(parser);
    lxb_css_parser_memory_set(parser, memory);
    lxb_css_rule_declaration_list_t* list = lxb_css_declaration_list_parse(
        parser, reinterpret_cast<const lxb_char_t*>(body.data()), body.size());
    lxb_css_parser_memory_set(parser, previous);
    return list;
}

} // namespace

// For "0%, 100% { A } 50% { B }" the result is 0 with A, 0.5 with B and 1 with A. Both A steps
// point to the same list, so no step owns its pointer.
std::vector<KeyframeStep> parse_keyframe_steps(std::string_view block, lxb_css_parser_t* parser,
                                               lxb_css_memory_t* memory) {
    std::vector<KeyframeStep> steps;
    std::size_t pos = 0;
    while (true) {
        pos = skip_blank(block, pos);
        if (pos == std::string_view::npos || pos >= block.size()) break;
        const std::size_t open = block.find('{', pos);
        if (open == std::string_view::npos) break;
        const std::string_view selector = trim_css_ws(block.substr(pos, open - pos));
        // A block without its closing brace runs to the end of the text and is the last one read.
        const std::size_t close = find_matching_close(block, open, '{', '}');
        std::string_view body =
            close == std::string_view::npos ? block.substr(open + 1) : block.substr(open + 1, close - open - 1);
        // lexbor's declaration-list parser drops a first declaration that
        // white space or a comment precedes, as in "from { opacity: 0 }".
        const std::size_t first = skip_blank(body, 0);
        body = first == std::string_view::npos ? std::string_view() : body.substr(first);

        std::vector<float> offsets;
        if (!selector.empty()) {
            // Items that are not offsets are dropped one by one: "from, x, 50%" keeps 0 and 0.5. A
            // block left with no offset is passed over without a parse.
            for (std::string_view item : split_at_top_level_commas(selector)) {
                if (const std::optional<float> offset = keyframe_offset(trim_css_ws(item))) offsets.push_back(*offset);
            }
        }
        if (!offsets.empty()) {
            // One parse per block, shared by all its offsets.
            if (lxb_css_rule_declaration_list_t* list = parse_declarations(body, parser, memory)) {
                for (float offset : offsets) steps.push_back({offset, list});
            }
        }
        if (close == std::string_view::npos) break;
        pos = close + 1;
    }
    // The sort is stable, so steps of equal offset stay in source order.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const KeyframeStep& a, const KeyframeStep& b) { return a.offset < b.offset; });
    return steps;
}

void extract_keyframes(lxb_css_stylesheet_t* sheet, std::string_view css, lxb_css_parser_t* parser,
                       lxb_css_memory_t* memory, std::vector<KeyframesRule>& rules) {
    if (sheet == nullptr || parser == nullptr || memory == nullptr || sheet->root == nullptr) return;
    if (sheet->root->type != LXB_CSS_RULE_LIST) return;
    for (lxb_css_rule_t* rule = lxb_css_rule_list(sheet->root)->first; rule != nullptr; rule = rule->next) {
        if (rule->type != LXB_CSS_RULE_AT_RULE) continue;
        const lxb_css_rule_at_t& at = *lxb_css_rule_at(rule);
        // @keyframes arrives as a custom at-rule, so it is recognised by its name, lowercased
        // because at-rule names ignore case.
        if (at.type != LXB_CSS_AT_RULE__CUSTOM || at.u.custom == nullptr) continue;
        const std::string at_name = lowercase_copy(at.u.custom->name.data, at.u.custom->name.length);
        if (at_name != "keyframes" && at_name != "-webkit-keyframes") continue;
        const AtRuleText text = at_rule_text(at, css);
        if (!text.has_block || text.block.empty()) continue;

        // Unquoting makes "fade" and fade the same animation.
        const std::string name = unquote_css_string(std::string(trim_css_ws(text.prelude)));
        if (name.empty() || name == "none") continue;
        std::vector<KeyframeStep> steps = parse_keyframe_steps(text.block, parser, memory);
        if (steps.empty()) continue; // an earlier rule of this name stays

        // Only the hash is stored, so a lookup by name has to go through animation_name_hash as
        // well.
        const std::uint32_t name_id = animation_name_hash(name);
        auto existing = std::find_if(rules.begin(), rules.end(),
                                     [name_id](const KeyframesRule& r) { return r.name_id == name_id; });
        if (existing != rules.end()) {
            // If the first "fade" had three steps and the second has two, two remain; the entry
            // keeps its place in the list.
            existing->steps = std::move(steps); // the later definition wins whole
        } else {
            rules.push_back({name_id, std::move(steps)});
        }
    }
}

} // namespace orvaneui::detail
