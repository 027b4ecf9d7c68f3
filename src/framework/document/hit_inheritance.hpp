// What a block hands down to its descendants in hit testing: the scroll
// offsets of it and its scrolling ancestors, the largest z-index of its
// chain and its effective transform. Computed once per block in list order
// (parents come first), it keeps hit testing linear in the number of blocks
// however deep they nest; the values are those of scroll_offset_y_for,
// effective_z_index and effective_transform_for.
#pragma once

#include "orvaneui/transform_2d.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

struct HitInheritance {
    std::int64_t scroll_from_here = 0; // scroll offsets of this block and its scrolling ancestors
    int z_index = 0;                   // the largest of the chain, at least 0
    Transform2D transform;
};

// Fills chain[i] from the block's parent entry (a parent index that does not
// point backwards counts as none) and answers how far the block's box moves
// up by its ancestors' scrolling. `displaced` says that a gesture may move
// boxes without a relayout, so every block's transform is composed; without
// it only blocks with a transform of their own or under one are.
std::int64_t inherit_for_hit(const DocumentImpl& doc, std::size_t i, std::vector<HitInheritance>& chain,
                             bool displaced);

} // namespace orvaneui::detail
