// The recording step of a frame: layout when the viewport changed, the
// document's dirty rectangles, recording through the display-list builder,
// the frame hash and the diff against the retained list, and the frame stats.
#include "render/renderer_state.hpp"

#include "document/document_impl.hpp"
#include "document/settle.hpp"
#include "orvaneui/document.hpp"
#include "paint/damage_draw.hpp"
#include "paint/display_list_bounds.hpp"
#include "paint/display_list_diff.hpp"
#include "paint/display_list_replay.hpp"
#include "paint/display_list_shift.hpp"
#include "paint/document_draw.hpp"

#include <algorithm>
#include <limits>

namespace orvaneui::detail {

std::uint32_t micros_since(FrameClock::time_point start) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(FrameClock::now() - start).count();
    if (us <= 0) return 0;
    if (us > 0xFFFFFFFFll) return 0xFFFFFFFFu;
    return std::uint32_t(us);
}

int logical_extent(int pixels, float dpr) {
    const float scale = dpr > 0.0f ? dpr : 1.0f;
    return int(float(pixels) / scale + 0.5f);
}

Rect widen_and_clamp(const Rect& rect, int by, int width, int height) {
    const std::int64_t x = rect.x, y = rect.y;
    const std::int64_t left = x < by ? 0 : std::min<std::int64_t>(x - by, width);
    const std::int64_t top = y < by ? 0 : std::min<std::int64_t>(y - by, height);
    const std::int64_t r = x + rect.w + by, b = y + rect.h + by;
    const std::int64_t right = r < 0 ? 0 : std::min<std::int64_t>(r, width);
    const std::int64_t bottom = b < 0 ? 0 : std::min<std::int64_t>(b, height);
    if (right <= left || bottom <= top) return Rect{};
    return Rect{std::int32_t(left), std::int32_t(top), std::int32_t(right - left), std::int32_t(bottom - top)};
}

namespace {

bool empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

Rect bounding_box(const Rect& a, const Rect& b) {
    const std::int64_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const std::int64_t right = std::max<std::int64_t>(std::int64_t(a.x) + a.w, std::int64_t(b.x) + b.w);
    const std::int64_t bottom = std::max<std::int64_t>(std::int64_t(a.y) + a.h, std::int64_t(b.y) + b.h);
    return Rect{std::int32_t(left), std::int32_t(top), std::int32_t(std::min<std::int64_t>(right - left, INT32_MAX)),
                std::int32_t(std::min<std::int64_t>(bottom - top, INT32_MAX))};
}

// Whether the rectangle, grown by what a block may paint beyond it, reaches
// into (0, 0, width, height).
bool shows_in(const Rect& r, int width, int height) {
    if (empty(r)) return false;
    const std::int64_t x0 = std::int64_t(r.x) - kPaintOverhang, y0 = std::int64_t(r.y) - kPaintOverhang;
    const std::int64_t x1 = std::int64_t(r.x) + r.w + kPaintOverhang, y1 = std::int64_t(r.y) + r.h + kPaintOverhang;
    return x0 < width && 0 < x1 && y0 < height && 0 < y1;
}

std::uint32_t clamp_u32(std::uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : std::uint32_t(v); }

// Whether every change since the retained list lies in the dirty
// rectangles or in block geometry, which the damage draw compares itself:
// nothing resized, marked paint-dirty or animated since, and the list
// drawn from this document.
bool changes_are_dirty_rects(const RendererImpl& r, const DocumentImpl* doc, const FrameRecord& f) {
    return doc != nullptr && r.has_retained && r.drawn_document == doc && !f.viewport_changed && !f.paint_dirty &&
           !f.anim && !r.last_anim;
}

// Draws the document into the builder: around the dirty rectangles when
// they bound every change, else whole.
void draw_into(RendererImpl& r, Document& document, std::span<const Rect> dirty, const FrameRecord& f) {
    DisplayListBuilder& builder = *r.builder;
    DocumentImpl* doc = document_impl(document);
    builder.begin_frame(f.logical_width, f.logical_height, 1.0f); // sizes unused: it only records
    if (changes_are_dirty_rects(r, doc, f) && draw_document_damage(*doc, builder, dirty, r.drawn_stamp))
        ++r.damage_draws;
    else
        document.draw(builder);
    r.drawn_document = doc;
    r.drawn_stamp = doc != nullptr ? last_draw_stamp(*doc) : 0;
}

// Records the document into the builder and installs the new list as the
// retained one, comparing the two first.
void record_and_compare(RendererImpl& r, Document& document, std::span<const Rect> dirty, float scale,
                        FrameRecord& f) {
    const FrameClock::time_point start = FrameClock::now();
    if (!r.builder) r.builder = std::make_unique<DisplayListBuilder>(r.painter.get());
    DisplayListBuilder& builder = *r.builder;
    draw_into(r, document, dirty, f);
    builder.end_frame(); // hashes and seals the list
    const DisplayList& next = builder.list();
    if (!r.has_retained) {
        f.list_changed = true;
    } else if (next.hash == r.retained.hash && next.commands.size() == r.retained.commands.size() &&
               next.payload.size() == r.retained.payload.size()) {
        f.list_changed = false;
    } else {
        f.list_changed = true;
        // Damage counts on the viewport alone: a page that grew below it
        // must not widen the damage inside it.
        const Rect view{0, 0, f.logical_width, f.logical_height};
        const DisplayListDiff diff = diff_display_lists(r.retained, next, &view);
        f.has_damage = diff.partial != 0 && !empty(diff.damage);
        f.ops_changed = std::uint32_t(std::max(diff.changed, 0));
        f.first_changed_op = diff.first_changed_op;
        f.first_changed_old = diff.first_changed_old;
        f.first_changed_new = diff.first_changed_new;
        f.largest_changed_op = diff.largest_changed_op;
        f.largest_changed_rect = diff.largest_changed_rect;
        if (f.has_damage) f.diff_damage = widen_and_clamp(diff.damage, 4, f.logical_width, f.logical_height);
        Rect aligned{};
        const bool aligned_ok = aligned_display_list_damage(r.retained, next, aligned, &view);
        f.partial_redraw = aligned_ok || diff.partial != 0;
        if (f.partial_redraw) {
            const Rect& least = !aligned_ok ? diff.damage
                                : diff.partial == 0 || rect_area(aligned) <= rect_area(diff.damage) ? aligned
                                                                                                     : diff.damage;
            if (!empty(least)) f.redraw = widen_and_clamp(least, 4, f.logical_width, f.logical_height);
        }
        // Content that only moved: moving the layer's pixels pays when it
        // leaves less than half as much to draw as the diff, or than the
        // whole layer when the diff cannot bound the change.
        const std::int64_t unshifted = f.partial_redraw ? rect_area(f.redraw) : rect_area(view);
        f.shift = unshifted > 0 && r.layer.valid && find_display_list_shift(r.retained, next, view, scale, f.shifted) &&
                  2 * f.shifted.redraw_area < unshifted;
        // Nothing moved, but changes far apart: each redraws its own area.
        if (!f.shift && unshifted > 0 && r.layer.valid && find_display_list_changes(r.retained, next, view, f.shifted))
            f.shift = 2 * f.shifted.redraw_area < unshifted;
    }
    // The old list's buffers go back to the builder for the next recording.
    std::swap(r.retained, builder.list());
    builder.list().clear();
    r.has_retained = true;
    f.recorded = true;
    f.record_us = micros_since(start);
}

// A paint-dirty frame redraws its dirty rectangles besides what the diff
// or the shift found (none when they all lie off the view); without any
// rectangle, the layer is redrawn whole.
void redraw_dirt_too(FrameRecord& f, std::span<const Rect> dirty) {
    if (dirty.empty()) {
        f.partial_redraw = false;
        f.shift = false;
        return;
    }
    if (!f.list_changed) f.partial_redraw = true;
    if (empty(f.dirty_union)) return;
    if (f.partial_redraw) f.redraw = empty(f.redraw) ? f.dirty_union : bounding_box(f.redraw, f.dirty_union);
    if (f.shift) {
        for (const Rect& rect : dirty)
            add_redraw_rect(f.shifted.redraw, widen_and_clamp(rect, 2, f.logical_width, f.logical_height));
        f.shifted.redraw_area = 0;
        for (const Rect& rect : f.shifted.redraw) f.shifted.redraw_area += rect_area(rect);
    }
}

void fill_stats(RendererImpl& r, const FrameRecord& f, FrameClock::time_point start) {
    RenderStats& s = r.stats;
    ++s.frames;
    if (f.recorded) {
        ++s.frames_recorded;
        if (f.list_changed) ++s.lists_changed;
        else ++s.lists_unchanged;
    }
    s.ops_cached = clamp_u32(r.retained.commands.size());
    s.dirty_rects = f.dirty_rect_count;
    const std::uint64_t area = empty(f.damage) ? 0 : std::uint64_t(f.damage.w) * std::uint64_t(f.damage.h);
    s.dirty_area = clamp_u32(area);
    const std::uint64_t whole =
        std::uint64_t(std::max(f.logical_width, 1)) * std::uint64_t(std::max(f.logical_height, 1));
    s.dirty_pct_x100 = clamp_u32(std::uint64_t(s.dirty_area) * 10000u / whole);
    s.ops_culled = 0;
    s.redrawn_rect = Rect{};
    s.redrawn_area = s.redrawn_pct_x100 = s.shifted_area = 0;
    s.ops_changed = f.ops_changed;
    s.first_changed_op = f.first_changed_op;
    s.first_changed_old = f.first_changed_old;
    s.first_changed_new = f.first_changed_new;
    s.largest_changed_op = f.largest_changed_op;
    s.largest_changed_rect = f.largest_changed_rect;
    s.layout_us = f.layout_us;
    s.dl_us = f.record_us;
    s.rast_us = 0;
    s.comp_us = 0;
    s.rec = f.recorded;
    s.dl = f.list_changed;
    s.rast = s.partial = s.direct = s.reused = s.layer_allocated = 0;
    s.viewport_changed = f.viewport_changed;
    s.layout_needed = f.layout_needed;
    s.paint_dirty = f.paint_dirty;
    s.anim = f.anim;
    s.prep_us = micros_since(start);
}

} // namespace

Rect union_of_dirty_rects(std::span<const Rect> rects) {
    Rect u{};
    for (const Rect& rect : rects) {
        if (empty(u)) u = rect;
        else if (!empty(rect)) u = bounding_box(u, rect);
    }
    return u;
}

FrameRecord record_frame(RendererImpl& r, Document& document, int pixel_width, int pixel_height, float dpr) {
    const FrameClock::time_point start = FrameClock::now();
    FrameRecord f;
    f.logical_width = logical_extent(pixel_width, dpr);
    f.logical_height = logical_extent(pixel_height, dpr);
    // `!(a == b)` so that a NaN scale counts as a change.
    f.viewport_changed = pixel_width != r.laid_out_width || pixel_height != r.laid_out_height ||
                         !(dpr == r.laid_out_dpr) || r.force_layout;
    DocumentImpl* laid_out = document_impl(document);
    // A read: the writes since the last frame are settled first.
    if (laid_out != nullptr) settle(*laid_out);
    // A layout measured by another painter (or by none, as element lookups
    // and painterless dispatch lay out) is never painted as if it were ours.
    f.layout_needed = laid_out == nullptr || laid_out->layout_dirty || // a moved-from document shows {0, 0}
                      laid_out->layout_painter != r.painter.get();
    if (f.layout_needed || f.viewport_changed) {
        const FrameClock::time_point layout_start = FrameClock::now();
        document.layout(f.logical_width, f.logical_height, r.painter.get());
        f.layout_us = micros_since(layout_start);
        r.laid_out_width = pixel_width;
        r.laid_out_height = pixel_height;
        r.laid_out_dpr = dpr;
        r.force_layout = false;
    }

    const std::vector<Rect> dirty = document.take_dirty_rects();
    f.dirty_rect_count = clamp_u32(dirty.size());
    const Rect dirty_union = union_of_dirty_rects(dirty);
    if (f.logical_width > 0 && f.logical_height > 0 && !empty(dirty_union))
        f.dirty_union = widen_and_clamp(dirty_union, 2, f.logical_width, f.logical_height);

    f.paint_dirty = document.take_paint_dirty();
    f.anim = document.has_active_animations();

    // Blocks off screen are not drawn, so changes that all lie there leave
    // the recording as it is.
    const bool dirt_shows = std::any_of(dirty.begin(), dirty.end(), [&f](const Rect& rect) {
        return shows_in(rect, f.logical_width, f.logical_height);
    });
    const bool record = f.viewport_changed || f.layout_needed || f.paint_dirty || dirt_shows || f.anim ||
                        !r.has_retained || r.last_anim;
    if (record) record_and_compare(r, document, dirty, dpr > 0.0f ? dpr : 1.0f, f);
    r.last_anim = f.anim;

    f.damage = f.dirty_union;
    if (f.has_damage) {
        Rect both = f.dirty_union;
        if (empty(both)) both = f.diff_damage;
        else if (!empty(f.diff_damage)) both = bounding_box(both, f.diff_damage);
        f.damage = widen_and_clamp(both, 2, f.logical_width, f.logical_height);
    }
    // The recorded list holds all that is drawn, so the diff alone bounds
    // what changed on the layer: the dirty rectangles steer the recording,
    // and a relaid-out subtree's rectangle would redraw what did not move.
    // Pixels that change under equal commands come paint-dirty, inside the
    // dirty rectangles (a custom painter's element), which join the redraw;
    // paint-dirty with no rectangle at all redraws the layer whole.
    if (f.paint_dirty) redraw_dirt_too(f, dirty);
    if (f.partial_redraw && !empty(f.redraw))
        f.redraw = widen_and_clamp(f.redraw, 2, f.logical_width, f.logical_height);
    fill_stats(r, f, start);
    return f;
}

void note_redrawn(RenderStats& s, const Rect& rect, int logical_width, int logical_height) {
    s.redrawn_rect = empty(rect) ? Rect{} : rect;
    s.redrawn_area = clamp_u32(empty(rect) ? 0 : std::uint64_t(rect.w) * std::uint64_t(rect.h));
    const std::uint64_t whole =
        std::uint64_t(std::max(logical_width, 1)) * std::uint64_t(std::max(logical_height, 1));
    s.redrawn_pct_x100 = clamp_u32(std::uint64_t(s.redrawn_area) * 10000u / whole);
}

void replay_retained(RendererImpl& r, int logical_width, int logical_height, float dpr) {
    note_redrawn(r.stats, Rect{0, 0, logical_width, logical_height}, logical_width, logical_height);
    Painter& painter = *r.painter;
    painter.begin_frame(logical_width, logical_height, dpr > 0.0f ? dpr : 1.0f);
    replay_display_list(r.retained, painter);
    painter.end_frame();
    ++r.stats.frames_replayed;
}

} // namespace orvaneui::detail
