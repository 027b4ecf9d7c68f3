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

DisplayListDiff diff_display_lists(const DisplayList& previous, const DisplayList& next) {
    DisplayListDiff diff;
    BoundsWalk wp{previous, TransformWalk{}};
    BoundsWalk wn{next, TransformWalk{}};
    const auto count_p = static_cast<std::uint32_t>(previous.commands.size());
    const auto count_n = static_cast<std::uint32_t>(next.commands.size());
    const std::uint32_t common = std::min(count_p, count_n);
    std::uint32_t i = 0;
    for (; i < common; wp.follow(i), wn.follow(i), ++i) {
        const DisplayCommand& p = previous.commands[i];
        const DisplayCommand& n = next.commands[i];
        if (display_commands_equal(previous, p, next, n)) continue;
        ++diff.changed;
        Rect bp, bn;
        if (!wp.bounds(i, bp) || !wn.bounds(i, bn)) {
            if (diff.first_changed_op == kNoDisplayOp) diff.first_changed_op = p.op();
            diff.partial = 0;
            return diff;
        }
        if (diff.first_changed_op == kNoDisplayOp) {
            diff.first_changed_op = p.op();
            diff.first_changed_old = bp;
            diff.first_changed_new = bn;
        }
        Rect strip;
        if (resize_strip(p, bp, n, bn, strip)) {
            note_largest(diff, strip, static_cast<std::uint8_t>(DisplayOp::FillRect));
            diff.damage = rect_union(diff.damage, strip);
            continue;
        }
        note_largest(diff, rect_union(bp, bn), p.op());
        diff.damage = rect_union(diff.damage, bp);
        diff.damage = rect_union(diff.damage, bn);
    }
    // Commands removed from the end, then commands added at it.
    for (BoundsWalk* w : {&wp, &wn}) {
        const auto count = static_cast<std::uint32_t>(w->list.commands.size());
        for (std::uint32_t k = common; k < count; w->follow(k), ++k) {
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
    std::vector<std::uint32_t> clip, opacity, transform;
};

void follow_pushes(const DisplayList& list, std::size_t end, OpenPushes& open) {
    auto pop = [](std::vector<std::uint32_t>& v) {
        if (!v.empty()) v.pop_back();
    };
    for (std::size_t i = 0; i < end; ++i) {
        switch (DisplayOp(list.commands[i].op())) {
        case DisplayOp::PushClip: open.clip.push_back(std::uint32_t(i)); break;
        case DisplayOp::PopClip: pop(open.clip); break;
        case DisplayOp::PushOpacity: open.opacity.push_back(std::uint32_t(i)); break;
        case DisplayOp::PopOpacity: pop(open.opacity); break;
        case DisplayOp::PushTransform: open.transform.push_back(std::uint32_t(i)); break;
        case DisplayOp::PopTransform: pop(open.transform); break;
        default: break;
        }
    }
}

bool same_pushes(const DisplayList& a, const std::vector<std::uint32_t>& pa, const DisplayList& b,
                 const std::vector<std::uint32_t>& pb) {
    if (pa.size() != pb.size()) return false;
    for (std::size_t k = 0; k < pa.size(); ++k) {
        if (!display_commands_equal(a, a.commands[pa[k]], b, b.commands[pb[k]])) return false;
    }
    return true;
}

bool is_drawing(const DisplayCommand& c) {
    switch (DisplayOp(c.op())) {
    case DisplayOp::PushClip:
    case DisplayOp::PopClip:
    case DisplayOp::PushOpacity:
    case DisplayOp::PopOpacity:
    case DisplayOp::PushTransform:
    case DisplayOp::PopTransform: return false;
    default: return c.op() < kDisplayOpCount;
    }
}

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
    if (!same_pushes(previous, open_p.clip, next, open_n.clip) ||
        !same_pushes(previous, open_p.opacity, next, open_n.opacity) ||
        !same_pushes(previous, open_p.transform, next, open_n.transform)) {
        return false;
    }
    Rect d{};
    if (!union_run(previous, head, np - tail, d) || !union_run(next, head, nn - tail, d)) return false;
    damage = d;
    return true;
}

} // namespace orvaneui::detail
