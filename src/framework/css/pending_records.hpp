// Temporary until the grammar core lands.
#pragma once
#include <lexbor/css/css.h>
extern "C" {
// One record carries every part of the font shorthand, and line_height has a wider type than size
// because it may also be a plain number.
typedef struct {
    lxb_css_value_type_t type;
    lxb_css_value_type_t style;
    lxb_css_value_number_type_t weight;
    lxb_css_value_length_percentage_type_t size;
    lxb_css_value_number_length_percentage_t line_height;
    lxb_css_property_font_family_t family;
} lxb_css_property_font_t;
typedef struct { lxb_css_value_type_t type; } lxb_css_property_list_style_type_t;
// lexbor_str_t holds a pointer and a length, so copying this struct shares the bytes.
typedef struct { lxb_css_value_type_t type; lexbor_str_t str; } lxb_css_property_content_t;
typedef struct { lxb_css_value_type_t type; } lxb_css_property_overflow_t;
bool lxb_css_property_state_color_value(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                        lxb_css_value_color_t* color, lxb_status_t* error);
}
