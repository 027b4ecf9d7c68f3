// Checkboxes, radios and switches, plain buttons and button groups as the
// router meets them: found from the hit block by walking up the parent
// indices (disabled blocks passed over), toggled on the press, activated and
// chosen on the release. Their state lives in the DOM.
#pragma once

#include "document/document_impl.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <string>

namespace orvaneui::detail {

// The nearest checkbox, radio or switch on the hit chain (an input of type
// checkbox or radio, data-orv-widget "checkbox", class tvr-check, tvr-radio or
// tvr-switch): its block index and element. False (outputs untouched) when
// none.
bool find_checkbox_control_at(DocumentImpl& doc, int block, int& found_block, lxb_dom_element_t*& element);
// Flips the control's checked state in its input, mark, box and wrapper; a
// radio clears the others of its group (within its parent) and stays on.
// When any attribute changed, queues "true" or "false" under the wrapper's
// widget name and returns true.
bool toggle_checkbox_control(DocumentImpl& doc, int block, lxb_dom_element_t* element);
// The input's non-empty name, else the element's data-tvr-name, else its name.
std::string radio_group_name(lxb_dom_element_t* element, lxb_dom_element_t* input);

// The nearest button on the hit chain (tag button, role "button",
// data-orv-widget "button" or data-orv-clickable); null when none.
lxb_dom_element_t* find_button_control_at(DocumentImpl& doc, int block);
// Queues the button's own data-orv-name, else its own id, as activated (no
// walk to ancestors); true when a name was queued.
bool activate_button_control(DocumentImpl& doc, lxb_dom_element_t* button);

// The option button under the press and its group (data-orv-widget
// "button-group", else a tvr-btn-group when the option has no data-orv-name
// of its own). True when both were found.
bool find_button_group_option_at(DocumentImpl& doc, int block, lxb_dom_element_t*& group,
                                 lxb_dom_element_t*& option);
// The option's value attribute, else data-tvr-value, else its text with white
// space collapsed and trimmed.
std::string option_value(lxb_dom_element_t* option);
// Selects the option: the group's data-value, every option's aria-pressed and
// classes. When anything changed, queues the value under the group's widget
// name and returns true.
bool update_button_group_control(DocumentImpl& doc, lxb_dom_element_t* group, lxb_dom_element_t* option);
// Marks every option in the subtree selected whose value equals `value`, the
// others not; true when anything changed.
bool set_button_group_option_state(DocumentImpl& doc, lxb_dom_element_t* element, const std::string& value);

} // namespace orvaneui::detail
