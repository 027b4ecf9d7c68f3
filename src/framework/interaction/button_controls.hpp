// Checkboxes, buttons and button groups as the router meets them: found from
// the hit block, toggled on the press, activated on the release. Until the
// controls are in, none is found.
#pragma once

#include "document/document_impl.hpp"

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

// The checkbox on the hit chain: its virtual-list row index (-1 outside a
// virtual list) and element.
bool find_checkbox_control_at(DocumentImpl& doc, int block, int& row, lxb_dom_element_t*& element);
bool toggle_checkbox_control(DocumentImpl& doc, int row, lxb_dom_element_t* element);
// The button on the hit chain; null when none.
lxb_dom_element_t* find_button_control_at(DocumentImpl& doc, int block);
// Queues the button's widget name as activated; true when anything changed.
bool activate_button_control(DocumentImpl& doc, lxb_dom_element_t* button);
bool find_button_group_option_at(DocumentImpl& doc, int block, lxb_dom_element_t*& group,
                                 lxb_dom_element_t*& option);
bool update_button_group_control(DocumentImpl& doc, lxb_dom_element_t* group, lxb_dom_element_t* option);

} // namespace orvaneui::detail
