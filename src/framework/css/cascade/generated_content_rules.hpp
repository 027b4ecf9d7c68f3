// ::before and ::after rules, which lexbor's cascade does not style: read
// from the raw text of every attached sheet and kept in cascade order for the
// block builder and the attribute-invalidation tests.
#pragma once

#include "css/cascade/compound_selector.hpp"
#include "css/compute/resolved_style.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <lexbor/css/base.h>
#include <lexbor/css/parser.h>
#include <lexbor/css/rule.h>

namespace orvaneui {

// One per selector of a rule; raw values are the rule body's declarations
// as written ("!important" included), empty when not declared.
struct GeneratedContentRule {
    std::uint8_t after = 0; // 0 ::before, 1 ::after
    CompoundSelector subject;
    std::vector<CompoundSelector> ancestors; // nearest first
    std::uint8_t has_sibling = 0;            // A + B form
    CompoundSelector sibling;                // A: the nearest preceding element sibling
    std::uint32_t specificity = 0;
    std::uint32_t order = 0; // list length when appended
    std::string content;
    std::string display;
    std::string color;
    std::string background;
    std::string background_color;
    std::string padding_left;
    std::string padding_right;
    // The whole body as lexbor parsed it, shared by the records of one rule;
    // lives in the document's CSS memory. Null when there is none.
    lxb_css_rule_declaration_list_t* declarations = nullptr;
};

namespace detail {

// Appends the records of the text and re-sorts the whole list by
// (specificity, order). `parser` and `memory` belong to the document's lexbor
// document; either may be null, which leaves `declarations` null.
void extract_generated_content_rules(lxb_css_parser_t* parser, lxb_css_memory_t* memory,
                                     std::string_view css, std::vector<GeneratedContentRule>& rules);

// What extract_generated_content_rules does with the sheet's text, given the
// records it reads from that text into an empty list: appended after the
// list's own with their orders moved past them, and the whole list re-sorted.
void append_generated_content_rules(const std::vector<GeneratedContentRule>& sheet_rules,
                                    std::vector<GeneratedContentRule>& rules);

// Whether a content value makes a box: not empty, "none" or "normal" after
// var() expansion.
bool generated_content_enabled(std::string content, const ResolvedStyle& style);

// The box's UTF-8 text: the value unquoted with CSS escapes decoded.
std::string generated_content_text(std::string content, const ResolvedStyle& style);

// px, rem (16) or em (the style's font size); 0 for anything else.
int parse_generated_length_px(std::string value, const ResolvedStyle& style);

} // namespace detail
} // namespace orvaneui
