// Document's DomHandle entry points over the weak-handle slot table.
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/weak_slots.hpp"
#include "orvaneui/document.hpp"

namespace orvaneui {

DomHandle Document::weak_handle_for_id(std::string_view id) {
    if (!impl) return {};
    detail::DocumentImpl& doc = *impl;
    if (doc.html_document == nullptr || id.empty()) return {};
    lxb_dom_element_t* element = detail::find_dom_element_by_id(doc, id);
    if (element == nullptr) return {};
    return detail::weak_slot_for_node(doc, lxb_dom_interface_node(element));
}

bool Document::weak_handle_valid(DomHandle handle) const {
    if (!impl) return false;
    // The table also holds text nodes, which a handle never names.
    const lxb_dom_node_t* node = detail::weak_slot_node(*impl, handle);
    return node != nullptr && detail::is_element_node(node);
}

} // namespace orvaneui
