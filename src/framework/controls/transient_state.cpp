// Open popovers and menus carried across an HTML reload, matched by id.
#include "core/tavrin_classes.hpp"
#include "orvaneui/document.hpp"

#include "document/block_helpers.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/live_mutation.hpp"
#include "controls/color_field.hpp"
#include "document/control_attributes.hpp"
#include "controls/document_root.hpp"
#include "controls/transient_triggers.hpp"

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui {


// Notes which layers are open in one DOM and opens their counterparts in another. Capturing walks
// the tree once and records the id and inline styles of each layer that is not hidden. Restoring
// looks up each id, checks that the element found still has a fitting class, and writes the
// attributes back, together with the expanded mark on the trigger. Without a loaded document the
// first returns an empty state and the second does nothing.
Document::TransientState Document::capture_transient_state() const {
    if (!impl) return {};
    TransientState state;
    detail::DocumentImpl& doc = *impl;
    lxb_dom_node_t* root = lxb_dom_interface_node(detail::document_dom_root(doc));
    if (root == nullptr) return state;
    for (lxb_dom_node_t* n = root; n != nullptr; n = detail::next_in_subtree(n, root)) {
        if (n->type != LXB_DOM_NODE_TYPE_ELEMENT) continue;
        lxb_dom_element_t* element = lxb_dom_interface_element(n);
        if (detail::has_attr(element, "hidden")) continue;
        const bool is_popover = detail::class_list_contains(element, tvr::kPopover);
        TransientState::Layer layer;
        // A submenu fails this test and is not recorded, unless it also has the popover or
        // dropdown list class.
        if (detail::class_list_contains(element, tvr::kMenu) && !detail::class_list_contains(element, tvr::kMenuSub)) {
            layer.menu = true;
            layer.popover = is_popover;
        } else if (is_popover || detail::class_list_contains(element, "orv-select__menu")) {
            layer.popover = is_popover;
            // A dropdown list shares the menu flag, which is why the restore accepts either class
            // for it.
            layer.menu = detail::class_list_contains(element, "orv-select__menu");
        } else {
            continue;
        }
        layer.id = detail::attr_string(element, "id");
        // Without an id the layer could not be found again.
        if (layer.id.empty()) continue;
        layer.style = detail::attr_string(element, "style");
        layer.base_style = detail::attr_string(element, "data-tvr-base-style");
        // Triggers name their layer in this form: the id "file" gives "#file".
        layer.trigger_key = "#" + layer.id;
        state.layers.push_back(std::move(layer));
    }
    return state;
}

void Document::restore_transient_state(const TransientState& state) {
    if (!impl) return;
    detail::DocumentImpl& doc = *impl;
    for (const TransientState::Layer& layer : state.layers) {
        lxb_dom_element_t* element = detail::find_dom_element_by_id(doc, layer.id);
        if (element == nullptr) continue;
        // A layer recorded with both flags must pass both tests.
        if (layer.popover && !detail::class_list_contains(element, tvr::kPopover)) continue;
        if (layer.menu && !detail::class_list_contains(element, tvr::kMenu) &&
            !detail::class_list_contains(element, "orv-select__menu")) {
            continue;
        }
        bool changed = detail::remove_attribute_on_element(doc, element, "hidden");
        // An empty saved style is not written, so whatever style the element has now stays.
        if (!layer.style.empty()) changed |= detail::set_attribute_on_element(doc, element, "style", layer.style);
        if (!layer.base_style.empty()) {
            changed |= detail::set_attribute_on_element(doc, element, "data-tvr-base-style", layer.base_style);
        }
        if (lxb_dom_element_t* trigger = detail::find_trigger_for_target(doc, layer.trigger_key)) {
            changed |= detail::set_attribute_on_element(doc, trigger, "aria-expanded", "true");
        }
        if (layer.popover) {
            // A popover inside a colour field is brought in line with the HSV value the field
            // holds now.
            if (lxb_dom_element_t* field = detail::nearest_ancestor_with_class(element, tvr::kColorfield)) {
                changed |= detail::sync_tvr_colorfield(doc, field, detail::current_tvr_colorfield_hsv(field), false,
                                                       false);
            }
        }
        // A zero content size asks the next frame for a layout.
        if (changed) doc.layout_dirty = true;
    }
}

} // namespace orvaneui
