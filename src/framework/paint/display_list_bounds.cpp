// Local and device bounds of display-list commands, transform groups and finalisation.
#include "paint/display_list_bounds.hpp"

#include "paint/coord16.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui::detail {

namespace {

// Works out where recorded commands paint. A command's fields, or its text_bounds entry, give a
// local rect, and the transform in force turns that into a device rect. finalize_display_list has
// to run once the records are complete, because display_command_device_bounds answers for a
// PushTransform from the group it stored. Sums are taken in 64 bits and clamped to 32 at the end,
// so extreme coordinates saturate instead of overflowing.
std::int32_t to_i32(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

Rect rect_from_edges(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    return Rect{to_i32(left), to_i32(top), to_i32(right - left), to_i32(bottom - top)};
}

// Grows by k on each side, hence 2 * k on the extents: {10, 10, 20, 20} grown by 3 is {7, 7, 26,
// 26}.
Rect grow(const Rect& r, std::int64_t k) {
    return Rect{to_i32(r.x - k), to_i32(r.y - k), to_i32(r.w + 2 * k), to_i32(r.h + 2 * k)};
}

// The text_bounds entry when present and not empty, else the record's own bounds.
bool local_rect(const DisplayList& list, std::uint32_t index, Rect& out) {
    // The table may be shorter than the command list, and entries filled in for commands without
    // text are empty; both cases fall through to the record's own fields.
    if (index < list.text_bounds.size() && !rect_empty(list.text_bounds[index])) {
        out = list.text_bounds[index];
        return true;
    }
    return display_command_local_bounds(list.commands[index], out);
}

} // namespace

// --- transforms -----------------------------------------------------------------------------

Transform2D compose_transform(const Transform2D& m, const Transform2D& t) {
    // The pushed transform applies first, then the current one. With m scaling by 2 and t moving x
    // by 5, e becomes 2 * 5 = 10, so x = 1 maps to 12, which is 2 * (1 + 5).
    return Transform2D{m.a * t.a + m.c * t.b,       m.b * t.a + m.d * t.b,       m.a * t.c + m.c * t.d,
                       m.b * t.c + m.d * t.d,       m.a * t.e + m.c * t.f + m.e, m.b * t.e + m.d * t.f + m.f};
}

Transform2D command_transform(const DisplayCommand& c) {
    // The offsets must stay those that DisplayListBuilder::push_transform writes, a to f from byte
    // 4.
    return Transform2D{c.f32(4), c.f32(8), c.f32(12), c.f32(16), c.f32(20), c.f32(24)};
}

void TransformWalk::push(const Transform2D& t) {
    // overflow_ only leaves 0 when the stack is full, so depth_ stays at 64 as long as pushes are
    // merely counted. The current transform is then still that of the 64th push.
    if (overflow_ == 0 && depth_ < kTransformStackDepth) {
        saved_[depth_++] = Saved{{current_.a, current_.b, current_.c, current_.d, current_.e, current_.f}};
        current_ = compose_transform(current_, t);
    } else {
        ++overflow_;
    }
}

void TransformWalk::pop() {
    // The innermost pushes are the uncounted-for ones on the stack, so their pops must use up
    // overflow_ before a saved transform is restored; otherwise the outer levels would be popped
    // too early.
    if (overflow_ > 0) {
        // With 66 pushes, the first two pops only bring overflow_ from 2 to 0, and the third
        // restores the transform saved by the 64th push.
        --overflow_;
    } else if (depth_ > 0) {
        // A pop with nothing saved does not get here and leaves the starting transform in place.
        const Saved& s = saved_[--depth_];
        current_ = Transform2D{s.m[0], s.m[1], s.m[2], s.m[3], s.m[4], s.m[5]};
    }
}

void TransformWalk::follow(const DisplayCommand& c) {
    if (c.is(DisplayOp::PushTransform)) push(command_transform(c));
    else if (c.is(DisplayOp::PopTransform)) pop();
}

Rect transform_rect_bounds(const Rect& r, const Transform2D& t) {
    // Exact identity keeps integer edges as they are, without the margin added below.
    if (t.is_identity()) return r;
    const float x0 = static_cast<float>(r.x);
    const float y0 = static_cast<float>(r.y);
    // The conversion comes before the sum, so x + w cannot overflow 32-bit integers.
    const float x1 = static_cast<float>(r.x) + static_cast<float>(r.w);
    const float y1 = static_cast<float>(r.y) + static_cast<float>(r.h);
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    // Rotation, skew or a negative scale can make a different corner the extreme one, so all four
    // are mapped. The first seeds the limits, since starting from 0 would pull the origin into the
    // bounds.
    for (int i = 0; i < 4; ++i) {
        const float x = t.a * xs[i] + t.c * ys[i] + t.e;
        const float y = t.b * xs[i] + t.d * ys[i] + t.f;
        if (i == 0) {
            min_x = max_x = x;
            min_y = max_y = y;
            continue;
        }
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
    }
    // Floors and ceilings round outwards and a margin of 1 is added on each side. Moving {0, 0,
    // 10, 10} by 0.5 in x gives edges 0.5 and 10.5, so left is 0 and the result spans x = -1, w =
    // 11 - 0 + 2 = 13.
    const std::int64_t left = floor_to_i64(min_x);
    const std::int64_t top = floor_to_i64(min_y);
    return Rect{to_i32(left - 1), to_i32(top - 1), to_i32(ceil_to_i64(max_x) - left + 2),
                to_i32(ceil_to_i64(max_y) - top + 2)};
}

// --- bounds ---------------------------------------------------------------------------------

bool display_command_local_bounds(const DisplayCommand& c, Rect& out) {
    // The op is a raw byte, so values outside the enum are turned away before the cast.
    if (c.op() >= kDisplayOpCount) return false;
    switch (static_cast<DisplayOp>(c.op())) {
    case DisplayOp::FillRect:
    case DisplayOp::FillRoundedRect:
    case DisplayOp::FillRoundedRectVarying:
    case DisplayOp::LinearGradient:
    case DisplayOp::RadialGradient:
    case DisplayOp::StripePattern:
    case DisplayOp::TilePattern:
    case DisplayOp::PushClip: out = c.rect(4); return true;
    // The three stroke ops differ only in where the width is stored, and each grows by the whole
    // width rounded up.
    case DisplayOp::StrokeRect: out = grow(c.rect(4), ceil_to_i64(c.f32(16))); return true;
    case DisplayOp::StrokeRoundedRect: out = grow(c.rect(4), ceil_to_i64(c.f32(20))); return true;
    case DisplayOp::StrokeRoundedRectVarying: out = grow(c.rect(4), ceil_to_i64(c.f32(24))); return true;
    case DisplayOp::Line: {
        const double x0 = c.f32(4), y0 = c.f32(8), x1 = c.f32(12), y1 = c.f32(16);
        // A line from (0, 0) to (10, 0) of width 2 has k = 3 and is bounded by {-3, -3, 16, 6}.
        const std::int64_t k = ceil_to_i64(c.f32(24)) + 1;
        out = rect_from_edges(floor_to_i64(std::min(x0, x1)) - k, floor_to_i64(std::min(y0, y1)) - k,
                              ceil_to_i64(std::max(x0, x1)) + k, ceil_to_i64(std::max(y0, y1)) + k);
        return true;
    }
    case DisplayOp::Circle: {
        const float cx = c.f32(4), cy = c.f32(8), r = c.f32(12);
        out = rect_from_edges(floor_to_i64(cx - r) - 1, floor_to_i64(cy - r) - 1, ceil_to_i64(cx + r) + 1,
                              ceil_to_i64(cy + r) + 1);
        return true;
    }
    case DisplayOp::Arc: {
        const float cx = c.f32(4), cy = c.f32(8);
        // The angles are not consulted: an arc gets the box of its whole circle, widened by the
        // stroke width and 1.
        const float e = c.f32(12) + c.f32(24) + 1.0f;
        out = rect_from_edges(floor_to_i64(cx - e), floor_to_i64(cy - e), ceil_to_i64(cx + e), ceil_to_i64(cy + e));
        return true;
    }
    case DisplayOp::BoxShadow: {
        const Rect r = c.rect(4);
        // Negative blur or spread counts as 0, so neither can shrink the bounds. A 100 by 50 rect
        // at the origin with offset (4, 6), blur 8 and spread 2 has g = 10 and gives {-8, -6, 124,
        // 74}.
        const std::int64_t g = std::max<std::int64_t>(c.i16(22), 0) + std::max<std::int64_t>(c.i16(20), 0);
        out = Rect{to_i32(std::int64_t{r.x} + c.i16(16) - g - 2), to_i32(std::int64_t{r.y} + c.i16(18) - g - 2),
                   to_i32(std::int64_t{r.w} + 2 * g + 4), to_i32(std::int64_t{r.h} + 2 * g + 4)};
        return true;
    }
    case DisplayOp::Text: {
        const std::uint16_t w = c.u16(22), h = c.u16(24);
        if (w == 0 || h == 0) return false;
        out = Rect{c.i16(8), c.i16(10), w, h};
        return true;
    }
    case DisplayOp::TextBox: {
        // The width here is the box's maximum, not that of the text; the narrower measured rect is
        // in text_bounds and local_rect prefers it.
        const std::uint16_t w = c.u16(22), h = c.u16(30);
        if (w == 0 || h == 0) return false;
        out = Rect{c.i16(8), c.i16(10), w, h};
        return true;
    }
    case DisplayOp::Image: out = c.rect(8); return true;
    case DisplayOp::Texture:
    case DisplayOp::FillPath:
    case DisplayOp::StrokePath: out = c.rect(12); return true;
    case DisplayOp::PopClip:
    case DisplayOp::PushOpacity:
    case DisplayOp::PopOpacity:
    case DisplayOp::PushTransform:
    case DisplayOp::PopTransform: return false;
    }
    return false;
}

std::int32_t display_command_reach(const DisplayCommand& c) {
    if (!c.is(DisplayOp::Text) && !c.is(DisplayOp::TextBox)) return 0;
    return std::int32_t(c.u32(4) & 0xFFFFu) / 2; // font handle: pixel size in the low 16 bits
}

bool transform_group_bounds(const DisplayList& list, std::uint32_t first, std::uint32_t end, Rect& out,
                            const Transform2D& transform) {
    out = Rect{};
    TransformWalk walk(transform);
    // Limits the range to the list, so a caller may pass an end past it.
    end = std::min<std::uint32_t>(end, static_cast<std::uint32_t>(list.commands.size()));
    for (std::uint32_t i = first; i < end; ++i) {
        const DisplayCommand& c = list.commands[i];
        if (c.is(DisplayOp::PushTransform) || c.is(DisplayOp::PopTransform)) {
            walk.follow(c);
            continue;
        }
        // The current transform is stale inside an overflow, so one command there makes the whole
        // range unbounded.
        if (walk.overflowed()) return false;
        Rect local;
        if (!local_rect(list, i, local)) continue;
        // A clip paints nothing itself and adds no area. It does not cut the others either, so the
        // union can be larger than what shows.
        if (!c.is(DisplayOp::PushClip)) out = rect_union(out, transform_rect_bounds(local, walk.current()));
    }
    return true;
}

bool display_command_device_bounds(const DisplayList& list, std::uint32_t index, const Transform2D& transform,
                                   Rect& out) {
    if (index >= list.commands.size()) return false;
    const DisplayCommand& c = list.commands[index];
    Rect r;
    if (c.is(DisplayOp::PushOpacity)) return false;
    if (c.is(DisplayOp::PushTransform)) {
        // Groups exist only after finalisation; before that a push has no known bounds.
        if (index >= list.transform_groups.size()) return false;
        const TransformGroup& g = list.transform_groups[index];
        if (g.pop_index == TransformGroup::kNoPop || g.bounds_known == 0) return false;
        // The group's bounds already include the push's own transform.
        r = transform_rect_bounds(g.bounds, transform);
    } else {
        Rect local;
        if (!local_rect(list, index, local)) return false;
        r = transform_rect_bounds(local, transform);
    }
    if (rect_empty(r)) return false;
    out = r;
    return true;
}

void display_command_bounds(const DisplayList& list, std::vector<Rect>& bounds, std::vector<std::uint8_t>& known) {
    const std::size_t n = list.commands.size();
    bounds.assign(n, Rect{});
    known.assign(n, 0);
    TransformWalk walk;
    for (std::uint32_t i = 0; i < n; ++i) {
        const DisplayCommand& c = list.commands[i];
        // The bounds are taken before the walk follows the command. A PushTransform is thus placed
        // under the transform outside it, and its own matrix, already part of the group's bounds,
        // is not applied twice.
        if (!walk.overflowed() && display_command_device_bounds(list, i, walk.current(), bounds[i])) known[i] = 1;
        walk.follow(c);
    }
}

// --- finalisation -------------------------------------------------------------------------

void finalize_display_list(DisplayList& list) {
    const auto n = static_cast<std::uint32_t>(list.commands.size());
    list.transform_groups.assign(n, TransformGroup{});
    // Writing i + 1 < n keeps an empty list out without underflow and skips a final push, which
    // cannot have a pop.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        if (!list.commands[i].is(DisplayOp::PushTransform)) continue;
        // Counts nested pushes so that only the pop of this one matches. For push, push, fill,
        // pop, pop, the push at 0 pairs with 4 and the push at 1 with 3. A push left open keeps
        // kNoPop.
        std::uint32_t depth = 1;
        for (std::uint32_t k = i + 1; k < n; ++k) {
            const DisplayCommand& c = list.commands[k];
            if (c.is(DisplayOp::PushTransform)) {
                ++depth;
            } else if (c.is(DisplayOp::PopTransform)) {
                if (depth == 1) {
                    TransformGroup& g = list.transform_groups[i];
                    g.pop_index = k;
                    Rect bounds;
                    if (transform_group_bounds(list, i + 1, k, bounds, command_transform(list.commands[i]))) {
                        g.bounds = bounds;
                        g.bounds_known = 1;
                    }
                    break;
                }
                --depth;
            }
        }
    }
}

// --- rect rules ---------------------------------------------------------------------------

Rect rect_union(const Rect& a, const Rect& b) {
    // Empty operands are dropped, so a union can start from Rect{} without taking in the origin.
    if (rect_empty(a)) return b;
    if (rect_empty(b)) return a;
    const std::int64_t left = std::min(a.x, b.x);
    const std::int64_t top = std::min(a.y, b.y);
    const std::int64_t right = std::max(std::int64_t{a.x} + a.w, std::int64_t{b.x} + b.w);
    const std::int64_t bottom = std::max(std::int64_t{a.y} + a.h, std::int64_t{b.y} + b.h);
    return rect_from_edges(left, top, right, bottom);
}

Rect rect_intersection(const Rect& a, const Rect& b) {
    if (rect_empty(a) || rect_empty(b)) return Rect{};
    const std::int64_t left = std::max(a.x, b.x);
    const std::int64_t top = std::max(a.y, b.y);
    const std::int64_t right = std::min(std::int64_t{a.x} + a.w, std::int64_t{b.x} + b.w);
    const std::int64_t bottom = std::min(std::int64_t{a.y} + a.h, std::int64_t{b.y} + b.h);
    // Rects that only touch do not overlap: {0, 0, 10, 10} and {10, 0, 5, 5} give right = left =
    // 10.
    if (right <= left || bottom <= top) return Rect{};
    return rect_from_edges(left, top, right, bottom);
}

std::size_t last_covering_fill(const DisplayList& list, const Rect& area) {
    std::size_t found = list.commands.size();
    // Any open push disqualifies a fill, whatever its kind, and a surplus pop leaves the count at
    // 0.
    int depth = 0;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const DisplayCommand& c = list.commands[i];
        const DisplayOp op = DisplayOp(c.op());
        if (op == DisplayOp::PushClip || op == DisplayOp::PushOpacity || op == DisplayOp::PushTransform) ++depth;
        else if (op == DisplayOp::PopClip || op == DisplayOp::PopOpacity || op == DisplayOp::PopTransform)
            depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0 && op == DisplayOp::FillRect && (c.u32(12) & 0xFFu) == 0xFFu && rect_contains(c.rect(4), area))
            found = i;
    }
    return found;
}

} // namespace orvaneui::detail
