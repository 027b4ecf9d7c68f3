// What a block hands down to its descendants in hit testing: the scroll
// offsets of it and its scrolling ancestors, the largest z-index of its
// chain, its effective transform and the clip its ancestors put on it.
// Computed once per block in list order (parents come first), it keeps hit
// testing linear in the number of blocks however deep they nest; the values
// are those of scroll_offset_y_for, effective_z_index,
// effective_transform_for and clip_rect_for_block.
#pragma once

#include "orvaneui/transform_2d.hpp"
#include "orvaneui/types.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

struct HitInheritance {
    std::int64_t scroll_from_here = 0; // scroll offsets of this block and its scrolling ancestors
    int z_index = 0;                   // the largest of the chain, at least 0
    Transform2D transform;
    bool clipped = false; // an ancestor clips the block (document/overflow_clip.hpp)
    Rect clip;            // then: where the block can be hit, as painting clips it
};

// Fills chain[i] from the block's parent entry (a parent index that does not
// point backwards counts as none) and answers how far the block's box moves
// up by its ancestors' scrolling. `displaced` says that a gesture may move
// boxes without a relayout, so every block's transform is composed; without
// it only blocks with a transform of their own or under one are.
std::int64_t inherit_for_hit(const DocumentImpl& doc, std::size_t i, std::vector<HitInheritance>& chain,
                             bool displaced);

} // namespace orvaneui::detail
