// Border and padding widths as layout counts them: a border side counts only
// when the style has a border style and that side is visible.
#pragma once

#include "css/compute/computed_style.hpp"
#include "orvaneui/types.hpp"

#include <algorithm>

namespace orvaneui::detail {

enum class BoxSide : unsigned char { Top = 1, Right = 2, Bottom = 4, Left = 8 };

inline int border_px(const ComputedStyle& c, BoxSide side) {
    if (c.border_style == ComputedStyle::BorderStyle::None || (c.border_style_sides & static_cast<unsigned>(side)) == 0) return 0;
    switch (side) {
    case BoxSide::Top: return c.border_top_width;
    case BoxSide::Right: return c.border_right_width;
    case BoxSide::Bottom: return c.border_bottom_width;
    case BoxSide::Left: return c.border_left_width;
    }
    return 0;
}

// The padding box inside a border box: the border box less the borders that
// count, each extent at least 0.
inline Rect padding_box(const Rect& border_box, const ComputedStyle& c) {
    const int left = border_px(c, BoxSide::Left), top = border_px(c, BoxSide::Top);
    return {border_box.x + left, border_box.y + top,
            std::max(0, border_box.w - left - border_px(c, BoxSide::Right)),
            std::max(0, border_box.h - top - border_px(c, BoxSide::Bottom))};
}

// The overlap of two clip rectangles; an empty overlap has a zero extent.
inline Rect clip_intersection(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Left plus right paddings (negative read as 0) and borders.
inline int horizontal_edges(const ComputedStyle& c) {
    return (c.padding_left > 0 ? c.padding_left : 0) + (c.padding_right > 0 ? c.padding_right : 0) +
           border_px(c, BoxSide::Left) + border_px(c, BoxSide::Right);
}

// Top plus bottom paddings (negative read as 0) and borders.
inline int vertical_edges(const ComputedStyle& c) {
    return (c.padding_top > 0 ? c.padding_top : 0) + (c.padding_bottom > 0 ? c.padding_bottom : 0) +
           border_px(c, BoxSide::Top) + border_px(c, BoxSide::Bottom);
}

// Insets in the order of their bits in inset_set: top 1, right 2, bottom 4, left 8.
enum class InsetSide : unsigned char { Top = 0, Right = 1, Bottom = 2, Left = 3 };

inline bool inset_given(const ComputedStyle& c, InsetSide side) {
    return (c.inset_set & (1u << static_cast<unsigned>(side))) != 0;
}

// An inset in px; a percentage (hundredths) is taken of `extent`.
inline int inset_px(const ComputedStyle& c, InsetSide side, int extent) {
    const std::int16_t values[4] = {c.inset_top, c.inset_right, c.inset_bottom, c.inset_left};
    const int value = values[static_cast<unsigned>(side)];
    if ((c.inset_percent & (1u << static_cast<unsigned>(side))) == 0) return value;
    return static_cast<int>(static_cast<long long>(value) * extent / 10000);
}

} // namespace orvaneui::detail
