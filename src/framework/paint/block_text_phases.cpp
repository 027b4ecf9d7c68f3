// The content and scrollbar phases of a block. Text, form controls, carets,
// selections and scrollbar thumbs are painted by the text-editing layer,
// which is not built yet; until it is, these phases paint nothing, so a
// document draws its boxes alone.
#include "paint/block_paint.hpp"

namespace orvaneui::detail {

void paint_block_content(const BlockPaint&) {}

void paint_block_scrollbar(const BlockPaint&) {}

} // namespace orvaneui::detail
