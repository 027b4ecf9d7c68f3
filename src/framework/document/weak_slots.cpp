// The weak-handle slot table: lowest empty slot first, a new generation on
// every release.
#include "document/weak_slots.hpp"

#include <algorithm>
#include <functional>

namespace orvaneui::detail {
namespace {

// The heap must not be empty. pop_heap moves the smallest index to the back, where it can be taken
// off. It needs the same std::greater order as add_free_slot, or the heap breaks.
std::uint32_t take_lowest_free_slot(DocumentImpl& doc) {
    std::pop_heap(doc.free_weak_slots.begin(), doc.free_weak_slots.end(), std::greater<>());
    const std::uint32_t index = doc.free_weak_slots.back();
    doc.free_weak_slots.pop_back();
    return index;
}

void add_free_slot(DocumentImpl& doc, std::uint32_t index) {
    doc.free_weak_slots.push_back(index);
    std::push_heap(doc.free_weak_slots.begin(), doc.free_weak_slots.end(), std::greater<>());
}

} // namespace

std::uint32_t advance_generation(DomWeakSlot& slot) {
    slot.generation = slot.generation == 0xffffffffu ? 1u : slot.generation + 1u;
    return slot.generation;
}

DomHandle weak_slot_for_node(DocumentImpl& doc, lxb_dom_node_t* node) {
    auto held = doc.weak_slot_of_node.find(node);
    if (held != doc.weak_slot_of_node.end()) {
        const std::uint32_t index = held->second;
        // The map entry counts only if the table agrees that the slot holds this node. Otherwise
        // the entry is dropped and the node gets a slot as if it were new.
        if (index < doc.weak_slots.size() && doc.weak_slots[index].node == node) {
            return {doc.document_id, index + 1, doc.weak_slots[index].generation};
        }
        doc.weak_slot_of_node.erase(held);
    }

    std::uint32_t index = 0;
    if (!doc.free_weak_slots.empty()) {
        index = take_lowest_free_slot(doc);
    } else {
        index = std::uint32_t(doc.weak_slots.size());
        doc.weak_slots.push_back({nullptr, 1});
    }
    DomWeakSlot& slot = doc.weak_slots[index];
    slot.node = node;
    if (slot.generation == 0) slot.generation = 1;
    doc.weak_slot_of_node[node] = index;
    // The first node of an empty table gets slot 1, generation 1. Once it is released the
    // generation is 2, so the next node gets slot 1, generation 2, and the old handle finds
    // nothing.
    return {doc.document_id, index + 1, slot.generation};
}

lxb_dom_node_t* weak_slot_node(const DocumentImpl& doc, DomHandle handle) {
    // Slot 0 names no node and has to be turned away before 1 is subtracted below.
    if (handle.node_slot == 0 || handle.document_id != doc.document_id) return nullptr;
    const std::size_t index = handle.node_slot - 1;
    if (index >= doc.weak_slots.size()) return nullptr;
    const DomWeakSlot& slot = doc.weak_slots[index];
    return slot.generation == handle.generation ? slot.node : nullptr;
}

void release_weak_slot(DocumentImpl& doc, const lxb_dom_node_t* node) {
    auto found = doc.weak_slot_of_node.find(node);
    if (found == doc.weak_slot_of_node.end()) return;
    // Read before the erase, which invalidates the iterator.
    const std::uint32_t index = found->second;
    doc.weak_slot_of_node.erase(found);
    if (index < doc.weak_slots.size() && doc.weak_slots[index].node == node) {
        doc.weak_slots[index].node = nullptr;
        // Advancing at release, not at reuse, makes old handles stale even while the slot is
        // empty.
        advance_generation(doc.weak_slots[index]);
        add_free_slot(doc, index);
    }
}

void invalidate_all_dom_weak_slots(DocumentImpl& doc) {
    // Ascending indices are already a min-heap.
    doc.free_weak_slots.clear();
    // Slots that were already empty are advanced and listed as well. The free list was cleared
    // first, so no index appears in it twice.
    for (std::size_t i = 0; i < doc.weak_slots.size(); ++i) {
        doc.weak_slots[i].node = nullptr;
        advance_generation(doc.weak_slots[i]);
        doc.free_weak_slots.push_back(std::uint32_t(i));
    }
    doc.weak_slot_of_node.clear();
}

} // namespace orvaneui::detail
