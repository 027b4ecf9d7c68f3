// One border side painted as a line in its style: solid as a stroked line,
// dashed as whole-pixel rectangles, dotted as circles, double as two
// rectangles. Used where a border is not one uniform ring.
#pragma once

#include "orvaneui/painter.hpp"

#include <cstdint>

namespace orvaneui::detail {

// Style codes: 1 solid, 2 dashed, 3 dotted, 4 double; anything else, a width
// <= 0 or coinciding points draw nothing. A line counts as vertical when its
// ends differ by at least 0.5 in y; dashes and double strokes are laid out
// along x or y accordingly.
void paint_border_line(Painter& painter, std::uint8_t style, Color color, float x0, float y0, float x1, float y1,
                       float width);

} // namespace orvaneui::detail
