#include "document/dirty_rects.hpp"

#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/effective_transform.hpp"
#include "document/restyle.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvaneui::detail {
namespace {

bool in_range(const DocumentImpl& doc, int block) { return block >= 0 && block < int(doc.blocks.size()); }


// Keeps the cast to int defined for far-off corners.
std::int32_t clamp_to_int(float v) {
    constexpr float kLimit = 536870912.0f; // 2^29: extents and margin stay in range
    return std::int32_t(std::clamp(v, -kLimit, kLimit));
}

// Bounding box of the mapped corners, floored and ceiled in single precision.
// A transform that maps a corner to NaN or infinity says nothing about where
// the box is drawn, so the untransformed rectangle stands in for it.
Rect transformed_bounds(const Rect& r, const Transform2D& m, int margin) {
    const float xs[2] = {float(r.x), float(r.x) + float(r.w)};
    const float ys[2] = {float(r.y), float(r.y) + float(r.h)};
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool first = true;
    for (float x : xs) {
        for (float y : ys) {
            const float px = m.a * x + m.c * y + m.e;
            const float py = m.b * x + m.d * y + m.f;
            if (!std::isfinite(px) || !std::isfinite(py)) return r;
            if (first) {
                min_x = max_x = px;
                min_y = max_y = py;
                first = false;
            } else {
                min_x = std::min(min_x, px);
                max_x = std::max(max_x, px);
                min_y = std::min(min_y, py);
                max_y = std::max(max_y, py);
            }
        }
    }
    const std::int32_t x0 = clamp_to_int(std::floor(min_x));
    const std::int32_t y0 = clamp_to_int(std::floor(min_y));
    const std::int32_t x1 = clamp_to_int(std::ceil(max_x));
    const std::int32_t y1 = clamp_to_int(std::ceil(max_y));
    return {x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
}

Rect shadow_candidate(const Rect& b, std::uint32_t color, int x, int y, int blur, int spread, bool inset) {
    const bool counts = (color & 0xffu) != 0 && !inset && (x != 0 || y != 0 || blur != 0 || spread != 0);
    if (!counts) return b;
    const int g = std::max(blur, 0) + std::max(spread, 0);
    return {b.x + x - g, b.y + y - g, b.w + 2 * g, b.h + 2 * g};
}

} // namespace

void add_dirty_rect(DocumentImpl& doc, const Rect& r) {
    if (!rect_is_empty(r)) doc.dirty_rects.push_back(r);
}

namespace {

// The border box moved up by the scroll offset and mapped through the
// transform, which is only asked for when the box is not empty.
template <typename TransformOf>
Rect border_visual_rect_with(const DocumentImpl& doc, int block, int scroll_y, TransformOf transform_of) {
    Rect b = block_rect(doc, std::size_t(block));
    b.y -= scroll_y;
    if (rect_is_empty(b)) return b;
    const Transform2D m = transform_of();
    if (m.is_identity()) return b;
    return transformed_bounds(b, m, 0);
}

} // namespace

Rect block_border_visual_rect(const DocumentImpl& doc, int block) {
    if (!in_range(doc, block)) return {};
    return border_visual_rect_with(doc, block, scroll_offset_y_for(doc.blocks, doc.styles.style_store, block),
                                   [&] { return effective_transform_for(doc, block); });
}

std::vector<Rect> block_border_visual_rects(const DocumentImpl& doc) {
    const std::vector<int> scroll = scroll_offsets_y(doc.blocks, doc.styles.style_store);
    const std::vector<Transform2D> transforms = effective_transforms(doc, scroll);
    std::vector<Rect> out(doc.blocks.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = border_visual_rect_with(doc, int(i), scroll[i], [&] { return transforms[i]; });
    }
    return out;
}

namespace {

// The visual rectangle from a block's border box `box`, scroll correction and
// transform, which the callers either compute for the one block or carry
// down a subtree.
Rect visual_rect_with(const DocumentImpl& doc, int block, const Rect& box, int scroll_y, const Transform2D& m) {
    const Block& blk = doc.blocks[std::size_t(block)];
    Rect b = box;
    b.y -= scroll_y;
    Rect a = b;
    if (blk.box_shadows) {
        for (const BoxShadowLayer& s : *blk.box_shadows) {
            a = union_rect(a, shadow_candidate(b, s.color, s.x, s.y, s.blur, s.spread, s.inset != 0));
        }
    } else {
        const AnimatedStyle& s = doc.styles.style_store.animated(blk.element);
        a = union_rect(b, shadow_candidate(b, s.box_shadow_color, s.box_shadow_x, s.box_shadow_y,
                                           s.box_shadow_blur, s.box_shadow_spread, s.box_shadow_inset != 0));
    }
    if (rect_is_empty(a) || m.is_identity()) return a;
    return transformed_bounds(a, m, 1);
}

// Unions the visual rectangles of the blocks from `first` on: its subtree
// only, or every later block. A child's scroll correction and transform
// extend its parent's, so a deep tree costs one step per block rather than
// one walk up per block.
Rect union_of_visual_rects(const DocumentImpl& doc, int first, bool subtree_only, std::size_t* walked_end = nullptr) {
    constexpr auto kFixed = ComputedStyle::Position::Fixed;
    struct Carried {
        Transform2D transform;
        int child_scroll = 0; // what this block's children scroll by
    };
    // A subtree is the run of blocks after `first` whose parents lie inside
    // it: only that run is carried, so a small subtree costs little in a
    // long list. Its end is found first, a light pass, so that the carried
    // records are placed once rather than moved as they grow.
    const int n = subtree_only ? int(subtree_end(doc.blocks, first)) : int(doc.blocks.size());
    std::vector<Carried> carried;
    carried.reserve(std::size_t(n - first));
    const bool displaces = doc.extensions.any_record();
    const bool composing = doc.block_rects_pending();
    std::vector<Rect> rects; // by block from `first`, while composing
    if (composing) rects.reserve(std::size_t(n - first));
    Rect a{};
    for (int i = first; i < n; ++i) {
        const Block& b = doc.blocks[std::size_t(i)];
        const int p = b.parent;
        // Parents point backwards; anything else has no carried state.
        const bool from_parent = i > first && p >= first && p < i;
        if (subtree_only && i > first && !from_parent) break;
        const ComputedStyle& c = doc.styles.style_store.computed(b.element);
        Carried self;
        int scroll = 0;
        if (from_parent) {
            const Carried& parent = carried[std::size_t(p - first)];
            if (c.position != kFixed) scroll = parent.child_scroll;
            const bool local = has_local_transform(doc.styles.style_store.animated(b.element));
            // Below an untransformed parent, a block without its own
            // transform and without a dock displacement stays untransformed:
            // the common case skips the composition.
            if (local || displaces || !parent.transform.is_identity()) {
                self.transform = extend_transform(doc, i, parent.transform, local ? float(scroll) : 0.0f);
            }
        } else {
            scroll = doc.any_block_scrolled ? scroll_offset_y_for(doc.blocks, doc.styles.style_store, i) : 0;
            self.transform = effective_transform_for(doc, i);
        }
        self.child_scroll = scroll + (overflow_scrolls(c.overflow) ? b.scroll_y : 0);
        // Composed down the walk where a layout left rects pending: its own
        // reads leave the rest of the document's pending.
        const Rect* rect = composing ? nullptr : &resolved_block_rect(doc, std::size_t(i));
        Rect composed;
        if (composing) {
            composed = from_parent ? composed_child_rect(doc, std::size_t(i), rects[std::size_t(p - first)])
                                   : composed_block_rect(doc, std::size_t(i));
            rects.push_back(composed);
            rect = &composed;
        }
        a = union_rect(a, visual_rect_with(doc, i, *rect, scroll, self.transform));
        carried.push_back(self);
    }
    if (walked_end != nullptr) *walked_end = std::size_t(first) + carried.size();
    return a;
}

} // namespace

Rect block_visual_rect_at(const DocumentImpl& doc, int block, int scroll_y, const Transform2D& transform) {
    return visual_rect_with(doc, block, block_rect(doc, std::size_t(block)), scroll_y, transform);
}

Rect block_visual_rect(const DocumentImpl& doc, int block) {
    if (!in_range(doc, block)) return {};
    return visual_rect_with(doc, block, block_rect(doc, std::size_t(block)),
                            scroll_offset_y_for(doc.blocks, doc.styles.style_store, block),
                            effective_transform_for(doc, block));
}

Rect subtree_visual_rect(const DocumentImpl& doc, int block) {
    if (!in_range(doc, block)) return {};
    return union_of_visual_rects(doc, block, true);
}

Rect subtree_visual_rect(const DocumentImpl& doc, int block, std::size_t& end) {
    if (!in_range(doc, block)) {
        end = subtree_end(doc.blocks, block);
        return {};
    }
    return union_of_visual_rects(doc, block, true, &end);
}

Rect document_visual_rect(const DocumentImpl& doc) {
    if (doc.blocks.empty()) return {};
    return union_of_visual_rects(doc, 0, false);
}

void mark_live_mutation_dirty(DocumentImpl& doc, int block, const Rect& old_rect, bool relayout) {
    const std::size_t before = doc.dirty_rects.size();
    add_dirty_rect(doc, old_rect);
    if (!relayout) {
        if (block >= 0) add_dirty_rect(doc, subtree_visual_rect(doc, block));
        if (doc.dirty_rects.size() == before) doc.paint_dirty = true;
        return;
    }
    if (block >= 0) doc.relayout_roots.push_back(block);
    doc.layout_dirty = true;
}

void mark_unmoved_mutation_dirty(DocumentImpl& doc, const Rect& old_rect) {
    const std::size_t before = doc.dirty_rects.size();
    add_dirty_rect(doc, old_rect);
    add_dirty_rect(doc, old_rect);
    if (doc.dirty_rects.size() == before) doc.paint_dirty = true;
}

} // namespace orvaneui::detail
