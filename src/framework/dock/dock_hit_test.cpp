// Dock's decorations in hit testing.
#include "dock/dock_hit_test.hpp"

#include "core/tavrin_classes.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/hit_index.hpp"
#include "document/hit_test.hpp"

namespace orvaneui::detail {
namespace {

bool is_dock_decoration(const Block& block) {
    return block.id == "__dropind" || block.id == "__dockghost" || block_has_class(block, tvr::kDrop) ||
           block_has_class(block, tvr::kDockpaneTabGhost) || block_has_class(block, tvr::kPanelResizeZone);
}

} // namespace

bool dock_hit_test_skips(const Block& block) {
    return block_has_class(block, tvr::kPanelResizeZones) || block_has_class(block, tvr::kPanelResize);
}

// The topmost block is the answer unless it is a decoration; only then is the
// whole list passed over without them.
int hit_test_blocks_for_dock_target(const DocumentImpl& doc, int x, int y) {
    if (HitIndex::usable(doc)) {
        const int hit = doc.hit_index.hit(doc, x, y);
        if (hit < 0 || !is_dock_decoration(doc.blocks[std::size_t(hit)])) return hit;
    }
    return hit_test_blocks_skipping(doc, x, y, is_dock_decoration);
}

} // namespace orvaneui::detail
