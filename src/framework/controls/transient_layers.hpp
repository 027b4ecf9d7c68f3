// Transient layers (dropdown lists, framework menus, popovers) as the router
// meets them: whether a click keeps them open, closing them, and the
// dropdown, menu and popover handlers of a press, a release and a hover.
//
// Layers keep their state in the DOM: open means no "hidden" attribute; an
// open layer carries its fixed-position placement in "style". Dropdown lists
// and menus get their whole style replaced when they open and removed when
// they close; a popover saves its own style in data-tvr-base-style while open
// and gets it back when it closes. Triggers show "aria-expanded".
#pragma once

#include "document/document_impl.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

// A menu item pressed and not yet released; item null while none.
struct PressedMenuItem {
    lxb_dom_element_t* item = nullptr;
    bool was_active = false;
    Rect rect;
};

// --- clicks and closing ------------------------------------------------------------
// Whether a click at the point on the hit block (-1 for none) leaves the open
// layers open: it lands in an open layer, on a menu or popover trigger, a
// dropdown or a select, or inside the box of an open layer.
bool click_preserves_transient_layers(DocumentImpl& doc, int block, Point pos);
// Closes every open dropdown list, top-level menu and popover except `keep`
// (may be null; its descendants are still closed), sets every expanded menu
// and popover trigger to "false"; true when any attribute changed.
bool close_transient_layers(DocumentImpl& doc, lxb_dom_element_t* keep);
// Closes a dropdown list or a menu: "hidden" set empty, its style removed.
bool hide_transient_layer(DocumentImpl& doc, lxb_dom_element_t* layer);

// --- dropdowns ----------------------------------------------------------------------
// The dropdown on the hit chain with the trigger (a select) or the item (an
// option button) met on the way; true when either was. Items and triggers
// outside a dropdown are not found.
bool find_dropdown_control_at(DocumentImpl& doc, int block, lxb_dom_element_t*& dropdown,
                              lxb_dom_element_t*& trigger, lxb_dom_element_t*& item);
// Chooses the item's value: data-value, the marks of every part, the list
// closed, the value queued; false (nothing queued) when nothing changed.
bool update_dropdown_control(DocumentImpl& doc, lxb_dom_element_t* dropdown, lxb_dom_element_t* item);
// Opens the list below its select (closing every other layer) or closes it.
bool toggle_dropdown_menu(DocumentImpl& doc, lxb_dom_element_t* dropdown);
// Marks `value` as chosen in the element's subtree: select value, option
// selected, option buttons aria-selected and their active classes.
bool sync_dropdown_selection(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view value);

// --- framework menus ----------------------------------------------------------------
bool find_tvr_menu_item_at(DocumentImpl& doc, int block, lxb_dom_element_t*& menu, lxb_dom_element_t*& item);
bool press_tvr_menu_item(DocumentImpl& doc, lxb_dom_element_t* item);
bool clear_pressed_tvr_menu_item(DocumentImpl& doc);
// Acts for the outermost menu around `menu`: a colour menu writes its field,
// any other queues the item's value under the menu's name and the item's
// name as an activation; the menu closes unless the item opens a submenu.
bool activate_tvr_menu_item(DocumentImpl& doc, lxb_dom_element_t* menu, lxb_dom_element_t* item);
bool find_tvr_menu_trigger_at(DocumentImpl& doc, int block, lxb_dom_element_t*& trigger, lxb_dom_element_t*& menu);
bool toggle_tvr_menu(DocumentImpl& doc, lxb_dom_element_t* trigger, lxb_dom_element_t* menu);
// Sets aria-expanded of every menu trigger to `value`; when it is "false",
// triggers without a non-empty aria-expanded are left alone.
bool set_menu_triggers_expanded(DocumentImpl& doc, std::string_view value);
// With a menubar menu open, hovering another trigger of the same menubar
// opens its menu instead; true when it switched. Traces under
// ORVANEUI_MENU_TRACE.
bool hover_switch_tvr_menubar_menu(DocumentImpl& doc, int block);

// --- popovers -----------------------------------------------------------------------
bool find_tvr_popover_trigger_at(DocumentImpl& doc, int block, lxb_dom_element_t*& trigger,
                                 lxb_dom_element_t*& popover);
bool toggle_tvr_popover(DocumentImpl& doc, lxb_dom_element_t* trigger, lxb_dom_element_t* popover);
// Hides the popover and puts back the style it had before it opened.
bool close_tvr_popover(DocumentImpl& doc, lxb_dom_element_t* popover);

} // namespace orvaneui::detail
