// How one input event reaches an App: its handlers, the document, and the
// bindings the document's widget queues call.
#pragma once

#include "app/shell/app_impl.hpp"
#include "orvaneui/event.hpp"

namespace orvaneui::detail {

// Offers the event to the application and the document; true when
// something changed that needs a new frame.
bool dispatch_loaded_view_event(AppImpl& record, const Event& event);

} // namespace orvaneui::detail
