// The finite range of laid-out positions and sizes. Style lengths saturate at
// the int range, and sums of such lengths would overflow; layout holds every
// box's position and size to +-kMaxLayoutPx instead, so a few of them can be
// added in int without overflow (a box of width:1e30px is kMaxLayoutPx wide).
#pragma once

#include <cmath>

namespace orvaneui::detail {

inline constexpr int kMaxLayoutPx = 1 << 24; // exact in float

// v rounded half up and held to the range; NaN gives 0.
inline int layout_px(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::floor(v + 0.5);
    if (r <= -double(kMaxLayoutPx)) return -kMaxLayoutPx;
    if (r >= double(kMaxLayoutPx)) return kMaxLayoutPx;
    return static_cast<int>(r);
}

} // namespace orvaneui::detail
