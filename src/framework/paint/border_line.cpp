// Border sides in the solid, dashed, dotted and double styles.
#include "paint/border_line.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui::detail {

namespace {

// Nearest integer, halves away from zero.
int round_px(double v) { return int(std::lround(v)); }

} // namespace

// The points give the centre line of the side, and half of `width` falls on each side of it.
// Dashes and double strokes are laid out from the start point, with the fixed coordinate taken
// from it alone.
void paint_border_line(Painter& painter, ComputedStyle::BorderStyle style, Color color, float x0, float y0, float x1, float y1,
                       float width) {
    using BorderStyle = ComputedStyle::BorderStyle;
    if (width <= 0) return;
    const double dx = double(x1) - x0, dy = double(y1) - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The unit direction below divides by the length.
    if (length == 0) return;
    const double ux = dx / length, uy = dy / length;
    const bool vertical = std::fabs(dy) >= 0.5;
    const double w = width;
    switch (style) {
    case BorderStyle::Solid: painter.draw_line(color, x0, y0, x1, y1, width); break;
    case BorderStyle::Dashed: {
        // A dash is three widths long and a gap one, each at least 1 px. With width 2 and length
        // 20, dashes start at 0, 8 and 16, and the last is cut to 4 px.
        const double dash = std::max(1.0, 3 * w), gap = std::max(1.0, w);
        // A dashed side thinner than half a pixel rounds to nothing and is not painted.
        const int thickness = round_px(w);
        if (thickness <= 0) return;
        for (double s = 0; s < length; s += dash + gap) {
            const int segment = round_px(std::min(length, s + dash) - s);
            if (segment <= 0) continue;
            if (vertical) {
                painter.fill_rect(Rect{round_px(x0 - w / 2), round_px(y0 + uy * s), thickness, segment}, color);
            } else {
                painter.fill_rect(Rect{round_px(x0 + ux * s), round_px(y0 - w / 2), segment, thickness}, color);
            }
        }
        break;
    }
    case BorderStyle::Dotted: {
        const double r = w / 2;
        // The first centre sits one radius in, so the dot begins at the end point. With width 4
        // and length 20, the centres 2, 10 and 18 cover 0-4, 8-12 and 16-20.
        for (double s = r; s <= length; s += 2 * w) {
            painter.fill_circle(color, float(x0 + ux * s), float(y0 + uy * s), float(r));
        }
        break;
    }
    case BorderStyle::Double: {
        // Each stroke takes a third of the width, rounded down, and at least 1 px. Width 5 gives
        // strokes at offsets 0 and 4 with 3 px between; at width 1 both land on the same pixels.
        const int t = std::max(1, int(std::floor(w / 3)));
        const int len = round_px(length);
        if (len <= 0) return;
        if (vertical) {
            painter.fill_rect(Rect{round_px(x0 - w / 2), round_px(y0), t, len}, color);
            painter.fill_rect(Rect{round_px(x0 - w / 2 + w - t), round_px(y0), t, len}, color);
        } else {
            painter.fill_rect(Rect{round_px(x0), round_px(y0 - w / 2), len, t}, color);
            painter.fill_rect(Rect{round_px(x0), round_px(y0 - w / 2 + w - t), len, t}, color);
        }
        break;
    }
    default: break;
    }
}

} // namespace orvaneui::detail
