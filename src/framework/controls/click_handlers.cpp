// The built-in controls' steps of a click: each handler finds its control on
// the hit chain and acts on the press, the release or the click.
#include "controls/click_handlers.hpp"

#include "controls/button_controls.hpp"
#include "controls/controls_state.hpp"
#include "controls/row_controls.hpp"
#include "controls/transient_layers.hpp"
#include "core/tavrin_classes.hpp"
#include "document/block_helpers.hpp"
#include "document/dom_queries.hpp"
#include "document/hit_index.hpp"
#include "input/dispatch_context.hpp"
#include "input/input_state.hpp"
#include "input/pointer_state.hpp"

#include <cstdint>

namespace orvaneui::detail {
namespace {

// The click steps look up their control from this block, while the press steps use the hit block
// carried by the press.
int hovered(const DocumentImpl& doc) { return input_state(doc).hovered_block; }

// The right and bottom edges are outside: x = 10 with w = 20 holds 10 to 29. The sums are made in
// 64 bits so that a rectangle near the integer limit doesn't overflow.
bool in_rect(const Rect& r, Point p) {
    return std::int64_t(r.x) <= p.x && p.x < std::int64_t(r.x) + r.w && std::int64_t(r.y) <= p.y &&
           p.y < std::int64_t(r.y) + r.h;
}

// --- transient layers --------------------------------------------------------------

bool close_layers_outside(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Point pos = ctx.event.pos;
    // The order matters: layers are closed only once the click is known not to preserve them. When
    // it does, or when nothing was open, the hovered block stays as it is.
    if (click_preserves_transient_layers(doc, hovered(doc), pos) || !close_transient_layers(doc, nullptr)) {
        return false;
    }
    ctx.result.redraw_requested = true;
    // Closing a layer changes what lies under the pointer. Layout has to be current before the hit
    // test, and the hovered block must be replaced before the hover chain is refreshed. The click
    // handlers that follow start from this block, and would otherwise look at the closed layer.
    dispatch_ensure_layout(ctx);
    input_state(doc).hovered_block = doc.hit_index.hit(doc, pos.x, pos.y);
    ctx.redraw_if(refresh_hover_chain(doc, nullptr));
    // Closing doesn't use up the click, so the control now under the pointer can still act on it.
    return false;
}

bool close_all_layers(DocumentImpl& doc) { return close_transient_layers(doc, nullptr); }

// --- checkboxes --------------------------------------------------------------------

void press_checkbox(ClickPress& press) {
    DocumentImpl& doc = press.ctx.doc;
    int row = -1;
    lxb_dom_element_t* box = nullptr;
    // The toggle runs only when a control was found. If it changes nothing, toggled stays unset
    // and the press can still select the row.
    if (!find_checkbox_control_at(doc, press.hit, row, box) || !toggle_checkbox_control(doc, row, box)) return;
    press.ctx.result.redraw_requested = true;
    // The state is read back after the toggle. Both attributes are asked because a bare input has
    // only checked, while a control without an input has only aria-checked.
    const bool checked = attr_view(box, "aria-checked") == "true" || has_attr(box, "checked");
    emit_virtual_row_check(doc, row, checked);
    // Tells press_tree_row, which comes later in the router's table, not to select the row the
    // checkbox sits in.
    press.toggled = true;
}

// It acted on the press.
bool click_checkbox(DispatchContext& ctx) {
    int row = -1;
    lxb_dom_element_t* box = nullptr;
    // Claims the click without changing anything, so that a button around the checkbox doesn't act
    // on the release as well.
    return find_checkbox_control_at(ctx.doc, hovered(ctx.doc), row, box);
}

// --- foldouts, chevrons and rows ----------------------------------------------------

void press_tree_row(ClickPress& press) {
    DocumentImpl& doc = press.ctx.doc;
    // The first toggle that succeeds keeps the others from running. Chevrons are tried even after
    // a checkbox has flipped; only the row step below gives way to it.
    if (toggle_tavrin_collapse_control(doc, press.hit) || toggle_tvr_tree_chevron_control(doc, press.hit) ||
        toggle_virtual_tree_chevron(doc, press.hit)) {
        press.ctx.result.redraw_requested = true;
    } else if (!press.toggled) {
        press.ctx.redraw_if(press_tree_or_select_row(doc, press.hit, press.ctx.event));
    }
}

// --- dropdowns ---------------------------------------------------------------------

// A dropdown acts on the release; its press keeps the menus from acting.
void press_dropdown(ClickPress& press) {
    lxb_dom_element_t* dropdown = nullptr;
    lxb_dom_element_t* trigger = nullptr;
    lxb_dom_element_t* item = nullptr;
    if (find_dropdown_control_at(press.ctx.doc, press.hit, dropdown, trigger, item)) press.taken = true;
}

bool click_dropdown(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    lxb_dom_element_t* dropdown = nullptr;
    lxb_dom_element_t* trigger = nullptr;
    lxb_dom_element_t* item = nullptr;
    if (!find_dropdown_control_at(doc, hovered(doc), dropdown, trigger, item)) return false;
    // An item is tried before the trigger. If the update reports no change, the trigger still gets
    // its turn, and if neither acts the click is left unclaimed.
    if (item != nullptr && update_dropdown_control(doc, dropdown, item)) {
        ctx.result.redraw_requested = true;
        return true;
    }
    if (trigger != nullptr && toggle_dropdown_menu(doc, dropdown)) {
        ctx.result.redraw_requested = true;
        return true;
    }
    return false;
}

// --- button groups -----------------------------------------------------------------

bool click_button_group(DispatchContext& ctx) {
    lxb_dom_element_t* group = nullptr;
    lxb_dom_element_t* option = nullptr;
    // Clicking the option already selected also ends here, because the update then reports no
    // change.
    if (!find_button_group_option_at(ctx.doc, hovered(ctx.doc), group, option) ||
        !update_button_group_control(ctx.doc, group, option)) {
        return false;
    }
    ctx.result.redraw_requested = true;
    return true;
}

// --- menu items ----------------------------------------------------------------------

void press_menu_item(ClickPress& press) {
    lxb_dom_element_t* menu = nullptr;
    lxb_dom_element_t* item = nullptr;
    // A press already taken by a dropdown is left alone. Taking it here in turn keeps
    // press_menu_trigger from toggling a menu with the same press.
    if (press.taken || !find_tvr_menu_item_at(press.ctx.doc, press.hit, menu, item)) return;
    press.ctx.redraw_if(press_tvr_menu_item(press.ctx.doc, item));
    press.taken = true;
}

// The pressed item lets go; released inside its box it acts at once.
bool settle_menu_item(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    ControlsState& controls = controls_state(doc);
    lxb_dom_element_t* pressed = controls.pressed_menu_item.item;
    // The release is tested against the rectangle recorded with the pressed item. Both are read
    // before the pressed state is cleared on the next line.
    const bool inside = pressed != nullptr && in_rect(controls.pressed_menu_item.rect, ctx.event.pos);
    ctx.redraw_if(clear_pressed_tvr_menu_item(doc));
    // Kept for click_menu_item. It is written on every release, null included, so an item from an
    // earlier press can't match a later click.
    controls.released_menu_item = pressed;
    if (!inside) return false;
    lxb_dom_element_t* menu = nearest_ancestor_with_class(pressed, tvr::kMenu);
    if (menu == nullptr) return false;
    ctx.redraw_if(activate_tvr_menu_item(doc, menu, pressed));
    // The release has been used by the item, so a toggle noted earlier must not affect the next
    // one.
    controls.menu_toggled_by_press = false;
    return true;
}

bool click_menu_item(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    lxb_dom_element_t* menu = nullptr;
    lxb_dom_element_t* item = nullptr;
    if (!find_tvr_menu_item_at(doc, hovered(doc), menu, item)) return false;
    // The item acts only if it is also the one that was pressed. A release on a different item
    // does nothing but is still claimed, so nothing behind the menu reacts.
    if (item == controls_state(doc).released_menu_item) ctx.redraw_if(activate_tvr_menu_item(doc, menu, item));
    return true;
}

// --- menu triggers -------------------------------------------------------------------

void forget_menu_toggle(DocumentImpl& doc) { controls_state(doc).menu_toggled_by_press = false; }

void press_menu_trigger(ClickPress& press) {
    DocumentImpl& doc = press.ctx.doc;
    lxb_dom_element_t* trigger = nullptr;
    lxb_dom_element_t* menu = nullptr;
    if (press.taken || !find_tvr_menu_trigger_at(doc, press.hit, trigger, menu)) return;
    press.ctx.redraw_if(toggle_tvr_menu(doc, trigger, menu));
    // Remembered until the release. Without it a press would open the menu and the click of the
    // same press would toggle it shut again.
    controls_state(doc).menu_toggled_by_press = true;
    press.taken = true;
}

// The press toggled a menu through its trigger: the release leaves it.
bool settle_menu_trigger(DispatchContext& ctx) {
    ControlsState& controls = controls_state(ctx.doc);
    // Read and then cleared, so one press suppresses one release only.
    const bool toggled = controls.menu_toggled_by_press;
    controls.menu_toggled_by_press = false;
    return toggled;
}

bool click_menu_trigger(DispatchContext& ctx) {
    lxb_dom_element_t* trigger = nullptr;
    lxb_dom_element_t* menu = nullptr;
    if (!find_tvr_menu_trigger_at(ctx.doc, hovered(ctx.doc), trigger, menu)) return false;
    // Reached when the press didn't toggle a menu itself, for example when it began elsewhere and
    // was released on the trigger.
    ctx.redraw_if(toggle_tvr_menu(ctx.doc, trigger, menu));
    return true;
}

bool hover_menubar(DispatchContext& ctx) { return hover_switch_tvr_menubar_menu(ctx.doc, hovered(ctx.doc)); }

// --- popovers ------------------------------------------------------------------------

bool click_popover(DispatchContext& ctx) {
    // Popovers have no press step: the trigger under the pointer at the release decides, wherever
    // the press began.
    lxb_dom_element_t* trigger = nullptr;
    lxb_dom_element_t* popover = nullptr;
    if (!find_tvr_popover_trigger_at(ctx.doc, hovered(ctx.doc), trigger, popover)) return false;
    ctx.redraw_if(toggle_tvr_popover(ctx.doc, trigger, popover));
    return true;
}

// --- buttons -------------------------------------------------------------------------

void forget_pressed_button(DocumentImpl& doc) { controls_state(doc).pressed_element = nullptr; }

// A press away from any button leaves the field alone; emptying it is the work of
// forget_pressed_button.
void press_button(ClickPress& press) {
    if (lxb_dom_element_t* button = find_button_control_at(press.ctx.doc, press.hit)) {
        controls_state(press.ctx.doc).pressed_element = button;
    }
}

bool settle_button(DispatchContext& ctx) {
    ControlsState& controls = controls_state(ctx.doc);
    // Hands the pressed button over to click_button and empties the field, so a press counts for
    // one release. Returning false lets the click go ahead.
    controls.released_button = controls.pressed_element;
    controls.pressed_element = nullptr;
    return false;
}

// A button activates when the release lands on the button the press did.
bool click_button(DispatchContext& ctx) {
    lxb_dom_element_t* button = find_button_control_at(ctx.doc, hovered(ctx.doc));
    // The null test is needed because released_button is null when no button was pressed, and two
    // nulls would compare equal.
    if (button != nullptr && button == controls_state(ctx.doc).released_button) {
        ctx.redraw_if(activate_button_control(ctx.doc, button));
    }
    // Claims the click even when no button was hit; this handler stands last in the router's
    // table.
    return true;
}

} // namespace

const ClickHandler kTransientLayerClicks{.click = close_layers_outside, .escape = close_all_layers};
const ClickHandler kCheckboxClicks{.press = press_checkbox, .click = click_checkbox};
// Rows have no click step, so their work is finished on the press.
const ClickHandler kTreeRowClicks{.press = press_tree_row};
const ClickHandler kDropdownClicks{.press = press_dropdown, .click = click_dropdown};
const ClickHandler kButtonGroupClicks{.click = click_button_group};
const ClickHandler kMenuItemClicks{.press = press_menu_item, .settle = settle_menu_item, .click = click_menu_item};
// Designated initializers must follow the order in which ClickHandler declares its members; a new
// step has to be put in its place in that order.
const ClickHandler kMenuTriggerClicks{
    .forget = forget_menu_toggle,
    .press = press_menu_trigger,
    .settle = settle_menu_trigger,
    .click = click_menu_trigger,
    .hover = hover_menubar,
};
const ClickHandler kPopoverClicks{.click = click_popover};
const ClickHandler kButtonClicks{
    .forget = forget_pressed_button,
    .press = press_button,
    .settle = settle_button,
    .click = click_button,
};

} // namespace orvaneui::detail
