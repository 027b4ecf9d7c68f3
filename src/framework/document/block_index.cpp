/*
 * Finds the first block of a DOM element through a table indexed by the element's style slot.
 * Look-ups go through first_block_of, which builds the table when it was dropped or the block
 * count has changed, and checks that the slot still belongs to the element. A hint that still
 * holds skips all this. A change to the list that keeps its length goes unnoticed unless
 * invalidate() is called.
 */
#include "document/block_index.hpp"

#include "document/document_impl.hpp"

#include <algorithm>

namespace orvaneui::detail {

void BlockIndex::build(const DocumentImpl& doc) const {
    first_by_slot_.assign(first_by_slot_.size(), -1);
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const ElementId id = doc.blocks[i].element;
        if (doc.styles.style_store.element_of(id) == nullptr) continue;
        const std::uint32_t slot = element_id_slot(id);
        // Widened before adding 1, so the highest slot number cannot wrap to 0.
        if (slot >= first_by_slot_.size()) first_by_slot_.resize(std::size_t(slot) + 1, -1);
        // Several blocks can share an element; the first one wins.
        if (first_by_slot_[slot] < 0) first_by_slot_[slot] = int(i);
    }
    // These members are mutable so that a const look-up can build the table; look-ups must
    // therefore not run on two threads at once.
    built_for_size_ = doc.blocks.size();
    built_ = true;
}

int BlockIndex::first_block_of(const DocumentImpl& doc, const lxb_dom_element* element, ElementId id) const {
    if (!built_ || built_for_size_ != doc.blocks.size()) build(doc);
    const std::uint32_t slot = element_id_slot(id);
    if (slot >= first_by_slot_.size()) return -1;
    const int index = first_by_slot_[slot];
    if (index < 0) return -1;
    // A slot reused by another element since the build must not answer.
    if (doc.styles.style_store.element_of(doc.blocks[std::size_t(index)].element) != element) return -1;
    return index;
}

int BlockIndex::find(const DocumentImpl& doc, const lxb_dom_element* element) const {
    if (element == nullptr) return -1;
    const ElementId id = doc.styles.style_store.lookup(element);
    if (id == 0) return -1;
    return first_block_of(doc, element, id);
}

int BlockIndex::find_near(const DocumentImpl& doc, const lxb_dom_element* element, int from, int reach) const {
    if (element == nullptr) return -1;
    const std::size_t begin = from < 0 ? 0 : std::size_t(from);
    const std::size_t end = std::min(doc.blocks.size(), begin + std::size_t(reach < 0 ? 0 : reach));
    for (std::size_t i = begin; i < end; ++i) {
        // The slot whose live element this is, which is the one lookup() gives.
        const ElementId id = doc.blocks[i].element;
        // Answers through the table and not with i, as an earlier block outside the window may
        // hold the same element.
        if (doc.styles.style_store.element_of(id) == element) return first_block_of(doc, element, id);
    }
    return find(doc, element);
}

int BlockIndex::find(const DocumentImpl& doc, const lxb_dom_element* element, const BlockHint& hint) const {
    // A default hint has a count of SIZE_MAX, which no list reaches, so it falls through to the
    // look-up. A kept -1 is an answer as well.
    if (hint.epoch == epoch_ && hint.count == doc.blocks.size()) return hint.block;
    return find(doc, element);
}

BlockHint BlockIndex::hint(const DocumentImpl& doc, int block) const { return BlockHint{block, epoch_, doc.blocks.size()}; }

void clear_blocks(DocumentImpl& doc) {
    doc.blocks.clear();
    doc.positions.clear();
    doc.changed_blocks().rebuilt_whole();
    doc.merged_inline_elements.clear();
    // Also raises the epoch, so older hints fail even when the new list ends up equally long.
    doc.block_index.invalidate();
    doc.hit_index.invalidate();
}

} // namespace orvaneui::detail
