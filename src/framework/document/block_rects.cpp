// Resolving the document-coordinate rects a layout left pending: each
// pending subtree composed again from its root's origin down, parents first.
#include "document/block_rects.hpp"

#include "core/layout_limits.hpp"

#include <algorithm>
#include <vector>

namespace orvaneui::detail {

namespace {

int add_layout_px(int a, int b) { return std::clamp(a + b, -kMaxLayoutPx, kMaxLayoutPx); }

// Whether block i's place counts from the body's origin rather than from
// its parent's rects.
bool from_body(const DocumentImpl& doc, std::size_t i) {
    const int p = doc.blocks[i].parent;
    return (doc.positions.origin[i] & block_origin::kBody) != 0 || p < 0 || static_cast<std::size_t>(p) >= i;
}

// Block i's place: its read one, or the one our own rules gave it.
inline void place_of(const BlockPositions& pos, std::size_t i, Rect& px, RectF& exact) {
    if ((pos.origin[i] & block_origin::kPlaced) == 0) {
        px = pos.local[i];
        exact = pos.localf[i];
        return;
    }
    const LocalRect& l = pos.placed.at(static_cast<int>(i));
    px = l.px;
    exact = l.exact;
}

Rect compose_px(const DocumentImpl& doc, std::size_t i, const Rect& parent) {
    const BlockPositions& pos = doc.positions;
    const Rect l = pos.place(i).px;
    if (from_body(doc, i)) return Rect{l.x + pos.body_dx, l.y + pos.body_dy, l.w, l.h};
    return Rect{add_layout_px(parent.x, l.x), add_layout_px(parent.y, l.y), l.w, l.h};
}

// Block i's document rects from its place and its origin's, which are up to
// date.
inline void compose(DocumentImpl& doc, std::size_t i) {
    const BlockPositions& pos = doc.positions;
    Rect px;
    RectF exact;
    place_of(pos, i, px, exact);
    Block& b = doc.blocks[i];
    const int p = b.parent;
    if ((pos.origin[i] & block_origin::kBody) != 0 || p < 0 || static_cast<std::size_t>(p) >= i) {
        b.doc_rect = Rect{px.x + pos.body_dx, px.y + pos.body_dy, px.w, px.h};
        b.doc_rectf = RectF{exact.x + static_cast<float>(pos.body_dx), exact.y + static_cast<float>(pos.body_dy),
                            exact.w, exact.h};
        return;
    }
    const Block& parent = doc.blocks[static_cast<std::size_t>(p)];
    b.doc_rect = Rect{add_layout_px(parent.doc_rect.x, px.x), add_layout_px(parent.doc_rect.y, px.y), px.w, px.h};
    b.doc_rectf = RectF{parent.doc_rectf.x + exact.x, parent.doc_rectf.y + exact.y, exact.w, exact.h};
}

// compose() over the subtree of `root`; the end of the subtree.
std::size_t compose_subtree(DocumentImpl& doc, std::size_t root) {
    const std::size_t n = doc.blocks.size();
    compose(doc, root);
    std::size_t j = root + 1;
    for (; j < n && doc.blocks[j].parent >= static_cast<int>(root); ++j) compose(doc, j);
    return j;
}

} // namespace

Rect composed_block_rect(const DocumentImpl& doc, std::size_t i) {
    if (!doc.block_rects_pending() || !doc.positions.sized_for(doc.blocks.size())) return doc.blocks[i].doc_rect;
    // Up to the block whose place counts from the body, then down.
    std::vector<std::size_t> chain{i};
    while (!from_body(doc, chain.back())) chain.push_back(static_cast<std::size_t>(doc.blocks[chain.back()].parent));
    Rect r{};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = compose_px(doc, *it, r);
    return r;
}

Rect composed_child_rect(const DocumentImpl& doc, std::size_t i, const Rect& parent_rect) {
    if (!doc.block_rects_pending() || !doc.positions.sized_for(doc.blocks.size())) return doc.blocks[i].doc_rect;
    return compose_px(doc, i, parent_rect);
}

void resolve_block_rects(const DocumentImpl& const_doc) {
    DocumentImpl& doc = const_cast<DocumentImpl&>(const_doc);
    BlockPositions& pos = doc.positions;
    if (!pos.any_pending()) return;
    const std::size_t n = doc.blocks.size();
    if (!pos.sized_for(n)) {
        // The block list changed since the layout: its places name other
        // blocks, and the blocks keep the rects they hold.
        pos.pending.clear();
        pos.pending_all = false;
        return;
    }
    if (pos.pending_all) {
        for (std::size_t i = 0; i < n; ++i) compose(doc, i);
    } else {
        // In block order a root's parent is either outside every pending
        // subtree or inside one composed before it.
        std::sort(pos.pending.begin(), pos.pending.end());
        std::size_t done_to = 0;
        for (const int root : pos.pending) {
            const std::size_t r = static_cast<std::size_t>(root);
            if (r < done_to || r >= n) continue;
            done_to = compose_subtree(doc, r);
        }
    }
    pos.pending.clear();
    pos.pending_all = false;
}

} // namespace orvaneui::detail
