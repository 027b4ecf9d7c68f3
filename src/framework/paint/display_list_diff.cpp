// Command equality and the damage diff between two recorded frames.
#include "paint/display_list_diff.hpp"

#include "paint/display_list_bounds.hpp"

#include <algorithm>
#include <climits>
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

bool is_push(const DisplayCommand& c) {
    return c.is(DisplayOp::PushClip) || c.is(DisplayOp::PushOpacity) || c.is(DisplayOp::PushTransform);
}
bool is_pop(const DisplayCommand& c) {
    return c.is(DisplayOp::PopClip) || c.is(DisplayOp::PopOpacity) || c.is(DisplayOp::PopTransform);
}
bool is_push_or_pop(const DisplayCommand& c) { return is_push(c) || is_pop(c); }

std::int32_t clamp_i32(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

Rect grown(const Rect& r, std::int32_t by) {
    if (by <= 0) return r;
    return Rect{clamp_i32(std::int64_t{r.x} - by), clamp_i32(std::int64_t{r.y} - by),
                clamp_i32(std::int64_t{r.w} + 2 * by), clamp_i32(std::int64_t{r.h} + 2 * by)};
}

// Device bounds of command i as display_command_bounds gives them, grown by
// how far the command may paint past them; computed only for the commands
// the diff looks at, while the walks follow every command.
struct BoundsWalk {
    const DisplayList& list;
    TransformWalk walk;

    bool bounds(std::uint32_t i, Rect& out) const {
        if (walk.overflowed() || !display_command_device_bounds(list, i, walk.current(), out)) return false;
        out = grown(out, display_command_reach(list.commands[i]));
        return true;
    }
    void follow(std::uint32_t i) {
        const DisplayCommand& c = list.commands[i];
        walk.follow(c);
        if (is_push(c)) ++open;
        else if (is_pop(c)) open == 0 ? void(unopened_pop = true) : void(--open);
    }
    std::uint32_t open = 0;    // pushes not popped yet
    bool unopened_pop = false; // a pop came with nothing open
};

// Adds a damaged rectangle, the part inside `view` alone when there is one.
void add_damage(DisplayListDiff& diff, const Rect& r, const Rect* view) {
    diff.damage = rect_union(diff.damage, view != nullptr ? rect_intersection(r, *view) : r);
}

// Commands added or removed before a push or pop are passed over up to
// this many at a time.
constexpr std::uint32_t kRealignReach = 64;

// How many commands of `list` from `from` come before the first one that
// lies outside every push they open and equals `target` of `other` (else,
// when none does, has its op): drawing commands, and whole push-to-pop
// groups (content that came into view or left it). 0 when none does within
// reach, or the run pops what it did not push.
std::uint32_t run_before(const DisplayList& list, std::uint32_t from, const DisplayList& other,
                         const DisplayCommand& target) {
    const auto count = static_cast<std::uint32_t>(list.commands.size());
    std::uint32_t depth = 0, same_op = 0;
    for (std::uint32_t k = 0; k <= kRealignReach && from + k < count; ++k) {
        const DisplayCommand& c = list.commands[from + k];
        if (depth == 0 && c.op() == target.op()) {
            if (display_commands_equal(list, c, other, target)) return k;
            if (same_op == 0) same_op = k;
        }
        if (is_push(c)) ++depth;
        else if (is_pop(c) && depth-- == 0) break;
    }
    return same_op;
}

// Damages the bounds of the drawing commands among `count` commands of one
// list from `from` on (a balanced run); false when one has none.
bool damage_run(BoundsWalk& w, std::uint32_t from, std::uint32_t count, DisplayListDiff& diff, const Rect* view) {
    for (std::uint32_t k = from; k < from + count; w.follow(k), ++k) {
        if (is_push_or_pop(w.list.commands[k])) continue;
        Rect b;
        if (!w.bounds(k, b)) return false;
        note_largest(diff, b, w.list.commands[k].op());
        add_damage(diff, b, view);
    }
    return true;
}

// Damages the bounds of every drawing command of one list from `from` to
// its end; pushes and pops draw nothing themselves. False when a drawing
// command has no bounds or the list pops what it never pushed.
bool damage_rest(BoundsWalk& w, std::uint32_t from, DisplayListDiff& diff, const Rect* view) {
    const auto count = static_cast<std::uint32_t>(w.list.commands.size());
    for (std::uint32_t k = from; k < count; w.follow(k), ++k) {
        const DisplayCommand& c = w.list.commands[k];
        if (is_push(c)) continue;
        if (is_pop(c)) {
            if (w.open == 0) return false;
            continue;
        }
        Rect b;
        if (!w.bounds(k, b)) return false;
        add_damage(diff, b, view);
    }
    return !w.unopened_pop;
}

} // namespace

DisplayListDiff diff_display_lists(const DisplayList& previous, const DisplayList& next, const Rect* view) {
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
            // Commands added or removed before a push or pop: they damage
            // where they draw, and the two lists pair their pushes and pops
            // again, so that what follows compares as it moved.
            const std::uint32_t added = run_before(next, j, previous, p);
            const std::uint32_t removed = run_before(previous, i, next, n);
            if (diff.first_changed_op == kNoDisplayOp) diff.first_changed_op = p.op();
            if (added == 0 && removed == 0) {
                // No pairing resumes: all that both lists still draw is damage.
                if (!damage_rest(wp, i, diff, view) || !damage_rest(wn, j, diff, view)) diff.partial = 0;
                return diff;
            }
            const bool adds = added != 0 && (removed == 0 || added <= removed);
            if (!(adds ? damage_run(wn, j, added, diff, view) : damage_run(wp, i, removed, diff, view))) {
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
            add_damage(diff, strip, view);
            continue;
        }
        note_largest(diff, rect_union(bp, bn), pc.op());
        add_damage(diff, bp, view);
        add_damage(diff, bn, view);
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
            add_damage(diff, b, view);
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
bool union_run(const DisplayList& list, std::size_t first, std::size_t end, const Rect* view, Rect& damage) {
    if (first >= end) return true;
    std::vector<Rect> bounds;
    std::vector<std::uint8_t> known;
    display_command_bounds(list, bounds, known);
    for (std::size_t i = first; i < end; ++i) {
        if (!is_drawing(list.commands[i])) continue;
        if (known[i] == 0) return false;
        const Rect b = grown(bounds[i], display_command_reach(list.commands[i]));
        damage = rect_union(damage, view != nullptr ? rect_intersection(b, *view) : b);
    }
    return true;
}

} // namespace

bool aligned_display_list_damage(const DisplayList& previous, const DisplayList& next, Rect& damage,
                                 const Rect* view) {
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
    if (!union_run(previous, head, np - tail, view, d) || !union_run(next, head, nn - tail, view, d)) return false;
    damage = d;
    return true;
}

} // namespace orvaneui::detail
