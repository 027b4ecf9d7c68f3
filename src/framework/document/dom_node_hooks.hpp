// Keeps the document's records free of pointers to nodes that lexbor has let
// go: hooks on the lexbor document forget every node that is detached or
// destroyed, together with everything below it.
//
// lexbor 3.0.1 reports a detach only for the detached node itself and reports
// no destruction at all (it frees each node through the document's
// destroy_interface), so the remove hook walks the detached subtree and the
// destroy hook sits in front of destroy_interface.
#pragma once

#include "document/document_impl.hpp"
#include "document/weak_slots.hpp"

namespace orvaneui::detail {

// Saves the lexbor document's hooks, points its user pointer at the record and
// installs ours. Does nothing without a lexbor document or when ours are in.
void install_dom_event_hooks(DocumentImpl& doc);

// The record whose lexbor document owns the node; null when there is none.
DocumentImpl* document_impl_from_node(lxb_dom_node_t* node);

// Defers lexbor's option insertion steps until settle_parsed_selects.
void defer_option_steps(DocumentImpl& doc);
// Runs lexbor's selectedness pass once on every select parsed since
// defer_option_steps and ends the deferral.
void settle_parsed_selects(DocumentImpl& doc);

// The hooks, with lexbor's signatures. The insertion hook records ids
// (id_map.hpp) and watched elements (watched_elements.hpp) and then calls
// lexbor's, except during a view batch.
lxb_status_t orvaneui_dom_event_insert(lxb_dom_node_t* node);
lxb_status_t orvaneui_dom_event_remove(lxb_dom_node_t* node, lxb_dom_node_t* old_parent);
lxb_status_t orvaneui_dom_event_destroy(lxb_dom_node_t* node);
lxb_dom_interface_t* orvaneui_dom_interface_destroy(lxb_dom_interface_t* node);

// Forgets the node: text-editing entries, drag and press records that point at
// it, and its weak slot (whose generation moves on).
void invalidate_dom_weak_slot(DocumentImpl& doc, lxb_dom_node_t* node);
// The same, then the element's style slot goes back to the store.
void invalidate_dom_node_on_destroy(DocumentImpl& doc, lxb_dom_node_t* node);
// invalidate_dom_node_on_destroy for the root and every node below it.
void invalidate_dom_subtree_on_destroy(DocumentImpl& doc, lxb_dom_node_t* root);

} // namespace orvaneui::detail
