// Framework menus: triggers, items pressed and activated, colour menus, the
// expanded state of triggers and the menubar's hover switch.
#include "controls/transient_layers.hpp"
#include "core/tavrin_classes.hpp"

#include "core/trace_line.hpp"
#include "document/block_helpers.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/live_mutation.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "controls/controls_state.hpp"
#include "controls/overlay_placement.hpp"
#include "controls/row_on_chain.hpp"
#include "controls/transient_triggers.hpp"
#include "controls/watched_candidates.hpp"
#include "document/widget_changes.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace orvaneui::detail {
namespace {

// Any one of three signs disables an item. The `disabled` attribute counts by presence, even with
// the value "false", whereas aria-disabled must be exactly "true".
bool menu_item_disabled(lxb_dom_element_t* item) {
    return has_attr(item, "disabled") || attr_view(item, "aria-disabled") == "true" ||
           class_list_contains(item, tvr::kMenuItemDisabled);
}

// The menu a trigger names, when it is one.
lxb_dom_element_t* menu_of(DocumentImpl& doc, lxb_dom_element_t* trigger) {
    lxb_dom_element_t* target = tvr_target_for_trigger(doc, trigger);
    return class_list_contains(target, tvr::kMenu) ? target : nullptr;
}

// The first menu trigger with a menu target from the block up.
bool menu_trigger_on_chain(DocumentImpl& doc, int block, lxb_dom_element_t*& trigger, lxb_dom_element_t*& menu) {
    const int count = int(doc.blocks.size());
    for (int i = block; i >= 0 && i < count; i = doc.blocks[std::size_t(i)].parent) {
        lxb_dom_element_t* e = element_for_block(doc, i);
        if (!is_tvr_menu_trigger(e)) continue;
        // A trigger whose target is not a menu does not end the search, so a menu trigger further
        // out can still be found. The out parameters are written only on success.
        if (lxb_dom_element_t* m = menu_of(doc, e)) {
            trigger = e;
            menu = m;
            return true;
        }
    }
    return false;
}

// Resets the expanded state of all menu triggers in the document, not just the one that opened
// this menu. Both steps run whatever the first returns.
bool close_menu(DocumentImpl& doc, lxb_dom_element_t* menu) {
    bool changed = hide_transient_layer(doc, menu);
    changed |= set_menu_triggers_expanded(doc, "false");
    return changed;
}

bool activate_color_item(DocumentImpl& doc, lxb_dom_element_t* menu, std::string_view value) {
    bool changed = false;
    // The menu names its colour field by id. When no such field exists, the value goes nowhere and
    // no event is sent, but the menu still closes.
    if (lxb_dom_element_t* field = find_dom_element_by_id(doc, attr_string(menu, "data-orv-colorfield"))) {
        changed |= set_attribute_on_element(doc, field, "data-value", value);
        const std::string text(value);
        if (lxb_dom_element_t* chip = first_descendant_with_class(field, tvr::kColorfieldChip)) {
            // Replaces the chip's whole inline style: for "#ff0000" it becomes
            // "--c:#ff0000;background:#ff0000".
            changed |= set_attribute_on_element(doc, chip, "style", "--c:" + text + ";background:" + text);
        }
        if (lxb_dom_element_t* hex = first_descendant_with_class(field, tvr::kColorfieldHex)) {
            changed |= set_text_on_element(doc, hex, value);
        }
        // Sent for the field, not the menu, and after the field's value, chip and text are
        // written. It is also sent when the same colour is picked again.
        emit_widget_change(doc, field, value, false);
    }
    changed |= close_menu(doc, menu);
    return changed;
}

} // namespace

bool find_tvr_menu_trigger_at(DocumentImpl& doc, int block, lxb_dom_element_t*& trigger, lxb_dom_element_t*& menu) {
    trigger = menu = nullptr;
    return menu_trigger_on_chain(doc, block, trigger, menu);
}

// The menu's hidden attribute decides the direction, not the trigger's aria-expanded. Opening
// works out the position first, then closes other layers, and only then reveals the menu.
bool toggle_tvr_menu(DocumentImpl& doc, lxb_dom_element_t* trigger, lxb_dom_element_t* menu) {
    if (trigger == nullptr || menu == nullptr) return false;
    if (!has_attr(menu, "hidden")) {
        bool changed = hide_transient_layer(doc, menu);
        changed |= set_attribute_on_element(doc, trigger, "aria-expanded", "false");
        return changed;
    }
    const bool color_menu = class_list_contains(menu, "orv-color-menu");
    // For an ordinary menu this width only feeds the placement and is not written to the style. A
    // colour menu takes its trigger's width instead, and 160 remains only when the trigger has no
    // block.
    int w = color_menu ? 160 : 180;
    const int block = block_index_for_element_or_ancestor(doc, trigger);
    Rect anchor{0, 0, 80, 1};
    if (block >= 0) {
        anchor = block_border_visual_rect(doc, block);
        if (color_menu) w = std::max(anchor.w, 1);
    }
    const int wanted = estimate_menu_height(doc, menu, 160);
    const OverlayPlacement place = place_overlay(doc, anchor, w, wanted, "bottom", 0);
    std::string style = "display:flex;position:fixed;left:" + std::to_string(place.left) +
                        "px;top:" + std::to_string(place.top) +
                        "px;flex-direction:column;align-items:stretch;z-index:400";
    // If the menu wants 300 px and the placement grants 200, it gets max-height:200px and scrolls.
    // With enough room no limit is written.
    if (place.height < wanted) style += ";max-height:" + std::to_string(place.height) + "px;overflow:auto";
    if (color_menu) {
        const std::string width = std::to_string(w);
        // Fixing all three widths keeps a colour menu as wide as its trigger whatever its content:
        // a 120 px trigger gives 120 px for each.
        style += ";width:" + width + "px;min-width:" + width + "px;max-width:" + width + "px";
    }
    bool changed = close_transient_layers(doc, menu);
    changed |= remove_attribute_on_element(doc, menu, "hidden");
    changed |= set_attribute_on_element(doc, menu, "style", style);
    // Set after the other layers are closed, so nothing done to the triggers while closing can
    // overwrite "true".
    changed |= set_attribute_on_element(doc, trigger, "aria-expanded", "true");
    return changed;
}

bool find_tvr_menu_item_at(DocumentImpl& doc, int block, lxb_dom_element_t*& menu, lxb_dom_element_t*& item) {
    // The three tests tell the shared chain search what counts as an item, which items are
    // disabled, and what counts as the enclosing menu.
    static constexpr RowShape kShape{[](lxb_dom_element_t* e) { return class_list_contains(e, tvr::kMenuItem); },
                                     menu_item_disabled,
                                     [](lxb_dom_element_t* e) { return class_list_contains(e, tvr::kMenu); }};
    return find_row_on_chain(doc, block, kShape, menu, item);
}

bool press_tvr_menu_item(DocumentImpl& doc, lxb_dom_element_t* item) {
    // Releases the previous item first, so at most one is held as pressed. A null item therefore
    // just clears the press.
    bool changed = clear_pressed_tvr_menu_item(doc);
    if (item == nullptr) return changed;
    PressedMenuItem& pressed = controls_state(doc).pressed_menu_item;
    pressed.item = item;
    // Has to be read before the active class is added below, or the release could not tell a class
    // the item already had from one the press added.
    pressed.was_active = class_list_contains(item, tvr::kMenuItemActive);
    const int block = doc.block_index.find(doc, item);
    pressed.rect = block >= 0 ? block_border_visual_rect(doc, block) : Rect{};
    changed |= set_element_class_token(doc, item, tvr::kMenuItemActive, true);
    return changed;
}

bool clear_pressed_tvr_menu_item(DocumentImpl& doc) {
    const PressedMenuItem pressed = controls_state(doc).pressed_menu_item;
    // The record is copied and reset before the class is touched, so a second call finds no item
    // and does nothing. An item that was active before the press keeps its class.
    controls_state(doc).pressed_menu_item = {};
    if (pressed.item == nullptr || pressed.was_active) return false;
    return set_element_class_token(doc, pressed.item, tvr::kMenuItemActive, false);
}

bool activate_tvr_menu_item(DocumentImpl& doc, lxb_dom_element_t* menu, lxb_dom_element_t* item) {
    if (menu == nullptr || item == nullptr) return false;
    // Submenus report under the name of the menu that holds them all.
    for (lxb_dom_node_t* n = lxb_dom_interface_node(menu)->parent; is_element_node(n); n = n->parent) {
        if (class_list_contains(lxb_dom_interface_element(n), tvr::kMenu)) menu = lxb_dom_interface_element(n);
    }
    if (has_attr(menu, "data-orv-colorfield") && has_attr(item, "data-tvr-value")) {
        return activate_color_item(doc, menu, attr_string(item, "data-tvr-value"));
    }
    if (has_attr(item, "data-tvr-value")) emit_widget_change(doc, menu, attr_string(item, "data-tvr-value"), false);
    // An item that opens a submenu still reports its value above, but is not listed as activated
    // and leaves the menu open. False here means that no element changed, not that nothing was
    // reported.
    if (class_list_contains(item, tvr::kMenuItemHasSub)) return false;
    std::string name = attr_string(item, "data-orv-name");
    // The id stands in when there is no name. An item with neither is not listed, yet its menu
    // still closes.
    if (name.empty()) name = attr_string(item, "id");
    if (!name.empty()) doc.activated_widgets.push_back(std::move(name));
    return close_menu(doc, menu);
}

bool set_menu_triggers_expanded(DocumentImpl& doc, std::string_view value) {
    std::vector<lxb_dom_element_t*> triggers = watched_candidates(doc, {}, {"data-tvr-toggle"}, true);
    // The candidates are picked by attribute alone, and toggles for things other than menus can
    // carry it too, so they are dropped here.
    std::erase_if(triggers, [](lxb_dom_element_t* e) { return !is_tvr_menu_trigger(e); });
    bool changed = false;
    for (lxb_dom_element_t* t : triggers) {
        const std::string_view expanded = attr_view(t, "aria-expanded");
        // A missing aria-expanded already counts as "false", so closing does not add the attribute
        // to triggers that never had it. Setting "true" does write it.
        if (expanded == value || (value == "false" && expanded.empty())) continue;
        changed |= set_attribute_on_element(doc, t, "aria-expanded", value);
    }
    return changed;
}

// Moves an open menu along the menubar: if one trigger's menu is showing and the pointer reaches
// another trigger, the second menu opens in its place. With no menu open in the bar, hovering
// opens nothing.
bool hover_switch_tvr_menubar_menu(DocumentImpl& doc, int block) {
    const bool trace = MutationTraceTimer::enabled();
    lxb_dom_element_t* trigger = nullptr;
    lxb_dom_element_t* menu = nullptr;
    if (!menu_trigger_on_chain(doc, block, trigger, menu)) {
        if (trace) trace_printf("[menu] hover-switch: no trigger at %d\n", block);
        return false;
    }
    // A menu already showing needs no switch. This check also guarantees that the toggle further
    // down opens the menu and does not close it.
    if (!has_attr(menu, "hidden")) return false;
    lxb_dom_element_t* bar = nearest_ancestor_with_class(trigger, tvr::kMenubar);
    if (bar == nullptr) {
        if (trace) trace_printf("[menu] hover-switch: trigger not in menubar\n");
        return false;
    }
    const lxb_dom_node_t* root = lxb_dom_interface_node(bar);
    for (lxb_dom_node_t* n = lxb_dom_interface_node(bar); n != nullptr; n = next_in_subtree(n, root)) {
        if (!is_element_node(n)) continue;
        lxb_dom_element_t* other = lxb_dom_interface_element(n);
        if (other == trigger || !is_tvr_menu_trigger(other)) continue;
        lxb_dom_element_t* target = tvr_target_for_trigger(doc, other);
        if (trace) {
            trace_printf("[menu] hover-switch: sibling trigger id='%s' expanded='%s' menu=%p hidden=%d\n",
                         attr_string(other, "id").c_str(), attr_string(other, "aria-expanded").c_str(),
                         static_cast<void*>(target), target == nullptr ? -1 : int(has_attr(target, "hidden")));
        }
        // aria-expanded alone is not enough: the target must be a menu and must be showing, so a
        // leftover "true" on a closed menu does not trigger a switch.
        if (attr_view(other, "aria-expanded") == "true" && class_list_contains(target, tvr::kMenu) &&
            !has_attr(target, "hidden")) {
            // The toggle closes the other layers itself, so the sibling's menu is not hidden here.
            // Returning at once also ends the walk before it continues over elements just changed.
            return toggle_tvr_menu(doc, trigger, menu);
        }
    }
    return false;
}

} // namespace orvaneui::detail
