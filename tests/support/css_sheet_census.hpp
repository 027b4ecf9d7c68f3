// What a parse of a whole stylesheet through lexbor's parser (which runs our
// property table) kept and lost: the style rules, the rules whose selector
// was refused, the at-rules, the declarations whose value failed and the
// property names the table does not hold.
//
//   const test::SheetCensus census = test::parse_census(css);
//   EXPECT_EQ(census.bad_rules, std::vector<std::string>{});
#pragma once

#include "css/grammar/property_functions.hpp"

#include <lexbor/css/css.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::test {

struct SheetCensus {
    int style_rules = 0;
    int at_rules = 0;
    int declarations = 0;
    std::vector<std::string> bad_rules;       // the selector text of each refused rule
    std::vector<std::string> failed_values;   // known properties whose value failed, as printed
    std::set<std::string> unknown_properties; // names the property table does not hold
};

namespace census_detail {

inline lxb_status_t append_text(const lxb_char_t* data, size_t len, void* ctx) {
    static_cast<std::string*>(ctx)->append(reinterpret_cast<const char*>(data), len);
    return LXB_STATUS_OK;
}

inline void count_declarations(const lxb_css_rule_declaration_list_t* list, SheetCensus& census) {
    for (const lxb_css_rule_t* r = list->first; r != nullptr; r = r->next) {
        if (r->type != LXB_CSS_RULE_DECLARATION) continue;
        const auto* d = lxb_css_rule_declaration(r);
        ++census.declarations;
        if (d->type != ORV_CSS_PROPERTY__UNDEF) continue;
        std::string printed;
        lxb_css_rule_declaration_serialize(d, append_text, &printed);
        if (d->u.undef->type == ORV_CSS_PROPERTY__UNDEF) {
            census.unknown_properties.insert(printed.substr(0, printed.find(':')));
            continue;
        }
        // var() and calc() values wait for the element's custom properties.
        if (printed.find("var(") == std::string::npos && printed.find("calc(") == std::string::npos) {
            census.failed_values.push_back(printed);
        }
    }
}

inline void walk(const lxb_css_rule_t* rule, SheetCensus& census) {
    for (; rule != nullptr; rule = rule->next) {
        switch (rule->type) {
        case LXB_CSS_RULE_LIST: walk(lxb_css_rule_list(rule)->first, census); break;
        case LXB_CSS_RULE_AT_RULE: ++census.at_rules; break;
        case LXB_CSS_RULE_STYLE: {
            const auto* style = lxb_css_rule_style(rule);
            ++census.style_rules;
            if (style->declarations != nullptr) count_declarations(style->declarations, census);
            break;
        }
        case LXB_CSS_RULE_BAD_STYLE: {
            std::string printed;
            lxb_css_rule_bad_style_serialize(lxb_css_rule_bad_style(rule), append_text, &printed);
            census.bad_rules.push_back(printed.substr(0, printed.find('{')));
            break;
        }
        default: break;
        }
    }
}

} // namespace census_detail

inline SheetCensus parse_census(std::string_view css) {
    SheetCensus census;
    lxb_css_memory_t* memory = lxb_css_memory_create();
    lxb_css_memory_init(memory, 128);
    lxb_css_parser_t* parser = lxb_css_parser_create();
    lxb_css_parser_init(parser, nullptr);
    lxb_css_parser_selectors_init(parser);
    lxb_css_parser_memory_set(parser, memory);
    lxb_css_stylesheet_t* sheet = lxb_css_stylesheet_create(memory);
    if (lxb_css_stylesheet_parse(sheet, parser, reinterpret_cast<const lxb_char_t*>(css.data()), css.size()) ==
        LXB_STATUS_OK) {
        census_detail::walk(sheet->root, census);
    } else {
        census.bad_rules.push_back("(the sheet did not parse)");
    }
    lxb_css_stylesheet_destroy(sheet, false);
    lxb_css_parser_selectors_destroy(parser);
    lxb_css_parser_destroy(parser, true);
    lxb_css_memory_destroy(memory, true);
    return census;
}

} // namespace orvaneui::test
