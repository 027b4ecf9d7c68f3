// Token handlers of the baseline and text-decoration values, exported for the
// shorthands that read them as components. None accepts a CSS-wide keyword.
#pragma once

#include <lexbor/css/css.h>

extern "C" {

// Length, 0, percentage, or center, sub, super, top, bottom; consumes what it accepts.
bool lxb_css_property_state_baseline_shift_h(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                             lxb_css_value_length_percentage_t* shift);

// The alignment-baseline keywords; consumes what it accepts.
bool lxb_css_property_state_alignment_baseline_h(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                                 lxb_css_value_type_t* alignment);

// dotted, dashed, solid, double, wavy; consumes what it accepts.
bool lxb_css_property_state_text_decoration_style_h(lxb_css_parser_t* parser,
                                                    const lxb_css_syntax_token_t* token,
                                                    lxb_css_value_type_t* style);

// none, or a run of distinct line keywords. LXB_STATUS_OK when read,
// LXB_STATUS_NEXT when the token is no line value (nothing consumed),
// LXB_STATUS_STOP for a repeated keyword, LXB_STATUS_ERROR_MEMORY_ALLOCATION
// when no next token could be read.
lxb_status_t lxb_css_property_state_text_decoration_line_h(lxb_css_parser_t* parser,
                                                           const lxb_css_syntax_token_t* token,
                                                           lxb_css_property_text_decoration_line_t* line);

} // extern "C"
