// Text measuring and baselines for Yoga: the callbacks a kept node's measure
// data (KeptYogaTree::Entry) is read by, and that data for a block.
#pragma once

#include "layout/block_layout_input.hpp"
#include "layout/kept_yoga_tree.hpp"

#include <yoga/Yoga.h>

namespace orvaneui::detail {

// The text's box: through the painter, or by the fixed rule without one
// (0.52 em a character, in eighths of a pixel, lines of 1.32 em unless the
// style gives a line height).
YGSize measure_text_cb(YGNodeConstRef node, float width, YGMeasureMode width_mode, float height,
                       YGMeasureMode height_mode);
// The block's first baseline, or its bottom edge without one.
float baseline_cb(YGNodeConstRef node, float width, float height);

// The line height as a factor of the font size; 0 for normal.
inline float line_height_factor_of(const ComputedStyle& c) {
    if (c.line_height > 0) return static_cast<float>(c.line_height) / 100.0f;
    if (c.line_height < 0 && c.font_size != 0) return -static_cast<float>(c.line_height) / c.font_size;
    return 0;
}

// What the callbacks read for a block besides its text (inline: the sync
// asks for it once per block that measures or has a baseline).
inline MeasureParams measure_params_of(const BlockLayoutInput& in, Painter* painter) {
    MeasureParams ctx;
    ctx.painter = painter;
    ctx.font = in.font;
    ctx.first_baseline = in.first_baseline;
    ctx.letter_spacing = in.letter_spacing;
    ctx.text_indent = in.text_indent;
    ctx.nowrap = in.nowrap;
    if (in.style != nullptr) {
        ctx.line_height_factor = line_height_factor_of(*in.style);
        ctx.font_size = in.style->font_size;
    }
    return ctx;
}

} // namespace orvaneui::detail
