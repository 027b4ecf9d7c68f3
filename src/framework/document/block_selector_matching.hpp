// The own selector model (css/compound_selector.hpp) matched against the
// flat block list rather than the DOM.
#pragma once

#include "css/cascade/compound_selector.hpp"
#include "document/block.hpp"

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// Greedy walk up from block `start` (anonymous inline runs are passed over):
// each compound takes the nearest qualifying ancestor, without backtracking.
bool ancestor_chain_matches(const std::vector<CompoundSelector>& chain, int start,
                            const std::vector<Block>& blocks);

// The block matches the compound and its state byte shares a bit with mask.
bool block_has_state(const DocumentImpl& doc, const Block& block, const CompoundSelector& compound,
                     std::uint8_t mask);

// Block `index` or one of its ancestors (anonymous runs included) matches the
// compound with a state bit in mask.
bool ancestor_has_state(const DocumentImpl& doc, int index, const CompoundSelector& compound,
                        std::uint8_t mask);

// The state byte of the block (0 for one without a live slot).
std::uint8_t block_state_bits(const DocumentImpl& doc, const Block& block);
// The union of the state bytes ancestor_has_state visits from `index`: a
// mask without a bit in it finds nothing there.
std::uint8_t ancestor_state_bits(const DocumentImpl& doc, int index);

} // namespace orvaneui::detail
