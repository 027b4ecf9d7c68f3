// Dock gestures: no tab, drag handle or resize zone is recognised yet. The
// releases still end their gestures, so records never outlive a MouseUp.
#include "interaction/dock_gestures.hpp"
#include "dock/dock_state.hpp"

#include "orvaneui/event.hpp"

namespace orvaneui::detail {

bool find_float_resize_at(const DocumentImpl&, int, Point, DockState::FloatResize&) { return false; }

bool find_float_drag_at(const DocumentImpl&, int, Point, DockState::FloatDrag&) { return false; }

bool update_float_resize(DocumentImpl&, const Event&) { return false; }

bool update_float_drag(DocumentImpl&, const Event&) { return false; }

// Directions are bits, and only the four edges and the four corners between neighbouring edges
// match. s and e give 2 | 8 = 10, hence NwseResize; 0 or an opposing pair such as n | s = 3 falls
// through to Default.
int cursor_for_float_resize_dir(int dir) {
    constexpr int n = 1, s = 2, w = 4, e = 8;
    if (dir == (n | w) || dir == (s | e)) return int(CursorCode::NwseResize);
    if (dir == (n | e) || dir == (s | w)) return int(CursorCode::NeswResize);
    if (dir == w || dir == e) return int(CursorCode::EwResize);
    if (dir == n || dir == s) return int(CursorCode::NsResize);
    return int(CursorCode::Default);
}

bool dock_tab_press(DispatchContext&) { return false; }

void dock_pointer_motion(DispatchContext&) {}

// Clears both stages of a tab gesture, the armed press and the running drag, so a release before
// the drag started leaves nothing armed either.
void dock_tab_release(DispatchContext& ctx) {
    dock_state(ctx.doc).tab_drag = {};
    dock_state(ctx.doc).pending_tab_press = {};
}

// The record is reset and a redraw requested whether or not a resize was running.
void float_resize_release(DispatchContext& ctx) {
    dock_state(ctx.doc).float_resize = {};
    ctx.result.redraw_requested = true;
}

void float_move_release(DispatchContext& ctx) {
    dock_state(ctx.doc).float_drag = {};
    ctx.result.redraw_requested = true;
}

} // namespace orvaneui::detail
