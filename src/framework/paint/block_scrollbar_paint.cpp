// The scrollbar phase: the thumb of a scrolling block. Its geometry is in
// viewport space, so the traversal paints it without the block's transform
// (inside the block's clip and opacity); the track is not painted.
#include "paint/block_paint.hpp"

#include "layout/scroll_geometry.hpp"

namespace orvaneui::detail {

void paint_block_scrollbar(const BlockPaint& p) {
    ScrollbarGeometry g;
    if (!vertical_scrollbar_geometry(p.doc, p.block, g)) return;
    p.painter.fill_rounded_rect(Rect{g.thumb_x, g.thumb_y, g.thumb_w, g.thumb_h}, Color{156, 160, 176, 192}, 3);
}

} // namespace orvaneui::detail
