// Document::draw: the animation tick, then the recording: preparation (fonts,
// body background, per-block tables, the paint list) and the per-item loop
// with its transform, clip and opacity. Recording reads the document and
// writes nothing but the drawing record.
#include "paint/document_draw.hpp"
#include "core/tavrin_classes.hpp"
#include "paint/damage_draw.hpp"
#include "paint/drawing_state.hpp"

#include "core/env_switch.hpp"
#include "core/trace_line.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/document_styles.hpp"
#include "document/effective_transform.hpp"
#include "document/overflow_clip.hpp"
#include "document/settle.hpp"
#include "layout/clip_geometry.hpp"
#include "layout/keyframe_sampling.hpp"
#include "layout/scroll_geometry.hpp"
#include "orvaneui/document.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace orvaneui {

void Document::draw(Painter& painter) {
    if (!impl) return;
    detail::settle(*impl);
    detail::sample_running_animations(*impl, std::chrono::steady_clock::now());
    detail::draw_document(*impl, painter);
}

namespace detail {

namespace {


// Opacity products at or above this paint as opaque.
constexpr float kOpaque = 0.99999f;

// A parent index that points backwards into the list; anything else makes
// the block top-level.
int valid_parent(const std::vector<Block>& blocks, std::size_t i) {
    const int p = blocks[i].parent;
    return (p >= 0 && std::size_t(p) < i) ? p : -1;
}

std::uint64_t pack_item(std::size_t block, PaintPhase phase) {
    return (std::uint64_t(block) << 8) | std::uint64_t(phase);
}

// --- preparation -----------------------------------------------------------------------

void paint_root_background(const DocumentImpl& doc, Painter& painter) {
    const std::uint32_t background = doc.styles.root_background;
    if (style_alpha_zero(background)) return;
    const Size content = laid_out_size(doc);
    painter.fill_rect(Rect{0, 0, content.width, content.height}, color_from_style_word(background));
}

void fill_child_tables(DocumentImpl& doc) {
    DrawScratch& s = drawing_state(doc);
    const std::size_t n = doc.blocks.size();
    s.paint_child_count.assign(n, 0);
    s.paint_first_child.assign(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        const int p = doc.blocks[i].parent;
        if (p < 0 || std::size_t(p) >= n) continue;
        if (s.paint_first_child[std::size_t(p)] < 0) s.paint_first_child[std::size_t(p)] = std::int32_t(i);
        ++s.paint_child_count[std::size_t(p)];
    }
}

void fill_list_item_ordinals(DocumentImpl& doc) {
    DrawScratch& s = drawing_state(doc);
    const StyleStore& store = doc.styles.style_store;
    const std::size_t n = doc.blocks.size();
    s.list_item_ordinal.assign(n, 0);
    s.list_item_counter.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (store.computed(doc.blocks[i].element).display != ComputedStyle::Display::ListItem) continue;
        int p = doc.blocks[i].parent;
        if (p < 0 || std::size_t(p) >= n) p = -1;
        s.list_item_ordinal[i] = ++s.list_item_counter[std::size_t(p + 1)];
    }
}

// Effective z-index (the largest z-index over the block and its ancestors,
// never below 0), stacking roots and hidden flags, each from the parent's.
void fill_block_tables(DocumentImpl& doc) {
    DrawScratch& s = drawing_state(doc);
    const StyleStore& store = doc.styles.style_store;
    const std::size_t n = doc.blocks.size();
    s.effective_z.resize(n);
    s.stacking_root.resize(n);
    s.hidden.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ComputedStyle& c = store.computed(doc.blocks[i].element);
        const int p = valid_parent(doc.blocks, i);
        const std::int32_t z = c.z_index > 0 ? c.z_index : 0;
        s.effective_z[i] = p < 0 ? z : std::max(z, s.effective_z[std::size_t(p)]);
        s.stacking_root[i] = c.z_index > 0 ? std::int32_t(i) : (p < 0 ? -1 : s.stacking_root[std::size_t(p)]);
        s.hidden[i] = (p >= 0 && s.hidden[std::size_t(p)] != 0) || c.display == ComputedStyle::Display::None;
    }
}

// Block indices by effective z-index, document order among equals.
void sort_paint_order(DocumentImpl& doc) {
    DrawScratch& s = drawing_state(doc);
    const std::size_t n = doc.blocks.size();
    s.paint_order.resize(n);
    bool layered = false;
    for (std::size_t i = 0; i < n; ++i) {
        s.paint_order[i] = std::int32_t(i);
        layered = layered || s.effective_z[i] != 0;
    }
    if (!layered) return;
    const std::vector<std::int32_t>& z = s.effective_z;
    std::stable_sort(s.paint_order.begin(), s.paint_order.end(),
                     [&z](std::int32_t a, std::int32_t b) { return z[std::size_t(a)] < z[std::size_t(b)]; });
}

void append_runs(DocumentImpl& doc) {
    DrawScratch& s = drawing_state(doc);
    const std::size_t n = s.paint_order.size();
    s.paint_items.clear();
    s.paint_items.reserve(2 * n);
    for (std::size_t start = 0; start < n;) {
        const std::size_t first = std::size_t(s.paint_order[start]);
        std::size_t end = start + 1;
        while (end < n) {
            const std::size_t b = std::size_t(s.paint_order[end]);
            if (s.effective_z[b] != s.effective_z[first] || s.stacking_root[b] != s.stacking_root[first]) break;
            ++end;
        }
        for (std::size_t k = start; k < end; ++k) s.paint_items.push_back(pack_item(std::size_t(s.paint_order[k]), PaintPhase::Box));
        for (std::size_t k = start; k < end; ++k) s.paint_items.push_back(pack_item(std::size_t(s.paint_order[k]), PaintPhase::Content));
        for (std::size_t k = start; k < end; ++k) {
            ScrollbarGeometry geometry;
            if (vertical_scrollbar_geometry(doc, s.paint_order[k], geometry)) {
                s.paint_items.push_back(pack_item(std::size_t(s.paint_order[k]), PaintPhase::Scrollbar));
            }
        }
        start = end;
    }
}

// --- one item ----------------------------------------------------------------------------

bool spans_miss(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) { return a1 <= b0 || b1 <= a0; }

// Whether nothing the block paints can land in the viewport (0, 0, viewport
// width, viewport height), or inside it in the block's clip, so that its
// items may be skipped.
bool misses_viewport(const DocumentImpl& doc, const DrawScratch::BlockFrame& f) {
    std::int64_t ax0 = 0, ay0 = 0, ax1 = doc.viewport_width, ay1 = doc.viewport_height;
    if (ax1 <= 0 || ay1 <= 0) return false;
    if (f.clipped && f.transform.is_identity()) {
        const Rect& c = f.clip;
        ax0 = std::max<std::int64_t>(ax0, c.x);
        ay0 = std::max<std::int64_t>(ay0, c.y);
        ax1 = std::min<std::int64_t>(ax1, std::int64_t(c.x) + std::max(c.w, 0));
        ay1 = std::min<std::int64_t>(ay1, std::int64_t(c.y) + std::max(c.h, 0));
        if (ax1 <= ax0 || ay1 <= ay0) return true;
    }
    const DrawScratch::Area& a = f.area;
    return spans_miss(a.x0, a.x1, ax0, ax1) || spans_miss(a.y0, a.y1, ay0, ay1);
}

bool is_fixed(const DocumentImpl& doc, std::size_t i) {
    return doc.styles.style_store.computed(doc.blocks[i].element).position == ComputedStyle::Position::Fixed;
}

// The scroll offset and the clip chain of a block from its parent's frame,
// with the values scroll_offset_y_for, clip_rect_for_block and
// nearest_clip_ancestor_for_block give: a fixed block starts afresh; any
// other adds its parent's own offset and padding box to the parent's.
// Intersection per axis is the largest start and the smallest end, so
// building the chain downwards gives the rectangle the upward walk gives.
void carry_scroll_and_clip(const DocumentImpl& doc, const DrawScratch::BlockFrame& up, std::size_t parent,
                           DrawScratch::BlockFrame& f) {
    const Block& pb = doc.blocks[parent];
    const ComputedStyle& pc = doc.styles.style_store.computed(pb.element);
    f.scroll_y = up.scroll_y + (overflow_scrolls(pc.overflow) ? pb.scroll_y : 0);
    f.clipped = up.clipped;
    f.clip = up.clip;
    f.clip_ancestor = up.clip_ancestor;
    Rect own;
    if (!overflow_clip_box(doc, pb, pc, up.scroll_y, own)) return;
    f.clip_ancestor = int(parent);
    narrow_clip(f.clipped, f.clip, own);
}

void find_scroll_and_clip(const DocumentImpl& doc, std::size_t i, int parent, const DrawScratch& s,
                          DrawScratch::BlockFrame& f) {
    f.scroll_y = 0;
    f.clipped = false;
    f.clip = Rect{};
    f.clip_ancestor = -1;
    if (is_fixed(doc, i)) return;
    if (parent >= 0) {
        carry_scroll_and_clip(doc, s.frames[std::size_t(parent)], std::size_t(parent), f);
        return;
    }
    if (doc.blocks[i].parent < 0) return;
    // A parent that does not point backwards: the walks up decide.
    f.scroll_y = scroll_offset_y_for(doc.blocks, doc.styles.style_store, int(i));
    f.clipped = clip_rect_for_block(doc, int(i), f.clip);
    f.clip_ancestor = nearest_clip_ancestor_for_block(doc, int(i));
}

// The block's frame from its parent's, which must be computed already. The
// opacity reads the store as the animation tick left it (anonymous runs keep
// what the store holds).
void compute_frame(DocumentImpl& doc, std::size_t i, int parent) {
    DrawScratch& s = drawing_state(doc);
    const StyleStore& store = doc.styles.style_store;
    const Block& b = doc.blocks[i];
    const AnimatedStyle& animated = store.animated(b.element);
    DrawScratch::BlockFrame& f = s.frames[i];
    find_scroll_and_clip(doc, i, parent, s, f);
    const Transform2D outer = parent < 0 ? Transform2D{} : s.frames[std::size_t(parent)].transform;
    f.transform = extend_transform(doc, int(i), outer, has_local_transform(animated) ? float(f.scroll_y) : 0.0f);
    f.opacity = animated.opacity * (parent < 0 ? 1.0f : s.frames[std::size_t(parent)].opacity);
    f.area = paint_area(doc, i, f);
    f.own_scroll = b.scroll_y;
    f.off_view = misses_viewport(doc, f);
    s.framed[i] = 1;
}

} // namespace

// Text may run past its box: sideways always, and up or down out of a box
// whose height is set or limited.
DrawScratch::Area paint_area(const DocumentImpl& doc, std::size_t i, const DrawScratch::BlockFrame& f) {
    const Block& b = doc.blocks[i];
    const Rect r = block_visual_rect_at(doc, int(i), f.scroll_y, f.transform);
    DrawScratch::Area a{std::int64_t(r.x) - kPaintOverhang, std::int64_t(r.y) - kPaintOverhang,
                        std::int64_t(r.x) + std::max(r.w, 0) + kPaintOverhang,
                        std::int64_t(r.y) + std::max(r.h, 0) + kPaintOverhang};
    if (b.text.empty() && !b.text_entry) return a;
    a.x0 = -DrawScratch::kUnbounded;
    a.x1 = DrawScratch::kUnbounded;
    const ComputedStyle& c = doc.styles.style_store.computed(b.element);
    if (c.height >= 0 || c.max_height >= 0 || c.height_percent != 255) {
        a.y0 = -DrawScratch::kUnbounded;
        a.y1 = DrawScratch::kUnbounded;
    }
    return a;
}

namespace {

// The frames of the block and of those ancestors that have none yet this call.
const DrawScratch::BlockFrame& frame_of(DocumentImpl& doc, std::size_t i) {
    DrawScratch& s = drawing_state(doc);
    if (s.framed[i] == 0) {
        std::size_t top = i;
        while (true) {
            const int p = valid_parent(doc.blocks, top);
            if (p < 0 || s.framed[std::size_t(p)] != 0) break;
            top = std::size_t(p);
        }
        // Down the chain again, each block after its parent.
        for (std::size_t k = i;; k = std::size_t(valid_parent(doc.blocks, k))) {
            s.pending_frames.push_back(std::int32_t(k));
            if (k == top) break;
        }
        while (!s.pending_frames.empty()) {
            const std::size_t k = std::size_t(s.pending_frames.back());
            s.pending_frames.pop_back();
            compute_frame(doc, k, valid_parent(doc.blocks, k));
        }
    }
    return s.frames[i];
}

} // namespace

const DrawScratch::BlockFrame& block_frame(DocumentImpl& doc, std::size_t i) { return frame_of(doc, i); }

namespace {

void trace_item(const DocumentImpl& doc, std::size_t i, const BlockPaint& paint) {
    const Block& b = doc.blocks[i];
    if (!block_has_class(b, tvr::kMenuSub)) return;
    const Rect clip = paint.clipped ? paint.clip : Rect{};
    TraceLine()
        .str("[paint ").num(i).str("] sub eff=").num(paint.box.x).str(",").num(paint.box.y).str(" ")
        .num(paint.box.w).str("x").num(paint.box.h)
        .str(" clipped=").num(paint.clipped ? 1 : 0)
        .str(" clip=").num(clip.x).str(",").num(clip.y).str(" ").num(clip.w).str("x").num(clip.h)
        .str(" bg=").hex(paint.animated.background_color, 8)
        .str(" border=").hex(paint.animated.border_color, 8)
        .str(" opacity=").fixed(paint.animated.opacity, 2)
        .str(" anim=").num(b.animation().has_name != 0 ? 1 : 0)
        .emit();
}

void draw_one(DocumentImpl& doc, Painter& painter, PaintItem item) {
    const std::size_t i = std::size_t(item.block);
    const Block& b = doc.blocks[i];
    if (drawing_state(doc).hidden[i] != 0 || b.anonymous_run) return;
    const AnimatedStyle& animated = doc.styles.style_store.animated(b.element);
    const ComputedStyle& computed = doc.styles.style_store.computed(b.element);
    if (computed.display == ComputedStyle::Display::None || computed.visibility != ComputedStyle::Visibility::Visible) return;

    const DrawScratch::BlockFrame& frame = frame_of(doc, i);
    if (frame.off_view) return;
    BlockPaint paint{doc,   painter,         item.block, computed, animated, {}, frame.clipped, frame.clip,
                     false, frame.transform, frame.clip_ancestor};
    paint.box = block_rect(doc, i);
    paint.box.y -= frame.scroll_y;
    // A thumb's geometry is in viewport space already: it keeps the block's
    // clip and opacity but not its transform.
    paint.transformed = item.phase != PaintPhase::Scrollbar && !paint.transform.is_identity();
    if (paint.transformed) painter.push_transform(paint.transform);
    if (paint.clipped) painter.push_clip(paint.clip);
    if (paint_trace_enabled()) trace_item(doc, i, paint);
    const bool faded = frame.opacity < kOpaque;
    if (faded) painter.push_opacity(frame.opacity);

    switch (item.phase) {
    case PaintPhase::Box: paint_block_box(paint); break;
    case PaintPhase::Content: paint_block_content(paint); break;
    case PaintPhase::Scrollbar: paint_block_scrollbar(paint); break;
    }

    if (faded) painter.pop_opacity();
    if (paint.clipped) painter.pop_clip();
    if (paint.transformed) painter.pop_transform();
}

} // namespace

void draw_item(DocumentImpl& doc, Painter& painter, PaintItem item) { draw_one(doc, painter, item); }

bool paint_trace_enabled() {
    static const bool on = env_is_set("ORVANEUI_PAINT_TRACE");
    return on;
}

void build_paint_list(DocumentImpl& doc) {
    fill_child_tables(doc);
    fill_list_item_ordinals(doc);
    fill_block_tables(doc);
    sort_paint_order(doc);
    append_runs(doc);
}

std::span<const std::uint64_t> paint_list(const DocumentImpl& doc) { return drawing_state(doc).paint_items; }

void begin_document_draw(DocumentImpl& doc, Painter& painter) {
    ensure_font_faces_registered(doc, painter);
    paint_root_background(doc, painter);
}

void draw_document(DocumentImpl& doc, Painter& painter) {
    begin_document_draw(doc, painter);
    build_paint_list(doc);
    drawing_state(doc).frames.resize(doc.blocks.size());
    drawing_state(doc).framed.assign(doc.blocks.size(), 0);
    for (const std::uint64_t packed : drawing_state(doc).paint_items) draw_one(doc, painter, paint_item(packed));
    keep_for_damage_draws(doc);
}

} // namespace detail
} // namespace orvaneui
