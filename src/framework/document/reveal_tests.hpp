// Whether a change below a block makes visible an element that owns no block
// (its display was none when the blocks were collected), or leaves a block
// outside the place the collection gives its display. A true answer means
// the block list has to be rebuilt from the DOM.
#pragma once

#include "document/restyle.hpp"

namespace orvaneui::detail {

struct DocumentImpl;

// After attribute changes that selectors can see; root -1 looks at the
// body's direct children. An element without a block that shows, or whose
// text was merged into a run, counts.
bool selector_mutation_reveals_hidden_subtree(DocumentImpl& doc, int root);

// After a restyle of the root's subtree (root -1: every block): a block the
// restyle left where collection would not put it, or text collected under a
// white-space or text-transform that has changed since. Collection puts an
// inline-level block that is not floated in its parent's run, except below a
// flex or grid container, a box without display in the run open where it
// stands, and any other block outside runs; a restyle moves nothing. So a box
// collected hidden with no run open stands alone, and showing it in place
// would leave it on a line of its own; a span turned display:block stays in
// its line; a container turned flex keeps its inline children in a run. A
// box hidden in place keeps its place in the line, as collection keeps it.
bool restyle_strands_a_box(DocumentImpl& doc, int root);
// The same over blocks [begin, end) of the list, a subtree the caller holds.
bool restyle_strands_a_box(DocumentImpl& doc, const BlockRange& blocks);

// After hover or active changes: the children are resolved with the
// pseudo-state overlay.
bool pseudo_state_reveals_hidden_subtree(DocumentImpl& doc, int root);

} // namespace orvaneui::detail
