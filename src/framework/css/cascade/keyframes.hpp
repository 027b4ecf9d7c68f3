// @keyframes of the attached stylesheets: per animation name, the steps sorted
// by offset, each with the lexbor declaration list of its block.
#pragma once

#include <lexbor/css/base.h>
#include <lexbor/css/rule.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct KeyframeStep {
    float offset = 0.0f; // 0 to 1
    // Lives in the document's CSS memory; steps of one block share it.
    lxb_css_rule_declaration_list_t* declarations = nullptr;
};

struct KeyframesRule {
    std::uint32_t name_id = 0; // animation_name_hash of the name; never 0
    std::vector<KeyframeStep> steps; // at least one, ascending by offset
};

// Adds or replaces (by name) the @keyframes and @-webkit-keyframes rules
// among the sheet's top-level rules. `css` is the text the sheet was parsed
// from: lexbor keeps only offsets into it, and step blocks are read from it.
// Declaration lists are parsed into `memory`.
void extract_keyframes(lxb_css_stylesheet_t* sheet, std::string_view css, lxb_css_parser_t* parser,
                       lxb_css_memory_t* memory, std::vector<KeyframesRule>& rules);

// The steps of one keyframes block text, sorted; empty when none is usable.
std::vector<KeyframeStep> parse_keyframe_steps(std::string_view block, lxb_css_parser_t* parser,
                                               lxb_css_memory_t* memory);

} // namespace orvaneui::detail
