// The damage draw: the stamp a full draw leaves, the subtree areas built
// from that draw's frames on first use, the visit of the subtrees that meet
// the viewport or a change, the checks that the kept paint list still holds
// for the blocks visited, and their items drawn in the full draw's order.
#include "paint/damage_draw.hpp"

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

bool same_rect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool same_area(const Area& a, const Area& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }

// Exact; a NaN makes them differ.
bool same_transform(const Transform2D& m, const Transform2D& n) {
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.e == n.e && m.f == n.f;
}

bool same_frame(const DrawScratch::BlockFrame& a, const DrawScratch::BlockFrame& b) {
    return same_transform(a.transform, b.transform) && a.clipped == b.clipped &&
           (!a.clipped || same_rect(a.clip, b.clip)) && a.clip_ancestor == b.clip_ancestor && a.scroll_y == b.scroll_y && same_area(a.area, b.area) &&
           a.own_scroll == b.own_scroll;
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

// Visits the blocks to draw, in block order, into `visited`; false when the
// kept paint list no longer holds for one of them.
bool visit(DocumentImpl& doc, std::span<const Rect> changed) {
    DrawScratch& s = drawing_state(doc);
    const std::size_t n = doc.blocks.size();
    s.visited.clear();
    s.unsettled.assign(n, 0);
    s.framed.assign(n, 0);
    for (std::size_t i = 0; i < n;) {
        const std::size_t end = std::size_t(s.kept.subtree_end[i]);
        const int p = doc.blocks[i].parent;
        const bool forced = p >= 0 && s.unsettled[std::size_t(p)] != 0;
        if (s.hidden[i] != 0 ||
            (!forced && !meets_any(s.kept.extents[i], s.kept.viewport_width, s.kept.viewport_height, changed))) {
            i = end;
            continue;
        }
        if (!paint_list_holds(doc, i)) return false;
        const DrawScratch::BlockFrame before = s.frames[i];
        const DrawScratch::BlockFrame& now = block_frame(doc, i);
        if (forced || !same_frame(before, now)) s.unsettled[i] = 1;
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
        if (s.hidden[i] != 0 || b.anonymous_run) continue;
        k.extents[i] = (s.framed[i] != 0 ? s.frames[i] : block_frame(doc, i)).area;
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
    k.stamp = next_stamp();
}

std::uint64_t last_draw_stamp(const DocumentImpl& doc) { return drawing_state(doc).kept.stamp; }

bool draw_document_damage(DocumentImpl& doc, Painter& painter, std::span<const Rect> changed,
                          std::uint64_t stamp) {
    DrawScratch& s = drawing_state(doc);
    const std::size_t n = doc.blocks.size();
    if (stamp == 0 || s.kept.stamp != stamp || s.kept.layout_passes != doc.layout_passes || s.kept.blocks != n ||
        s.frames.size() != n || s.kept.viewport_width != doc.viewport_width ||
        s.kept.viewport_height != doc.viewport_height)
        return false;
    if (!s.kept.built && !build_kept_areas(doc)) {
        s.kept.stamp = 0;
        return false;
    }
    sample_running_animations(doc, std::chrono::steady_clock::now());
    if (!visit(doc, changed)) {
        s.kept.stamp = 0;
        return false;
    }
    begin_document_draw(doc, painter);
    for (const std::int32_t i : s.visited) draw_item(doc, painter, PaintItem{i, PaintPhase::Box});
    for (const std::int32_t i : s.visited) draw_item(doc, painter, PaintItem{i, PaintPhase::Content});
    for (const std::int32_t i : s.kept.scrollbar_blocks)
        if (s.framed[std::size_t(i)] != 0) draw_item(doc, painter, PaintItem{i, PaintPhase::Scrollbar});
    keep_visited(doc);
    s.kept.stamp = next_stamp();
    return true;
}

} // namespace orvaneui::detail
