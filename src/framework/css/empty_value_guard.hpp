// Empty property values ("color:" or "z-index: !important").
//
// lexbor 3.0.1 loops forever in its declaration-list recovery when a value
// parser fails on the end token and a malformed declaration follows, as in
// the style attribute "color:;x". The table's rows therefore reach their value
// parsers through this guard, which turns an empty value into the `#undef`
// declaration lexbor's failure path would have made (stored property id, empty
// raw text) and ends the value successfully.
#pragma once

#include "css/property_functions.hpp"

namespace orvaneui::detail {

bool css_empty_value_to_undef(lxb_css_parser_t* parser, void* declaration);

template <lxb_css_parser_state_f State>
bool css_guarded_value_state(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    if (token->type == LXB_CSS_SYNTAX_TOKEN__END && State != lxb_css_property_state__custom) {
        return css_empty_value_to_undef(parser, ctx);
    }
    return State(parser, token, ctx);
}

} // namespace orvaneui::detail
