// Transient-layer handling: no layer is recognised yet, so a click keeps
// nothing open and closes nothing, and no dropdown, menu or popover is found.
#include "interaction/transient_layers.hpp"

namespace orvaneui::detail {

// False whatever the block or point, so no click is exempted here from closing layers.
bool click_preserves_transient_layers(DocumentImpl&, int, Point) { return false; }

// False reports that nothing was closed; the element to keep is not looked at.
bool close_transient_layers(DocumentImpl&, lxb_dom_element_t*) { return false; }

// The three references are not written, so after a false return they hold whatever the caller put
// there. Read them only after true.
bool find_dropdown_control_at(DocumentImpl&, int, lxb_dom_element_t*&, lxb_dom_element_t*&, lxb_dom_element_t*&) {
    return false;
}

bool update_dropdown_control(DocumentImpl&, lxb_dom_element_t*, lxb_dom_element_t*) { return false; }

bool toggle_dropdown_menu(DocumentImpl&, lxb_dom_element_t*) { return false; }

// As with the dropdown search, menu and item keep the caller's values on false; the two trigger
// searches below follow the same rule.
bool find_tvr_menu_item_at(DocumentImpl&, int, lxb_dom_element_t*&, lxb_dom_element_t*&) { return false; }

bool press_tvr_menu_item(DocumentImpl&, lxb_dom_element_t*) { return false; }

bool clear_pressed_tvr_menu_item(DocumentImpl&) { return false; }

bool activate_tvr_menu_item(DocumentImpl&, lxb_dom_element_t*, lxb_dom_element_t*) { return false; }

bool find_tvr_menu_trigger_at(DocumentImpl&, int, lxb_dom_element_t*&, lxb_dom_element_t*&) { return false; }

bool toggle_tvr_menu(DocumentImpl&, lxb_dom_element_t*, lxb_dom_element_t*) { return false; }

bool find_tvr_popover_trigger_at(DocumentImpl&, int, lxb_dom_element_t*&, lxb_dom_element_t*&) { return false; }

bool toggle_tvr_popover(DocumentImpl&, lxb_dom_element_t*, lxb_dom_element_t*) { return false; }

// False tells the hover path that no menu was switched.
bool hover_switch_tvr_menubar_menu(DocumentImpl&, int) { return false; }

} // namespace orvaneui::detail
