// How one input event reaches an App: its capture handlers, the document,
// its event handlers, and the bindings that the document's widget queues
// call.
//
// Handler lists are copied before they are walked, so a handler may register
// handlers, rebuild the view or load HTML without disturbing the calls still
// pending; what it registers runs from the next event on. A capture or event
// handler that throws ends the dispatch (the exception goes to the caller,
// the later handlers of its phase do not run and the queues stay in the
// document); failing click, change and commit callbacks and on_layout_changed
// are printed and contained.
#pragma once

#include "app/shell/app_impl.hpp"
#include "orvaneui/event.hpp"

namespace orvaneui::detail {

// Offers the event to the application and the document; true when
// something changed that needs a new frame. Every event ends by taking the
// scroll queue: with a builder installed, scrolled lists ask for a rebuild
// (scroll_rebuild, rebuild_requested).
bool dispatch_loaded_view_event(AppImpl& record, const Event& event);

} // namespace orvaneui::detail
