#include "document/dom_node_hooks.hpp"
#include "document/dom_queries.hpp"

namespace orvaneui {

DomHandle Document::weak_handle_for_id(std::string_view id) {
    if (!impl) return {};
    detail::DocumentImpl& doc = *impl;
    if (doc.html_document == nullptr || id.empty()) return {};
    lxb_dom_element_t* element = detail::find_dom_element_by_id(doc, id);
    if (element == nullptr) return {};
    lxb_dom_node_t* node = lxb_dom_interface_node(element);

    auto held = doc.weak_slot_of_node.find(node);
    if (held != doc.weak_slot_of_node.end()) {
        const std::uint32_t index = held->second;
        if (index < doc.weak_slots.size() && doc.weak_slots[index].node == node) {
            return {doc.document_id, index + 1, doc.weak_slots[index].generation};
        }
        doc.weak_slot_of_node.erase(held);
    }

    std::size_t index = doc.weak_slots.size();
    if (!doc.free_weak_slots.empty()) {
        index = doc.free_weak_slots.back();
        doc.free_weak_slots.pop_back();
    } else {
        doc.weak_slots.push_back({nullptr, 1});
    }
    detail::DomWeakSlot& slot = doc.weak_slots[index];
    slot.node = node;
    if (slot.generation == 0) slot.generation = 1;
    doc.weak_slot_of_node[node] = std::uint32_t(index);
    return {doc.document_id, std::uint32_t(index + 1), slot.generation};
}

bool Document::weak_handle_valid(DomHandle handle) const {
    if (!impl) return false;
    const detail::DocumentImpl& doc = *impl;
    if (handle.node_slot == 0 || handle.document_id != doc.document_id) return false;
    const std::size_t index = handle.node_slot - 1;
    if (index >= doc.weak_slots.size()) return false;
    const detail::DomWeakSlot& slot = doc.weak_slots[index];
    return slot.node != nullptr && slot.generation == handle.generation;
}

} // namespace orvaneui
