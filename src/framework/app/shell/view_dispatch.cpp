// Event dispatch into an App: capture handlers, pointer capture, the
// document, the ordinary handlers, then the activation, change and scroll
// queues.
#include "app/shell/view_dispatch.hpp"

#include "app/shell/binding_calls.hpp"
#include "app/shell/failure_line.hpp"
#include "core/trace.hpp"

#include <vector>

namespace orvaneui::detail {
namespace {

using Handlers = std::vector<App::EventHandler>;

// Every handler runs, whatever the others answer; true when any took the
// event. They see the hovered elements as they are now, deepest first.
bool offer(AppImpl& r, const Handlers& handlers, const Event& event) {
    r.document.hovered_info_chain(r.hover_chain);
    bool taken = false;
    for (const App::EventHandler& handler : handlers) taken = handler(event, r.hover_chain) || taken;
    return taken;
}

DispatchResult dispatch_to_document(AppImpl& r, const Event& event) {
    const TraceSpan span("dispatch");
    return r.renderer.dispatch(r.document, event);
}

void notify_layout_changed(const AppImpl& r) {
    if (r.config.on_layout_changed) call_contained("on_layout_changed", r.config.on_layout_changed);
}

// The activation queue belongs to a released button: a Left release calls
// its click bindings, any other release drops it.
bool take_activations(AppImpl& r, const Event& event) {
    if (event.type != EventType::MouseUp) return false;
    const std::vector<std::string> activated = r.document.take_activated_widgets();
    return event.button == MouseButton::Left && call_click_bindings(r, activated);
}

// Scrolled virtual lists show a new window only after a rebuild.
bool take_scrolls(AppImpl& r) {
    if (r.document.take_widget_scrolls().empty() || !r.view_builder) return false;
    r.scroll_rebuild = true;
    r.dirty = true;
    r.rebuild_requested = true;
    return true;
}

} // namespace

bool dispatch_loaded_view_event(AppImpl& r, const Event& event) {
    if (!r.capture_handlers.empty()) {
        const Handlers capture = r.capture_handlers;
        if (offer(r, capture, event)) {
            r.dirty = true;
            return true;
        }
    }
    // The same copy serves both phases: a handler registered during the
    // first (or by on_layout_changed) runs from the next event. Most events
    // meet no handler; an empty list is not copied.
    Handlers handlers;
    if (!r.event_handlers.empty()) handlers = r.event_handlers;
    if (event.type == EventType::MouseMove && r.pointer_captured && !handlers.empty() && offer(r, handlers, event)) {
        r.dirty = true;
        return true;
    }
    if (event.type == EventType::Resize) r.dirty = true;

    const DispatchResult result = dispatch_to_document(r, event);
    if (result.redraw_requested || result.invalidate_view) r.dirty = true;
    // A dock gesture that restructured the document settled it without the
    // stylesheet rematch that loading the whole view again makes redundant:
    // that load is due before the next frame, or new panes show unstyled.
    if (r.view_loaded && r.view_builder && r.document.take_dock_structure_changed()) {
        r.view_loaded = false;
        r.rebuild_requested = true;
        r.dirty = true;
    }
    if (result.layout_changed) notify_layout_changed(r);
    if (!result.event_consumed && !handlers.empty() && offer(r, handlers, event)) {
        r.dirty = true;
        // The handler took the release: no click follows it. Changes and
        // scrolls wait for a later event.
        if (event.type == EventType::MouseUp) r.document.take_activated_widgets();
        return true;
    }

    bool changed = result.redraw_requested || result.event_consumed || result.invalidate_view;
    changed = take_activations(r, event) || changed;
    changed = deliver_widget_changes(r, result.color_drag) || changed;
    changed = take_scrolls(r) || changed;
    return changed;
}

} // namespace orvaneui::detail
