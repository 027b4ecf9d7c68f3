// Laid-out lengths to whole pixels: half up, held to the layout range, NaN
// to 0, at the edges of the range as well as inside it.
#include "core/layout_limits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvaneui::detail {
namespace {

TEST(LayoutPx, RoundsHalfUpWithinTheRange) {
    constexpr double kMax = kMaxLayoutPx;
    const struct {
        double v;
        int px;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.4999, 0},
        {0.5, 1},
        {-0.5, 0},
        {-0.5001, -1},
        {-1.5, -1},
        {-2.5, -2},
        {2.5, 3},
        {1234.49, 1234},
        {-1234.51, -1235},
        {kMax - 1.6, kMaxLayoutPx - 2},
        {kMax - 0.6, kMaxLayoutPx - 1},
        {kMax - 0.5, kMaxLayoutPx},
        {kMax + 7, kMaxLayoutPx},
        {-kMax + 0.6, -kMaxLayoutPx + 1},
        {-kMax + 0.4, -kMaxLayoutPx},
        {-kMax - 0.4, -kMaxLayoutPx},
        {-kMax - 9, -kMaxLayoutPx},
        {1e30, kMaxLayoutPx},
        {-1e30, -kMaxLayoutPx},
        {std::numeric_limits<double>::infinity(), kMaxLayoutPx},
        {-std::numeric_limits<double>::infinity(), -kMaxLayoutPx},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(layout_px(c.v), c.px) << c.v;
}

} // namespace
} // namespace orvaneui::detail
