// Font value pieces shared by the font longhands and the font shorthand.
#pragma once

#include <lexbor/css/css.h>

namespace orvaneui::detail::css {

// A number from 1 to 1000 inclusive.
bool is_font_weight_number(const lxb_css_syntax_token_t* token);

// medium, xx-small to xxx-large, larger, smaller, math.
bool is_font_size_keyword(lxb_css_value_type_t id);

// A size keyword, or a length, 0 or percentage not below 0 (type _length,
// the value in the nested length-percentage). Does not consume.
bool read_font_size(const lxb_css_syntax_token_t* token, lxb_css_value_length_percentage_type_t* size);

} // namespace orvaneui::detail::css
