// The devtools DOM replies: the root, one level of children, markup and the
// box model of an element.
#include "app/shell/tools_node_json.hpp"
#include "app/shell/tools_replies.hpp"
#include "app/shell/tools_reply_json.hpp"

#include "document/block_rects.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "css/compute/box_edges.hpp"

#include <lexbor/dom/interfaces/document.h>
#include <lexbor/html/serialize.h>

namespace orvaneui::detail {
namespace {

// The document's root element (html); null without a parsed document.
lxb_dom_node_t* root_element(const DocumentImpl* doc) {
    if (doc == nullptr || doc->html_document == nullptr) return nullptr;
    lxb_dom_element_t* root = lxb_dom_document_element(lxb_dom_interface_document(doc->html_document));
    return root != nullptr ? lxb_dom_interface_node(root) : nullptr;
}

// A null document and an id without a live node both come back as null, so callers answer the two
// alike.
lxb_dom_node_t* resolve(const DocumentImpl* doc, const ToolsCommand& command) {
    return doc != nullptr ? tools_resolve_node(*doc, command.nid) : nullptr;
}

// Markup as lexbor's serializer hands it out, chunks appended while the text
// holds less than the limit.
struct MarkupSink {
    // The size is tested before a chunk is appended, not after, so the text can pass the limit by
    // part of the last chunk. tools_dom_html_reply cuts that excess.
    std::string text;
    // Set only when a further chunk arrives at a full sink; markup that ends exactly at the limit
    // leaves it false.
    bool dropped = false;
};

// The serializer's callback: ctx must point to a MarkupSink that outlives the serialize call.
lxb_status_t append_markup(const lxb_char_t* data, size_t len, void* ctx) {
    auto& sink = *static_cast<MarkupSink*>(ctx);
    if (sink.text.size() >= kToolsMaxHtmlBytes) {
        // Every later chunk would be dropped too: stop the walk.
        sink.dropped = true;
        return LXB_STATUS_STOP;
    }
    sink.text.append(reinterpret_cast<const char*>(data), len);
    return LXB_STATUS_OK;
}

// A block of display none, or below one, keeps its place in the list but is
// given no box by layout.
bool takes_no_place(const DocumentImpl& doc, int block) {
    // Climbs from the block through its parents until a negative index ends the chain, since
    // display none on an ancestor hides the block as well.
    for (int i = block; i >= 0; i = doc.blocks[std::size_t(i)].parent) {
        const Block& b = doc.blocks[std::size_t(i)];
        // A block without an element in the style store has no display of its own to test, so the
        // question passes on to its parent.
        if (doc.styles.style_store.element_of(b.element) == nullptr) continue;
        if (doc.styles.style_store.computed(b.element).display == ComputedStyle::Display::None) return true;
    }
    return false;
}

// Mixes two sources: the rectangles, scroll offset and content height come from the block, the
// edge widths from its element's computed style. Edges are written top, right, bottom, left. The
// block index must be valid, which tools_box_model_reply checks first.
void append_box_model(std::string& out, const DocumentImpl& doc, int block) {
    const Block& b = doc.blocks[std::size_t(block)];
    const ComputedStyle& c = doc.styles.style_store.computed(b.element);
    out += "{\"laid_out\":true,\"rect\":";
    tools_append_rect(out, block_rect(doc, b));
    out += ",\"visual\":";
    tools_append_rect(out, block_border_visual_rect(doc, block));
    out += ",\"margin\":";
    tools_append_int_array(out, c.margin_top, c.margin_right, c.margin_bottom, c.margin_left);
    out += ",\"border\":";
    tools_append_int_array(out, border_px(c, BoxSide::Top), border_px(c, BoxSide::Right),
                           border_px(c, BoxSide::Bottom), border_px(c, BoxSide::Left));
    out += ",\"padding\":";
    tools_append_int_array(out, c.padding_top, c.padding_right, c.padding_bottom, c.padding_left);
    out += ",\"scroll_y\":";
    tools_json_append_int(out, b.scroll_y);
    out += ",\"content_h\":";
    tools_json_append_int(out, b.content_h);
    out += '}';
}

} // namespace

std::string tools_dom_document_reply(DocumentImpl* doc, const ToolsCommand& command) {
    lxb_dom_node_t* root = root_element(doc);
    // A null document also ends here, because root_element answers null for it; the dereference
    // below relies on that.
    if (root == nullptr) return tools_error_reply(command.id, ToolsError::NoDocument);
    std::string result = "{\"root\":";
    ToolsTextBudget budget{kToolsMaxHtmlBytes};
    tools_node_json(*doc, root, result, budget);
    if (budget.cut) result += ",\"truncated\":true";
    result += '}';
    return tools_result_reply(command.id, result);
}

// Lists one level only; a viewer goes deeper by asking again with a child's nid. Without a
// document no node resolves, so that case is reported as a stale node too.
std::string tools_dom_children_reply(DocumentImpl* doc, const ToolsCommand& command) {
    lxb_dom_node_t* node = resolve(doc, command);
    if (node == nullptr) return tools_error_reply(command.id, ToolsError::StaleNode);
    std::string result = "{\"nodes\":[";
    std::size_t listed = 0;
    ToolsTextBudget budget{kToolsMaxHtmlBytes};
    for (lxb_dom_node_t* child = node->first_child; child != nullptr; child = child->next) {
        // Skipped nodes are passed over before the limits are tested, so trailing whitespace after
        // the last listed child does not mark the reply as truncated.
        if (!tools_listed_node(child)) continue;
        // A spent budget ends the list as the children limit does.
        if (listed == kToolsMaxChildren || budget.left == 0) {
            budget.cut = true;
            break;
        }
        if (listed++ > 0) result += ',';
        tools_node_json(*doc, child, result, budget);
    }
    result += ']';
    if (budget.cut) result += ",\"truncated\":true";
    result += '}';
    return tools_result_reply(command.id, result);
}

std::string tools_dom_html_reply(DocumentImpl* doc, const ToolsCommand& command) {
    lxb_dom_node_t* node = nullptr;
    // An id whose document number or generation is 0 counts as no id and asks for the whole
    // document. Any other id must resolve, and a stale one is an error rather than a fall back to
    // the root.
    if (command.nid[0] != 0 && command.nid[2] != 0) {
        node = resolve(doc, command);
        if (node == nullptr) return tools_error_reply(command.id, ToolsError::StaleNode);
    } else {
        node = root_element(doc);
        if (node == nullptr) return tools_error_reply(command.id, ToolsError::NoDocument);
    }
    MarkupSink sink;
    // The status is not needed: when append_markup stops the walk early, the sink's dropped flag
    // records it.
    lxb_html_serialize_tree_cb(node, append_markup, &sink);
    // A reply missing dropped markup says so even when no cut was needed.
    const bool truncated = tools_cut_text(sink.text, kToolsMaxHtmlBytes) || sink.dropped;
    std::string result;
    // An eighth extra leaves room for escapes and 32 bytes for the wrapper, to spare regrowth of a
    // large string: 8000 bytes of markup reserve 9032.
    result.reserve(sink.text.size() + sink.text.size() / 8 + 32);
    result += "{\"html\":";
    tools_append_string(result, sink.text);
    if (truncated) result += ",\"truncated\":true";
    result += '}';
    return tools_result_reply(command.id, result);
}

std::string tools_box_model_reply(DocumentImpl* doc, const ToolsCommand& command) {
    lxb_dom_node_t* node = resolve(doc, command);
    // A text node's id may be live, yet it gets the same error, since the box model is given for
    // elements only.
    if (!is_element_node(node)) return tools_error_reply(command.id, ToolsError::StaleNode);
    const int block = block_index_for_exact_element(*doc, lxb_dom_interface_element(node));
    // Having no box is a normal answer, not an error: the element has no block of its own, or
    // display none applies to it or an ancestor.
    if (block < 0 || takes_no_place(*doc, block)) return tools_result_reply(command.id, "{\"laid_out\":false}");
    std::string result;
    append_box_model(result, *doc, block);
    return tools_result_reply(command.id, result);
}

} // namespace orvaneui::detail
