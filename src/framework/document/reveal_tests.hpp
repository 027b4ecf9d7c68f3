// Whether a change below a block makes visible an element that owns no block
// (its display was none when the blocks were collected), or leaves a block
// outside the place the collection gives its display. A true answer means
// the block list has to be rebuilt from the DOM.
#pragma once

#include "document/restyle.hpp"

namespace orvaneui::detail {

struct DocumentImpl;

// After attribute changes that selectors can see; root -1 looks at the
// body's direct children.
bool selector_mutation_reveals_hidden_subtree(DocumentImpl& doc, int root);

// After a restyle of the root's subtree (root -1: every block): an inline-level
// block, not floated, whose parent is neither an inline run nor a flex or grid
// container. Collection puts such a block in its parent's run; one collected
// while its display was none stands alone, and showing it again restyles it
// in place, where it would take a line of its own.
bool restyle_strands_inline_block(DocumentImpl& doc, int root);
// The same over blocks [begin, end) of the list, a subtree the caller holds.
bool restyle_strands_inline_block(DocumentImpl& doc, const BlockRange& blocks);

// After hover or active changes: the children are resolved with the
// pseudo-state overlay.
bool pseudo_state_reveals_hidden_subtree(DocumentImpl& doc, int root);

} // namespace orvaneui::detail
