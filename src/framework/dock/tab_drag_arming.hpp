// Arming a tab drag: the record a press on a dock tab fills, and the same
// record made again from a pending press by panel id (the pressed tab's
// element may have been replaced by a rebuild since).
#pragma once

#include "dock/dock_state.hpp"

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

struct DocumentImpl;

// Fills the drag's descriptive fields from the tab and its pane: source pane
// id, kind, trimmed title, the pane's tab ids, and (when the pane has a
// block) its bounds and the placement its attributes declare.
void capture_tab_drag_metadata(const DocumentImpl& doc, DockState::TabDrag& drag, lxb_dom_element_t* tab,
                               lxb_dom_element_t* pane);

// Makes the document's tab drag (not started) from the pending press; false
// when the tab or its pane is gone, or the pane is a "documents" pane.
bool arm_tab_drag_from_pending_press(DocumentImpl& doc, const DockState::PendingTabPress& press);

} // namespace orvaneui::detail
