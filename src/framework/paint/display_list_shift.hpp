// Content that only moved: when the commands that differ between two frames
// are mostly the same commands moved by one translation of whole device
// pixels over a backdrop that looks the same everywhere they were and are,
// the retained pixels can be moved instead of drawn again.
#pragma once

#include "paint/display_list.hpp"
#include "paint/display_list_pairing.hpp"

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

// Redraw rectangles kept apart at most: a border's frame and the corner
// strips of rounded boxes in columns stay apart.
inline constexpr std::size_t kMaxShiftRedraws = 64;

// Moving `source` (logical pixels; it may reach past the view) by (dx, dy)
// and then redrawing `redraw` gives the pixels of the next frame inside the
// view, provided that `source` moved by (dx, dy) and cut to the view is what
// lands there: the caller redraws the rest of the moved rectangle that has
// no pixels to come from.
struct DisplayListShift {
    Rect source{};
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::vector<Rect> redraw; // inside the view, none overlapping another
    std::int64_t redraw_area = 0;
};

// Adds a rectangle to a redraw set: it joins a rectangle it meets or
// touches where their bounding box adds little area, else loses what it
// shares with it (touching rectangles stay apart); once the set holds
// kMaxShiftRedraws, it joins the one whose union with it adds the least
// area, and absorbs what that union overlaps.
void add_redraw_rect(std::vector<Rect>& set, const Rect& rect);

// a minus b as up to four rectangles: the bands above and below b, then
// those left and right of it.
std::vector<Rect> rect_difference(const Rect& a, const Rect& b);

// Finds the shift between `previous` and `next`: the translation most of
// what differs moved by (dominant_display_translation), at a whole `scale`
// (at others, the painter's rounding depends on the position), and the
// commands that moved that way or stayed, paired by what they draw
// (pair_display_lists), so that a command added or removed among them
// redraws only its own area. Pairs count only under clips and transforms
// that pair alike, or clips that hold them whole. Every other command drawn
// after the last opaque fill covering the moved area, which the shift would
// carry or cover, joins the redraw, as does every command that pairs with
// nothing and what the moved content leaves uncovered, inside `view`; but a
// plain box around the change that grew at the bottom by the move (its rows
// between the edges alike) moves with it.
// False when there is no such translation, or a command there has no bounds.
bool find_display_list_shift(const DisplayList& previous, const DisplayList& next, const Rect& view, float scale,
                             DisplayListShift& shift);

// What changed where nothing moved, as a shift of nothing: the commands of
// both lists paired in order by what they draw (pair_display_lists), each
// that pairs with nothing, or under clips, opacities or transforms that do
// not pair alike, redraws its own bounds, a resized shape the bands at its
// moved edges. Several changes far apart (a control and a pane's header)
// thus redraw their own areas, not all that lies between them. False when
// the lists hardly pair or a changed command has no bounds.
bool find_display_list_changes(const DisplayList& previous, const DisplayList& next, const Rect& view,
                               DisplayListShift& shift);

} // namespace orvaneui::detail
