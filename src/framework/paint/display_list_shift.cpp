// Finding content that only moved between two recorded frames, and the
// redraw that remains once the retained pixels are moved with it.
#include "paint/display_list_shift.hpp"

#include "paint/display_list_bounds.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace orvaneui::detail {

namespace {

constexpr std::uint32_t kNone = DisplayListChange::kNoCommand;
// Pixels a command may paint past its bounds (antialiasing), counted on
// every side of what moves and of what may lie in its way.
constexpr std::int32_t kSlack = 3;
// What each redraw rectangle grows by, as the damage redraw grows its own.
constexpr std::int32_t kRedrawMargin = 6;

bool shift_i16(DisplayCommand& c, std::size_t at, std::int32_t by) {
    const std::int32_t v = std::int32_t{c.i16(at)} + by;
    if (v < INT16_MIN || v > INT16_MAX) return false;
    c.put(at, static_cast<std::int16_t>(v));
    return true;
}

// Floats move only on 1/16 steps, where sums stay exact at any scale the
// layer uses.
bool shift_f32(DisplayCommand& c, std::size_t at, std::int32_t by) {
    const float v = c.f32(at);
    if (!(std::abs(v) < 16384.0f) || std::floor(v * 16.0f) != v * 16.0f) return false;
    c.put(at, v + float(by));
    return true;
}

bool is_push(const DisplayCommand& c) {
    return c.is(DisplayOp::PushClip) || c.is(DisplayOp::PushOpacity) || c.is(DisplayOp::PushTransform);
}
bool is_pop(const DisplayCommand& c) {
    return c.is(DisplayOp::PopClip) || c.is(DisplayOp::PopOpacity) || c.is(DisplayOp::PopTransform);
}
bool is_drawing(const DisplayCommand& c) { return !is_push(c) && !is_pop(c) && c.op() < kDisplayOpCount; }

Rect grown(const Rect& r, std::int32_t by) {
    const auto clamp = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    return Rect{clamp(std::int64_t{r.x} - by), clamp(std::int64_t{r.y} - by), clamp(std::int64_t{r.w} + 2 * by),
                clamp(std::int64_t{r.h} + 2 * by)};
}

Rect moved(const Rect& r, std::int32_t dx, std::int32_t dy) { return Rect{r.x + dx, r.y + dy, r.w, r.h}; }

bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && std::int64_t{inner.x} + inner.w <= std::int64_t{outer.x} + outer.w &&
           std::int64_t{inner.y} + inner.h <= std::int64_t{outer.y} + outer.h;
}

bool touches(const Rect& a, const Rect& b) {
    return std::int64_t{a.x} <= std::int64_t{b.x} + b.w && std::int64_t{b.x} <= std::int64_t{a.x} + a.w &&
           std::int64_t{a.y} <= std::int64_t{b.y} + b.h && std::int64_t{b.y} <= std::int64_t{a.y} + a.h;
}

} // namespace

std::vector<Rect> rect_difference(const Rect& a, const Rect& b) {
    const Rect overlap = rect_intersection(a, b);
    if (rect_empty(overlap)) return {a};
    const std::int32_t a_bottom = a.y + a.h, o_bottom = overlap.y + overlap.h;
    const std::int32_t a_right = a.x + a.w, o_right = overlap.x + overlap.w;
    std::vector<Rect> out;
    for (const Rect& r : {Rect{a.x, a.y, a.w, overlap.y - a.y}, Rect{a.x, o_bottom, a.w, a_bottom - o_bottom},
                          Rect{a.x, overlap.y, overlap.x - a.x, overlap.h},
                          Rect{o_right, overlap.y, a_right - o_right, overlap.h}})
        if (!rect_empty(r)) out.push_back(r);
    return out;
}

namespace {

// What each command of a list lies under: the innermost open clip and
// opacity (their indices; a push's own entry is what encloses it), whether
// a transform is open, whether anything is.
struct ListWalk {
    std::vector<Rect> bounds;
    std::vector<std::uint8_t> known;
    std::vector<std::uint32_t> clip, opacity;
    std::vector<std::uint8_t> transformed, nested;

    explicit ListWalk(const DisplayList& list) {
        display_command_bounds(list, bounds, known);
        const std::size_t n = list.commands.size();
        clip.assign(n, kNone);
        opacity.assign(n, kNone);
        transformed.assign(n, 0);
        nested.assign(n, 0);
        std::vector<std::uint32_t> clips, opacities;
        std::uint32_t transforms = 0, open = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const DisplayCommand& c = list.commands[i];
            clip[i] = clips.empty() ? kNone : clips.back();
            opacity[i] = opacities.empty() ? kNone : opacities.back();
            transformed[i] = transforms > 0;
            nested[i] = open > 0;
            const auto index = std::uint32_t(i);
            if (c.is(DisplayOp::PushClip)) clips.push_back(index);
            else if (c.is(DisplayOp::PopClip) && !clips.empty()) clips.pop_back();
            else if (c.is(DisplayOp::PushOpacity)) opacities.push_back(index);
            else if (c.is(DisplayOp::PopOpacity) && !opacities.empty()) opacities.pop_back();
            else if (c.is(DisplayOp::PushTransform)) ++transforms;
            else if (c.is(DisplayOp::PopTransform) && transforms > 0) --transforms;
            if (is_push(c)) ++open;
            else if (is_pop(c) && open > 0) --open;
        }
    }
    // Where the command may paint; false when unknown.
    bool reach(const DisplayList& list, std::size_t i, Rect& out) const {
        if (known[i] == 0) return false;
        out = grown(bounds[i], display_command_reach(list.commands[i]) + kSlack);
        return true;
    }
};

struct Candidate {
    std::int32_t dx, dy;
    std::int64_t area;
};

// The translation most of the changed area inside the view moved by.
bool dominant_translation(const DisplayList& previous, const DisplayList& next,
                          std::span<const DisplayListChange> changes, const Rect& view, Candidate& best) {
    std::vector<Candidate> seen;
    for (const DisplayListChange& c : changes) {
        if (c.previous == kNone || c.next == kNone) continue;
        const Rect& a = c.old_bounds;
        const Rect& b = c.new_bounds;
        if (a.w != b.w || a.h != b.h || (a.x == b.x && a.y == b.y)) continue;
        const std::int32_t dx = b.x - a.x, dy = b.y - a.y;
        if (!display_command_translated(previous, previous.commands[c.previous], next, next.commands[c.next], dx, dy))
            continue;
        const std::int64_t area = rect_area(rect_intersection(a, view)) + rect_area(rect_intersection(b, view)) + 1;
        auto it = std::find_if(seen.begin(), seen.end(), [&](const Candidate& s) { return s.dx == dx && s.dy == dy; });
        if (it == seen.end()) seen.push_back({dx, dy, area});
        else it->area += area;
    }
    if (seen.empty()) return false;
    best = *std::max_element(seen.begin(), seen.end(), [](const Candidate& a, const Candidate& b) { return a.area < b.area; });
    return true;
}

// Only whole scales: the painter offsets edges by fractions of a device
// pixel (antialiasing fringes of 1 / scale), which sum exactly with the
// position only while those are binary fractions; at 1.5 the rounding
// differs from one place to another. Every offset is then whole pixels too.
bool whole_scale(float scale) { return scale >= 1.0f && scale <= 8.0f && std::floor(scale) == scale; }

// Whether a moved pair draws under states that move with it or leave it
// whole: no transform, equal opacities, and every clip either moved the
// same way or equal and holding the command where it was and where it is.
bool moves_cleanly(const DisplayList& previous, const ListWalk& wp, std::uint32_t i, const DisplayList& next,
                   const ListWalk& wn, std::uint32_t j, const std::vector<std::uint32_t>& moved_to) {
    if (wp.transformed[i] || wn.transformed[j]) return false;
    std::uint32_t a = wp.opacity[i], b = wn.opacity[j];
    for (; a != kNone && b != kNone; a = wp.opacity[a], b = wn.opacity[b])
        if (!display_commands_equal(previous, previous.commands[a], next, next.commands[b])) return false;
    if (a != b) return false;
    Rect bp, bn;
    const bool drawing = is_drawing(previous.commands[i]);
    if (drawing && (!wp.reach(previous, i, bp) || !wn.reach(next, j, bn))) return false;
    for (a = wp.clip[i], b = wn.clip[j]; a != kNone && b != kNone; a = wp.clip[a], b = wn.clip[b]) {
        if (moved_to[a] == b) continue;
        if (!display_commands_equal(previous, previous.commands[a], next, next.commands[b])) return false;
        if (!drawing) return false; // a clip moving inside one that stays
        if (!contains(previous.commands[a].rect(4), bp) || !contains(next.commands[b].rect(4), bn)) return false;
    }
    return a == b;
}

} // namespace

bool display_command_translated(const DisplayList& a, const DisplayCommand& command, const DisplayList& b,
                                const DisplayCommand& target, std::int32_t dx, std::int32_t dy) {
    if (command.op() != target.op()) return false;
    DisplayCommand m = command;
    bool ok = true;
    // Only geometry that the painter puts on whole or half pixels whatever
    // the position draws the same pixels moved: curves, lines, shadows and
    // gradients are tessellated or parametrised in absolute coordinates,
    // whose rounding differs from one place to another.
    switch (DisplayOp(command.op())) {
    case DisplayOp::FillRect:
    case DisplayOp::StrokeRect:
    case DisplayOp::PushClip: ok = shift_i16(m, 4, dx) && shift_i16(m, 6, dy); break;
    case DisplayOp::Image: ok = shift_i16(m, 8, dx) && shift_i16(m, 10, dy); break;
    // Unblurred square shadows are rectangles too (an element's box and
    // its offsets, spread and hole in whole pixels).
    case DisplayOp::BoxShadow:
        ok = command.i16(20) == 0 && command.u16(24) == 0 && shift_i16(m, 4, dx) && shift_i16(m, 6, dy);
        break;
    // Level and upright lines (borders): their corners are the ends moved
    // by half the width along an axis.
    case DisplayOp::Line:
        ok = (command.f32(4) == command.f32(12) || command.f32(8) == command.f32(16)) && shift_f32(m, 4, dx) &&
             shift_f32(m, 8, dy) && shift_f32(m, 12, dx) && shift_f32(m, 16, dy);
        break;
    // The pen adds glyph advances to the origin across the line: only a
    // move down or up keeps its sums.
    case DisplayOp::Text:
    case DisplayOp::TextBox: ok = dx == 0 && shift_i16(m, 8, dx) && shift_i16(m, 10, dy); break;
    default: return false;
    }
    return ok && display_commands_equal(a, m, b, target);
}

void add_redraw_rect(std::vector<Rect>& set, const Rect& rect) {
    if (rect_empty(rect)) return;
    Rect r = rect;
    for (;;) {
        for (std::size_t k = 0; k < set.size();) {
            if (touches(set[k], r)) {
                r = rect_union(set[k], r);
                set[k] = set.back();
                set.pop_back();
                k = 0;
            } else {
                ++k;
            }
        }
        if (set.size() < kMaxShiftRedraws) break;
        // Full: the rectangle joins the one whose union with it adds least.
        std::size_t best = 0;
        std::int64_t least = INT64_MAX;
        for (std::size_t k = 0; k < set.size(); ++k) {
            const std::int64_t added = rect_area(rect_union(set[k], r)) - rect_area(set[k]) - rect_area(r);
            if (added < least) least = added, best = k;
        }
        r = rect_union(set[best], r);
        set[best] = set.back();
        set.pop_back();
    }
    set.push_back(r);
}

bool find_display_list_shift(const DisplayList& previous, const DisplayList& next,
                             std::span<const DisplayListChange> changes, const Rect& view, float scale,
                             DisplayListShift& shift) {
    shift = DisplayListShift{};
    Candidate t{};
    if (changes.empty() || !dominant_translation(previous, next, changes, view, t)) return false;
    if (!whole_scale(scale)) return false;

    const ListWalk wp(previous), wn(next);
    // Pairs that moved by t, in the previous list's order so that a clip is
    // settled before what it holds.
    std::vector<const DisplayListChange*> pairs;
    for (const DisplayListChange& c : changes) {
        if (c.previous == kNone || c.next == kNone) continue;
        if (c.new_bounds.x - c.old_bounds.x != t.dx || c.new_bounds.y - c.old_bounds.y != t.dy) continue;
        if (c.old_bounds.w != c.new_bounds.w || c.old_bounds.h != c.new_bounds.h) continue;
        pairs.push_back(&c);
    }
    std::sort(pairs.begin(), pairs.end(), [](auto* a, auto* b) { return a->previous < b->previous; });
    std::vector<std::uint32_t> moved_to(previous.commands.size(), kNone);
    std::vector<std::uint8_t> moved_here(next.commands.size(), 0);
    Rect source{};
    for (const DisplayListChange* c : pairs) {
        const std::uint32_t i = c->previous, j = c->next;
        if (!display_command_translated(previous, previous.commands[i], next, next.commands[j], t.dx, t.dy)) continue;
        if (!moves_cleanly(previous, wp, i, next, wn, j, moved_to)) continue;
        moved_to[i] = j;
        moved_here[j] = 1;
        Rect b;
        if (is_drawing(previous.commands[i]) && wp.reach(previous, i, b) &&
            (!rect_empty(rect_intersection(b, view)) || !rect_empty(rect_intersection(moved(b, t.dx, t.dy), view))))
            source = rect_union(source, b);
    }
    if (rect_empty(source)) return false;
    const Rect dest = moved(source, t.dx, t.dy);

    // What shows under the move in each list: from the last opaque fill
    // under no push that covers all the move touches (of the same colour in
    // both), what lies under it never shows there.
    const Rect need = rect_intersection(grown(rect_union(source, dest), 1), view);
    const auto backdrop = [&need](const DisplayList& list, const ListWalk& w, std::uint32_t& colour) {
        std::size_t first = 0;
        for (std::size_t k = 0; k < list.commands.size(); ++k) {
            const DisplayCommand& c = list.commands[k];
            if (c.is(DisplayOp::FillRect) && !w.nested[k] && (c.u32(12) & 0xFFu) == 0xFFu && contains(c.rect(4), need)) {
                first = k + 1;
                colour = c.u32(12);
            }
        }
        return first;
    };
    std::uint32_t colour_p = 0, colour_n = 0;
    const std::size_t first_p = backdrop(previous, wp, colour_p), first_n = backdrop(next, wn, colour_n);
    if (colour_p != colour_n) return false;
    for (std::size_t i = 0; i < moved_to.size(); ++i)
        if (moved_to[i] != kNone && (i < first_p) != (moved_to[i] < first_n)) return false;

    // What else draws where the content was or is: moved with it, or covered.
    std::vector<Rect>& redraw = shift.redraw;
    const auto add = [&redraw, &view](const Rect& r) {
        const Rect inside = rect_intersection(r, view);
        if (!rect_empty(inside)) add_redraw_rect(redraw, rect_intersection(grown(inside, kRedrawMargin), view));
    };
    for (std::size_t i = first_p; i < previous.commands.size(); ++i) {
        if (!is_drawing(previous.commands[i]) || moved_to[i] != kNone) continue;
        Rect b;
        if (!wp.reach(previous, i, b)) return false;
        const Rect carried = rect_intersection(b, source);
        if (!rect_empty(carried)) add(moved(carried, t.dx, t.dy));
    }
    for (std::size_t j = first_n; j < next.commands.size(); ++j) {
        if (!is_drawing(next.commands[j]) || moved_here[j] != 0) continue;
        Rect b;
        if (!wn.reach(next, j, b)) return false;
        const Rect covered = rect_intersection(b, dest);
        if (!rect_empty(covered)) add(covered);
    }
    // Every other change, and what the moved content no longer covers.
    for (const DisplayListChange& c : changes) {
        if (c.previous != kNone && moved_to[c.previous] == c.next) continue;
        if (c.resized) {
            add(c.strip);
        } else {
            add(c.old_bounds);
            add(c.new_bounds);
        }
    }
    for (const Rect& u : rect_difference(source, dest)) add(u);

    shift.source = source;
    shift.dx = t.dx;
    shift.dy = t.dy;
    for (const Rect& r : redraw) shift.redraw_area += rect_area(r);
    return true;
}

} // namespace orvaneui::detail
