// Resolving the document-coordinate rects a layout left pending.
#include "document/block_rects.hpp"

namespace orvaneui::detail {

void resolve_block_rects(const DocumentImpl& doc) {
    (void)doc;
}

} // namespace orvaneui::detail
