// A dock pane's tabs: finding one under the pointer or by its panel id, and
// making one active (its aria state, its body panel, its tab toolbars, the
// document's memory of active tabs and the change queued for the host).
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// The first element with class "tvr-dockpane__tab" on the block's chain (the
// block itself, then its parent blocks); false, `out` untouched, for a
// negative index or none.
bool find_dockpane_tab_at(const DocumentImpl& doc, int block, lxb_dom_element_t*& out);

// The first displayed tab (one with a block), in block order, showing this
// panel id; null for an empty id or none.
lxb_dom_element_t* find_dockpane_tab_for_panel_id(const DocumentImpl& doc, std::string_view panel_id);

// Every element of the subtree (root included, pre-order) with
// data-tvr-tabtoolbar.
std::vector<lxb_dom_element_t*> collect_tab_toolbars(lxb_dom_element_t* root);

// Makes the tab active through the invalidating setters: aria-selected on it
// and its siblings, hidden on the body panels and tab toolbars; remembers the
// pane's active tab (forgotten when it is the pane's own), traces
// "active-tab" and the state, and queues the widget change "tab". True when
// any attribute changed; false for null, a tab whose body panel is missing,
// a tab already active, or a tab outside a pane.
bool switch_dockpane_tab(DocumentImpl& doc, lxb_dom_element_t* tab);

} // namespace orvaneui::detail
