// The raw text of a top-level at-rule of a parsed sheet. lexbor 3 parses the
// blocks of @media and unknown at-rules into rule lists and keeps only the
// prelude's offsets, so prelude and block are cut out of the sheet's text.
#pragma once

#include <lexbor/css/rule.h>

#include <string_view>

namespace orvaneui::detail {

struct AtRuleText {
    std::string_view prelude; // as written, untrimmed
    std::string_view block;   // between the braces; to the end when unclosed
    bool has_block = false;
};

// Empty (no block) when the rule's offsets do not lie within `css`.
AtRuleText at_rule_text(const lxb_css_rule_at_t& rule, std::string_view css);

} // namespace orvaneui::detail
