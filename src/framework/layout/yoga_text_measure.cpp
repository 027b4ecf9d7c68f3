// Text measuring and baselines for Yoga: a block's text box through the
// painter or the fixed rule, and its first baseline.
#include "layout/yoga_text_measure.hpp"

#include "layout/text_wrap_width.hpp"
#include "orvaneui/painter.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace orvaneui::detail {

YGSize measure_text_cb(YGNodeConstRef node, float width, YGMeasureMode width_mode, float, YGMeasureMode) {
    std::string_view text;
    const MeasureParams* ctx = KeptYogaTree::measure_data(node, text);
    if (ctx == nullptr) return {0, 0};
    if (ctx->painter != nullptr && ctx->font == 0) return {0, 0};
    const float available =
        (width_mode != YGMeasureModeUndefined && !ctx->nowrap && width > 0) ? width : 1000000.0f;
    const float indent = std::max(0.0f, ctx->text_indent);
    const float max = std::max(1.0f, available - indent);
    if (ctx->painter != nullptr) {
        const float whole = text_wrap_width(available - indent);
        const Size s = ctx->painter->measure_text_box(ctx->font, text, whole, ctx->line_height_factor, ctx->letter_spacing);
        // A row may pass the width by the painter's break slack; the box
        // stays within it, so drawing at the box's width breaks the same.
        return {std::min(static_cast<float>(s.width), whole) + indent, static_cast<float>(s.height)};
    }
    const float size = ctx->font_size > 0 ? ctx->font_size : 13.0f;
    // In eighths of a pixel, which add up exactly: a line measured to fit
    // its box's content width fits it whatever the order of the sums.
    const float line =
        std::ceil((0.52f * size + std::max(0.0f, ctx->letter_spacing)) * static_cast<float>(text.size()) * 8.0f) / 8.0f;
    const float lines = line <= max ? 1.0f : std::ceil(line / max);
    const float factor = ctx->line_height_factor > 0 ? ctx->line_height_factor : 1.32f;
    return {std::min(max, line) + indent, lines * size * factor};
}

float baseline_cb(YGNodeConstRef node, float, float height) {
    std::string_view text;
    const MeasureParams* ctx = KeptYogaTree::measure_data(node, text);
    if (ctx != nullptr && ctx->first_baseline > 0) return std::min(ctx->first_baseline, height);
    return height;
}

} // namespace orvaneui::detail
