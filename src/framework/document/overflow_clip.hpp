// The clip an overflow box puts on its descendants, shared by painting, hit
// testing and the clip queries so that what is hit is what is drawn: the
// box's padding box, moved up by the scrolling above the box. Each
// descendant is cut by the overlap of its clipping ancestors' boxes below
// the nearest fixed-position block. Coordinates are worked out in 64 bits
// and kept within +-2^30, so no extent overflows an int.
#pragma once

#include "orvaneui/types.hpp"

#include <cstdint>

namespace orvaneui {
struct Block;
}

namespace orvaneui::detail {

struct ComputedStyle;

struct DocumentImpl;

// The clip `b` (an entry of doc.blocks) puts on its descendants when it
// clips overflow (overflow other than visible); `moved` is how far its
// ancestors' scrolling moves it up. False, and `out` untouched, when it
// clips nothing.
bool overflow_clip_box(const DocumentImpl& doc, const Block& b, const ComputedStyle& style, std::int64_t moved,
                       Rect& out);
// Narrows a clip chain's rectangle by one more box; the first box starts it.
void narrow_clip(bool& clipped, Rect& clip, const Rect& box);
// Whether the point lies in the clip (half-open on the far edges).
inline bool clip_contains(const Rect& clip, double x, double y) {
    return double(clip.x) <= x && x < double(clip.x) + double(clip.w) && double(clip.y) <= y &&
           y < double(clip.y) + double(clip.h);
}

} // namespace orvaneui::detail
