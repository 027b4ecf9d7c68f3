// Questions asked of the dock arrangement, which is the live DOM itself:
// panes (class "tvr-dockpane"), their tabs ("tvr-dockpane__tab") and the ids
// that name them. None of these changes the DOM.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// The panel id a tab shows: its data-tvr-target without one leading "#" and,
// when the rest is longer than 5 characters, without a trailing "-body".
// Empty when the tab has no data-tvr-target.
std::string dockpane_tab_panel_id(lxb_dom_element_t* tab);

// The pane's id: data-orv-name after a "pane-" prefix; else the data-tvr-dock-id
// of the floating panel around it; else the panel id of its first selected
// tab, or of its first tab. Empty for null or when nothing names it.
std::string pane_panel_id(lxb_dom_element_t* pane);

// The distinct non-empty panel ids of the tabs whose nearest pane is this one,
// in block order (tabs without a block are not seen). Empty for null.
std::vector<std::string> dock_pane_tab_ids(const DocumentImpl& doc, lxb_dom_element_t* pane);

// An attribute read as a base-10 integer from its start (leading white space
// and a sign allowed, trailing text ignored), clamped to the int range;
// `fallback` when the element is null, the attribute missing or empty, or no
// digit was read.
int dock_int_attr(lxb_dom_element_t* element, std::string_view name, int fallback);

} // namespace orvaneui::detail
