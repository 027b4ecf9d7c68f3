// Placeholder value parsers until the real ones land; this file goes away
// with them. Each one fails its declaration (it survives as #undef).
//
// Covers: text-align, text-align-all, text-align-last, text-justify,
// white-space, word-break, line-break, hyphens, overflow-wrap, word-wrap, text-overflow,
// text-decoration-style, text-decoration-color, direction, unicode-bidi, writing-mode,
// text-orientation, dominant-baseline, alignment-baseline, baseline-source, baseline-shift,
// tab-size, word-spacing, letter-spacing, line-height, font-weight, font-stretch, font-size,
// text-transform, hanging-punctuation, text-indent, font-family, font-style, vertical-align,
// text-combine-upright, text-decoration-line, text-decoration, font, list-style-type,
// list-style, content, opacity, overflow.
#include "css/property_functions.hpp"

#define ORV_CSS_PENDING_STATE(stem)                                                                \
    bool lxb_css_property_state_##stem(lxb_css_parser_t* parser, const lxb_css_syntax_token_t*,   \
                                       void*) {                                                    \
        return lxb_css_parser_failed(parser);                                                      \
    }

extern "C" {

ORV_CSS_PENDING_STATE(text_align)
ORV_CSS_PENDING_STATE(text_align_all)
ORV_CSS_PENDING_STATE(text_align_last)
ORV_CSS_PENDING_STATE(text_justify)
ORV_CSS_PENDING_STATE(white_space)
ORV_CSS_PENDING_STATE(word_break)
ORV_CSS_PENDING_STATE(line_break)
ORV_CSS_PENDING_STATE(hyphens)
ORV_CSS_PENDING_STATE(overflow_wrap)
ORV_CSS_PENDING_STATE(word_wrap)
ORV_CSS_PENDING_STATE(text_overflow)
ORV_CSS_PENDING_STATE(text_decoration_style)
ORV_CSS_PENDING_STATE(text_decoration_color)
ORV_CSS_PENDING_STATE(direction)
ORV_CSS_PENDING_STATE(unicode_bidi)
ORV_CSS_PENDING_STATE(writing_mode)
ORV_CSS_PENDING_STATE(text_orientation)
ORV_CSS_PENDING_STATE(dominant_baseline)
ORV_CSS_PENDING_STATE(alignment_baseline)
ORV_CSS_PENDING_STATE(baseline_source)
ORV_CSS_PENDING_STATE(baseline_shift)
ORV_CSS_PENDING_STATE(tab_size)
ORV_CSS_PENDING_STATE(word_spacing)
ORV_CSS_PENDING_STATE(letter_spacing)
ORV_CSS_PENDING_STATE(line_height)
ORV_CSS_PENDING_STATE(font_weight)
ORV_CSS_PENDING_STATE(font_stretch)
ORV_CSS_PENDING_STATE(font_size)
ORV_CSS_PENDING_STATE(text_transform)
ORV_CSS_PENDING_STATE(hanging_punctuation)
ORV_CSS_PENDING_STATE(text_indent)
ORV_CSS_PENDING_STATE(font_family)
ORV_CSS_PENDING_STATE(font_style)
ORV_CSS_PENDING_STATE(vertical_align)
ORV_CSS_PENDING_STATE(text_combine_upright)
ORV_CSS_PENDING_STATE(text_decoration_line)
ORV_CSS_PENDING_STATE(text_decoration)
ORV_CSS_PENDING_STATE(font)
ORV_CSS_PENDING_STATE(list_style_type)
ORV_CSS_PENDING_STATE(content)
ORV_CSS_PENDING_STATE(opacity)
ORV_CSS_PENDING_STATE(overflow)

} // extern "C"
