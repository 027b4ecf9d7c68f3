// Float host areas from the block list.
#include "dock/float_host_bounds.hpp"

#include "core/tavrin_classes.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"

#include <cstdint>

namespace orvaneui::detail {

Rect root_float_host_bounds(const DocumentImpl& doc) {
    for (const Block& block : doc.blocks) {
        if (block_has_class(block, tvr::kDockFloathost)) return block_rect(doc, block);
    }
    return {};
}

Rect document_float_host_bounds(const DocumentImpl& doc) {
    if (doc.blocks.empty()) return {};
    const Block* best = nullptr;
    std::int64_t best_area = 0;
    for (const Block& block : doc.blocks) {
        const Rect& r = block_rect(doc, block);
        if (r.w <= 0 || r.h <= 0 || !block_has_attr(block, "data-tvr-float-host") ||
            block_has_class(block, tvr::kDockFloathost)) {
            continue;
        }
        // Taken in 64 bits, since 70000 x 70000 no longer fits an int.
        const std::int64_t area = std::int64_t(r.w) * r.h;
        // Strictly smaller, so the earlier block stays on a tie. Of 800x600 and 400x300 the second
        // wins, with 120000 against 480000.
        if (best == nullptr || area < best_area) {
            best = &block;
            best_area = area;
        }
    }
    return best != nullptr ? block_rect(doc, *best) : root_float_host_bounds(doc);
}

} // namespace orvaneui::detail
