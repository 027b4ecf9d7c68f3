// One text of a document's whole dock state, written to the dock trace after
// each gesture and after layout passes that changed it, so that two
// consecutive state lines show what a step did to the arrangement.
//
// The text is "overrides={O} active={A} graph={G} warnings={W} rendered={R}",
// each list sorted by bytes, duplicates once, entries separated by ";":
//   O  <panel>=<placement summary>, one per runtime override
//   A  <pane>-><panel>, one per remembered active tab
//   G  <id>->float or <id>-><parent>:<side>: the panes' placement attributes
//      (data-orv-dock-floating, -side, -parent), each pane's tabs docked on it
//      as "tab", then the present overrides replacing those edges
//   W  cycle:<a>-><b>->...-><a> for each parent chain that loops; "none"
//   R  <pane>@(x,y,wxh):<placement>:tabs=[<ids joined by |>], one per pane
//      with an id; placement "document", "float", <parent>:<side> or
//      "unplaced"
// Panes are visited in block order, so the text reflects the last layout.
#pragma once

#include <string>
#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// Reads the document only.
std::string dock_state_text(const DocumentImpl& doc);

// While tracing is on: builds the text, remembers it as the document's last
// traced state and writes "state reason=<reason> <text>". Nothing otherwise.
void dock_trace_state(DocumentImpl& doc, std::string_view reason);

// The same, but only when the text differs from the last traced state.
void dock_trace_state_if_changed(DocumentImpl& doc, std::string_view reason);

} // namespace orvaneui::detail
