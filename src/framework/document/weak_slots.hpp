// The document's weak-handle slot table: the numbers behind DomHandle and the
// devtools node ids. A slot holds one node (element or text) and a generation;
// a handle names the slot by index + 1 and the generation it was taken at.
//
// Invariants: a node holds at most one slot, and weak_slot_of_node maps
// exactly the nodes that hold one; free_weak_slots holds exactly the indices
// of the empty slots, as a min-heap, so a new node always takes the lowest
// empty slot; releasing a slot advances its generation (never to 0), so every
// handle taken before goes stale.
#pragma once

#include "document/document_impl.hpp"
#include "orvaneui/dom_handle.hpp"

#include <cstdint>

namespace orvaneui::detail {

// Moves the slot to its next generation (0xffffffff goes on to 1).
std::uint32_t advance_generation(DomWeakSlot& slot);

// The handle of the node's slot: the slot that holds it, else the lowest empty
// slot (generation 0 becomes 1), else a new slot with generation 1. The node
// must belong to the document's DOM.
DomHandle weak_slot_for_node(DocumentImpl& doc, lxb_dom_node_t* node);

// The node the handle names: null unless the document id is this document's,
// the slot is in the table and holds a node of the handle's generation.
lxb_dom_node_t* weak_slot_node(const DocumentImpl& doc, DomHandle handle);

// Empties the node's slot, if it holds one, and advances its generation.
void release_weak_slot(DocumentImpl& doc, const lxb_dom_node_t* node);

// Empties every slot and advances every generation: every handle made so far
// turns stale. For replacing the whole DOM.
void invalidate_all_dom_weak_slots(DocumentImpl& doc);

} // namespace orvaneui::detail
