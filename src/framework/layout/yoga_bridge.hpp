// The Yoga bridge: the kept Yoga tree brought up to date from the blocks'
// layout inputs, every style value mapped onto Yoga's setters, and each
// block's border box read back as integer and float rectangles.
#pragma once

#include "css/compute/computed_style.hpp"
#include "layout/block_layout_input.hpp"
#include "layout/changed_inputs.hpp"
#include "layout/changed_rects.hpp"
#include "orvaneui/types.hpp"

#include <span>

namespace orvaneui {

class Painter;

namespace detail {

class KeptYogaTree;

// Fills rects[i] (and rectsf[i] when rectsf is not empty) for inputs[i].
// `width` is the layout width; `height` the viewport height, used only for
// fixed-position sizes; `root` the body's style, so the root node behaves as
// the body's box (may be null). Text is measured through the painter, or by
// the fixed rule without one. Rectangles are relative to the offset parent:
// the parent block's border box, or the document origin for top-level and
// fixed-position blocks.
// Deep trees are laid out on a worker thread with a stack sized for them.
// The tree keeps its nodes for the next call, which lays out again only the
// nodes whose description changed; the result is that of a fresh tree.
// `rects_kept`: the spans hold what the last call with this tree wrote, so
// the rects of a subtree Yoga left alone stay as they are. `changed_inputs`
// (null: every block may have changed) names the blocks whose input may
// differ from the last call's with this tree;
// `changed_rects` gains the blocks whose rects changed (read_back_rects).
void layout_blocks_with_yoga(KeptYogaTree& tree, int width, int height, std::span<const BlockLayoutInput> inputs,
                             std::span<Rect> rects, Painter* painter, std::span<RectF> rectsf,
                             const ComputedStyle* root, bool rects_kept, const ChangedInputs* changed_inputs = nullptr,
                             ChangedRects* changed_rects = nullptr);

} // namespace detail
} // namespace orvaneui
