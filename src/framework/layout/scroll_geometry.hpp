// Vertical scrolling: whether a block scrolls, where its scrollbar's track
// and thumb are, how a pointer on the track maps to an offset, and how an
// offset is set (with repaint and the virtual-list notification). Shared by
// painting and input. Rectangles are in viewport space.
#pragma once

#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>

namespace orvaneui {

// A block's vertical scrollbar.
struct ScrollbarGeometry {
    int track_x = 0; // right edge of the visual border box - 8
    int track_y = 0; // top of the visual border box + 2
    int track_w = 6;
    int track_h = 0; // visual border box height - 4
    int thumb_x = 0; // = track_x
    int thumb_y = 0; // track_y + thumb offset
    int thumb_w = 6;
    int thumb_h = 0;
    int range = 1;  // scrollable distance, at least 1
    int travel = 0; // track_h - thumb_h
};

namespace detail {

struct DocumentImpl;

// Overflow scroll or auto and content taller than the box.
bool block_is_scrollable_y(const DocumentImpl& doc, int block);
// The block or its nearest ancestor that scrolls; -1 when none.
int find_scrollable_y_ancestor(const DocumentImpl& doc, int block);
// False when the block shows no scrollbar (not scrollable, visual box 10 px
// wide or less, or under 6 px high).
bool vertical_scrollbar_geometry(const DocumentImpl& doc, int block, ScrollbarGeometry& out);
// The topmost scrollbar whose track the point is on.
bool find_vertical_scrollbar_at(const DocumentImpl& doc, const Point& point, int& block, ScrollbarGeometry& out);
// The same answer from the document's hit index, which keeps the only blocks
// that can scroll.
bool find_vertical_scrollbar_indexed(const DocumentImpl& doc, const Point& point, int& block, ScrollbarGeometry& out);
// Scrolls so the thumb follows the pointer; false when nothing moved or the
// thumb fills the track.
bool scrollbar_scroll_from_thumb_y(DocumentImpl& doc, int block, int pointer_y);
// Sets the offset clamped to the content; false when out of range, not
// scrollable or unchanged. Dirties the block's old and new visual areas and
// tells the application of the virtual lists it moves (emit_virtual_scrolls).
bool set_block_scroll_y(DocumentImpl& doc, int block, int y);
// Queues a widget scroll, with its own offset, for the block and every block
// inside it that is a virtual list ("data-orv-virtual"): what of a list can
// be seen, and so the rows it builds, moves with every box around it.
void emit_virtual_scrolls(DocumentImpl& doc, int block);
// Queues {widget name, y} for Document::take_widget_scrolls; nothing when
// the element has no widget name.
void emit_widget_scroll(DocumentImpl& doc, lxb_dom_element_t* element, std::int64_t y);

} // namespace detail
} // namespace orvaneui
