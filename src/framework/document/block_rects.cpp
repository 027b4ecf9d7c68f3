// Resolving the document-coordinate rects a layout left pending: each
// pending subtree composed again from its root's origin down, parents first.
#include "document/block_rects.hpp"

#include "core/layout_limits.hpp"

#include <algorithm>
#include <array>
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

// The rounded rect of block i from its parent's. Offsets add up in the
// layout range without the body's paddings, which move the sum.
Rect compose_px(const DocumentImpl& doc, std::size_t i, const Rect& parent) {
    const BlockPositions& pos = doc.positions;
    const Rect& l = pos.place_px(i);
    if (from_body(doc, i)) return Rect{l.x + pos.body_dx, l.y + pos.body_dy, l.w, l.h};
    return Rect{add_layout_px(parent.x - pos.body_dx, l.x) + pos.body_dx,
                add_layout_px(parent.y - pos.body_dy, l.y) + pos.body_dy, l.w, l.h};
}

// The unrounded position block i's children count from: its own, but for a
// block placed on whole pixels, whose children keep the fractions of where
// it was read.
RectF child_origin(const DocumentImpl& doc, std::size_t i) {
    const BlockPositions& pos = doc.positions;
    if ((pos.origin[i] & block_origin::kWhole) == 0) return doc.blocks[i].doc_rectf;
    const RectF l = pos.place(i).exact;
    if (from_body(doc, i)) {
        return RectF{l.x + static_cast<float>(pos.body_dx), l.y + static_cast<float>(pos.body_dy), l.w, l.h};
    }
    const RectF o = child_origin(doc, static_cast<std::size_t>(doc.blocks[i].parent));
    return RectF{o.x + l.x, o.y + l.y, l.w, l.h};
}

// Block i's document rects from its place and its origin's, which are up to
// date (`parent_origin`: what child_origin() gives for its parent, when the
// caller holds it). Returns what its own children count from: its unrounded
// rect, before a block placed on whole pixels takes the rounded one.
RectF compose(DocumentImpl& doc, std::size_t i, const RectF* parent_origin = nullptr) {
    BlockPositions& pos = doc.positions;
    ++pos.composed;
    const LocalRect l = pos.place(i);
    Block& b = doc.blocks[i];
    if (from_body(doc, i)) {
        b.doc_rect = Rect{l.px.x + pos.body_dx, l.px.y + pos.body_dy, l.px.w, l.px.h};
        b.doc_rectf = RectF{l.exact.x + static_cast<float>(pos.body_dx), l.exact.y + static_cast<float>(pos.body_dy),
                            l.exact.w, l.exact.h};
    } else {
        const std::size_t p = static_cast<std::size_t>(b.parent);
        b.doc_rect = compose_px(doc, i, doc.blocks[p].doc_rect);
        const RectF o = parent_origin != nullptr ? *parent_origin : child_origin(doc, p);
        b.doc_rectf = RectF{o.x + l.exact.x, o.y + l.exact.y, l.exact.w, l.exact.h};
    }
    const RectF origin = b.doc_rectf;
    if ((pos.origin[i] & block_origin::kWhole) != 0) {
        const Rect& r = b.doc_rect;
        b.doc_rectf = RectF{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                            static_cast<float>(r.h)};
    }
    return origin;
}

// A block whose children are being composed, and what they count from.
struct OpenBlock {
    std::size_t block;
    RectF origin;
};

// compose() over the blocks [begin, end), in block order: the origins of
// the open ancestors are kept on a stack (`open`, the caller's, so that a
// pass over many subtrees allocates it once), so that no block works out
// its parent's again from the ancestors above (a walk per block where
// blocks on whole pixels are nested deep).
void compose_range(DocumentImpl& doc, std::size_t begin, std::size_t end, std::vector<OpenBlock>& open) {
    open.clear();
    for (std::size_t j = begin; j < end; ++j) {
        const int p = doc.blocks[j].parent;
        while (!open.empty() && open.back().block != static_cast<std::size_t>(p)) open.pop_back();
        const RectF* parent_origin = open.empty() || from_body(doc, j) ? nullptr : &open.back().origin;
        const RectF origin = compose(doc, j, parent_origin);
        open.push_back(OpenBlock{j, origin});
    }
}

// compose() over the subtree of `root`; the end of the subtree.
std::size_t compose_subtree(DocumentImpl& doc, std::size_t root, std::vector<OpenBlock>& open) {
    const std::size_t n = doc.blocks.size();
    std::size_t end = root + 1;
    while (end < n && doc.blocks[end].parent >= static_cast<int>(root)) ++end;
    compose_range(doc, root, end, open);
    return end;
}

void clear_pending(BlockPositions& pos) {
    pos.pending.clear();
    pos.pending_self.clear();
    pos.pending_all = false;
    pos.single_steps = 0;
}

// Block i and its ancestors up to the first whose place counts from the
// body, innermost first.
class Chain {
public:
    Chain(const DocumentImpl& doc, std::size_t i) {
        for (std::size_t k = i;; k = static_cast<std::size_t>(doc.blocks[k].parent)) {
            if (depth_ < kNear) {
                near_[depth_] = k;
            } else {
                far_.push_back(k);
            }
            ++depth_;
            if (from_body(doc, k)) break;
        }
    }
    std::size_t depth() const { return depth_; }
    // The d-th block from the innermost.
    std::size_t at(std::size_t d) const { return d < kNear ? near_[d] : far_[d - kNear]; }

private:
    static constexpr std::size_t kNear = 64;
    std::array<std::size_t, kNear> near_{};
    std::vector<std::size_t> far_;
    std::size_t depth_ = 0;
};

// The rounded rect compose() gives block i: its chain composed from the
// outermost down.
Rect compose_chain_px(const DocumentImpl& doc, const Chain& chain) {
    Rect r{};
    for (std::size_t d = chain.depth(); d-- > 0;) r = compose_px(doc, chain.at(d), r);
    return r;
}

// The unrounded rect compose() gives block i, in the same order of sums:
// what a block's children count from is its own unrounded rect, or, for a
// block placed on whole pixels, the same sum its rect would have had.
RectF compose_chain_exact(const DocumentImpl& doc, const Chain& chain, std::size_t i) {
    const BlockPositions& pos = doc.positions;
    if ((pos.origin[i] & block_origin::kWhole) != 0) {
        const Rect r = compose_chain_px(doc, chain);
        return RectF{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                     static_cast<float>(r.h)};
    }
    RectF o{};
    for (std::size_t d = chain.depth(); d-- > 0;) {
        const std::size_t k = chain.at(d);
        const RectF l = pos.place(k).exact;
        if (d + 1 == chain.depth()) {
            o = RectF{l.x + static_cast<float>(pos.body_dx), l.y + static_cast<float>(pos.body_dy), l.w, l.h};
        } else {
            o = RectF{o.x + l.x, o.y + l.y, l.w, l.h};
        }
    }
    return o;
}

// A single read's share of composing: false once the single reads since
// rects began to wait have composed as many steps as there are blocks
// (every rect is then resolved instead).
bool single_read_affordable(const DocumentImpl& doc, std::size_t steps) {
    BlockPositions& pos = doc.positions;
    pos.single_steps += steps;
    return pos.single_steps <= doc.blocks.size();
}

} // namespace

Rect composed_block_rect(const DocumentImpl& doc, std::size_t i) {
    if (!doc.block_rects_pending() || !doc.positions.sized_for(doc.blocks.size())) return doc.blocks[i].doc_rect;
    return compose_chain_px(doc, Chain(doc, i));
}

Rect pending_block_rect(const DocumentImpl& doc, std::size_t i) {
    if (doc.positions.sized_for(doc.blocks.size())) {
        const Chain chain(doc, i);
        if (single_read_affordable(doc, chain.depth())) return compose_chain_px(doc, chain);
    }
    resolve_block_rects(doc);
    return doc.blocks[i].doc_rect;
}

RectF pending_block_rectf(const DocumentImpl& doc, std::size_t i) {
    if (doc.positions.sized_for(doc.blocks.size())) {
        const Chain chain(doc, i);
        if (single_read_affordable(doc, chain.depth())) return compose_chain_exact(doc, chain, i);
    }
    resolve_block_rects(doc);
    return doc.blocks[i].doc_rectf;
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
        clear_pending(pos);
        return;
    }
    std::vector<OpenBlock> open;
    if (pos.pending_all) {
        compose_range(doc, 0, n, open);
        clear_pending(pos);
        return;
    }
    // In block order, a block's parent is either outside every pending
    // subtree and pending block, or composed before it.
    std::sort(pos.pending.begin(), pos.pending.end());
    std::sort(pos.pending_self.begin(), pos.pending_self.end());
    std::size_t done_to = 0;
    auto root = pos.pending.begin();
    auto self = pos.pending_self.begin();
    while (root != pos.pending.end() || self != pos.pending_self.end()) {
        const bool whole = self == pos.pending_self.end() || (root != pos.pending.end() && *root <= *self);
        const std::size_t i = static_cast<std::size_t>(whole ? *root++ : *self++);
        if (i < done_to || i >= n) continue;
        if (whole) {
            done_to = compose_subtree(doc, i, open);
        } else {
            compose(doc, i);
        }
    }
    clear_pending(pos);
}

} // namespace orvaneui::detail
