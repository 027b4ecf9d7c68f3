// Content that only moved: when the commands that differ between two frames
// are mostly the same commands moved by one translation of whole device
// pixels over a backdrop that looks the same everywhere they were and are,
// the retained pixels can be moved instead of drawn again.
#pragma once

#include "paint/display_list.hpp"
#include "paint/display_list_diff.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace orvaneui::detail {

// Redraw rectangles kept apart at most.
inline constexpr std::size_t kMaxShiftRedraws = 8;

// Moving `source` (logical pixels; it may reach past the view) by (dx, dy)
// and then redrawing `redraw` gives the pixels of the next frame inside the
// view, provided that `source` moved by (dx, dy) and cut to the view is what
// lands there: the caller redraws the rest of the moved rectangle that has
// no pixels to come from.
struct DisplayListShift {
    Rect source{};
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::vector<Rect> redraw; // inside the view, pairwise apart
    std::int64_t redraw_area = 0;
};

// Whether `moved` of list `b` draws what `command` of list `a` draws, moved
// by (dx, dy) logical pixels, to the pixel: plain rectangles, unblurred
// square shadows, level and upright lines on 1/16 steps, images and clips
// moved any way, text moved down or up; never other ops.
bool display_command_translated(const DisplayList& a, const DisplayCommand& command, const DisplayList& b,
                                const DisplayCommand& moved, std::int32_t dx, std::int32_t dy);

// Adds a rectangle to a redraw set: it absorbs the rectangles it meets or
// touches, and once the set holds kMaxShiftRedraws, the one whose union
// with it adds the least area.
void add_redraw_rect(std::vector<Rect>& set, const Rect& rect);

// a minus b as up to four rectangles: the bands above and below b, then
// those left and right of it.
std::vector<Rect> rect_difference(const Rect& a, const Rect& b);

// Finds the shift between `previous` and `next` from the diff's `changes`
// (complete, from a partial diff over `view`): the translation most of the
// changed area moved by, at a whole `scale` (at others, the painter's
// rounding depends on the position). Commands moved
// that way under clips that stay only count while they lie wholly inside
// them; every other command drawn after the last opaque fill covering the
// moved area, which the shift would carry or cover, joins the redraw, as
// does what the moved content leaves uncovered and every other change.
// False when there is no such translation, or a command there has no bounds.
bool find_display_list_shift(const DisplayList& previous, const DisplayList& next,
                             std::span<const DisplayListChange> changes, const Rect& view, float scale,
                             DisplayListShift& shift);

} // namespace orvaneui::detail
