// Token tests and argument readers of the box-shadow, border, gap, radius
// and transform value parsers.
#pragma once

#include <cstdint>

#include <lexbor/css/syntax/token.h>

#include "css/grammar/property_records.hpp"
#include "css/grammar/value_tokens.hpp"

extern "C" {

// normal, a CSS-wide keyword (when allowed), a length, 0 or a percentage.
// Consumes the token when it accepts it.
bool lxb_css_property_state_gap_value(lxb_css_parser_t* parser,
                                      const lxb_css_syntax_token_t* token,
                                      lxb_css_value_length_percentage_t* out,
                                      bool css_wide_allowed);

// One to four radii (a percentage, 0 or a length) into values[0..count).
// Each is followed by the end of the value, the next radius, or, when
// `slash_allowed`, a "/" that ends the list and is consumed (*slash_met).
// False on any other token; on a tokenizer failure it stops the parse with a
// memory failure and returns false.
bool lxb_css_property_state_radius_list(lxb_css_parser_t* parser,
                                        const lxb_css_syntax_token_t* token,
                                        lxb_css_value_length_percentage_t* values,
                                        bool slash_allowed, unsigned* count, bool* slash_met);

// The one or two radii of a corner (the vertical one defaults to a copy of
// the horizontal one); ends the parser itself.
bool lxb_css_property_state_corner_radius(lxb_css_parser_t* parser,
                                          const lxb_css_syntax_token_t* token,
                                          lxb_css_property_border_corner_radius_t* corner);

// Transform function arguments, each called with the function token current
// and consuming through ")". False on malformed arguments; on a tokenizer
// failure the parse is stopped with a memory failure and false returned.
bool lxb_css_property_state_transform_translate(lxb_css_parser_t* parser,
                                                lxb_css_property_transform_function_t* fn,
                                                std::uint32_t kind);
bool lxb_css_property_state_transform_scale(lxb_css_parser_t* parser,
                                            lxb_css_property_transform_function_t* fn,
                                            std::uint32_t kind);
// Writes the kind rotate; the caller overwrites it for rotatex/y/z.
bool lxb_css_property_state_transform_rotate(lxb_css_parser_t* parser,
                                             lxb_css_property_transform_function_t* fn);
bool lxb_css_property_state_transform_matrix(lxb_css_parser_t* parser,
                                             lxb_css_property_transform_function_t* fn);

// Expects ")" (after white space) and consumes it.
bool lxb_css_property_state_close_paren(lxb_css_parser_t* parser);

} // extern "C"

namespace orvaneui::detail {

inline bool css_is_end(const lxb_css_syntax_token_t* token) {
    return token->type == LXB_CSS_SYNTAX_TOKEN__END;
}

inline bool css_is_delim(const lxb_css_syntax_token_t* token, char c) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_DELIM &&
           lxb_css_syntax_token_delim_char(token) == static_cast<lxb_codepoint_t>(c);
}

// Keyword id of an identifier only: a function token whose name happens to
// be a keyword ("none(") must not pass for the keyword.
inline lxb_css_value_type_t css_ident_keyword(const lxb_css_syntax_token_t* token) {
    if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT) return LXB_CSS_VALUE__UNDEF;
    return css_keyword_id(token);
}

inline void css_set_percentage(lxb_css_value_length_percentage_t* out, double value) {
    out->type = LXB_CSS_VALUE__PERCENTAGE;
    out->u.percentage.num = value;
    out->u.percentage.is_float = false;
}

} // namespace orvaneui::detail
