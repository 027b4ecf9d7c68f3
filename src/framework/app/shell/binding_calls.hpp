// The document's activation and change queues turned into calls of the App's
// click, change and commit bindings.
//
// Every call runs from a copy of its handler gathered before the first one
// runs, so a callback that rebuilds the view, loads HTML or registers
// handlers (all of which replace the binding lists) disturbs none of the
// calls still pending. A failing callback is printed under its label
// ("click callback", "change callback") and the next call follows.
#pragma once

#include "app/shell/app_impl.hpp"

#include <string>
#include <vector>

namespace orvaneui::detail {

// Calls, for each activated name in order, every click binding of that
// name in binding order. True when any call returned normally (each such
// call also sets dirty).
bool call_click_bindings(AppImpl& record, const std::vector<std::string>& activated);

// Takes the change queue and delivers it: during a colour-field drag
// (`color_drag`) the live changes go at once and the final ones are held;
// the first event after the drag delivers the held ones with its own,
// merged by widget name. True when a change was held or a call returned
// normally (each also sets dirty).
bool deliver_widget_changes(AppImpl& record, bool color_drag);

// One entry per widget name, at the position of the name's first change,
// with its last value; live only when every merged change was live.
std::vector<Document::WidgetChange> coalesce_by_name(std::vector<Document::WidgetChange> changes);

} // namespace orvaneui::detail
