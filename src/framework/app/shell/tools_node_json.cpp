// Node ids and node objects of the devtools replies.
#include "app/shell/tools_node_json.hpp"

#include "css/cascade/style_text.hpp"
#include "document/block_helpers.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/weak_slots.hpp"

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {
namespace {

// Uses the same filter as tools_dom_children_reply, so the count matches what that reply lists. It
// is not capped: 600 listed children report 600, though the list stops at 512.
int listed_child_count(lxb_dom_node_t* node) {
    int count = 0;
    for (lxb_dom_node_t* child = node->first_child; child != nullptr; child = child->next) {
        if (tools_listed_node(child)) ++count;
    }
    return count;
}

// Once the budget is spent the remaining pairs are still written, with empty strings, so the JSON
// stays well formed and the number of attributes stays visible.
void append_attrs(std::string& out, lxb_dom_element_t* element, ToolsTextBudget& budget) {
    out += '[';
    bool first = true;
    for (const auto& [name, value] : element_attrs(element)) {
        if (!first) out += ',';
        first = false;
        out += '[';
        tools_append_string(out, name, budget);
        out += ',';
        tools_append_string(out, value, budget);
        out += ']';
    }
    out += ']';
}

} // namespace

lxb_dom_node_t* tools_resolve_node(const DocumentImpl& doc, const std::array<std::uint32_t, 3>& nid) {
    return weak_slot_node(doc, DomHandle{nid[0], nid[1], nid[2]});
}

bool tools_listed_node(lxb_dom_node_t* node) {
    if (is_element_node(node)) return true;
    return node->type == LXB_DOM_NODE_TYPE_TEXT && !node_is_collapsible_whitespace(node);
}

// The node must be one that tools_listed_node accepts: whatever is not text is treated as an
// element without a further check.
void tools_node_json(DocumentImpl& doc, lxb_dom_node_t* node, std::string& out, ToolsTextBudget& budget) {
    out += "{\"nid\":";
    // Taking a slot may write to the document's slot table, which is why the document is not const
    // here.
    const DomHandle id = weak_slot_for_node(doc, node);
    tools_append_int_array(out, id.document_id, id.node_slot, id.generation);
    if (node->type == LXB_DOM_NODE_TYPE_TEXT) {
        std::string text = node_text(node, ComputedStyle::WhiteSpace::Normal);
        // This cut leaves budget.cut alone, so a 200-byte text is shortened to at most 160 bytes
        // without the reply being marked truncated. Only a spent budget marks it.
        tools_cut_text(text, kToolsMaxNodeTextBytes);
        out += ",\"tag\":\"#text\",\"children\":0,\"text\":";
        tools_append_string(out, text, budget);
        out += '}';
        return;
    }
    lxb_dom_element_t* element = lxb_dom_interface_element(node);
    out += ",\"tag\":";
    tools_append_string(out, tag_view(element), budget);
    out += ",\"children\":";
    tools_json_append_int(out, listed_child_count(node));
    out += ",\"rect\":";
    tools_append_rect(out, block_border_visual_rect(doc, block_index_for_exact_element(doc, element)));
    out += ",\"attrs\":";
    append_attrs(out, element, budget);
    out += '}';
}

} // namespace orvaneui::detail
