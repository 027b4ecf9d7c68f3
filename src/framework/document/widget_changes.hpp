// The widget change queue that built-in controls fill for the host.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// Queues {name, value, live} under the widget name of the element: the first
// non-empty data-orv-name, else id, going up from the element itself (both
// tested on one element before its parent). Nothing is queued when no element
// on the way is named, or for a null element.
void emit_widget_change(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view value, bool live);

} // namespace orvaneui::detail
