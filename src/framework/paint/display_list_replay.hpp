// Replaying recorded commands into a painter.
#pragma once

#include "orvaneui/painter.hpp"
#include "paint/display_list.hpp"

namespace orvaneui::detail {

// Issues the command's Painter call with its fields converted back. Invalid
// payload slices replay as empty text; a path block too short for its header
// and stops is not drawn; ops 26 to 255 do nothing.
void replay_display_command(const DisplayList& list, const DisplayCommand& command, Painter& painter);

// Every command in order.
void replay_display_list(const DisplayList& list, Painter& painter);

} // namespace orvaneui::detail
