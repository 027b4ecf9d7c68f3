// Where the DOM walks of the controls and transient layers start.
#pragma once

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

struct DocumentImpl;

// The loaded document's body element; the document node itself (seen through
// the element interface: test the node type before reading attributes) when
// there is no body; null when no document is loaded.
lxb_dom_element_t* document_dom_root(DocumentImpl& doc);

} // namespace orvaneui::detail
