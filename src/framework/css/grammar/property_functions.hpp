// C entry points of the property table's rows and the shared value readers.
//
// Every row names four functions after its property (hyphens become
// underscores): lxb_css_property_state_<p> (the value parser),
// lxb_css_property_<p>_create, _destroy and _serialize. lexbor's declaration
// parser calls them through the table (lxb_css_property_by_name/_by_id, also
// declared by lexbor/css/property.h with the same signatures).
#pragma once

#include <lexbor/css/css.h>
#include <lexbor/css/parser.h>
#include <lexbor/css/rule.h>
#include <lexbor/css/syntax/token.h>

#include "css/grammar/property_records.hpp"

#define ORV_CSS_PROPERTY_DECLARE(id, enum_name, name, stem, state, record, initial, inherited, layout) \
    bool lxb_css_property_state_##state(lxb_css_parser_t* parser,                                  \
                                        const lxb_css_syntax_token_t* token, void* ctx);           \
    void* lxb_css_property_##record##_create(lxb_css_memory_t* memory);                            \
    void* lxb_css_property_##record##_destroy(lxb_css_memory_t* memory, void* style,               \
                                              bool self_destroy);                                  \
    lxb_status_t lxb_css_property_##record##_serialize(const void* style,                          \
                                                       lexbor_serialize_cb_f cb, void* ctx);

extern "C" {

ORV_CSS_PROPERTY_ROWS(ORV_CSS_PROPERTY_DECLARE)

// Shared readers. Those returning a plain bool consume the token when they
// accept it and leave it in place when they refuse it.

// auto, min-content, max-content, a length, 0 or a percentage.
bool lxb_css_property_state_width_handler(lxb_css_parser_t* parser,
                                          const lxb_css_syntax_token_t* token,
                                          lxb_css_property_width_t* width);

// A length, 0 or a percentage.
bool lxb_css_property_state_length_percentage_handler(lxb_css_parser_t* parser,
                                                      const lxb_css_syntax_token_t* token,
                                                      lxb_css_value_length_percentage_t* lp);

// One side value into the declaration's length-percentage record; ends the
// parser itself (success or failed) and returns the state result.
bool lxb_css_property_state_side_handler(lxb_css_parser_t* parser,
                                         const lxb_css_syntax_token_t* token,
                                         lxb_css_rule_declaration_t* declar, bool with_auto);

// One to four side values into the declaration's four-sides record (margin,
// padding, inset); ends the parser itself.
bool lxb_css_property_state_sides_handler(lxb_css_parser_t* parser,
                                          const lxb_css_syntax_token_t* token,
                                          lxb_css_rule_declaration_t* declar, bool with_auto);

// One border component: style, width or colour, each only while unset.
bool lxb_css_property_state_border_handler(lxb_css_parser_t* parser,
                                           const lxb_css_syntax_token_t* token,
                                           lxb_css_property_border_t* border);

// One colour value; true when read, with all its tokens consumed. False with
// *status 0: not a colour, nothing consumed. False with *status
// LXB_STATUS_ERROR_UNEXPECTED_DATA (12): a malformed colour function; callers
// fail the declaration. False with *status LXB_STATUS_ERROR_MEMORY_ALLOCATION
// (2): the tokenizer failed inside a function; the parse is already stopped
// through lxb_css_parser_memory_fail and the caller returns true at once.
bool lxb_css_property_state_color_value(lxb_css_parser_t* parser,
                                        const lxb_css_syntax_token_t* token,
                                        lxb_css_value_color_t* color, lxb_status_t* status);

// The alpha after "/": none, a number or a percentage.
bool lxb_css_property_state_color_alpha(lxb_css_parser_t* parser,
                                        const lxb_css_syntax_token_t* token,
                                        lxb_css_value_number_percentage_t* alpha);

// A number (`_number`) or a percentage (`_percentage`).
bool lxb_css_property_state_number_percentage(lxb_css_parser_t* parser,
                                              const lxb_css_syntax_token_t* token,
                                              lxb_css_value_number_percentage_t* np);

} // extern "C"

#undef ORV_CSS_PROPERTY_DECLARE
