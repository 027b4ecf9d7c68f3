// Where blocks are drawn (scrolled, shadowed, transformed) and the dirty
// rectangles live mutations leave for the renderer.
#pragma once

#include "orvaneui/transform_2d.hpp"
#include "orvaneui/types.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// Width or height below 1.
inline bool rect_is_empty(const Rect& r) { return r.w < 1 || r.h < 1; }
inline bool same_rect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
// An empty accumulator takes the new rectangle as it is; an empty new one
// leaves a non-empty accumulator alone; otherwise the bounding box. Inline:
// a drawn-area measure calls it twice per block of a subtree.
inline Rect union_rect(const Rect& acc, const Rect& add) {
    if (rect_is_empty(acc)) return add;
    if (rect_is_empty(add)) return acc;
    const std::int64_t left = std::min(acc.x, add.x);
    const std::int64_t top = std::min(acc.y, add.y);
    const std::int64_t right = std::max(std::int64_t(acc.x) + acc.w, std::int64_t(add.x) + add.w);
    const std::int64_t bottom = std::max(std::int64_t(acc.y) + acc.h, std::int64_t(add.y) + add.h);
    return {std::int32_t(left), std::int32_t(top), std::int32_t(right - left), std::int32_t(bottom - top)};
}

// Appends unless empty.
void add_dirty_rect(DocumentImpl& doc, const Rect& r);

// Out-of-range indices give {0, 0, 0, 0} from all four.
Rect block_border_visual_rect(const DocumentImpl& doc, int block);
Rect block_visual_rect(const DocumentImpl& doc, int block);
Rect subtree_visual_rect(const DocumentImpl& doc, int block);
// The same, with subtree_end(blocks, block) from the one walk.
Rect subtree_visual_rect(const DocumentImpl& doc, int block, std::size_t& end);
Rect document_visual_rect(const DocumentImpl& doc);
// block_visual_rect for a caller that already knows the block's scroll
// correction and effective transform. `block` must be in range.
Rect block_visual_rect_at(const DocumentImpl& doc, int block, int scroll_y, const Transform2D& transform);
// block_border_visual_rect of every block, in one pass down the list rather
// than a walk up per block.
std::vector<Rect> block_border_visual_rects(const DocumentImpl& doc);

// Records the old area and either the new one or, with relayout, the block
// as a root to repaint after the next layout (which it asks for).
void mark_live_mutation_dirty(DocumentImpl& doc, int block, const Rect& old_rect, bool relayout);
// mark_live_mutation_dirty without relayout for a block whose subtree is
// known to be drawn over `old_rect` still: the same rectangles, without
// measuring the subtree again.
void mark_unmoved_mutation_dirty(DocumentImpl& doc, const Rect& old_rect);

} // namespace orvaneui::detail
