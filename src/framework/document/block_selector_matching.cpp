// Matching own selectors against the flat block list.
#include "document/block_selector_matching.hpp"

#include "css/compute/element_id.hpp"
#include "document/document_impl.hpp"

namespace orvaneui::detail {

namespace {

// The parent of block i, or -1. Parents always lie before their children; a
// list that breaks this (or an index outside it) ends the walk instead of
// looping or reading past the end.
int parent_of(const std::vector<Block>& blocks, int i) {
    if (i < 0 || i >= static_cast<int>(blocks.size())) return -1;
    const int p = blocks[static_cast<std::size_t>(i)].parent;
    // A parent is accepted only below its child, so the index falls at every step and each walk
    // ends after at most i steps. A stored -1 passes through unchanged.
    return p < i ? p : -1;
}

// i, or its nearest ancestor that is not an anonymous inline run; -1 when none.
int visible(const std::vector<Block>& blocks, int i) {
    // Only the upper bound needs a test here: a negative i skips the loop and comes back as -1.
    if (i >= static_cast<int>(blocks.size())) return -1;
    while (i >= 0 && blocks[static_cast<std::size_t>(i)].anonymous_run) i = parent_of(blocks, i);
    return i < 0 ? -1 : i;
}

bool block_matches(const CompoundSelector& compound, const Block& block) {
    return compound_matches(compound, block.tag, block.id, block.classes, &block.attrs);
}

std::uint8_t block_state(const DocumentImpl& doc, const Block& block) {
    // Generation 0 marks a block without a live slot, so the store is not asked for its bits.
    if (element_id_generation(block.element) == 0) return 0;
    return doc.styles.style_store.state_bits(block.element);
}

} // namespace

bool ancestor_chain_matches(const std::vector<CompoundSelector>& chain, int start,
                            const std::vector<Block>& blocks) {
    int i = visible(blocks, start);
    if (i < 0) return chain.empty();
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const CompoundSelector& compound = chain[k];
        if (compound.child) {
            if (!block_matches(compound, blocks[static_cast<std::size_t>(i)])) return false;
        } else {
            while (i >= 0 && !block_matches(compound, blocks[static_cast<std::size_t>(i)])) {
                i = visible(blocks, parent_of(blocks, i));
            }
            if (i < 0) return false;
        }
        // Moves past the block just taken, so no block serves two compounds.
        i = visible(blocks, parent_of(blocks, i));
        // Tested before i, because the last compound may match a top block, which leaves i at -1.
        if (k + 1 == chain.size()) return true;
        if (i < 0) return false;
    }
    return true;
}

bool block_has_state(const DocumentImpl& doc, const Block& block, const CompoundSelector& compound,
                     std::uint8_t mask) {
    if (mask == 0) return false;
    return block_matches(compound, block) && (block_state(doc, block) & mask) != 0;
}

bool ancestor_has_state(const DocumentImpl& doc, int index, const CompoundSelector& compound,
                        std::uint8_t mask) {
    if (mask == 0 || index < 0) return false;
    // An index past the end becomes -1 and the loop body never runs.
    for (int i = index < static_cast<int>(doc.blocks.size()) ? index : -1; i >= 0;
         i = parent_of(doc.blocks, i)) {
        const Block& block = doc.blocks[static_cast<std::size_t>(i)];
        if (block_matches(compound, block) && (block_state(doc, block) & mask) != 0) return true;
    }
    return false;
}

std::uint8_t block_state_bits(const DocumentImpl& doc, const Block& block) {
    return block_state(doc, block);
}

std::uint8_t ancestor_state_bits(const DocumentImpl& doc, int index) {
    std::uint8_t bits = 0;
    if (index < 0) return bits;
    for (int i = index < static_cast<int>(doc.blocks.size()) ? index : -1; i >= 0; i = parent_of(doc.blocks, i)) {
        // States 1, 0 and 4 along the walk give 5.
        bits |= block_state(doc, doc.blocks[static_cast<std::size_t>(i)]);
    }
    return bits;
}

} // namespace orvaneui::detail
