// Checkbox, button and button-group handling: none is recognised yet.
#include "interaction/button_controls.hpp"

namespace orvaneui::detail {

// Returns without writing `row` or `element`, so a caller may read them only after a true result.
bool find_checkbox_control_at(DocumentImpl&, int, int&, lxb_dom_element_t*&) { return false; }

bool toggle_checkbox_control(DocumentImpl&, int, lxb_dom_element_t*) { return false; }

lxb_dom_element_t* find_button_control_at(DocumentImpl&, int) { return nullptr; }

bool activate_button_control(DocumentImpl&, lxb_dom_element_t*) { return false; }

// As with the checkbox lookup, a false result leaves both pointers unwritten: `group` and `option`
// keep what the caller put in them.
bool find_button_group_option_at(DocumentImpl&, int, lxb_dom_element_t*&, lxb_dom_element_t*&) { return false; }

bool update_button_group_control(DocumentImpl&, lxb_dom_element_t*, lxb_dom_element_t*) { return false; }

} // namespace orvaneui::detail
