// One border side painted as a line in its style: solid as a stroked line,
// dashed as whole-pixel rectangles, dotted as circles, double as two
// rectangles. Used where a border is not one uniform ring.
#pragma once

#include "css/compute/computed_style.hpp"
#include "orvaneui/painter.hpp"

#include <cstdint>

namespace orvaneui::detail {

// Solid, dashed, dotted and double draw; none (or a code outside the set), a
// width <= 0 or coinciding points draw nothing. A line counts as vertical when its
// ends differ by at least 0.5 in y; dashes and double strokes are laid out
// along x or y accordingly.
void paint_border_line(Painter& painter, ComputedStyle::BorderStyle style, Color color, float x0, float y0, float x1, float y1,
                       float width);

} // namespace orvaneui::detail
