// The one road by which anything writes the DOM of a document: the view
// sink, controls, dock, tree rows and drags, the immediate-mode runtime, the
// ghost and the indicator all write through these. Each writes lexbor and
// notes (element, kind, name) in the document's write journal
// (write_journal.hpp); none restyles, invalidates or dirties anything: that
// is the settle's work. The id map follows every write of an id. While an
// attribute pass is open its scope stands for its writes: it is noted once,
// as the pass closes. The watched elements follow every write of a class or
// of a watched attribute.
//
// Writes to a node of no document (`document_impl_from_node` null) go to
// lexbor alone.
#pragma once

#include <lexbor/dom/interfaces/attr.h>
#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// Sets the attribute (its name as lexbor stores it, in lower case); false
// when lexbor could not.
bool write_attribute(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name, std::string_view value);
bool write_attribute(lxb_dom_element_t* element, std::string_view name, std::string_view value);
// The same for the attribute the caller has already looked up on `element`
// by `name` (null: not there, so it is made), which spares a second look-up.
bool write_attribute(DocumentImpl& doc, lxb_dom_element_t* element, lxb_dom_attr_t* attr, std::string_view name,
                     std::string_view value);
// Removes the attribute; false when it was not there.
bool remove_attribute(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name);
bool remove_attribute(lxb_dom_element_t* element, std::string_view name);
// The same for an attribute the caller has already looked up on `element`.
bool remove_attribute(DocumentImpl& doc, lxb_dom_element_t* element, lxb_dom_attr_t* attr);

// Replaces the text content of an element or a text node (the entry names
// the text node's parent element).
bool write_text(DocumentImpl& doc, lxb_dom_node_t* node, std::string_view text);
bool write_text(lxb_dom_node_t* node, std::string_view text);

// Inserts a detached node into `parent`, before `before` (a child of
// `parent`) or last when it is null, with lexbor's insertion events.
void insert_node(DocumentImpl& doc, lxb_dom_element_t* parent, lxb_dom_node_t* node, lxb_dom_node_t* before = nullptr);
void insert_node(lxb_dom_element_t* parent, lxb_dom_node_t* node, lxb_dom_node_t* before = nullptr);

// Moves a node (attached or not) into `parent`, before `before` or last:
// it leaves its old place without events, so it keeps everything that
// points into it, and comes in with lexbor's insertion events only when
// `insertion_events` is set.
void move_node(DocumentImpl& doc, lxb_dom_node_t* node, lxb_dom_element_t* parent, lxb_dom_node_t* before = nullptr,
               bool insertion_events = false);
void move_node(lxb_dom_node_t* node, lxb_dom_element_t* parent, lxb_dom_node_t* before = nullptr,
               bool insertion_events = false);

// Takes a node out of its parent with events, so that the removal hook
// forgets what points into its subtree; `destroy` frees the subtree too,
// else it stays detached until the document goes.
void remove_node(DocumentImpl& doc, lxb_dom_node_t* node, bool destroy);
void remove_node(lxb_dom_node_t* node, bool destroy);

} // namespace orvaneui::detail
