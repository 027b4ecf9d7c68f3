// Docking's gestures as the router drives them (input/gesture.hpp): a
// floating panel's resize and move (float_gestures.cpp), and the tab drag a
// press on a dock tab arms, with the pending tab press that may arm it again
// by panel id (dock_gestures.cpp). Both tab records end at every MouseUp.
#pragma once

#include "input/gesture.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

// A left press on a floating panel's rim or grip (with the built-in
// controls) resizes it, rewriting its style at every step; the release
// records a dock panel's placement override.
extern const Gesture kFloatResizeGesture;
// A left press on a drag handle moves the panel by a drawn offset; the
// release writes the position into its style once and records a dock
// panel's placement override.
extern const Gesture kFloatDragGesture;
// A left press on a tab (with the built-in controls) switches it, records a
// pending press and arms the drag; on a tab of a "documents" pane the press
// ends the dispatch and never drags. Past 6 px of motion the drag starts:
// the ghost and the drop indicator follow the pointer, and the release
// moves, splits or tears the tab off and settles the document once. The
// only tab of a floating panel (its title) is not torn off: where a tear-out
// would land, the release moves its panel as a drag of the title bar does.
// The motion always goes on to hover.
extern const Gesture kTabDragGesture;
// A tab press waits here for its release; motion past 6 px arms the drag by
// panel id when the press's record was lost (a rebuild replaced the tab).
extern const Gesture kPendingTabGesture;

// Moves `panel` (a floating panel) as a drag of its title bar from `press`
// to the event's pointer does, recording a dock panel's placement override;
// false when the panel has no block.
bool move_floating_panel(DispatchContext& ctx, lxb_dom_element_t* panel, Point press);

} // namespace orvaneui::detail
