// Select rows, virtual rows, foldouts and tree rows as the router meets them:
// chevrons and checks on the press, the row press (a draggable tree row arms
// a drag, a select row updates at once) and the tree-row drag. Until the row
// controls are in, none is found and no drag is armed.
#pragma once

#include "document/document_impl.hpp"
#include "orvaneui/event.hpp"

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

// Reports a virtual-list row's check to the application.
void emit_virtual_row_check(DocumentImpl& doc, int row, bool checked);
bool toggle_tavrin_collapse_control(DocumentImpl& doc, int block);
bool toggle_tvr_tree_chevron_control(DocumentImpl& doc, int block);
bool toggle_virtual_tree_chevron(DocumentImpl& doc, int block);
// The row press: arms the tree-row drag of a draggable tree row, else
// updates a select row at once; true when anything changed.
bool press_tree_or_select_row(DocumentImpl& doc, int block, const Event& event);
bool update_tvr_select_control(DocumentImpl& doc, lxb_dom_element_t* container, lxb_dom_element_t* row,
                               const Event& event);

bool update_tvr_tree_drag(DocumentImpl& doc, const Event& event);
// True when the row was dropped.
bool finish_tvr_tree_drag(DocumentImpl& doc, const Event& event);
bool cancel_tvr_tree_drag(DocumentImpl& doc);

} // namespace orvaneui::detail
