// What a block hands down to its descendants in hit testing: the scroll
// offsets of it and its scrolling ancestors, the largest z-index of its
// chain, its effective transform and the clip its ancestors put on it.
// Computed once per block in list order (parents come first), it keeps hit
// testing linear in the number of blocks however deep they nest; the values
// are those of scroll_offset_y_for, effective_z_index,
// effective_transform_for and clip_rect_for_block.
#pragma once

#include "orvaneui/transform_2d.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// A clip in viewport space, as painting applies it: the overlap of the
// padding boxes of the clipping ancestors, each moved by the scrolling above
// it. Half-open; a point is inside when x0 <= x < x1 and y0 <= y < y1.
struct HitClip {
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(double x, double y) const {
        return double(x0) <= x && x < double(x1) && double(y0) <= y && y < double(y1);
    }
};

struct HitInheritance {
    std::int64_t scroll_from_here = 0; // scroll offsets of this block and its scrolling ancestors
    int z_index = 0;                   // the largest of the chain, at least 0
    Transform2D transform;
    bool clipped = false; // an ancestor clips the block (overflow other than visible)
    HitClip clip;         // then: where the block can be hit
};

// Fills chain[i] from the block's parent entry (a parent index that does not
// point backwards counts as none) and answers how far the block's box moves
// up by its ancestors' scrolling. `displaced` says that a gesture may move
// boxes without a relayout, so every block's transform is composed; without
// it only blocks with a transform of their own or under one are.
std::int64_t inherit_for_hit(const DocumentImpl& doc, std::size_t i, std::vector<HitInheritance>& chain,
                             bool displaced);

} // namespace orvaneui::detail
