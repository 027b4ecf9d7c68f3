// Document::draw: the traversal that turns a laid-out document into painter
// calls. Paint order: blocks sorted stably by effective z-index, then cut into
// runs of equal (effective z-index, stacking root); each run paints all its
// boxes, then all its contents, then its scrollbars.
#pragma once

#include "paint/block_paint.hpp"

#include <cstdint>
#include <span>

namespace orvaneui::detail {

struct DocumentImpl;

// How far a block may paint beyond its visual rectangle (list markers,
// decorations, focus marks, antialiased edges): a block whose visual rectangle
// grown by this misses the viewport is not drawn, and a change there shows
// nowhere on screen.
inline constexpr int kPaintOverhang = 32;

// One step of the paint list.
struct PaintItem {
    std::int32_t block = -1;
    PaintPhase phase = PaintPhase::Box;
};

// ORVANEUI_PAINT_TRACE, read once: on when set at all.
bool paint_trace_enabled();

// Refills the document's drawing tables (child counts, first children,
// list-item ordinals, paint order, stacking roots, hidden flags) and its paint
// list from the current block list and styles; the result stays valid until
// the next call or block-list change.
void build_paint_list(DocumentImpl& doc);
// The paint list of the last build_paint_list.
std::span<const std::uint64_t> paint_list(const DocumentImpl& doc);
inline PaintItem paint_item(std::uint64_t packed) {
    return PaintItem{std::int32_t(packed >> 8), PaintPhase(packed & 0xffu)};
}

// The whole of Document::draw but the animation tick.
void draw_document(DocumentImpl& doc, Painter& painter);

// --- steps shared with the damage draw (paint/damage_draw.hpp) ---------------
// Fonts and the root background: what every draw records first.
void begin_document_draw(DocumentImpl& doc, Painter& painter);
// One step of the paint list, drawn with the block's frame.
void draw_item(DocumentImpl& doc, Painter& painter, PaintItem item);

} // namespace orvaneui::detail
