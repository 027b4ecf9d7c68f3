// The read-back of a Yoga layout: each block's border box from its node
// (offset by its synthetic grid row and track), relative to its offset
// parent, as whole and exact rectangles.
#pragma once

#include "layout/block_layout_input.hpp"
#include "layout/changed_rects.hpp"
#include "layout/kept_yoga_tree.hpp"
#include "orvaneui/types.hpp"

#include <span>

namespace orvaneui::detail {

// Fills rects[i] (and rectsf[i] where rectsf has it) for the first
// rects.size() blocks, after sync_yoga_tree() over the same inputs and
// Yoga's layout of the tree. A subtree Yoga did not lay out again takes the
// layouts read last time; with `rects_kept` (the spans hold the last call's
// rects for the same blocks) it is left as it is.
// `changed` (unless null or already `all`) gains the blocks whose rects
// this call wrote other than they were (ChangedRects), or becomes `all`.
void read_back_rects(KeptYogaTree& tree, std::span<const BlockLayoutInput> inputs, std::span<Rect> rects,
                     std::span<RectF> rectsf, bool rects_kept, ChangedRects* changed = nullptr);

} // namespace orvaneui::detail
