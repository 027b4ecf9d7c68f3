// Command equality and the damage diff between two recorded frames.
#include "paint/display_list_diff.hpp"

#include "paint/display_list_bounds.hpp"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace orvaneui::detail {

namespace {

bool bytes_equal_except(const DisplayCommand& a, const DisplayCommand& b, std::size_t from, std::size_t to) {
    return std::memcmp(a.bytes, b.bytes, from) == 0 &&
           std::memcmp(a.bytes + to, b.bytes + to, sizeof a.bytes - to) == 0;
}

bool slices_equal(PayloadSlice a, PayloadSlice b) {
    if (a.size != b.size) return false;
    return a.size == 0 || std::memcmp(a.data, b.data, a.size) == 0;
}

// The strip a same-coloured FillRect gained or lost when only its far edge moved.
bool resize_strip(const DisplayCommand& p, const Rect& bp, const DisplayCommand& n, const Rect& bn, Rect& strip) {
    if (!p.is(DisplayOp::FillRect) || !n.is(DisplayOp::FillRect) || p.u32(12) != n.u32(12)) return false;
    if (bp.x != bn.x || bp.y != bn.y) return false;
    const std::int64_t right_p = std::int64_t{bp.x} + bp.w, right_n = std::int64_t{bn.x} + bn.w;
    const std::int64_t bottom_p = std::int64_t{bp.y} + bp.h, bottom_n = std::int64_t{bn.y} + bn.h;
    if (bp.h == bn.h && bp.h > 0 && right_p != right_n) {
        strip = Rect{static_cast<std::int32_t>(std::min(right_p, right_n)), bp.y,
                     static_cast<std::int32_t>(std::llabs(right_p - right_n)), bp.h};
        return true;
    }
    if (bp.w == bn.w && bp.w > 0 && bottom_p != bottom_n) {
        strip = Rect{bp.x, static_cast<std::int32_t>(std::min(bottom_p, bottom_n)), bp.w,
                     static_cast<std::int32_t>(std::llabs(bottom_p - bottom_n))};
        return true;
    }
    return false;
}

void note_largest(DisplayListDiff& diff, const Rect& r, std::uint8_t op) {
    if (rect_area(r) > rect_area(diff.largest_changed_rect)) {
        diff.largest_changed_rect = r;
        diff.largest_changed_op = op;
    }
}

} // namespace

bool display_commands_equal(const DisplayList& a, const DisplayCommand& ca, const DisplayList& b,
                            const DisplayCommand& cb) {
    if (ca.op() != cb.op()) return false;
    if (ca.is(DisplayOp::Text) || ca.is(DisplayOp::TextBox)) {
        return bytes_equal_except(ca, cb, 16, 20) && slices_equal(stored_text_slice(a, ca), stored_text_slice(b, cb));
    }
    if (ca.is(DisplayOp::FillPath) || ca.is(DisplayOp::StrokePath)) {
        return bytes_equal_except(ca, cb, 4, 8) &&
               slices_equal(payload_slice(a, ca.u32(4), ca.u32(8)), payload_slice(b, cb.u32(4), cb.u32(8)));
    }
    return std::memcmp(ca.bytes, cb.bytes, sizeof ca.bytes) == 0;
}

namespace {

// Device bounds of command i as display_command_bounds gives them, computed only
// for the commands the diff looks at; the walks follow every command.
struct BoundsWalk {
    const DisplayList& list;
    TransformWalk walk;

    bool bounds(std::uint32_t i, Rect& out) const {
        return !walk.overflowed() && display_command_device_bounds(list, i, walk.current(), out);
    }
    void follow(std::uint32_t i) { walk.follow(list.commands[i]); }
};

} // namespace

namespace {

bool is_push_or_pop(const DisplayCommand& c) {
    switch (DisplayOp(c.op())) {
    case DisplayOp::PushClip:
    case DisplayOp::PopClip:
    case DisplayOp::PushOpacity:
    case DisplayOp::PopOpacity:
    case DisplayOp::PushTransform:
    case DisplayOp::PopTransform: return true;
    default: return false;
    }
}

// Drawing commands inserted before a push or pop are passed over up to this
// many at a time.
constexpr std::uint32_t kRealignReach = 16;

// How many drawing commands of `list` from `from` come before the first one
// with `op`; 0 when none does within reach (or the run holds a push or pop).
std::uint32_t drawing_run_before(const DisplayList& list, std::uint32_t from, std::uint8_t op) {
    const auto count = static_cast<std::uint32_t>(list.commands.size());
    for (std::uint32_t k = 0; k <= kRealignReach && from + k < count; ++k) {
        const DisplayCommand& c = list.commands[from + k];
        if (c.op() == op) return k;
        if (is_push_or_pop(c)) return 0;
    }
    return 0;
}

// Damages the bounds of `count` commands of one list from `from` on; false
// when one has none.
bool damage_run(BoundsWalk& w, std::uint32_t from, std::uint32_t count, DisplayListDiff& diff) {
    for (std::uint32_t k = from; k < from + count; w.follow(k), ++k) {
        Rect b;
        if (!w.bounds(k, b)) return false;
        note_largest(diff, b, w.list.commands[k].op());
        diff.damage = rect_union(diff.damage, b);
    }
    return true;
}

} // namespace

DisplayListDiff diff_display_lists(const DisplayList& previous, const DisplayList& next) {
    DisplayListDiff diff;
    BoundsWalk wp{previous, TransformWalk{}};
    BoundsWalk wn{next, TransformWalk{}};
    const auto count_p = static_cast<std::uint32_t>(previous.commands.size());
    const auto count_n = static_cast<std::uint32_t>(next.commands.size());
    std::uint32_t i = 0, j = 0;
    for (; i < count_p && j < count_n; wp.follow(i), wn.follow(j), ++i, ++j) {
        const DisplayCommand& p = previous.commands[i];
        const DisplayCommand& n = next.commands[j];
        if (display_commands_equal(previous, p, next, n)) continue;
        ++diff.changed;
        if (p.op() != n.op() && (is_push_or_pop(p) || is_push_or_pop(n))) {
            // Drawing commands added or removed before a push or pop: they
            // damage where they draw, and the two lists pair their pushes
            // and pops again, so that what follows compares as it moved.
            const std::uint32_t added = is_push_or_pop(n) ? 0 : drawing_run_before(next, j, p.op());
            const std::uint32_t removed = is_push_or_pop(p) ? 0 : drawing_run_before(previous, i, n.op());
            if (diff.first_changed_op == kNoDisplayOp) diff.first_changed_op = p.op();
            if (added == 0 && removed == 0) {
                diff.partial = 0;
                return diff;
            }
            const bool adds = added != 0 && (removed == 0 || added <= removed);
            if (!(adds ? damage_run(wn, j, added, diff) : damage_run(wp, i, removed, diff))) {
                diff.partial = 0;
                return diff;
            }
            if (adds) j += added;
            else i += removed;
            if (display_commands_equal(previous, previous.commands[i], next, next.commands[j])) continue;
        }
        const DisplayCommand& pc = previous.commands[i];
        const DisplayCommand& nc = next.commands[j];
        Rect bp, bn;
        if (!wp.bounds(i, bp) || !wn.bounds(j, bn)) {
            if (diff.first_changed_op == kNoDisplayOp) diff.first_changed_op = pc.op();
            diff.partial = 0;
            return diff;
        }
        if (diff.first_changed_op == kNoDisplayOp) {
            diff.first_changed_op = pc.op();
            diff.first_changed_old = bp;
            diff.first_changed_new = bn;
        }
        Rect strip;
        if (resize_strip(pc, bp, nc, bn, strip)) {
            note_largest(diff, strip, static_cast<std::uint8_t>(DisplayOp::FillRect));
            diff.damage = rect_union(diff.damage, strip);
            continue;
        }
        note_largest(diff, rect_union(bp, bn), pc.op());
        diff.damage = rect_union(diff.damage, bp);
        diff.damage = rect_union(diff.damage, bn);
    }
    // Commands removed from the end, then commands added at it.
    for (auto [w, from] : {std::pair{&wp, i}, std::pair{&wn, j}}) {
        const auto count = static_cast<std::uint32_t>(w->list.commands.size());
        for (std::uint32_t k = from; k < count; w->follow(k), ++k) {
            Rect b;
            if (!w->bounds(k, b)) {
                diff.partial = 0;
                return diff;
            }
            diff.damage = rect_union(diff.damage, b);
        }
    }
    return diff;
}

namespace {

// The clip, opacity and transform pushes still open before command `end`.
struct OpenPushes {
    std::vector<std::uint32_t> stacks[3]; // clip, opacity, transform
};

// Which stack a command pushes to (+1) or pops from (-1); false for others.
bool push_step(const DisplayCommand& c, int& stack, int& step) {
    switch (DisplayOp(c.op())) {
    case DisplayOp::PushClip: stack = 0, step = 1; return true;
    case DisplayOp::PopClip: stack = 0, step = -1; return true;
    case DisplayOp::PushOpacity: stack = 1, step = 1; return true;
    case DisplayOp::PopOpacity: stack = 1, step = -1; return true;
    case DisplayOp::PushTransform: stack = 2, step = 1; return true;
    case DisplayOp::PopTransform: stack = 2, step = -1; return true;
    default: return false;
    }
}

void follow_pushes(const DisplayList& list, std::size_t end, OpenPushes& open) {
    for (std::size_t i = 0; i < end; ++i) {
        int stack = 0, step = 0;
        if (!push_step(list.commands[i], stack, step)) continue;
        std::vector<std::uint32_t>& v = open.stacks[stack];
        if (step > 0) v.push_back(std::uint32_t(i));
        else if (!v.empty()) v.pop_back();
    }
}

// The first level at which two stacks of open pushes differ.
std::size_t first_difference(const DisplayList& a, const std::vector<std::uint32_t>& pa, const DisplayList& b,
                             const std::vector<std::uint32_t>& pb) {
    std::size_t k = 0;
    while (k < pa.size() && k < pb.size() && display_commands_equal(a, a.commands[pa[k]], b, b.commands[pb[k]])) ++k;
    return k;
}

// How many commands of the common tail still draw under a clip, opacity or
// transform that differs between the lists (content that moved with its
// clip, or stayed while the clip around it changed): those join the run,
// so that their old and new bounds are damage. The tail's own pushes are
// equal in both lists, so the stacks agree again once both have popped
// below their first differing level.
std::size_t tail_under_other_pushes(const DisplayList& previous, const OpenPushes& open_p, const DisplayList& next,
                                    const OpenPushes& open_n, std::size_t tail) {
    std::size_t level[3], depth[2][3];
    for (int s = 0; s < 3; ++s) {
        level[s] = first_difference(previous, open_p.stacks[s], next, open_n.stacks[s]);
        depth[0][s] = open_p.stacks[s].size();
        depth[1][s] = open_n.stacks[s].size();
    }
    auto settled = [&] {
        for (const auto& d : depth)
            for (int s = 0; s < 3; ++s)
                if (d[s] > level[s]) return false;
        return true;
    };
    const std::size_t start = previous.commands.size() - tail;
    std::size_t k = 0;
    for (; k < tail && !settled(); ++k) {
        int stack = 0, step = 0;
        if (!push_step(previous.commands[start + k], stack, step)) continue;
        for (auto& d : depth) {
            std::size_t& v = d[stack];
            if (step > 0) ++v;
            else if (v > 0) --v;
        }
    }
    return k;
}

bool is_drawing(const DisplayCommand& c) { return !is_push_or_pop(c) && c.op() < kDisplayOpCount; }

// Unions the bounds of the drawing commands in [first, end); false when one has none.
bool union_run(const DisplayList& list, std::size_t first, std::size_t end, Rect& damage) {
    if (first >= end) return true;
    std::vector<Rect> bounds;
    std::vector<std::uint8_t> known;
    display_command_bounds(list, bounds, known);
    for (std::size_t i = first; i < end; ++i) {
        if (!is_drawing(list.commands[i])) continue;
        if (known[i] == 0) return false;
        damage = rect_union(damage, bounds[i]);
    }
    return true;
}

} // namespace

bool aligned_display_list_damage(const DisplayList& previous, const DisplayList& next, Rect& damage) {
    const std::size_t np = previous.commands.size(), nn = next.commands.size();
    std::size_t head = 0;
    while (head < np && head < nn &&
           display_commands_equal(previous, previous.commands[head], next, next.commands[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < np - head && tail < nn - head &&
           display_commands_equal(previous, previous.commands[np - 1 - tail], next, next.commands[nn - 1 - tail])) {
        ++tail;
    }
    OpenPushes open_p, open_n;
    follow_pushes(previous, np - tail, open_p);
    follow_pushes(next, nn - tail, open_n);
    tail -= tail_under_other_pushes(previous, open_p, next, open_n, tail);
    Rect d{};
    if (!union_run(previous, head, np - tail, d) || !union_run(next, head, nn - tail, d)) return false;
    damage = d;
    return true;
}

} // namespace orvaneui::detail
