// The finite range of laid-out positions and sizes. Style lengths saturate at
// the int range, and sums of such lengths would overflow; layout holds every
// box's position and size to +-kMaxLayoutPx instead, so a few of them can be
// added in int without overflow (a box of width:1e30px is kMaxLayoutPx wide).
#pragma once

#include <cmath>

namespace orvaneui::detail {

inline constexpr int kMaxLayoutPx = 1 << 24; // exact in float

// v rounded half up and held to the range; NaN gives 0. The floor is taken
// by truncation inside the range (a read-back converts every rect it reads,
// and floor() is a call where the target has no rounding instruction).
inline int layout_px(double v) {
    if (std::isnan(v)) return 0;
    const double h = v + 0.5;
    if (h <= -double(kMaxLayoutPx)) return -kMaxLayoutPx;
    if (h >= double(kMaxLayoutPx)) return kMaxLayoutPx;
    const int t = static_cast<int>(h);
    return static_cast<double>(t) > h ? t - 1 : t;
}

} // namespace orvaneui::detail
