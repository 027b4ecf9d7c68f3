// The built-in controls as the router's click handlers (input/click_handler.hpp):
// what a press, a release and a click do on each kind of control, and the
// hover and Escape reactions of the menus and transient layers. The assembly
// lists them in the router's table.
#pragma once

#include "input/click_handler.hpp"

namespace orvaneui::detail {

// Open dropdown lists, menus and popovers close on a click outside them and
// on Escape.
extern const ClickHandler kTransientLayerClicks;
// Checkboxes, radios and switches flip on the press.
extern const ClickHandler kCheckboxClicks;
// Foldouts, tree chevrons and rows act on the press (a draggable tree row
// arms its drag, a select row selects).
extern const ClickHandler kTreeRowClicks;
extern const ClickHandler kDropdownClicks;
extern const ClickHandler kButtonGroupClicks;
extern const ClickHandler kMenuItemClicks;
// Menu triggers; a menubar switches menus under the hovering pointer.
extern const ClickHandler kMenuTriggerClicks;
extern const ClickHandler kPopoverClicks;
extern const ClickHandler kButtonClicks;

} // namespace orvaneui::detail
