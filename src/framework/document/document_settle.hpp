// The one whole-document settle: after code that rewrote the DOM directly
// (dock surgery, tree-row drops) and after a view-mutation batch that changed
// structure.
#pragma once

namespace orvaneui::detail {

struct DocumentImpl;

// Brings styles, blocks, hover state and painting up to date with the live
// DOM at once: reparses inline styles and rematches the stylesheets (skipped
// in a view-driven document whose dock structure flag is already set, as its
// next rebuild reloads everything), rebuilds the blocks, forgets hover and
// active, and asks for a relayout and a repaint.
void settle_whole_document(DocumentImpl& doc);

} // namespace orvaneui::detail
