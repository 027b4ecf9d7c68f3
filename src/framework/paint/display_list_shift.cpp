// Finding content that only moved between two recorded frames, and the
// redraw that remains once the retained pixels are moved with it.
#include "paint/display_list_shift.hpp"

#include "paint/display_list_bounds.hpp"
#include "paint/display_list_diff.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace orvaneui::detail {

namespace {

constexpr std::uint32_t kNone = DisplayListPairing::kNone;
// Pixels a command may paint past its bounds (antialiasing), counted on
// every side of what moves and of what may lie in its way.
constexpr std::int32_t kSlack = 3;
// What each redraw rectangle grows by, as the damage redraw grows its own.
constexpr std::int32_t kRedrawMargin = 6;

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

// What each command of a list lies under: the innermost open clip, opacity
// and transform (their indices; a push's own entry is what encloses it).
struct ListWalk {
    std::vector<Rect> bounds;
    std::vector<std::uint8_t> known;
    std::vector<std::uint32_t> clip, opacity, transform;
    std::vector<std::uint8_t> nested;

    explicit ListWalk(const DisplayList& list) {
        display_command_bounds(list, bounds, known);
        const std::size_t n = list.commands.size();
        clip.assign(n, kNone);
        opacity.assign(n, kNone);
        transform.assign(n, kNone);
        nested.assign(n, 0);
        std::vector<std::uint32_t> clips, opacities, transforms;
        std::uint32_t open = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const DisplayCommand& c = list.commands[i];
            clip[i] = clips.empty() ? kNone : clips.back();
            opacity[i] = opacities.empty() ? kNone : opacities.back();
            transform[i] = transforms.empty() ? kNone : transforms.back();
            nested[i] = open > 0;
            const auto index = std::uint32_t(i);
            if (c.is(DisplayOp::PushClip)) clips.push_back(index);
            else if (c.is(DisplayOp::PopClip) && !clips.empty()) clips.pop_back();
            else if (c.is(DisplayOp::PushOpacity)) opacities.push_back(index);
            else if (c.is(DisplayOp::PopOpacity) && !opacities.empty()) opacities.pop_back();
            else if (c.is(DisplayOp::PushTransform)) transforms.push_back(index);
            else if (c.is(DisplayOp::PopTransform) && !transforms.empty()) transforms.pop_back();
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

// Only whole scales: the painter offsets edges by fractions of a device
// pixel (antialiasing fringes of 1 / scale), which sum exactly with the
// position only while those are binary fractions; at 1.5 the rounding
// differs from one place to another. Every offset is then whole pixels too.
bool whole_scale(float scale) { return scale >= 1.0f && scale <= 8.0f && std::floor(scale) == scale; }

// Whether pushes a and b (chains of one kind, innermost first) enclose a
// pair alike: level by level paired the pair's way, or equal (where the
// pair stayed, or for opacity, which does not depend on the position).
template <class UpP, class UpN>
bool chains_pair(const DisplayList& previous, std::uint32_t a, const DisplayList& next, std::uint32_t b,
                 const DisplayListPairing& pairing, PairKind kind, bool equal_moves, UpP up_p, UpN up_n) {
    for (; a != kNone && b != kNone; a = up_p(a), b = up_n(b)) {
        if (pairing.next_of[a] == b && pairing.kind[a] == kind) continue;
        if ((kind == PairKind::Stayed || equal_moves) &&
            display_commands_equal(previous, previous.commands[a], next, next.commands[b]))
            continue;
        return false;
    }
    return a == b;
}

// Whether a pair draws alike under what encloses it: no transform around a
// moved pair; equal opacities; transforms and clips paired its way, or
// equal around a pair that stayed. A clip that holds all the command
// paints, where it is, cuts nothing and does not count.
bool pairs_cleanly(const DisplayList& previous, const ListWalk& wp, std::uint32_t i, const DisplayList& next,
                   const ListWalk& wn, std::uint32_t j, const DisplayListPairing& pairing) {
    // A resized fill draws where it stayed as a pair that stayed does.
    const PairKind kind = pairing.kind[i] == PairKind::Moved ? PairKind::Moved : PairKind::Stayed;
    if (kind == PairKind::Moved && (wp.transform[i] != kNone || wn.transform[j] != kNone)) return false;
    if (!chains_pair(previous, wp.opacity[i], next, wn.opacity[j], pairing, kind, true,
                     [&wp](std::uint32_t k) { return wp.opacity[k]; }, [&wn](std::uint32_t k) { return wn.opacity[k]; }))
        return false;
    if (!chains_pair(previous, wp.transform[i], next, wn.transform[j], pairing, kind, false,
                     [&wp](std::uint32_t k) { return wp.transform[k]; },
                     [&wn](std::uint32_t k) { return wn.transform[k]; }))
        return false;
    // Where the command paints in each list, when clips may be passed over:
    // clip rectangles are in the same coordinates only outside transforms.
    const DisplayCommand& c = previous.commands[i];
    Rect bp{}, bn{};
    bool reach = false;
    if (is_drawing(c) && (!wp.reach(previous, i, bp) || !wn.reach(next, j, bn))) return false;
    if (wp.transform[i] == kNone && wn.transform[j] == kNone) {
        if (is_drawing(c)) reach = true;
        else if (c.is(DisplayOp::PushClip)) reach = true, bp = c.rect(4), bn = next.commands[j].rect(4);
    }
    const auto up_p = [&](std::uint32_t k) {
        for (k = wp.clip[k]; reach && k != kNone && rect_contains(previous.commands[k].rect(4), bp);) k = wp.clip[k];
        return k;
    };
    const auto up_n = [&](std::uint32_t k) {
        for (k = wn.clip[k]; reach && k != kNone && rect_contains(next.commands[k].rect(4), bn);) k = wn.clip[k];
        return k;
    };
    std::uint32_t a = wp.clip[i], b = wn.clip[j];
    while (reach && a != kNone && rect_contains(previous.commands[a].rect(4), bp)) a = wp.clip[a];
    while (reach && b != kNone && rect_contains(next.commands[b].rect(4), bn)) b = wn.clip[b];
    return chains_pair(previous, a, next, b, pairing, kind, false, up_p, up_n);
}

// What a shape that kept its top left corner and changed its size (bounds
// b, then c, from the same corner) paints differently: for a plain fill what
// one covers and the other does not; else the bands around the right and
// bottom edges that moved, as far as the edge zone reaches in.
std::vector<Rect> resized_damage(const DisplayCommand& command, const Rect& b, const Rect& c) {
    const std::int32_t zone = display_command_edge_zone(command);
    std::vector<Rect> out;
    if (zone <= 0) {
        out = rect_difference(b, c);
        for (const Rect& strip : rect_difference(c, b)) out.push_back(strip);
        return out;
    }
    const Rect u = rect_union(b, c);
    const std::int64_t rb = std::int64_t{b.x} + b.w, rc = std::int64_t{c.x} + c.w;
    const std::int64_t bb = std::int64_t{b.y} + b.h, bc = std::int64_t{c.y} + c.h;
    const auto band = [](std::int64_t from, std::int64_t to, std::int64_t lo) {
        const std::int64_t start = std::max(from, lo);
        return std::pair{std::int32_t(start), std::int32_t(std::max<std::int64_t>(to - start, 0))};
    };
    if (rb != rc) {
        const auto [x, w] = band(std::min(rb, rc) - zone - kSlack, std::max(rb, rc), u.x);
        out.push_back(Rect{x, u.y, w, u.h});
    }
    if (bb != bc) {
        const auto [y, h] = band(std::min(bb, bc) - zone - kSlack, std::max(bb, bc), u.y);
        out.push_back(Rect{u.x, y, u.w, h});
    }
    return out;
}

// Adds the area of every drawing that pairs with nothing (where it was and
// where it is) and the strips a resized one changed, but for those `kept`
// marks (by index in `previous`; empty: none); moved pairs are left to the
// caller. False when a bound cannot be reached.
template <typename Add>
bool add_unpaired_damage(const DisplayList& previous, const ListWalk& wp, const DisplayList& next,
                         const ListWalk& wn, const DisplayListPairing& pairing, const std::vector<std::uint8_t>& kept,
                         const Add& add) {
    for (std::size_t i = 0; i < previous.commands.size(); ++i) {
        if (!is_drawing(previous.commands[i]) || pairing.kind[i] == PairKind::Moved ||
            pairing.kind[i] == PairKind::Stayed || (!kept.empty() && kept[i] != 0))
            continue;
        Rect b;
        if (!wp.reach(previous, i, b)) return false;
        if (pairing.kind[i] == PairKind::None) {
            add(b);
            continue;
        }
        Rect c;
        if (!wn.reach(next, pairing.next_of[i], c)) return false;
        for (const Rect& strip : resized_damage(previous.commands[i], b, c)) add(strip);
    }
    for (std::size_t j = 0; j < next.commands.size(); ++j) {
        if (!is_drawing(next.commands[j]) || pairing.previous_of[j] != DisplayListPairing::kNone) continue;
        Rect b;
        if (!wn.reach(next, j, b)) return false;
        add(b);
    }
    return true;
}

// Where a command paints within its bounds: an inset shadow (a border
// ring) leaves the middle of its box alone.
std::vector<Rect> painted_parts(const DisplayCommand& command, const Rect& bounds) {
    if (!command.is(DisplayOp::BoxShadow) || command.u8(26) == 0) return {bounds};
    const std::int32_t zone = display_command_edge_zone(command);
    const Rect box = command.rect(4);
    if (zone < 0 || 2 * std::int64_t{zone} >= box.w || 2 * std::int64_t{zone} >= box.h) return {bounds};
    return rect_difference(bounds, Rect{box.x + zone, box.y + zone, box.w - 2 * zone, box.h - 2 * zone});
}

// Plain fills, and unblurred shadows and rings with square corners: every
// row between their top and bottom edge zones paints alike.
bool rows_alike(const DisplayCommand& c) {
    return c.is(DisplayOp::FillRect) || (c.is(DisplayOp::BoxShadow) && c.i16(20) == 0 && c.u16(24) == 0);
}

// Whether a resized pair kept its top and sides and grew or shrank at the
// bottom by the move (a container around the change), with the move
// starting below its top edge zone and carrying its bottom edge zone whole,
// under no push. Where the move carries its pixels and where they land it
// then paints what the move brings; above the move, what it painted before.
bool stretched_with_move(const DisplayList& previous, const ListWalk& wp, std::uint32_t i, const DisplayList& next,
                         const ListWalk& wn, std::uint32_t j, const DisplayTranslation& t, const Rect& source) {
    const DisplayCommand& a = previous.commands[i];
    const DisplayCommand& b = next.commands[j];
    if (t.dx != 0 || t.dy == 0 || !rows_alike(a) || wp.nested[i] != 0 || wn.nested[j] != 0) return false;
    const Rect was = a.rect(4), is = b.rect(4);
    if (is.x != was.x || is.y != was.y || is.w != was.w || std::int64_t{is.h} - was.h != t.dy) return false;
    DisplayCommand m = a;
    m.set_rect(4, Rect{was.x, was.y, was.w, is.h});
    if (!display_commands_equal(previous, m, next, b)) return false;
    const std::int32_t zone = display_command_edge_zone(a);
    Rect reach;
    if (zone < 0 || !wp.reach(previous, i, reach)) return false;
    const std::int64_t top_end = std::int64_t{was.y} + zone + kSlack;
    const std::int64_t bottom_start = std::int64_t{was.y} + was.h - zone - kSlack;
    return source.y >= top_end && bottom_start >= source.y && source.x <= reach.x &&
           std::int64_t{source.x} + source.w >= std::int64_t{reach.x} + reach.w &&
           std::int64_t{source.y} + source.h >= std::int64_t{reach.y} + reach.h;
}

} // namespace

namespace {

// The rule that always ends: the rectangle absorbs all it overlaps.
void absorb_redraw_rect(std::vector<Rect>& set, Rect r) {
    for (std::size_t k = 0; k < set.size();) {
        if (!rect_empty(rect_intersection(set[k], r))) {
            r = rect_union(set[k], r);
            set[k] = set.back();
            set.pop_back();
            k = 0;
        } else {
            ++k;
        }
    }
    set.push_back(r);
}

// `join`: the rectangle may join others; pieces cut from one only lose
// what they share, so that they never grow back into what they were cut
// from.
void add_redraw_rect(std::vector<Rect>& set, const Rect& rect, int depth, bool join) {
    if (rect_empty(rect)) return;
    if (depth > 16) return absorb_redraw_rect(set, rect);
    Rect r = rect;
    for (;;) {
        bool joined = false;
        for (std::size_t k = 0; k < set.size(); ++k) {
            if (!touches(set[k], r)) continue;
            // Joined when their bounding box adds little to what both cover;
            // else the new one loses what it shares with the other (a band
            // across a strip stays a band), and rectangles that only touch
            // stay apart.
            const Rect overlap = rect_intersection(set[k], r);
            const std::int64_t both = rect_area(set[k]) + rect_area(r) - rect_area(overlap);
            if (join && 4 * (rect_area(rect_union(set[k], r)) - both) <= both) {
                r = rect_union(set[k], r);
                set[k] = set.back();
                set.pop_back();
                joined = true;
                break;
            }
            if (!rect_empty(overlap)) {
                const Rect other = set[k];
                for (const Rect& piece : rect_difference(r, other)) add_redraw_rect(set, piece, depth + 1, false);
                return;
            }
        }
        if (!joined) break;
    }
    if (set.size() < kMaxShiftRedraws) {
        set.push_back(r);
        return;
    }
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
    absorb_redraw_rect(set, r);
}

} // namespace

void add_redraw_rect(std::vector<Rect>& set, const Rect& rect) { add_redraw_rect(set, rect, 0, true); }

bool find_display_list_shift(const DisplayList& previous, const DisplayList& next, const Rect& view, float scale,
                             DisplayListShift& shift) {
    shift = DisplayListShift{};
    DisplayTranslation t;
    if (!whole_scale(scale) || !dominant_display_translation(previous, next, t)) return false;
    DisplayListPairing pairing;
    if (!pair_display_lists(previous, next, t, pairing)) return false;

    const ListWalk wp(previous), wn(next);
    // A pair holds only where what encloses it pairs too: in the previous
    // list's order, so that a clip is settled before what it holds.
    for (std::uint32_t i = 0; i < pairing.kind.size(); ++i)
        if (pairing.kind[i] != PairKind::None && !pairs_cleanly(previous, wp, i, next, wn, pairing.next_of[i], pairing))
            pairing.unpair(i);
    Rect source{};
    for (std::uint32_t i = 0; i < pairing.kind.size(); ++i) {
        Rect b;
        if (pairing.kind[i] == PairKind::Moved && is_drawing(previous.commands[i]) && wp.reach(previous, i, b) &&
            (!rect_empty(rect_intersection(b, view)) || !rect_empty(rect_intersection(moved(b, t.dx, t.dy), view))))
            source = rect_union(source, b);
    }
    if (rect_empty(source)) return false;
    const Rect dest = moved(source, t.dx, t.dy);
    std::vector<std::uint8_t> stretched(previous.commands.size(), 0);
    for (std::uint32_t i = 0; i < pairing.kind.size(); ++i)
        if (pairing.kind[i] == PairKind::Resized && is_drawing(previous.commands[i]))
            stretched[i] = stretched_with_move(previous, wp, i, next, wn, pairing.next_of[i], t, source) ? 1 : 0;

    // What shows under the move in each list: from the last opaque fill
    // under no push that covers all the move touches (of the same colour in
    // both), what lies under it never shows there.
    const Rect need = rect_intersection(grown(rect_union(source, dest), 1), view);
    const auto backdrop = [&need](const DisplayList& list, std::uint32_t& colour) -> std::size_t {
        const std::size_t fill = last_covering_fill(list, need);
        if (fill == list.commands.size()) return 0;
        colour = list.commands[fill].u32(12);
        return fill + 1;
    };
    std::uint32_t colour_p = 0, colour_n = 0;
    const std::size_t first_p = backdrop(previous, colour_p), first_n = backdrop(next, colour_n);
    if (colour_p != colour_n) return false;
    for (std::size_t i = 0; i < pairing.kind.size(); ++i)
        if (pairing.kind[i] == PairKind::Moved && (i < first_p) != (pairing.next_of[i] < first_n)) return false;

    // What else draws where the content was or is: moved with it, or covered.
    std::vector<Rect>& redraw = shift.redraw;
    const auto add = [&redraw, &view](const Rect& r) {
        const Rect inside = rect_intersection(r, view);
        if (!rect_empty(inside)) add_redraw_rect(redraw, rect_intersection(grown(inside, kRedrawMargin), view));
    };
    // An opaque plain fill that kept its place and colour is one colour
    // inside: what the move carries within it to where it still lies, and
    // what lands within it from where it lay, are its colour both times.
    const auto same_fill = [&](std::size_t i, Rect& was, Rect& is) {
        const DisplayCommand& c = previous.commands[i];
        if (!c.is(DisplayOp::FillRect) || (c.u32(12) & 0xFFu) != 0xFFu || wp.nested[i] ||
            (pairing.kind[i] != PairKind::Stayed && pairing.kind[i] != PairKind::Resized) ||
            wn.nested[pairing.next_of[i]])
            return false;
        was = c.rect(4);
        is = next.commands[pairing.next_of[i]].rect(4);
        return true;
    };
    for (std::size_t i = first_p; i < previous.commands.size(); ++i) {
        if (!is_drawing(previous.commands[i]) || pairing.kind[i] == PairKind::Moved || stretched[i] != 0) continue;
        Rect b;
        if (!wp.reach(previous, i, b)) return false;
        Rect was, is;
        const bool fill = same_fill(i, was, is);
        for (const Rect& part : painted_parts(previous.commands[i], b)) {
            const Rect carried = rect_intersection(part, source);
            if (rect_empty(carried)) continue;
            if (!fill) {
                add(moved(carried, t.dx, t.dy));
                continue;
            }
            // Carried from its inside onto its inside: unchanged. Its edge
            // and what lands outside it are drawn again.
            const Rect inside = rect_intersection(carried, was);
            for (const Rect& edge : rect_difference(carried, inside)) add(moved(edge, t.dx, t.dy));
            for (const Rect& out : rect_difference(moved(inside, t.dx, t.dy), is)) add(out);
        }
    }
    for (std::size_t j = first_n; j < next.commands.size(); ++j) {
        if (!is_drawing(next.commands[j]) || pairing.kind_of_next(std::uint32_t(j)) == PairKind::Moved) continue;
        Rect b;
        if (!wn.reach(next, j, b)) return false;
        const std::uint32_t i = pairing.previous_of[j];
        if (i != DisplayListPairing::kNone && stretched[i] != 0) continue;
        Rect was, is;
        const bool fill = i != DisplayListPairing::kNone && same_fill(i, was, is);
        for (const Rect& part : painted_parts(next.commands[j], b)) {
            const Rect covered = rect_intersection(part, dest);
            if (rect_empty(covered)) continue;
            if (!fill) {
                add(covered);
                continue;
            }
            // Landing within it from within where it was: unchanged.
            const Rect from_inside = rect_intersection(moved(rect_intersection(was, source), t.dx, t.dy), is);
            for (const Rect& rest : rect_difference(covered, from_inside)) add(rest);
        }
    }
    // What pairs with nothing: gone from where it was, new where it is; what
    // a resized fill covers in one list alone. Then what the moved content
    // no longer covers.
    if (!add_unpaired_damage(previous, wp, next, wn, pairing, stretched, add)) return false;
    for (const Rect& u : rect_difference(source, dest)) add(u);
    // What moved but may round otherwise where it is now.
    for (std::size_t i = 0; i < previous.commands.size(); ++i) {
        if (pairing.kind[i] != PairKind::Moved || !is_drawing(previous.commands[i])) continue;
        const std::uint32_t j = pairing.next_of[i];
        if (wn.known[j] == 0) return false;
        for (const Rect& corner : display_command_move_residue(next.commands[j], wn.bounds[j])) add(corner);
    }

    shift.source = source;
    shift.dx = t.dx;
    shift.dy = t.dy;
    for (const Rect& r : redraw) shift.redraw_area += rect_area(r);
    return true;
}

bool find_display_list_changes(const DisplayList& previous, const DisplayList& next, const Rect& view,
                               DisplayListShift& shift) {
    shift = DisplayListShift{};
    DisplayListPairing pairing;
    if (!pair_display_lists(previous, next, DisplayTranslation{}, pairing)) return false;
    const ListWalk wp(previous), wn(next);
    for (std::uint32_t i = 0; i < pairing.kind.size(); ++i)
        if (pairing.kind[i] != PairKind::None && !pairs_cleanly(previous, wp, i, next, wn, pairing.next_of[i], pairing))
            pairing.unpair(i);
    std::vector<Rect>& redraw = shift.redraw;
    const auto add = [&redraw, &view](const Rect& r) {
        const Rect inside = rect_intersection(r, view);
        if (!rect_empty(inside)) add_redraw_rect(redraw, rect_intersection(grown(inside, kRedrawMargin), view));
    };
    // No translation: nothing pairs as moved.
    if (!add_unpaired_damage(previous, wp, next, wn, pairing, {}, add)) return false;
    for (const Rect& r : redraw) shift.redraw_area += rect_area(r);
    return true;
}

} // namespace orvaneui::detail
