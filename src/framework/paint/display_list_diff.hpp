// Comparing recorded frames: command equality and the damage between two lists.
#pragma once

#include "paint/display_list.hpp"

#include <cstdint>

namespace orvaneui::detail {

// What changed between two frames.
struct DisplayListDiff {
    std::uint8_t partial = 1;      // 0: some change has no known bounds, redraw everything
    Rect damage{};                 // union of damaged rectangles; empty when nothing changed
    std::int32_t changed = 0;      // differing commands among the positions both lists have
    std::uint8_t first_changed_op = kNoDisplayOp; // op of the first difference, from the previous list
    Rect first_changed_old{};      // its device bounds in the previous list
    Rect first_changed_new{};      // and in the new list
    std::uint8_t largest_changed_op = kNoDisplayOp;
    Rect largest_changed_rect{};   // the largest damage rectangle of one difference
};

// Whether two commands draw the same. Text and paths compare their payload
// bytes, not where in the payload they sit; an invalid slice is empty.
bool display_commands_equal(const DisplayList& a, const DisplayCommand& command_a, const DisplayList& b,
                            const DisplayCommand& command_b);

// Damage from `previous` to `next`, command by command in pairs, plus the
// bounds of commands removed from or added at the end. Bounds here and in
// the aligned damage are grown by how far a command may paint past them
// (display_command_reach). Given a `view`, only damage inside it counts, so
// that what changed off it (a page growing below the viewport) does not
// widen the damage inside. Pairs follow the
// positions until a push or pop meets another command; drawing commands
// and whole push-to-pop groups added or removed before it (content that
// came into view or left it) then damage their own bounds and the pairing
// resumes, so that content that only moved damages its old and new bounds
// and what did not move compares equal. When no pairing resumes, all that
// both lists still draw is damage. Pushes and pops are only ever paired
// with their own kind, so equal commands outside the damage draw under the
// same state.
DisplayListDiff diff_display_lists(const DisplayList& previous, const DisplayList& next,
                                   const Rect* view = nullptr);

// Damage from `previous` to `next` when the two agree on a common head and
// tail of commands and differ only in the run between: the union of the
// device bounds of the drawing commands in that run, in both lists. A command
// inserted or removed thus damages only its own area, where the diff by
// position damages everything after it. Tail commands under a clip, opacity
// or transform that differs between the lists join the run: what moved, or
// stayed under a clip that changed, damages its old and new bounds. False
// when the run cannot be bounded: a drawing command in it without bounds.
bool aligned_display_list_damage(const DisplayList& previous, const DisplayList& next, Rect& damage,
                                 const Rect* view = nullptr);

} // namespace orvaneui::detail
