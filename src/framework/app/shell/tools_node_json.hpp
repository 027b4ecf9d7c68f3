// Node ids and node objects of the devtools replies.
//
// A node id is a DomHandle's three numbers, [document id, slot + 1,
// generation], in the document's weak-handle slot table: writing a node
// object takes the node's slot, and the id goes stale when the node leaves
// the document. A node object describes one node, never its children.
#pragma once

#include "app/shell/tools_reply_json.hpp"
#include "document/document_impl.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orvaneui::detail {

// A text node's "text" holds at most this many bytes.
inline constexpr std::size_t kToolsMaxNodeTextBytes = 160;

// The live node a request's node id names; null when it names none.
lxb_dom_node_t* tools_resolve_node(const DocumentImpl& doc, const std::array<std::uint32_t, 3>& nid);

// The children a viewer sees (and counts): elements, and text nodes other than
// collapsible whitespace.
bool tools_listed_node(lxb_dom_node_t* node);

// Appends the node object of an element or text node, giving the node a
// slot when it holds none:
//   text: {"nid":[d,s,g],"tag":"#text","children":0,"text":"..."}
//   else: {"nid":[d,s,g],"tag":"div","children":N,"rect":[x,y,w,h],"attrs":[["name","value"],...]}
// The tag, the text and every attribute name and value are cut to what
// `budget` has left and spend it.
void tools_node_json(DocumentImpl& doc, lxb_dom_node_t* node, std::string& out, ToolsTextBudget& budget);

} // namespace orvaneui::detail
