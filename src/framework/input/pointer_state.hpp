// Hover, active and focus: the chains of blocks that carry the hover and
// active state bits, and the one focused block. Invariant after every
// refresh: a chain is its target block followed by all its ancestors, and an
// element carries the bit exactly when its block is in the chain. Only these
// functions write the bits (hover 1, active 2, focus 4) during interaction.
#pragma once

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

constexpr std::uint8_t kHoverStateBit = 1;
constexpr std::uint8_t kActiveStateBit = 2;
constexpr std::uint8_t kFocusStateBit = 4;

// Brings the chain in line with the target block's ancestor chain: flips the
// bit of every block that left or joined it and restyles, in one downward
// pass per subtree, only what a rule testing the bit on a changed block can
// reach (css/cascade/state_rule_reach.hpp) and the children of what changed;
// it repaints what paints differently. A page without such rules restyles
// nothing. When `reveal` points to false it becomes true if a joining block
// now shows content that has no block yet (the caller must rebuild the
// blocks). True when the chain changed; an unchanged chain touches no style.
bool refresh_pointer_chain(DocumentImpl& doc, std::vector<int>& chain, int target, std::uint8_t bit, bool* reveal);
// The chain of hovered_block with bit 1, of active_block with bit 2.
bool refresh_hover_chain(DocumentImpl& doc, bool* reveal);
bool refresh_active_chain(DocumentImpl& doc, bool* reveal);
// Blocks restyled after hover and active changes since the document was
// made: what tests hold that work to the rules with.
std::uint64_t pointer_state_restyles(const DocumentImpl& doc);

// Moves the focus (-1 removes it): ends a composition, empties the edit
// history, restarts the caret blink, and restyles the old and new focused
// blocks. False, and nothing done, when the block already has the focus.
bool set_focus(DocumentImpl& doc, int block);

} // namespace orvaneui::detail
