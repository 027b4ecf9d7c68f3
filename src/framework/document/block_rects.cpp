// Resolving the document-coordinate rects a layout left pending: each
// pending subtree composed again from its root's origin down, parents first.
#include "document/block_rects.hpp"

#include "core/layout_limits.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

int add_layout_px(int a, int b) { return std::clamp(a + b, -kMaxLayoutPx, kMaxLayoutPx); }

// Block i's document rects from its place and its origin's, which are up to
// date.
void compose(DocumentImpl& doc, std::size_t i) {
    const BlockPositions& pos = doc.positions;
    const LocalRect l = pos.place(i);
    Block& b = doc.blocks[i];
    const int p = b.parent;
    if ((pos.origin[i] & block_origin::kBody) != 0 || p < 0 || static_cast<std::size_t>(p) >= i) {
        b.doc_rect = Rect{l.px.x + pos.body_dx, l.px.y + pos.body_dy, l.px.w, l.px.h};
        b.doc_rectf = RectF{l.exact.x + static_cast<float>(pos.body_dx), l.exact.y + static_cast<float>(pos.body_dy),
                            l.exact.w, l.exact.h};
        return;
    }
    const Block& parent = doc.blocks[static_cast<std::size_t>(p)];
    b.doc_rect = Rect{add_layout_px(parent.doc_rect.x, l.px.x), add_layout_px(parent.doc_rect.y, l.px.y), l.px.w, l.px.h};
    b.doc_rectf = RectF{parent.doc_rectf.x + l.exact.x, parent.doc_rectf.y + l.exact.y, l.exact.w, l.exact.h};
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
