// View-mutation batches: the document's ViewSink applies each difference to
// the DOM at once and only records in the write journal what it requires;
// the end of the batch settles everything in one pass (document/settle.hpp).
#pragma once

#include "document/document_impl.hpp"
#include "orvaneui/widget_node.hpp"

namespace orvaneui::detail {

// Records where the structure changed: the nearest block of the element or of
// an ancestor; the whole document when there is none (or under
// ORVANEUI_SETTLE_GLOBAL).
void note_structure_root(DocumentViewSink& sink, lxb_dom_element_t* element);

// Drops the resolver's cached style of the node and every element below it.
void invalidate_style_cache_subtree(DocumentImpl& doc, lxb_dom_node_t* node);

// Forgets the node and its whole view subtree in all of the sink's maps.
void unmap_view_subtree(DocumentViewSink& sink, const WidgetNode& node);

// Forgets a DOM node that is being destroyed in all of the sink's maps, so no
// view node keeps pointing at its memory.
void forget_view_dom_node(DocumentImpl& doc, lxb_dom_node_t* node);

// The sink's reset, for set_html, which replaces the DOM the maps point into.
void reset_view_sink(DocumentImpl& doc);

// Whether the "[batch]" lines print (ORVANEUI_MENU_TRACE, cached).
bool batch_trace_enabled();

} // namespace orvaneui::detail
