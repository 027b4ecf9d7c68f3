// The kept Yoga tree brought up to the blocks: a node per block under its
// parent's (a grid with columns puts its cells in synthetic rows and tracks;
// a text alone in its run has none, see folds_lone_text()),
// each node's style rewritten only where its description or its place
// changed, and measure data given to the blocks that measure or have a
// baseline. After it the tree is committed and ready for Yoga.
#pragma once

#include "css/compute/computed_style.hpp"
#include "layout/block_layout_input.hpp"
#include "layout/changed_inputs.hpp"
#include "layout/kept_yoga_tree.hpp"

#include <span>

namespace orvaneui {

class Painter;

namespace detail {

// Fills tree.bridge_buffers() for these blocks (slots, grid rows and tracks,
// fixed blocks, offset parents, subtree runs), which the read-back uses.
// `width`, `height`, `painter` and `root` are those of layout_blocks_with_yoga().
// With `changed` (not all) over the blocks of the last sync, without a grid,
// under the same painter and root description, only the changed blocks and
// the nodes that read them are visited; the tree then is the one a whole
// sync builds.
void sync_yoga_tree(KeptYogaTree& tree, int width, int height, std::span<const BlockLayoutInput> inputs,
                    Painter* painter, const ComputedStyle* root, const ChangedInputs* changed = nullptr);

} // namespace detail
} // namespace orvaneui
