// Dock surgery on tabs: moving a tab with its body panel and tab toolbars
// into another pane, and tidying the pane it left (its selection, its tab
// count classes, a floating panel's title bar, or the pane itself when it
// is empty). All writes go straight into the DOM (dock_dom_writes.hpp).
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// Moves the tab just after the strip's last tab; before the first other
// child when it has no tab; appended when it is empty.
void append_tab_to_strip(lxb_dom_element_t* strip, lxb_dom_element_t* tab);

// "tvr-dockpane--single-tab" for one tab, "--multi-tab" for more, and
// "--title-only" while the first title bar holds a title tab.
void update_pane_tab_count_classes(lxb_dom_element_t* pane);

// aria-selected on every tab of the pane; for a "#..." target also hidden on
// the body panels and tab toolbars of the pane.
void select_pane_tab_raw(lxb_dom_element_t* pane, lxb_dom_element_t* tab);

// Every element of the subtree (root included, pre-order) whose
// data-tvr-tabtoolbar equals the value.
std::vector<lxb_dom_element_t*> collect_pane_toolbars_for_panel(lxb_dom_element_t* root, std::string_view value);

// The pane's kind is "panels" and it lies in a floating panel.
bool is_floating_panels_pane(lxb_dom_element_t* pane);

// Moves the tab, its body panel and its toolbars into `dest` (a title-only
// destination first gets a tab strip) and selects it there. False, with
// nothing moved, for a null argument, a destination without a body or a
// strip, or a destination inside the tab or its body panel.
bool dock_move_tab_to(DocumentImpl& doc, lxb_dom_element_t* tab, lxb_dom_element_t* body, lxb_dom_element_t* dest);

// Tidies the pane a tab left: an empty pane goes (with its floating panel,
// or out of its split); else a tab is selected, and a floating panel's last
// tab becomes its title. Nothing for null.
void dock_cleanup_source(DocumentImpl& doc, lxb_dom_element_t* pane);

// Shows a floating panels pane's only tab as the panel's title (creating the
// title bar when needed) and hides the tab bar.
void sync_floating_pane_titlebar(DocumentImpl& doc, lxb_dom_element_t* pane);

} // namespace orvaneui::detail
