// Transient layers (dropdown lists, menus, popovers, select menus) as the
// router meets them: whether a click keeps them open, closing them, and the
// dropdown, menu and popover handlers of a press, a release and a hover.
// Until the overlays are in, nothing is open and nothing is found.
#pragma once

#include "document/document_impl.hpp"

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

// Whether a click at the point on the hit block leaves the open layers open.
bool click_preserves_transient_layers(DocumentImpl& doc, int block, Point pos);
// Closes every open layer except `keep` (may be null); true when any closed.
bool close_transient_layers(DocumentImpl& doc, lxb_dom_element_t* keep);

// Dropdowns: the dropdown on the hit chain with its trigger or item (either
// may be null).
bool find_dropdown_control_at(DocumentImpl& doc, int block, lxb_dom_element_t*& dropdown,
                              lxb_dom_element_t*& trigger, lxb_dom_element_t*& item);
bool update_dropdown_control(DocumentImpl& doc, lxb_dom_element_t* dropdown, lxb_dom_element_t* item);
bool toggle_dropdown_menu(DocumentImpl& doc, lxb_dom_element_t* dropdown);

// Framework menus and popovers.
bool find_tvr_menu_item_at(DocumentImpl& doc, int block, lxb_dom_element_t*& menu, lxb_dom_element_t*& item);
bool press_tvr_menu_item(DocumentImpl& doc, lxb_dom_element_t* item);
bool clear_pressed_tvr_menu_item(DocumentImpl& doc);
bool activate_tvr_menu_item(DocumentImpl& doc, lxb_dom_element_t* menu, lxb_dom_element_t* item);
bool find_tvr_menu_trigger_at(DocumentImpl& doc, int block, lxb_dom_element_t*& trigger, lxb_dom_element_t*& menu);
bool toggle_tvr_menu(DocumentImpl& doc, lxb_dom_element_t* trigger, lxb_dom_element_t* menu);
bool find_tvr_popover_trigger_at(DocumentImpl& doc, int block, lxb_dom_element_t*& trigger,
                                 lxb_dom_element_t*& popover);
bool toggle_tvr_popover(DocumentImpl& doc, lxb_dom_element_t* trigger, lxb_dom_element_t* popover);
// With a menubar menu open, hovering another menubar trigger opens its menu
// instead; true when it switched.
bool hover_switch_tvr_menubar_menu(DocumentImpl& doc, int block);

} // namespace orvaneui::detail
