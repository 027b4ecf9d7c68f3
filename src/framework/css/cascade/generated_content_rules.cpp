/*
 * Turns sheet text into one record per selector that ends in a before or after pseudo-element.
 * extract_generated_content_rules splits the text into rules, has read_selector take each
 * comma-separated item apart, and copies the body's raw values and parsed declaration list into
 * the records it accepts. append_generated_content_rules merges records already read from another
 * sheet. Both sort the whole list after adding, and both rely on order numbers that grow with the
 * list to break ties of specificity.
 */
#include "css/cascade/generated_content_rules.hpp"

#include "css/text/css_rule_split.hpp"
#include "css/text/declaration_text.hpp"
#include "css/text/top_level_scan.hpp"

#include <lexbor/css/declaration.h>

#include <algorithm>

namespace orvaneui::detail {

namespace {

// The item without its pseudo-element ending; false when it has none.
bool strip_pseudo_element(std::string_view item, std::string_view& base, std::uint8_t& after) {
    // The two-colon endings come first: "p::before" also ends in ":before", and matching that
    // first would leave "p:" as the base.
    static constexpr struct {
        std::string_view ending;
        std::uint8_t after;
    } endings[] = {{"::before", 0}, {":before", 0}, {"::after", 1}, {":after", 1}};
    for (const auto& e : endings) {
        if (item.size() >= e.ending.size() && item.substr(item.size() - e.ending.size()) == e.ending) {
            base = item.substr(0, item.size() - e.ending.size());
            after = e.after;
            return true;
        }
    }
    return false;
}

// One selector item into the record's selector fields; false to skip it.
bool read_selector(std::string_view item, GeneratedContentRule& rule) {
    std::string_view base;
    if (!strip_pseudo_element(item, base, rule.after)) return false;
    base = trim_css_ws(base);
    if (base.empty()) return false;

    std::uint8_t bits = 0;
    // Only a single compound may stand before the plus: "h1 + p::before" gives sibling h1 and
    // subject p, while "div h1 + p::before" leaves div in the chain and is rejected.
    if (const std::size_t plus = find_top_level(base, '+'); plus != std::string_view::npos) {
        const std::string_view before = trim_css_ws(base.substr(0, plus));
        std::vector<CompoundSelector> chain;
        if (before.empty() || !parse_selector_chain(before, rule.sibling, chain, bits) || !chain.empty() ||
            bits != 0) {
            return false;
        }
        rule.has_sibling = 1;
        base = base.substr(plus + 1);
    }
    if (!parse_selector_chain(base, rule.subject, rule.ancestors, bits) || bits != 0) return false;

    // Sibling and ancestors count like the subject, so "h1 + p::before" comes to three tags: h1, p
    // and the pseudo-element.
    SelectorCounts counts;
    counts.add(rule.subject);
    for (const CompoundSelector& compound : rule.ancestors) counts.add(compound);
    if (rule.has_sibling != 0) counts.add(rule.sibling);
    ++counts.tags; // the pseudo-element
    rule.specificity = counts.packed();
    return true;
}

// The list is allocated in `memory` and lives as long as that does; the parser gets its own memory
// back for later parses. A null parser or memory gives a null list, and the records still carry
// their raw values.
lxb_css_rule_declaration_list_t* parse_body(lxb_css_parser_t* parser, lxb_css_memory_t* memory,
                                            std::string_view body) {
    if (parser == nullptr || memory == nullptr) return nullptr;
    // lexbor 3 takes the memory from the parser.
    lxb_css_memory_t* saved = parser->memory;
    lxb_css_parser_memory_set(parser, memory);
    lxb_css_rule_declaration_list_t* list = lxb_css_declaration_list_parse(
        parser, reinterpret_cast<const lxb_char_t*>(body.data()), body.size());
    lxb_css_parser_memory_set(parser, saved);
    return list;
}

// A list already in order (a sheet's own records appended to an empty list)
// is left as it is: sorting moves every record's strings even then.
void sort_rules(std::vector<GeneratedContentRule>& rules) {
    const auto before = [](const GeneratedContentRule& a, const GeneratedContentRule& b) {
        return a.specificity != b.specificity ? a.specificity < b.specificity : a.order < b.order;
    };
    if (!std::is_sorted(rules.begin(), rules.end(), before)) std::stable_sort(rules.begin(), rules.end(), before);
}

} // namespace

void extract_generated_content_rules(lxb_css_parser_t* parser, lxb_css_memory_t* memory,
                                     std::string_view css, std::vector<GeneratedContentRule>& rules) {
    for (const auto& [selector, body] : split_css_rules(css)) {
        GeneratedContentRule values;
        values.content = find_decl_value(body, "content");
        values.display = find_decl_value(body, "display");
        values.color = find_decl_value(body, "color");
        values.background = find_decl_value(body, "background");
        values.background_color = find_decl_value(body, "background-color");
        values.padding_left = find_decl_value(body, "padding-left");
        values.padding_right = find_decl_value(body, "padding-right");

        bool parsed = false;
        for (const std::string_view raw_item : split_top_level(trim_css_ws(selector), ',')) {
            const std::string_view item = trim_css_ws(raw_item);
            if (item.empty()) continue;
            // A fresh record per item, because read_selector may have set the side or the sibling
            // before it rejects one.
            GeneratedContentRule rule;
            if (!read_selector(item, rule)) continue;
            // The body is parsed at the first accepted selector, so rules without a pseudo-element
            // cost no parse. "a::before, b::after" parses once and both records share the pointer;
            // a null result is not retried.
            if (!parsed) {
                values.declarations = parse_body(parser, memory, body);
                parsed = true;
            }
            rule.order = std::uint32_t(rules.size());
            rule.content = values.content;
            rule.display = values.display;
            rule.color = values.color;
            rule.background = values.background;
            rule.background_color = values.background_color;
            rule.padding_left = values.padding_left;
            rule.padding_right = values.padding_right;
            rule.declarations = values.declarations;
            rules.push_back(std::move(rule));
        }
    }
    sort_rules(rules);
}

void append_generated_content_rules(const std::vector<GeneratedContentRule>& sheet_rules,
                                    std::vector<GeneratedContentRule>& rules) {
    if (sheet_rules.empty()) return;
    // The incoming records may be sorted by specificity, so their orders need not ascend; adding
    // the old length keeps their relative order. With 5 rules present, orders 2, 0, 1 become 7, 5,
    // 6, all after the existing 0 to 4.
    const auto first = std::uint32_t(rules.size());
    rules.reserve(rules.size() + sheet_rules.size());
    for (const GeneratedContentRule& rule : sheet_rules) {
        rules.push_back(rule);
        rules.back().order += first;
    }
    sort_rules(rules);
}

} // namespace orvaneui::detail
