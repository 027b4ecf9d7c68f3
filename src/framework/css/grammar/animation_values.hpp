// Keyword and name readers shared by the animation shorthand and longhands.
#pragma once

#include <cstdint>

#include "css/grammar/property_functions.hpp"

extern "C" {

// Timing keyword: 0 ease, 1 linear, 2 ease-in, 3 ease-out, 4 ease-in-out,
// 5 step-start, 6 step-end. Consumes nothing.
bool lxb_css_property_state_animation_timing(const lxb_css_syntax_token_t* token,
                                             std::uint32_t* out);

// 0 normal, 1 reverse, 2 alternate, 3 alternate-reverse. Consumes nothing.
bool lxb_css_property_state_animation_direction_keyword(const lxb_css_syntax_token_t* token,
                                                        std::uint32_t* out);

// 0 none, 1 forwards, 2 backwards, 3 both. Consumes nothing.
bool lxb_css_property_state_animation_fill_mode_keyword(const lxb_css_syntax_token_t* token,
                                                        std::uint32_t* out);

// An identifier or string as the animation name ("none" clears the name);
// consumed when read. False when refused, or when the copy ran out of
// memory, which has then stopped the parse with status 2.
bool lxb_css_property_state_animation_name_value(lxb_css_parser_t* parser,
                                                 const lxb_css_syntax_token_t* token,
                                                 lxb_css_property_animation_t* animation);

} // extern "C"
