// The floating-panel resize and move as router gestures: the press that arms
// them, every step, and the release that records a dock panel's placement
// override with its trace lines. Neither sets event_consumed.
#include "dock/dock_gestures.hpp"

#include "dock/dock_state.hpp"
#include "dock/dock_state_text.hpp"
#include "dock/dock_trace.hpp"
#include "dock/dock_trace_summaries.hpp"
#include "dock/drop_indicator.hpp"
#include "dock/float_panels.hpp"
#include "input/dispatch_context.hpp"
#include "input/input_state.hpp"

#include <string>
#include <utility>

namespace orvaneui::detail {
namespace {

// A floating placement override for the panel at (x, y) of its containing
// block, with the dock trace line `what` + " panel=<id> rect=(x,y,wxh)" and
// the state line after it.
void record_float_override(DocumentImpl& doc, const std::string& dock_id, Rect rect, std::string_view what,
                           std::string_view reason) {
    // The whole entry is replaced, so nothing of an earlier placement stays behind. The position
    // is stored as it comes; callers have to subtract the containing block's origin first.
    Document::DockPlacement& placement = dock_state(doc).dock_overrides[dock_id];
    placement = Document::DockPlacement{true, true, "", 0, 0, rect.x, rect.y, rect.w, rect.h};
    if (dock_trace_enabled()) {
        dock_trace(std::string(what) + " panel=" + dock_id + " rect=" + dock_rect_summary(rect));
    }
    dock_trace_state(doc, reason);
}

// --- resize ----------------------------------------------------------------------

bool press_float_resize(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    // The search fills a local, so a press that finds nothing leaves the dock state untouched.
    DockState::FloatResize resize;
    if (!doc.ui_controls || !find_float_resize_at(doc, input_state(doc).hovered_block, ctx.event.pos, resize)) {
        return false;
    }
    dock_state(doc).float_resize = std::move(resize);
    ctx.result.redraw_requested = true;
    return true;
}

// The element pointer doubles as the running flag: the press sets it, and release and cancel clear
// it by resetting the whole struct.
bool float_resize_running(const DocumentImpl& doc) { return dock_state(doc).float_resize.element != nullptr; }

// A changed style asks for a layout before the next frame or hit test.
void step_float_resize(DispatchContext& ctx) {
    if (!update_float_resize(ctx.doc, ctx.event)) return;
    ctx.doc.layout_dirty = true;
    ctx.result.redraw_requested = true;
}

bool move_float_resize(DispatchContext& ctx) {
    step_float_resize(ctx);
    return true;
}

void cancel_float_resize(DocumentImpl& doc) { dock_state(doc).float_resize = {}; }

bool release_float_resize(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    // The last step has to come before the state is taken out, because update_float_resize reads
    // the gesture from the dock state and does nothing once the element is null.
    step_float_resize(ctx);
    const DockState::FloatResize resize = std::exchange(dock_state(doc).float_resize, {});
    // A panel without a dock id keeps only the style the steps wrote; no override is recorded for
    // it.
    if (!resize.dock_id.empty()) {
        const Rect r = float_resize_rect(resize, ctx.event);
        // The same conversion as the style's left and top, so the override and the element agree.
        const Point p = float_offset({r.x, r.y}, resize.cb_origin);
        const Rect placed{p.x, p.y, r.w, r.h};
        record_float_override(doc, resize.dock_id, placed, "float-resize", "after-float-resize");
        ctx.result.layout_changed = true;
    }
    ctx.result.redraw_requested = true;
    return true;
}

// Makes the same search as a press, into a local that is thrown away, so asking for a cursor
// starts no gesture. There is no event here, so the last pointer position stands in; -1 means no
// resize zone.
int float_resize_cursor(const DocumentImpl& doc, int block) {
    if (block < 0) return -1;
    DockState::FloatResize zone;
    if (!find_float_resize_at(doc, block, input_state(doc).last_pointer, zone)) return -1;
    return cursor_for_float_resize_dir(zone.dir);
}

// --- move ------------------------------------------------------------------------

bool press_float_drag(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    DockState::FloatDrag move;
    if (!doc.ui_controls || !find_float_drag_at(doc, input_state(doc).hovered_block, ctx.event.pos, move)) {
        return false;
    }
    dock_state(doc).float_drag = std::move(move);
    ctx.result.redraw_requested = true;
    return true;
}

bool float_drag_running(const DocumentImpl& doc) { return dock_state(doc).float_drag.element != nullptr; }

bool move_float_drag(DispatchContext& ctx) {
    // Unlike a resize step, this writes no style and asks for no layout: the new position stays in
    // the drag state until the release commits it.
    ctx.redraw_if(update_float_drag(ctx.doc, ctx.event));
    return true;
}

void cancel_float_drag(DocumentImpl& doc) { dock_state(doc).float_drag = {}; }

bool release_float_drag(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    // Commit reads the drag from the dock state, so it must run before the exchange empties it.
    ctx.redraw_if(commit_float_drag(doc, ctx.event));
    DockState::FloatDrag drag = std::exchange(dock_state(doc).float_drag, {});
    ctx.redraw_if(set_drop_indicator(doc, nullptr));
    ctx.result.redraw_requested = true;
    if (drag.dock_id.empty()) return true;
    const Point p = float_offset(float_drag_release_position(drag, ctx.event.pos), drag.cb_origin);
    // A move does not change the size, so the one taken at the press is recorded.
    const Rect placed{p.x, p.y, drag.size.width, drag.size.height};
    record_float_override(doc, drag.dock_id, placed, "float-move", "after-float-move");
    ctx.result.layout_changed = true;
    return true;
}

} // namespace

// Plays press and release in one call: the panel moves by the distance from `press` to the current
// event position. With a panel at (100,100), a press at (110,105) and an event at (160,125), it
// lands at (150,120) unless bounds hold it back. When arming fails it returns false and changes
// nothing.
bool move_floating_panel(DispatchContext& ctx, lxb_dom_element_t* panel, Point press) {
    DockState::FloatDrag move;
    if (!arm_float_drag(ctx.doc, panel, press, move)) return false;
    // Replaces whatever drag was stored; the release below reads it from there and clears it.
    dock_state(ctx.doc).float_drag = std::move(move);
    return release_float_drag(ctx);
}

// Designated initializers must follow the order in which the members are declared, so a new one
// has to go in its place.
const Gesture kFloatResizeGesture{
    .stage = PressStage::BeforeHover,
    .cancelled_by_press = true,
    .press = press_float_resize,
    .running = float_resize_running,
    .move = move_float_resize,
    .release = release_float_resize,
    .cancel = cancel_float_resize,
    .cursor = float_resize_cursor,
};

// Leaves cancelled_by_press and the cursor function at their defaults, which the resize gesture
// sets.
const Gesture kFloatDragGesture{
    .stage = PressStage::BeforeHover,
    .press = press_float_drag,
    .running = float_drag_running,
    .move = move_float_drag,
    .release = release_float_drag,
    .cancel = cancel_float_drag,
};

} // namespace orvaneui::detail
