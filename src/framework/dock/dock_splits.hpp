// Dock surgery on the arrangement: splitting a pane or the window edge for a
// new pane, removing an emptied pane or split from its parent split, making
// a new pane, and tearing a tab off into a new floating panel. Sizes are
// written as the children's inline flex styles.
#pragma once

#include "dock/drop_target.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <string>
#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// "flex:0 0 <px>px" followed by `tail` (";min-width:0;min-height:0" by default).
std::string flex_basis_style(int px, std::string_view tail = ";min-width:0;min-height:0");

// The first number of the element's flex declaration; 0 without one. Zero
// or less marks a fixed-size child of a split.
double flex_grow_factor(lxb_dom_element_t* element);

// Removes a pane or split with one adjacent splitter; a fixed neighbour grows
// by the freed extent; a split left without panes goes too, upwards, but the
// float host never does. A split left with one child is not unwrapped.
void remove_from_split(DocumentImpl& doc, lxb_dom_element_t* element);

// Puts the new pane beside the target (a pane, or the root split at a window
// edge) on the zone's side: joined into the target's parent split when it
// runs the same way, else wrapped with the target in a new split. Nothing
// when either is null.
void dock_split(DocumentImpl& doc, lxb_dom_element_t* target, DropZone zone, lxb_dom_element_t* new_pane,
                bool window_edge);

// A new detached pane (tab bar with strip and toolbar slot, hidden shelf,
// body) for the panel id and kind; null when an element cannot be made.
lxb_dom_element_t* dock_create_pane(DocumentImpl& doc, std::string_view panel_id, std::string_view kind);

// A new floating panel around the tab and its body panel near the pointer,
// w x h (320 x 220 when not positive) kept inside the float host; null when
// it cannot be made or there is nowhere to put it.
lxb_dom_element_t* dock_spawn_floating_panel(DocumentImpl& doc, lxb_dom_element_t* tab, lxb_dom_element_t* body,
                                             Point pointer, int w, int h, std::string_view kind,
                                             std::string_view panel_id);

} // namespace orvaneui::detail
