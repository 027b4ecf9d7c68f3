// Placeholder value parsers until the real ones land; this file goes away
// with them. Each one fails its declaration (it survives as #undef).
//
// Covers: box-shadow, gap, row-gap, column-gap, inset, border-style,
// border-width, border-top-width, border-right-width, border-bottom-width,
// border-left-width, border-collapse, border-radius, border-top-left-radius,
// border-top-right-radius, border-bottom-right-radius, border-bottom-left-radius,
// transform, transform-origin.
#include "css/property_functions.hpp"

#define ORV_CSS_PENDING_STATE(stem)                                                                \
    bool lxb_css_property_state_##stem(lxb_css_parser_t* parser, const lxb_css_syntax_token_t*,   \
                                       void*) {                                                    \
        return lxb_css_parser_failed(parser);                                                      \
    }

extern "C" {

ORV_CSS_PENDING_STATE(box_shadow)
ORV_CSS_PENDING_STATE(gap)
ORV_CSS_PENDING_STATE(row_gap)
ORV_CSS_PENDING_STATE(column_gap)
ORV_CSS_PENDING_STATE(inset)
ORV_CSS_PENDING_STATE(border_style)
ORV_CSS_PENDING_STATE(border_width)
ORV_CSS_PENDING_STATE(border_top_width)
ORV_CSS_PENDING_STATE(border_right_width)
ORV_CSS_PENDING_STATE(border_bottom_width)
ORV_CSS_PENDING_STATE(border_left_width)
ORV_CSS_PENDING_STATE(border_collapse)
ORV_CSS_PENDING_STATE(border_radius)
ORV_CSS_PENDING_STATE(border_top_left_radius)
ORV_CSS_PENDING_STATE(border_top_right_radius)
ORV_CSS_PENDING_STATE(border_bottom_right_radius)
ORV_CSS_PENDING_STATE(border_bottom_left_radius)
ORV_CSS_PENDING_STATE(transform)
ORV_CSS_PENDING_STATE(transform_origin)

} // extern "C"
