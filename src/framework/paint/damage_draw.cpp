// The damage draw: the stamp a full draw leaves, the subtree areas built
// from that draw's frames on first use, the visit of the subtrees that meet
// the viewport or a change, the checks that the kept paint list still holds
// for the blocks visited, and their items drawn in the full draw's order.
#include "paint/damage_draw.hpp"

#include "document/block_rects.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "layout/keyframe_sampling.hpp"
#include "layout/scroll_geometry.hpp"
#include "paint/document_draw.hpp"
#include "paint/drawing_state.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace orvaneui::detail {

namespace {

using Area = DrawScratch::Area;

std::uint64_t next_stamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

bool empty(const Area& a) { return a.x0 >= a.x1 || a.y0 >= a.y1; }

void grow(Area& a, const Area& by) {
    if (empty(by)) return;
    if (empty(a)) {
        a = by;
        return;
    }
    a.x0 = std::min(a.x0, by.x0);
    a.y0 = std::min(a.y0, by.y0);
    a.x1 = std::max(a.x1, by.x1);
    a.y1 = std::max(a.y1, by.y1);
}

bool meets(const Area& a, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    return !empty(a) && a.x0 < x1 && x0 < a.x1 && a.y0 < y1 && y0 < a.y1;
}

bool meets_any(const Area& a, int width, int height, std::span<const Rect> changed) {
    if (meets(a, 0, 0, width, height)) return true;
    for (const Rect& r : changed)
        if (r.w > 0 && r.h > 0 && meets(a, r.x, r.y, std::int64_t(r.x) + r.w, std::int64_t(r.y) + r.h)) return true;
    return false;
}

// Exact; a NaN makes them differ.
bool same_transform(const Transform2D& m, const Transform2D& n) {
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.e == n.e && m.f == n.f;
}

// What a block's children take from its frame; its own area is not among
// it, so a block that only grew leaves its children to their own checks.
bool same_passed_down(const DrawScratch::BlockFrame& a, const DrawScratch::BlockFrame& b) {
    return same_transform(a.transform, b.transform) && a.clipped == b.clipped &&
           (!a.clipped || same_rect(a.clip, b.clip)) && a.clip_ancestor == b.clip_ancestor &&
           a.scroll_y == b.scroll_y && a.own_scroll == b.own_scroll;
}

bool has_scrollbar(const DocumentImpl& doc, std::size_t i) {
    ScrollbarGeometry geometry;
    return vertical_scrollbar_geometry(doc, int(i), geometry);
}

// Whether what the full draw's paint list took from this block's style and
// geometry still holds: no z-index (the order stays the document's), the
// same hidden flag, list-item role and scrollbar item.
bool paint_list_holds(const DocumentImpl& doc, std::size_t i) {
    const DrawScratch& s = drawing_state(doc);
    const ComputedStyle& c = doc.styles.style_store.computed(doc.blocks[i].element);
    if (c.z_index > 0) return false;
    if (c.display == ComputedStyle::Display::None && s.hidden[i] == 0) return false;
    if ((c.display == ComputedStyle::Display::ListItem) != (s.list_item_ordinal[i] != 0)) return false;
    return has_scrollbar(doc, i) == (s.kept.scrollbar[i] != 0);
}

// How a subtree's geometry changed since it was kept. None: hidden, so it
// paints nothing either way; Shift: every block moved by the same amount,
// as rows below a grown one do, and nothing else of theirs changed.
enum class Move : std::uint8_t { None, Same, Shift, Mixed };

DrawScratch::Kept::Geometry geometry_of(const DocumentImpl& doc, const Block& b, bool plain) {
    return DrawScratch::Kept::Geometry{block_rect(doc, b), block_rectf(doc, b), b.scroll_y, b.content_h,
                                       b.parent, b.element, plain};
}

bool same_rectf(const RectF& a, const RectF& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// A shift keeps where an untransformed block paints relative to its box, so
// its area moves by the same amount. After resolve_block_rects().
Move own_move(const DocumentImpl& doc, const Block& b, const DrawScratch::Kept::Geometry& g, Point& by) {
    const std::size_t i = static_cast<std::size_t>(&b - doc.blocks.data());
    const Rect& r = resolved_block_rect(doc, i);
    const bool sizes = r.w == g.rect.w && r.h == g.rect.h && b.scroll_y == g.scroll_y && b.content_h == g.content_h;
    const bool placed_alike = r.x == g.rect.x && r.y == g.rect.y && same_rectf(resolved_block_rectf(doc, i), g.rectf);
    if (sizes && placed_alike) return Move::Same;
    if (!sizes || !g.plain) return Move::Mixed;
    by = Point{r.x - g.rect.x, r.y - g.rect.y};
    return by.x == 0 && by.y == 0 ? Move::Mixed : Move::Shift;
}

Move combine(Move a, Point& a_by, Move b, const Point& b_by) {
    if (a == Move::None) {
        a_by = b_by;
        return b;
    }
    if (b == Move::None || (a == Move::Same && b == Move::Same)) return a;
    if (a == Move::Shift && b == Move::Shift && a_by.x == b_by.x && a_by.y == b_by.y) return a;
    return Move::Mixed;
}

// Each subtree's move since its blocks were kept, into `moved` and
// `shift`; false when the block list is no longer the kept one (a parent or
// an element changed) or a hidden subtree shows now, which the kept paint
// list does not draw. Rebuilds mark the document paint-dirty too; the
// element check does not rely on every road doing so.
bool find_moves(DocumentImpl& doc) {
    DrawScratch& s = drawing_state(doc);
    const std::size_t n = doc.blocks.size();
    s.moved.assign(n, std::uint8_t(Move::None));
    s.shift.assign(n, Point{});
    constexpr std::size_t kAhead = 8; // blocks are large: fetch the geometry of those ahead
    resolve_block_rects(doc);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(&resolved_block_rect(doc, i + kAhead));
        const Block& b = doc.blocks[i];
        const DrawScratch::Kept::Geometry& g = s.kept.geometry[i];
        if (b.parent != g.parent || b.element != g.element) return false;
        if (s.hidden[i] != 0) {
            const bool top = b.parent < 0 || s.hidden[std::size_t(b.parent)] == 0;
            if (top && doc.styles.style_store.computed(b.element).display != ComputedStyle::Display::None)
                return false;
            continue;
        }
        s.moved[i] = std::uint8_t(own_move(doc, b, g, s.shift[i]));
    }
    // Children follow their parents, so going up the list finishes each
    // subtree before it joins its parent's.
    for (std::size_t i = n; i-- > 0;) {
        const int p = s.kept.parent[i];
        if (p < 0) continue;
        const std::size_t q = std::size_t(p);
        s.moved[q] = std::uint8_t(combine(Move(s.moved[q]), s.shift[q], Move(s.moved[i]), s.shift[i]));
    }
    return true;
}

Area shifted(const Area& a, const Point& by) {
    if (empty(a)) return a;
    return Area{a.x0 + by.x, a.y0 + by.y, a.x1 + by.x, a.y1 + by.y};
}

// A shifted subtree under an untransformed parent that paints off the
// viewport and the changes both where it was and where it is now need not
// be drawn: its area and its ancestors' grow by where it is, and its blocks
// keep what they had, against which the next draw compares again.
bool skip_shifted(DocumentImpl& doc, std::size_t i, std::span<const Rect> changed) {
    DrawScratch& s = drawing_state(doc);
    const int p = doc.blocks[i].parent;
    if (p >= 0 && (s.framed[std::size_t(p)] == 0 || !s.frames[std::size_t(p)].transform.is_identity())) return false;
    const Area now = shifted(s.kept.extents[i], s.shift[i]);
    if (meets_any(now, s.kept.viewport_width, s.kept.viewport_height, changed)) return false;
    for (int k = int(i); k >= 0; k = s.kept.parent[std::size_t(k)]) grow(s.kept.extents[std::size_t(k)], now);
    return true;
}

// Visits the blocks to draw, in block order, into `visited`; false when the
// kept paint list no longer holds for one of them. With `moves`, a subtree
// that moved is visited (or, shifted, skipped as skip_shifted says) even
// when its kept area misses the viewport and the changes.
bool visit(DocumentImpl& doc, std::span<const Rect> changed, bool moves) {
    DrawScratch& s = drawing_state(doc);
    const std::size_t n = doc.blocks.size();
    s.visited.clear();
    s.unsettled.assign(n, 0);
    s.framed.assign(n, 0);
    for (std::size_t i = 0; i < n;) {
        const std::size_t end = std::size_t(s.kept.subtree_end[i]);
        const int p = doc.blocks[i].parent;
        const bool forced = p >= 0 && s.unsettled[std::size_t(p)] != 0;
        const Move move = moves ? Move(s.moved[i]) : Move::Same;
        const bool skip =
            s.hidden[i] != 0 ||
            (!forced && move != Move::Mixed &&
             !meets_any(s.kept.extents[i], s.kept.viewport_width, s.kept.viewport_height, changed) &&
             (move != Move::Shift || skip_shifted(doc, i, changed)));
        if (skip) {
            i = end;
            continue;
        }
        if (!paint_list_holds(doc, i)) return false;
        const DrawScratch::BlockFrame before = s.frames[i];
        const DrawScratch::BlockFrame& now = block_frame(doc, i);
        if (forced || !same_passed_down(before, now)) s.unsettled[i] = 1;
        s.visited.push_back(std::int32_t(i));
        ++i;
    }
    return true;
}

// The visited blocks' areas grow by where they paint now; every ancestor of
// a visited block was visited, so growing each parent from its children in
// reverse order carries the change up.
void keep_visited(DocumentImpl& doc) {
    DrawScratch& s = drawing_state(doc);
    for (auto it = s.visited.rbegin(); it != s.visited.rend(); ++it) {
        const std::size_t i = std::size_t(*it);
        const Block& b = doc.blocks[i];
        s.kept.geometry[i] = geometry_of(doc, b, s.frames[i].transform.is_identity());
        if (!b.anonymous_run) grow(s.kept.extents[i], s.frames[i].area);
        if (b.parent >= 0) grow(s.kept.extents[std::size_t(b.parent)], s.kept.extents[i]);
    }
}

// The kept areas from the frames of the last full draw, which still say
// where every block painted then; false when the list is layered or out of
// tree order.
bool build_kept_areas(DocumentImpl& doc) {
    DrawScratch& s = drawing_state(doc);
    DrawScratch::Kept& k = s.kept;
    const std::size_t n = doc.blocks.size();
    for (std::size_t i = 0; i < n; ++i)
        if (s.effective_z[i] != 0) return false; // layered: the order is not the document's
    k.extents.resize(n);
    k.subtree_end.resize(n);
    k.parent.resize(n);
    // Frames worked out now, after a layout, are not those of the kept
    // geometry: such blocks count as moved.
    const bool relaid = k.layout_passes != doc.layout_passes;
    // Down the list: subtree ends from the stack of open ancestors (a parent
    // that is not open means the list is out of tree order) and the area each
    // block paints itself. Blocks the items did not frame (not visible) are
    // framed here; anonymous runs never paint.
    s.open_blocks.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Block& b = doc.blocks[i];
        while (!s.open_blocks.empty() && s.open_blocks.back() != b.parent) {
            k.subtree_end[std::size_t(s.open_blocks.back())] = std::int32_t(i);
            s.open_blocks.pop_back();
        }
        if (b.parent >= 0 && s.open_blocks.empty()) return false;
        s.open_blocks.push_back(std::int32_t(i));
        k.parent[i] = b.parent;
        k.extents[i] = Area{};
        // A run paints nothing: only its children's frames say where they paint.
        k.geometry[i].plain = b.anonymous_run;
        if (s.hidden[i] != 0 || b.anonymous_run) continue;
        if (s.framed[i] == 0 && relaid) k.geometry[i].rect.w = -1; // framed after the layout: moved, to be visited
        const DrawScratch::BlockFrame& f = s.framed[i] != 0 ? s.frames[i] : block_frame(doc, i);
        k.extents[i] = f.area;
        k.geometry[i].plain = f.transform.is_identity();
    }
    for (const std::int32_t open : s.open_blocks) k.subtree_end[std::size_t(open)] = std::int32_t(n);
    // Up the list: each subtree's area into its parent's.
    for (std::size_t i = n; i-- > 0;)
        if (k.parent[i] >= 0) grow(k.extents[std::size_t(k.parent[i])], k.extents[i]);
    k.scrollbar.assign(n, 0);
    k.scrollbar_blocks.clear();
    for (const std::uint64_t packed : s.paint_items) {
        const PaintItem item = paint_item(packed);
        if (item.phase != PaintPhase::Scrollbar) continue;
        k.scrollbar[std::size_t(item.block)] = 1;
        k.scrollbar_blocks.push_back(item.block);
    }
    k.built = true;
    return true;
}

} // namespace

void keep_for_damage_draws(DocumentImpl& doc) {
    DrawScratch::Kept& k = drawing_state(doc).kept;
    k.built = false;
    k.stamp = 0;
    if (doc.viewport_width <= 0 || doc.viewport_height <= 0) return;
    k.layout_passes = doc.layout_passes;
    k.viewport_width = doc.viewport_width;
    k.viewport_height = doc.viewport_height;
    k.blocks = doc.blocks.size();
    k.geometry.resize(doc.blocks.size());
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) k.geometry[i] = geometry_of(doc, doc.blocks[i], false);
    k.stamp = next_stamp();
}

std::uint64_t last_draw_stamp(const DocumentImpl& doc) { return drawing_state(doc).kept.stamp; }

bool draw_document_damage(DocumentImpl& doc, Painter& painter, std::span<const Rect> changed,
                          std::uint64_t stamp) {
    DrawScratch& s = drawing_state(doc);
    const std::size_t n = doc.blocks.size();
    if (stamp == 0 || s.kept.stamp != stamp || s.kept.blocks != n || s.frames.size() != n ||
        s.kept.geometry.size() != n || s.kept.viewport_width != doc.viewport_width ||
        s.kept.viewport_height != doc.viewport_height)
        return false;
    if (!s.kept.built && !build_kept_areas(doc)) {
        s.kept.stamp = 0;
        return false;
    }
    const bool moves = s.kept.layout_passes != doc.layout_passes;
    if (moves && !find_moves(doc)) {
        s.kept.stamp = 0;
        return false;
    }
    sample_running_animations(doc, std::chrono::steady_clock::now());
    if (!visit(doc, changed, moves)) {
        s.kept.stamp = 0;
        return false;
    }
    begin_document_draw(doc, painter);
    for (const std::int32_t i : s.visited) draw_item(doc, painter, PaintItem{i, PaintPhase::Box});
    for (const std::int32_t i : s.visited) draw_item(doc, painter, PaintItem{i, PaintPhase::Content});
    for (const std::int32_t i : s.kept.scrollbar_blocks)
        if (s.framed[std::size_t(i)] != 0) draw_item(doc, painter, PaintItem{i, PaintPhase::Scrollbar});
    keep_visited(doc);
    s.kept.layout_passes = doc.layout_passes;
    s.kept.stamp = next_stamp();
    return true;
}

} // namespace orvaneui::detail
