// Pairing the commands of two recorded frames: what stayed (equal, in place)
// and what moved by one translation, in order, so that a command added or
// removed pairs with nothing while the commands around it still pair.
//
// Invariants of a pairing: pairs never cross (a later command of one list
// pairs only with a later command of the other), and each command belongs to
// at most one pair.
#pragma once

#include "paint/display_list.hpp"

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

// A translation in logical pixels.
struct DisplayTranslation {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

// Whether `moved` of list `b` draws what `command` of list `a` draws, moved
// by (dx, dy) logical pixels, to the pixel but in its residue
// (display_command_move_residue): filled rectangles, rounded fills,
// unblurred shadows and rings, blurred shadows drawn from their texture or
// outer ones from a box gradient, level and upright linear
// gradients, level and upright lines on 1/16 steps, images and clips moved any way,
// text and stroked rectangles moved down or up; never other ops.
bool display_command_translated(const DisplayList& a, const DisplayCommand& command, const DisplayList& b,
                                const DisplayCommand& moved, std::int32_t dx, std::int32_t dy);

// The translation most of what differs between the lists moved by: each
// command between their common head and tail votes for the translations
// that carry it onto a command of the other list drawing the same (its
// text, colour and size), with one vote shared among them; a command with
// more than a few such candidates (a repeated box) does not vote. False when
// nothing moved that way.
bool dominant_display_translation(const DisplayList& previous, const DisplayList& next, DisplayTranslation& t);

// How far from an edge of a box the pixels of a solid shape depend on where
// that edge is: 0 for a plain fill, its corners for a rounded fill, what a
// shadow's blur, spread, corners and offsets reach. -1 for ops whose pixels
// all depend on the size (gradients, patterns) or that have no box.
std::int32_t display_command_edge_zone(const DisplayCommand& command);

// Where a command moved by whole pixels may still differ from one drawn
// there, given its device bounds there: the corner squares (grown by what
// antialiasing reaches) of varying rounded fills, rounded unblurred shadows
// other than rings of one width, and linear gradients with varying radii,
// whose curves round differently from place to place. Empty for other ops:
// rounded fills, rings of one width and level or upright gradients with one
// radius are drawn from their distance field.
std::vector<Rect> display_command_move_residue(const DisplayCommand& command, const Rect& bounds);

// Resized: a solid shape that kept its place, colour and corners while its
// size changed (a page, panel or section background, border or shadow that
// grew or shrank): only its pixels near the edges that moved change.
enum class PairKind : std::uint8_t { None, Stayed, Moved, Resized };

struct DisplayListPairing {
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::vector<std::uint32_t> next_of;     // per command of the previous list, kNone when unpaired
    std::vector<std::uint32_t> previous_of; // per command of the next list
    std::vector<PairKind> kind;             // per command of the previous list

    PairKind kind_of_next(std::uint32_t j) const { return previous_of[j] == kNone ? PairKind::None : kind[previous_of[j]]; }
    void unpair(std::uint32_t i);
};

// Pairs the lists in order: a command with the other list's command at the
// same step when it draws the same there (stayed), moved by `t` (moved) or
// only resized;
// where they do not pair, the walk resumes at the nearest pairing within
// reach (commands added, removed or replaced), leaving what it passed over
// unpaired. False when the walk would cost more than a few comparisons per
// command (lists that hardly pair).
bool pair_display_lists(const DisplayList& previous, const DisplayList& next, DisplayTranslation t,
                        DisplayListPairing& pairing);

} // namespace orvaneui::detail
