// Rebuilding the block list from the live DOM, and asking lexbor to match the
// attached stylesheets against a subtree again: the two changes that
// restyling the existing blocks cannot express.
#pragma once

#include "document/document_impl.hpp"

namespace orvaneui::detail {

// Throws the blocks and the style store away and builds both again, keeping
// scroll positions and the elements' hover, active and focus states.
void recollect_blocks_from_current_dom(DocumentImpl& doc);

// The same, rebuilding only the blocks of the subtrees of `roots` (elements
// of the document, none below another) and keeping the others with their
// style records: for changes that leave every other block as a whole rebuild
// would make it. Each root must own a block whose parent is its parent
// element's block; false (nothing changed) when one does not. Should a
// subtree's new blocks not fit in, the whole list is rebuilt instead.
bool recollect_blocks_below(DocumentImpl& doc, const std::vector<lxb_dom_node_t*>& roots);

// After a rebuild that moved every block index: the hovered and active
// indexes and chains are dropped, the document's old area is marked dirty
// with a relayout and a repaint is asked for.
void mark_rebuilt_document_dirty(DocumentImpl& doc, const Rect& old_rect);

// Rematches the elements of the block's subtree (the whole body for an index
// without a live element). False without a lexbor document or when an
// element's rematch failed; the caller must clear the resolver's cache.
bool rematch_stylesheet_matches_for_subtree(DocumentImpl& doc, int block_index);
// The same for the elements of the node's subtree, the node included.
bool rematch_stylesheet_matches_below(DocumentImpl& doc, lxb_dom_node_t* start);

} // namespace orvaneui::detail
