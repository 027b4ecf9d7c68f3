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

DisplayListDiff diff_display_lists(const DisplayList& previous, const DisplayList& next) {
    DisplayListDiff diff;
    // Scratch kept per thread: diffs run every frame and should not allocate.
    thread_local std::vector<Rect> bounds_p, bounds_n;
    thread_local std::vector<std::uint8_t> known_p, known_n;
    display_command_bounds(previous, bounds_p, known_p);
    display_command_bounds(next, bounds_n, known_n);

    const std::size_t common = std::min(previous.commands.size(), next.commands.size());
    for (std::size_t i = 0; i < common; ++i) {
        const DisplayCommand& p = previous.commands[i];
        const DisplayCommand& n = next.commands[i];
        if (display_commands_equal(previous, p, next, n)) continue;
        ++diff.changed;
        if (known_p[i] == 0 || known_n[i] == 0) {
            if (diff.first_changed_op == kNoDisplayOp) diff.first_changed_op = p.op();
            diff.partial = 0;
            return diff;
        }
        if (diff.first_changed_op == kNoDisplayOp) {
            diff.first_changed_op = p.op();
            diff.first_changed_old = bounds_p[i];
            diff.first_changed_new = bounds_n[i];
        }
        Rect strip;
        if (resize_strip(p, bounds_p[i], n, bounds_n[i], strip)) {
            note_largest(diff, strip, static_cast<std::uint8_t>(DisplayOp::FillRect));
            diff.damage = rect_union(diff.damage, strip);
            continue;
        }
        note_largest(diff, rect_union(bounds_p[i], bounds_n[i]), p.op());
        diff.damage = rect_union(diff.damage, bounds_p[i]);
        diff.damage = rect_union(diff.damage, bounds_n[i]);
    }
    for (std::size_t i = common; i < previous.commands.size(); ++i) {
        if (known_p[i] == 0) {
            diff.partial = 0;
            return diff;
        }
        diff.damage = rect_union(diff.damage, bounds_p[i]);
    }
    for (std::size_t i = common; i < next.commands.size(); ++i) {
        if (known_n[i] == 0) {
            diff.partial = 0;
            return diff;
        }
        diff.damage = rect_union(diff.damage, bounds_n[i]);
    }
    return diff;
}

} // namespace orvaneui::detail
