// Document::virtual_scroll_geometry: where a virtual list stands for the
// View's next build. The extent is the part of the list's box that can be
// seen (inside the viewport and every clipping ancestor), so a list as tall
// as all its rows still builds only the rows under that part.
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "css/compute/box_edges.hpp"
#include "layout/clip_geometry.hpp"
#include "orvaneui/document.hpp"

#include <algorithm>

namespace orvaneui {

namespace {

// The block's border box in viewport space cut to what can be seen: the
// viewport (once laid out) and the clipping ancestors. Empty when none of it
// shows.
Rect visible_part(const detail::DocumentImpl& doc, int block, const Rect& box) {
    Rect visible = box;
    if (doc.viewport_width > 0 && doc.viewport_height > 0) {
        visible = detail::clip_intersection(visible, {0, 0, doc.viewport_width, doc.viewport_height});
    }
    Rect clip;
    if (detail::clip_rect_for_block(doc, block, clip)) visible = detail::clip_intersection(visible, clip);
    return visible;
}

} // namespace

ScrollGeometry Document::virtual_scroll_geometry(std::string_view name, bool horizontal) const {
    if (!impl) return {};
    const detail::DocumentImpl& doc = *impl;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const Block& b = doc.blocks[i];
        const std::optional<std::string_view> value = detail::block_attr_value(b, "data-orv-name");
        if (!value || *value != name) continue;
        Rect box = detail::block_rect(doc, i);
        box.y -= detail::scroll_offset_y_for(doc.blocks, doc.styles.style_store, int(i));
        const Rect visible = visible_part(doc, int(i), box);
        ScrollGeometry out;
        out.found = true;
        // The rows in view start where the visible part does: below the
        // list's own scroll offset by what an ancestor cuts off above it.
        if (horizontal) {
            out.offset = visible.w > 0 ? visible.x - box.x : 0;
            out.extent = visible.w;
        } else {
            out.offset = b.scroll_y + (visible.h > 0 ? visible.y - box.y : 0);
            out.extent = visible.h;
        }
        return out;
    }
    return {};
}

} // namespace orvaneui
