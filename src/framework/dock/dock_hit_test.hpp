// Hit testing as docking needs it: the floating panels' resize-zone
// containers never take the pointer (their zones do), and a drop target is
// found through the drag decorations lying over it.
#pragma once

namespace orvaneui {
struct Block;
}

namespace orvaneui::detail {

struct DocumentImpl;

// The hit-test step of dock's extension: resize-zone containers and panel
// resize grips are passed over, their descendants tested on their own.
bool dock_hit_test_skips(const Block& block);

// Index of the block under the point looking through the drop indicator, the
// tab-drag ghost and the floating panels' resize zones, so the drop target
// underneath is found; -1 for none.
int hit_test_blocks_for_dock_target(const DocumentImpl& doc, int x, int y);

} // namespace orvaneui::detail
