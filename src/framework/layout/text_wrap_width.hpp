// The width text wraps at, the same in layout's measuring and in painting:
// whole pixels of the available width (the display list keeps whole pixels
// too), so a box measured for some lines draws exactly those lines.
#pragma once

#include <algorithm>
#include <cmath>

namespace orvaneui::detail {

// At least 1. The small allowance keeps a width that float arithmetic left a
// hair under a whole pixel on that pixel.
inline float text_wrap_width(float available) { return std::max(1.0f, std::floor(available + 1e-3f)); }

} // namespace orvaneui::detail
