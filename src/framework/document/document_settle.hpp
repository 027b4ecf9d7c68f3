// The one whole-document settle: after code that rewrote the DOM directly
// (dock surgery, tree-row drops) and after a view-mutation batch that changed
// structure.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// Brings styles, blocks, hover state and painting up to date with the live
// DOM at once: reparses inline styles and rematches the stylesheets (skipped
// in a view-driven document whose dock structure flag is already set, as its
// next rebuild reloads everything), rebuilds the blocks, forgets hover and
// active, and asks for a relayout and a repaint.
void settle_whole_document(DocumentImpl& doc);

// The same after direct writes that all lie below `roots`: every element
// whose child list changed is a root, and so is the parent of every element
// whose attributes changed. Inline styles are parsed and stylesheets matched
// again only in the subtrees of the roots that hang in the document (in the
// whole document when a selector holds :has(), whose match depends on
// elements outside a subtree); outside them no match can have changed. The
// blocks too are rebuilt only there when each such root owns a block inside
// its parent element's (recollect_blocks_below).
void settle_document_below(DocumentImpl& doc, const std::vector<lxb_dom_element_t*>& roots);

} // namespace orvaneui::detail
