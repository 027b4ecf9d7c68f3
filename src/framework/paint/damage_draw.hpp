// Drawing a document again around its changes. A full draw leaves each
// block's frame (where it paints and what placed it); from those the first
// later draw takes the area each whole subtree may paint. A later draw whose
// every change lies inside known rectangles or in block geometry (no
// viewport, structure or paint-dirty change, no animation since) visits
// only the subtrees whose area meets the viewport or a changed rectangle,
// and those whose geometry changed since they were kept, and records
// exactly what a full draw would: everything it skips paints off the
// viewport, as then. A subtree that only shifted, off the viewport both
// before and after, is skipped with its area grown by where it is now.
//
// Invariants: the kept state belongs to the draw with the kept stamp and
// has one entry per block of that draw; a subtree is the contiguous run
// [block, subtree_end) of the block list, and a list out of that order or
// layered by z-index is never drawn this way. A block whose frame changed
// in what its children take from it (transform, clip, scroll offsets) has
// its whole subtree visited, since the areas kept below it no longer say
// where they paint.
// Each block's kept geometry is that of its kept frame and of its
// descendants' kept areas: a subtree skipped as shifted keeps its old one.
#pragma once

#include "orvaneui/types.hpp"

#include <cstdint>
#include <span>

namespace orvaneui {
class Painter;
}

namespace orvaneui::detail {

struct DocumentImpl;

// Called by every full draw after its items: stamps the draw (0 for an
// empty viewport, which keeps nothing). A layered paint order or a block
// list out of tree order is found by the damage draw, which then declines.
void keep_for_damage_draws(DocumentImpl& doc);

// The stamp of the document's last draw (full or damage); 0 when it kept
// nothing. Stamps are unique in the process.
std::uint64_t last_draw_stamp(const DocumentImpl& doc);

// Draws the document as a full draw would, visiting only what meets the
// viewport or `changed`, provided the last draw was the one stamped `stamp`
// and every change since lies inside `changed` (viewport coordinates) or is
// a layout's change of block geometry (rects, scroll offsets, content
// heights) over the same block list. False, having drawn nothing, when the kept state cannot
// be used: the caller then begins its recording again with a full draw.
bool draw_document_damage(DocumentImpl& doc, Painter& painter, std::span<const Rect> changed,
                          std::uint64_t stamp);

} // namespace orvaneui::detail
