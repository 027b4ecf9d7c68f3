// Readers shared by the background and gradient value parsers.
#pragma once

#include <cstdint>

#include "css/grammar/property_functions.hpp"

extern "C" {

// A token that opens a radial-gradient prelude: "at", a shape or extent
// word, a dimension, a number or a percentage.
bool lxb_css_property_state_radial_prelude_token(const lxb_css_syntax_token_t* token);

// left/top (0), center (50), right/bottom (100) or a percentage; consumed
// when accepted.
bool lxb_css_property_state_position_percent(lxb_css_parser_t* parser,
                                             const lxb_css_syntax_token_t* token, double* out);

// Consumes the rest of the current function, its ")" included, or up to the
// end of the value. False when the tokenizer failed.
bool lxb_css_property_state_skip_function(lxb_css_parser_t* parser);

// auto, a length, 0 or a percentage, and with `allow_css_wide` a CSS-wide
// keyword; consumed when accepted.
bool lxb_css_property_state_background_size_value(lxb_css_parser_t* parser,
                                                  const lxb_css_syntax_token_t* token,
                                                  lxb_css_value_length_percentage_t* out,
                                                  bool allow_css_wide);

} // extern "C"

namespace orvaneui::detail {

enum class BackgroundRead { ok, failed, memory };

// The colour reader's answer: a colour (consumed), not a colour (nothing
// consumed), a malformed colour function, or a memory failure that has
// already stopped the parse.
enum class ColourRead { colour, not_colour, malformed, memory };

ColourRead css_read_colour(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                           lxb_css_value_color_t* colour);

// Reads a gradient whose function token has been consumed, up to and
// including its ")". `kind` is ORV_CSS_GRADIENT_LINEAR or _RADIAL;
// `repeating` marks repeating-linear-gradient.
BackgroundRead css_read_gradient(lxb_css_parser_t* parser, std::uint32_t kind, bool repeating,
                                 lxb_css_property_background_layer_t* layer);

} // namespace orvaneui::detail
