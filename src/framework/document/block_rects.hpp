// Reading a block's laid-out border box in document coordinates. A layout
// may leave the positions inside moved subtrees pending (it writes where
// each subtree's root went). A read of one block while some wait composes
// that block alone up its ancestors (O(depth)); walks that read every block
// resolve them all once first, and so do single reads once they have
// composed about as many steps as the blocks there are.
#pragma once

#include "document/block.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/types.hpp"

#include <cassert>
#include <cstddef>

namespace orvaneui::detail {

// Brings every block's document-coordinate rects up to date; does nothing
// when no layout left positions pending.
void resolve_block_rects(const DocumentImpl& doc);

// Block i's rects read alone while some wait: composed up its ancestors,
// or, once single reads have composed their share, from a resolution.
Rect pending_block_rect(const DocumentImpl& doc, std::size_t i);
RectF pending_block_rectf(const DocumentImpl& doc, std::size_t i);

// The border box of block i, rounded; i < doc.blocks.size(). Equal to what
// resolve_block_rects() leaves in the block.
inline Rect block_rect(const DocumentImpl& doc, std::size_t i) {
    if (doc.block_rects_pending()) return pending_block_rect(doc, i);
    return doc.blocks[i].doc_rect;
}

// The same, unrounded.
inline RectF block_rectf(const DocumentImpl& doc, std::size_t i) {
    if (doc.block_rects_pending()) return pending_block_rectf(doc, i);
    return doc.blocks[i].doc_rectf;
}

// For walks over many blocks: after resolve_block_rects(), the rects held,
// without asking again whether any wait.
inline const Rect& resolved_block_rect(const DocumentImpl& doc, std::size_t i) {
    assert(!doc.block_rects_pending());
    return doc.blocks[i].doc_rect;
}
inline const RectF& resolved_block_rectf(const DocumentImpl& doc, std::size_t i) {
    assert(!doc.block_rects_pending());
    return doc.blocks[i].doc_rectf;
}

// Block i's rounded rect composed from its ancestors' places, leaving the
// pending rects of other blocks pending: for the few reads a layout makes
// itself. O(depth).
Rect composed_block_rect(const DocumentImpl& doc, std::size_t i);
// The same from its parent's rect, for walks that carry rects down a
// subtree; `parent_rect` is that of doc.blocks[i].parent.
Rect composed_child_rect(const DocumentImpl& doc, std::size_t i, const Rect& parent_rect);

// The same for a block of doc.blocks given by reference.
inline Rect block_rect(const DocumentImpl& doc, const Block& block) {
    assert(&block >= doc.blocks.data() && &block < doc.blocks.data() + doc.blocks.size());
    return block_rect(doc, static_cast<std::size_t>(&block - doc.blocks.data()));
}
inline RectF block_rectf(const DocumentImpl& doc, const Block& block) {
    assert(&block >= doc.blocks.data() && &block < doc.blocks.data() + doc.blocks.size());
    return block_rectf(doc, static_cast<std::size_t>(&block - doc.blocks.data()));
}

} // namespace orvaneui::detail
