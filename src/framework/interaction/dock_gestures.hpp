// The dock-tab and floating-panel gestures inside the router: a tab press
// that switches the tab and arms a tab drag, the motion that starts and feeds
// it, its drop, and the release of a floating-panel move or resize; with the
// floating-panel operations of the docking code that the router and the
// cursor query call. Until the docking gestures are in, no press finds a tab,
// a drag handle or a resize zone, so none of these gestures starts.
#pragma once

#include "document/document_impl.hpp"
#include "dock/dock_state.hpp"
#include "interaction/dispatch_context.hpp"
#include "orvaneui/event.hpp"

namespace orvaneui::detail {

// The resize zone of a floating panel on the hit chain under the point,
// filled into the record; false (record untouched) when none.
bool find_float_resize_at(const DocumentImpl& doc, int block, Point pos, DockState::FloatResize& out);
// A floating panel's drag handle on the hit chain, filled into the record.
bool find_float_drag_at(const DocumentImpl& doc, int block, Point pos, DockState::FloatDrag& out);
// Feed the active resize or move; true when the panel changed.
bool update_float_resize(DocumentImpl& doc, const Event& event);
bool update_float_drag(DocumentImpl& doc, const Event& event);
// Cursor code of resize direction bits (n 1, s 2, w 4, e 8): nw or se 8,
// ne or sw 9, w or e 6, n or s 7, anything else 0.
int cursor_for_float_resize_dir(int dir);

// The tab press of a left press with the built-in controls; true when it
// ends the dispatch (a tab of a "documents" pane).
bool dock_tab_press(DispatchContext& ctx);
// The pending tab press and the tab drag during a MouseMove; never ends
// the dispatch.
void dock_pointer_motion(DispatchContext& ctx);
// The releases that end a tab drag, a floating-panel resize and a move;
// each leaves its record idle.
void dock_tab_release(DispatchContext& ctx);
void float_resize_release(DispatchContext& ctx);
void float_move_release(DispatchContext& ctx);

} // namespace orvaneui::detail
