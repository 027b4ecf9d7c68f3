// Replaying recorded commands into a painter.
#pragma once

#include "orvaneui/painter.hpp"
#include "paint/display_list.hpp"

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

// Issues the command's Painter call with its fields converted back. Invalid
// payload slices replay as empty text; a path block too short for its header
// and stops is not drawn; ops 26 to 255 do nothing.
void replay_display_command(const DisplayList& list, const DisplayCommand& command, Painter& painter);

// Every command in order.
void replay_display_list(const DisplayList& list, Painter& painter);

// The commands that can draw inside `area` (the list's coordinates), in
// order: clip, opacity and transform commands always, drawing commands whose
// device bounds (grown for antialiasing, and for text by half its pixel size
// for glyphs that reach past the measured box) meet the area or are unknown,
// and transform groups whose bounds meet it; none drawn before an opaque
// plain fill under no push that covers the area, and no border ring whose
// hole holds it. `bounds` and `known` are scratch. Returns how many drawing
// commands were left out.
std::uint32_t replay_display_list_within(const DisplayList& list, Painter& painter, const Rect& area,
                                         std::vector<Rect>& bounds, std::vector<std::uint8_t>& known);

// The same with the bounds already worked out (display_command_bounds of
// the list), for many areas of one list.
std::uint32_t replay_display_list_within_bounds(const DisplayList& list, Painter& painter, const Rect& area,
                                                const std::vector<Rect>& bounds,
                                                const std::vector<std::uint8_t>& known);

} // namespace orvaneui::detail
