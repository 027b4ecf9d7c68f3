// Dropdowns: a select as the trigger, an overlay list of option buttons.
#include "controls/transient_layers.hpp"
#include "core/tavrin_classes.hpp"

#include "document/block_helpers.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/live_mutation.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "controls/overlay_placement.hpp"
#include "document/widget_changes.hpp"

#include <algorithm>
#include <string>

namespace orvaneui::detail {
namespace {

// An empty value attribute still makes an option here; update_dropdown_control is what refuses to
// choose it.
bool is_option_button(lxb_dom_element_t* element) {
    return tag_view(element) == "button" && has_attr(element, "value") && attr_view(element, "role") == "option";
}

// A change of one element's own marks for the chosen value.
bool mark_choice(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view value) {
    const std::string_view tag = tag_view(element);
    if (tag == "select") return set_attribute_on_element(doc, element, "value", value);
    // An option without a value attribute is left unmarked; its text is not used in place of the
    // value.
    if (tag == "option" && has_attr(element, "value")) {
        if (attr_view(element, "value") == value) return set_attribute_on_element(doc, element, "selected", "selected");
        return remove_attribute_on_element(doc, element, "selected");
    }
    if (!is_option_button(element)) return false;
    // With value "b" over buttons a, b and c, b gains the marks and the others lose theirs, so one
    // pass over the list both sets the new choice and clears the old one.
    const bool selected = attr_view(element, "value") == value;
    bool changed = selected ? set_attribute_on_element(doc, element, "aria-selected", "true")
                            : remove_attribute_on_element(doc, element, "aria-selected");
    // The active classes go just to buttons that already carry the matching base class, so each
    // style of menu gets its own marker.
    if (class_list_contains(element, "dropdown-item")) changed |= set_element_class_token(doc, element, "active", selected);
    if (class_list_contains(element, tvr::kMenuItem)) {
        changed |= set_element_class_token(doc, element, tvr::kMenuItemActive, selected);
    }
    return changed;
}

} // namespace

bool find_dropdown_control_at(DocumentImpl& doc, int block, lxb_dom_element_t*& dropdown,
                              lxb_dom_element_t*& trigger, lxb_dom_element_t*& item) {
    dropdown = trigger = item = nullptr;
    const int count = int(doc.blocks.size());
    for (int i = block; i >= 0 && i < count; i = doc.blocks[std::size_t(i)].parent) {
        lxb_dom_element_t* e = element_for_block(doc, i);
        if (e == nullptr) continue;
        // The first match on the way up wins, so the item or trigger nearest the hit is kept.
        // Disabled ones are passed over and the climb goes on.
        if (item == nullptr && is_option_button(e) && !has_attr(e, "disabled")) item = e;
        if (trigger == nullptr && tag_view(e) == "select" && !has_attr(e, "disabled")) trigger = e;
        if (attr_view(e, "data-orv-widget") == "dropdown") {
            dropdown = e;
            // Stops at the nearest dropdown even when neither was hit. The result is then false
            // although dropdown is set, so callers should go by the result.
            return item != nullptr || trigger != nullptr;
        }
    }
    // An option or select outside any dropdown is no match, so what the climb collected is
    // cleared.
    trigger = item = nullptr;
    return false;
}

bool toggle_dropdown_menu(DocumentImpl& doc, lxb_dom_element_t* dropdown) {
    lxb_dom_element_t* menu = first_descendant_with_class(dropdown, "orv-select__menu");
    if (menu == nullptr) return false;
    if (!has_attr(menu, "hidden")) return hide_transient_layer(doc, menu);

    // The menu lines up with the select; without one the whole dropdown serves as the anchor.
    lxb_dom_element_t* anchor = first_descendant_tag(dropdown, "select");
    if (anchor == nullptr) anchor = dropdown;
    const int block = block_index_for_element_or_ancestor(doc, anchor);
    // With no block to measure, a box 160 px wide at the origin stands in, so the menu still
    // opens.
    const Rect r = block >= 0 ? block_border_visual_rect(doc, block) : Rect{0, 0, 160, 1};
    const int w = std::max(r.w, 1);
    // Estimated because the menu is still hidden at this point; the placement needs a wanted
    // height before it can be shown.
    const int wanted = estimate_menu_height(doc, menu, 160);
    const OverlayPlacement place = place_overlay(doc, r, w, wanted, "bottom", 0);
    bool changed = close_transient_layers(doc, menu);
    const std::string width = std::to_string(w);
    // All three widths are the same, so a 120 px trigger gets a 120 px menu whatever its content.
    // The height is capped at what the placement allows, and longer lists scroll.
    const std::string style = "display:flex;position:fixed;left:" + std::to_string(place.left) +
                              "px;top:" + std::to_string(place.top) + "px;width:" + width + "px;min-width:" + width +
                              "px;max-width:" + width + "px;max-height:" + std::to_string(place.height) +
                              "px;overflow:auto;flex-direction:column;align-items:stretch;z-index:400";
    changed |= remove_attribute_on_element(doc, menu, "hidden");
    changed |= set_attribute_on_element(doc, menu, "style", style);
    return changed;
}

bool update_dropdown_control(DocumentImpl& doc, lxb_dom_element_t* dropdown, lxb_dom_element_t* item) {
    if (dropdown == nullptr || item == nullptr) return false;
    // Held as an own string, because it is used again after the attribute writes and the hiding of
    // the menu.
    const std::string value = attr_string(item, "value");
    if (value.empty()) return false;
    bool changed = set_attribute_on_element(doc, dropdown, "data-value", value);
    changed |= sync_dropdown_selection(doc, dropdown, value);
    changed |= hide_transient_layer(doc, first_descendant_with_class(dropdown, "orv-select__menu"));
    // Any of the three steps counts, so choosing the current value again still queues a change if
    // closing the menu altered something.
    if (!changed) return false;
    emit_widget_change(doc, dropdown, value, false);
    return true;
}

bool sync_dropdown_selection(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view value) {
    if (element == nullptr) return false;
    // Iterative pre-order over the subtree; marks change attributes only, so
    // the tree does not move under the walk.
    const lxb_dom_node_t* root = lxb_dom_interface_node(element);
    bool changed = false;
    // Starts at the element itself, so a select or option passed in directly is marked as well as
    // its descendants.
    for (lxb_dom_node_t* n = lxb_dom_interface_node(element); n != nullptr; n = next_in_subtree(n, root)) {
        // Text and comment nodes are stepped over, since the cast to an element holds for element
        // nodes alone.
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) changed |= mark_choice(doc, lxb_dom_interface_element(n), value);
    }
    return changed;
}

} // namespace orvaneui::detail
