// Overflow clips in viewport space.
#include "document/overflow_clip.hpp"

#include "css/compute/box_edges.hpp"
#include "document/block.hpp"
#include "document/block_rects.hpp"

#include <algorithm>

namespace orvaneui::detail {
namespace {

constexpr std::int64_t kLimit = std::int64_t(1) << 30;

int bounded(std::int64_t v) { return int(std::clamp(v, -kLimit, kLimit)); }

} // namespace

bool overflow_clip_box(const DocumentImpl& doc, const Block& b, const ComputedStyle& style, std::int64_t moved,
                       Rect& out) {
    if (style.overflow == ComputedStyle::Overflow::Visible) return false;
    const Rect& r = block_rect(doc, b);
    // The padding box (as padding_box gives it) without overflowing at the
    // ends of the int range.
    const std::int64_t left = border_px(style, BoxSide::Left), top = border_px(style, BoxSide::Top);
    // Borders wider than the box give zero, not a negative size: r.w 10 with borders of 8 and 8
    // yields 0.
    const std::int64_t w = std::max<std::int64_t>(0, std::int64_t(r.w) - left - border_px(style, BoxSide::Right));
    const std::int64_t h = std::max<std::int64_t>(0, std::int64_t(r.h) - top - border_px(style, BoxSide::Bottom));
    const std::int64_t x = std::int64_t(r.x) + left;
    const std::int64_t y = std::int64_t(r.y) + top - moved;
    // Edges are clamped rather than origin and size, so the near edge stays put: x = 2^30 - 10
    // with w = 50 leaves a width of 10. Clamping never widens the gap, so x1 - x0 stays within w
    // and fits an int.
    const int x0 = bounded(x), x1 = bounded(x + w), y0 = bounded(y), y1 = bounded(y + h);
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void narrow_clip(bool& clipped, Rect& clip, const Rect& box) {
    // Until clipped is set, clip is not read; an empty first box still counts as a clip.
    clip = clipped ? clip_intersection(clip, box) : box;
    clipped = true;
}

} // namespace orvaneui::detail
