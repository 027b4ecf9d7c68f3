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

// What the callbacks read for a block besides its text.
MeasureParams measure_params_of(const BlockLayoutInput& in, Painter* painter);

} // namespace orvaneui::detail
