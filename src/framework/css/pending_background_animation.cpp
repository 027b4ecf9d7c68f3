// Placeholder value parsers until the real ones land; this file goes away
// with them. Each one fails its declaration (it survives as #undef).
//
// Covers: background, background-image, background-color,
// background-size, animation, animation-name, animation-duration,
// animation-timing-function, animation-delay, animation-iteration-count,
// animation-direction, animation-fill-mode, animation-play-state.
#include "css/property_functions.hpp"

#define ORV_CSS_PENDING_STATE(stem)                                                                \
    bool lxb_css_property_state_##stem(lxb_css_parser_t* parser, const lxb_css_syntax_token_t*,   \
                                       void*) {                                                    \
        return lxb_css_parser_failed(parser);                                                      \
    }

extern "C" {

ORV_CSS_PENDING_STATE(background)
ORV_CSS_PENDING_STATE(background_color)
ORV_CSS_PENDING_STATE(background_size)
ORV_CSS_PENDING_STATE(animation)
ORV_CSS_PENDING_STATE(animation_name)
ORV_CSS_PENDING_STATE(animation_duration)
ORV_CSS_PENDING_STATE(animation_timing_function)
ORV_CSS_PENDING_STATE(animation_delay)
ORV_CSS_PENDING_STATE(animation_iteration_count)
ORV_CSS_PENDING_STATE(animation_direction)
ORV_CSS_PENDING_STATE(animation_fill_mode)
ORV_CSS_PENDING_STATE(animation_play_state)

} // extern "C"
