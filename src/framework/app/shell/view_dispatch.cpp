// Event dispatch into an App's document. For now only the document phase
// runs: the capture and event handlers and the binding calls from the
// widget queues are not offered the event, and the queues stay queued.
#include "app/shell/view_dispatch.hpp"

#include "core/trace.hpp"

namespace orvaneui::detail {

bool dispatch_loaded_view_event(AppImpl& record, const Event& event) {
    if (event.type == EventType::Resize) record.dirty = true;
    DispatchResult result;
    {
        const TraceSpan span("dispatch");
        result = record.renderer.dispatch(record.document, event);
    }
    if (result.redraw_requested || result.invalidate_view) record.dirty = true;
    return result.redraw_requested || result.event_consumed || result.invalidate_view;
}

} // namespace orvaneui::detail
