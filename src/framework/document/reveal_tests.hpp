// Whether a change below a block makes visible an element that owns no block
// (its display was none when the blocks were collected). A true answer means
// the block list has to be rebuilt from the DOM.
#pragma once

namespace orvaneui::detail {

struct DocumentImpl;

// After attribute changes that selectors can see; root -1 looks at the
// body's direct children.
bool selector_mutation_reveals_hidden_subtree(DocumentImpl& doc, int root);

// After hover or active changes: the children are resolved with the
// pseudo-state overlay.
bool pseudo_state_reveals_hidden_subtree(DocumentImpl& doc, int root);

} // namespace orvaneui::detail
