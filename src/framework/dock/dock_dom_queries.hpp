// Questions asked of the dock arrangement, which is the live DOM itself:
// panes (class "tvr-dockpane"), their tabs ("tvr-dockpane__tab") and the ids
// that name them. None of these changes the DOM.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <string>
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

// The pane's dock kind: its data-tvr-dock-kind when not empty; else
// "documents" for the centre pane (class "tvr-dockpane--center"); else
// "panels", also for null. A tab is only dropped on a pane of its own kind.
std::string dock_kind_of(lxb_dom_element_t* pane);

// The strip that holds the pane's tabs: the first "tvr-dockpane__tabs" child
// of the pane's first tab bar, else the first such child of the pane itself;
// null when none (or for null).
lxb_dom_element_t* dock_tab_strip(lxb_dom_element_t* pane);

// The pane's title tab: the first child of its first title bar that is a
// "tvr-dockpane__tab" with data-tvr-title-tab; null when none (or for null).
lxb_dom_element_t* dock_title_tab(lxb_dom_element_t* pane);

// The pane's tabs in order: the title tab of its first title bar (at most
// one), then every "tvr-dockpane__tab" child of its tab strip. Empty for null.
std::vector<lxb_dom_element_t*> dock_tabs(lxb_dom_element_t* pane);

// The root split of a float host: the host itself when it is a split
// ("tvr-dock"), else its first child that is one; null when none (or for null).
lxb_dom_element_t* dock_root_split(lxb_dom_element_t* host);

} // namespace orvaneui::detail
