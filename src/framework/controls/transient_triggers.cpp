// Trigger tests and the trigger of a layer id.
#include "controls/transient_triggers.hpp"

#include "document/block_helpers.hpp"
#include "document/dom_walk.hpp"
#include "controls/document_root.hpp"

namespace orvaneui::detail {

// Tells from an element's attributes alone whether it opens a menu or a popover, and finds the
// element that names a given layer by walking the DOM, so no separate list of triggers has to be
// kept up to date.
bool is_tvr_menu_trigger(lxb_dom_element_t* element) {
    return element != nullptr && attr_view(element, "data-tvr-toggle") == "menu" && !has_attr(element, "disabled");
}

bool is_tvr_popover_trigger(lxb_dom_element_t* element) {
    return element != nullptr && attr_view(element, "data-tvr-toggle") == "popover" && !has_attr(element, "disabled");
}

lxb_dom_element_t* find_trigger_for_target(DocumentImpl& doc, std::string_view key) {
    if (key.empty()) return nullptr;
    lxb_dom_element_t* root_element = document_dom_root(doc);
    if (root_element == nullptr) return nullptr;
    const lxb_dom_node_t* root = lxb_dom_interface_node(root_element);
    for (lxb_dom_node_t* n = lxb_dom_interface_node(root_element); n != nullptr; n = next_in_subtree(n, root)) {
        if (!is_element_node(n)) continue;
        lxb_dom_element_t* element = lxb_dom_interface_element(n);
        // The key must carry the same leading "#" as the attribute, since "file" does not match
        // "#file".
        if (attr_view(element, "data-tvr-target") == key) return element;
    }
    return nullptr;
}

} // namespace orvaneui::detail
