// Empty property values ("color:" or "z-index: !important").
//
// lexbor 3.0.1 loops forever in its declaration-list recovery when a value
// parser fails on the end token and a malformed declaration follows, as in
// the style attribute "color:;x". The table's rows therefore reach their value
// parsers through this guard: when a parser refuses an empty value, the guard
// makes the `#undef` declaration lexbor's failure path would have made (stored
// property id, empty raw text) and ends the value successfully. Parsers that
// accept an empty value (background, background-size, custom properties) are
// unaffected. No parser may ask for a token once it holds the end token.
#pragma once

#include "css/grammar/property_functions.hpp"

namespace orvaneui::detail {

// `rule_failed` is the rule's failed flag from before the value parser ran.
bool css_empty_value_to_undef(lxb_css_parser_t* parser, void* declaration, bool rule_failed);

// True when the running value parser has just called lxb_css_parser_failed.
bool css_value_parser_failed(const lxb_css_parser_t* parser);

template <lxb_css_parser_state_f State>
bool css_guarded_value_state(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    if (token->type != LXB_CSS_SYNTAX_TOKEN__END) return State(parser, token, ctx);
    const bool rule_failed = parser->rules != nullptr && parser->rules->failed;
    const bool result = State(parser, token, ctx);
    if (css_value_parser_failed(parser)) return css_empty_value_to_undef(parser, ctx, rule_failed);
    return result;
}

} // namespace orvaneui::detail
