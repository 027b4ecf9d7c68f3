// The document's ViewSink: applies each view difference to the lexbor DOM at
// once and records, for the settle at the end of the batch, where the
// structure changed.
#include "document/settle.hpp"
#include "document/view_batch.hpp"

#include "core/env_switch.hpp"
#include "core/trace_line.hpp"
#include "core/utf8_text.hpp"
#include "css/cascade/style_resolver.hpp"
#include "css/cascade/style_text.hpp"
#include "document/attr_list_check.hpp"
#include "document/block_helpers.hpp"
#include "document/block_list_builder.hpp"
#include "document/content_attributes.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/html_load.hpp"
#include "document/live_mutation.hpp"
#include "document/markup_names.hpp"
#include "document/writes.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/view_sink.hpp"

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/node.h>
#include <lexbor/dom/interfaces/text.h>
#include <lexbor/html/interfaces/document.h>

namespace orvaneui::detail {

class DocumentViewSink final : public ViewSink {
public:
    explicit DocumentViewSink(DocumentImpl* owner) : doc(owner) {}

    void reset() override;
    void create_element(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) override;
    void create_text(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) override;
    void remove(const WidgetNode& node) override;
    void set_text(const WidgetNode& node, std::string_view text) override;
    void set_attribute(const WidgetNode& node, std::string_view name, std::string_view value) override;
    void remove_attribute(const WidgetNode& node, std::string_view name) override;
    void create_raw_html(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) override;
    void set_raw_html(const WidgetNode& node, std::string_view html) override;

    // Maps a view node to the DOM nodes it made; every DOM node entered here
    // is in mapped_ids too, so the destroy hook can unmap it (lexbor reuses
    // the memory of destroyed nodes).
    void map_element(const std::string& dom_id, lxb_dom_element_t* element);
    void map_text(const std::string& dom_id, lxb_dom_node_t* text);
    void map_raw_node(const std::string& dom_id, lxb_dom_node_t* node);
    // Forgets the view node's DOM nodes (not its raw parent).
    void unmap_id(const std::string& dom_id);
    // Forgets a DOM node that lexbor destroys, in every map.
    void forget_node(lxb_dom_node_t* node);

    DocumentImpl* doc;
    std::unordered_map<std::string, lxb_dom_element_t*> elements;
    std::unordered_map<std::string, lxb_dom_node_t*> texts;
    std::unordered_map<std::string, std::vector<lxb_dom_node_t*>> raw_nodes;
    std::unordered_map<std::string, std::string> raw_parents;
    std::unordered_map<const lxb_dom_node_t*, std::string> mapped_ids;

private:
    lxb_dom_element_t* mapped_element(const std::string& dom_id) const {
        auto it = elements.find(dom_id);
        return it != elements.end() ? it->second : nullptr;
    }
    lxb_dom_element_t* container_for(const WidgetNode* parent) const {
        if (parent != nullptr) return mapped_element(parent->dom_id);
        return find_dom_element_by_id(*doc, "orv-root");
    }
    lxb_dom_document_t* dom_document() const {
        return doc->html_document != nullptr ? lxb_dom_interface_document(doc->html_document) : nullptr;
    }
    // Detaches and destroys a node the view made; lexbor's hooks and ours
    // forget it everywhere.
    void drop_node(lxb_dom_node_t* node, bool invalidate) {
        if (invalidate) invalidate_style_cache_subtree(*doc, node);
        remove_node(*doc, node, true);
    }
};

namespace {

const lxb_char_t* bytes(std::string_view s) { return reinterpret_cast<const lxb_char_t*>(s.data()); }

lxb_dom_element_t* element_parent(lxb_dom_node_t* node) {
    lxb_dom_node_t* parent = node != nullptr ? node->parent : nullptr;
    return parent != nullptr && parent->type == LXB_DOM_NODE_TYPE_ELEMENT ? lxb_dom_interface_element(parent)
                                                                          : nullptr;
}

// A new node always goes last in its container: a View creates only behind
// the children it already sent, and its positions are not DOM positions (a
// raw HTML node may stand for several DOM nodes, or none).
void append_to(lxb_dom_element_t* container, lxb_dom_node_t* node) {
    insert_node(container, node);
}

bool inside_svg(lxb_dom_element_t* element) {
    for (lxb_dom_element_t* e = element; e != nullptr; e = parent_element(e)) {
        if (tag_view(e) == "svg") return true;
    }
    return false;
}

bool settle_global_forced() {
    static const bool on = env_is_set("ORVANEUI_SETTLE_GLOBAL");
    return on;
}

} // namespace

// --- sink operations -------------------------------------------------------------

void DocumentViewSink::reset() {
    elements.clear();
    texts.clear();
    raw_nodes.clear();
    raw_parents.clear();
    mapped_ids.clear();
}

// --- node maps ---------------------------------------------------------------------

void DocumentViewSink::map_element(const std::string& dom_id, lxb_dom_element_t* element) {
    unmap_id(dom_id);
    elements[dom_id] = element;
    mapped_ids[lxb_dom_interface_node(element)] = dom_id;
}

void DocumentViewSink::map_text(const std::string& dom_id, lxb_dom_node_t* text) {
    unmap_id(dom_id);
    texts[dom_id] = text;
    mapped_ids[text] = dom_id;
}

void DocumentViewSink::map_raw_node(const std::string& dom_id, lxb_dom_node_t* node) {
    raw_nodes[dom_id].push_back(node);
    mapped_ids[node] = dom_id;
}

void DocumentViewSink::unmap_id(const std::string& dom_id) {
    if (auto it = elements.find(dom_id); it != elements.end()) {
        mapped_ids.erase(lxb_dom_interface_node(it->second));
        elements.erase(it);
    }
    if (auto it = texts.find(dom_id); it != texts.end()) {
        mapped_ids.erase(it->second);
        texts.erase(it);
    }
    if (auto it = raw_nodes.find(dom_id); it != raw_nodes.end()) {
        for (lxb_dom_node_t* n : it->second) mapped_ids.erase(n);
        it->second.clear();
    }
}

void DocumentViewSink::forget_node(lxb_dom_node_t* node) {
    auto found = mapped_ids.find(node);
    if (found == mapped_ids.end()) return;
    const std::string dom_id = std::move(found->second);
    mapped_ids.erase(found);
    if (auto it = elements.find(dom_id); it != elements.end() && lxb_dom_interface_node(it->second) == node) {
        elements.erase(it);
    }
    if (auto it = texts.find(dom_id); it != texts.end() && it->second == node) texts.erase(it);
    if (auto it = raw_nodes.find(dom_id); it != raw_nodes.end()) std::erase(it->second, node);
}

void DocumentViewSink::create_element(const WidgetNode& node, const WidgetNode* parent, std::uint64_t) {
    lxb_dom_element_t* container = container_for(parent);
    if (container == nullptr) return;
    lxb_dom_document_t* dom = dom_document();
    if (dom == nullptr || !is_valid_element_name(node.tag)) return;
    lxb_dom_element_t* element = lxb_dom_document_create_element(dom, bytes(node.tag), node.tag.size(), nullptr);
    if (element == nullptr) return;
    for (const auto& [name, value] : node.attrs) {
        if (!is_valid_attribute_name(name)) continue;
        write_attribute(*doc, element, name, value);
    }
    if (!node.text.empty()) {
        std::string valid;
        const std::string_view text = valid_utf8_text(node.text, valid);
        write_text(*doc, lxb_dom_interface_node(element), text);
    }
    parse_inline_style_attr(element);
    append_to(container, lxb_dom_interface_node(element));
    map_element(node.dom_id, element);
    if (doc->styles.resolver) doc->styles.resolver->invalidate_cache(element);
    note_structure_root(*this, container);
}

void DocumentViewSink::create_text(const WidgetNode& node, const WidgetNode* parent, std::uint64_t) {
    lxb_dom_element_t* container = container_for(parent);
    if (container == nullptr) return;
    lxb_dom_document_t* dom = dom_document();
    if (dom == nullptr) return;
    std::string valid;
    const std::string_view content = valid_utf8_text(node.text, valid);
    lxb_dom_text_t* text = lxb_dom_document_create_text_node(dom, bytes(content), content.size());
    if (text == nullptr) return;
    append_to(container, lxb_dom_interface_node(text));
    map_text(node.dom_id, lxb_dom_interface_node(text));
    note_structure_root(*this, container);
}

void DocumentViewSink::remove(const WidgetNode& node) {
    lxb_dom_element_t* parent = nullptr;
    if (node.kind == WidgetKind::Text) {
        if (auto it = texts.find(node.dom_id); it != texts.end() && it->second != nullptr) {
            lxb_dom_node_t* text = it->second;
            parent = element_parent(text);
            drop_node(text, false);
        }
    } else if (node.kind == WidgetKind::RawHtml) {
        if (auto it = raw_nodes.find(node.dom_id); it != raw_nodes.end() && !it->second.empty()) {
            // Destroying a node unmaps it, so the list is walked as a copy.
            const std::vector<lxb_dom_node_t*> made = it->second;
            parent = element_parent(made.front());
            for (lxb_dom_node_t* n : made) drop_node(n, true);
        }
    } else if (lxb_dom_element_t* element = mapped_element(node.dom_id)) {
        parent = element_parent(lxb_dom_interface_node(element));
        drop_node(lxb_dom_interface_node(element), true);
    }
    unmap_view_subtree(*this, node);
    note_structure_root(*this, parent);
}

namespace {

// Forgets the text the user typed into `element` when it differs from
// `value`, so the control shows `value` again; true when it did.
bool drop_typed_value(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view value) {
    const auto live = doc.live_text_values.find(element);
    if (live == doc.live_text_values.end() || live->second == value) return false;
    doc.live_text_values.erase(live);
    return true;
}

// A control shows the value it holds through its style too (a drag combo's
// fill), which the View writes once for the value it builds the control with
// and the control rewrites as the user changes the value. A new value from
// the View brings back the style the View holds with it, as a fresh load
// shows it; a control whose value the View did not change keeps drawing the
// user's.
void restore_view_style(DocumentImpl& doc, lxb_dom_element_t* element, const WidgetNode& node) {
    for (const auto& [name, value] : node.attrs) {
        if (name != "style") continue;
        if (attr_view(element, "style") != value) set_attribute_on_element(doc, element, name, value);
        return;
    }
}

} // namespace

void DocumentViewSink::set_text(const WidgetNode& node, std::string_view given_text) {
    std::string valid;
    const std::string_view text = valid_utf8_text(given_text, valid);
    if (node.kind == WidgetKind::Text) {
        auto it = texts.find(node.dom_id);
        if (it == texts.end() || it->second == nullptr) return;
        lxb_dom_node_t* text_node = it->second;
        lxb_dom_element_t* parent = element_parent(text_node);
        if (parent != nullptr) {
            lxb_dom_node_t* p = lxb_dom_interface_node(parent);
            if (p->first_child == text_node && text_node->next == nullptr) {
                if (node_text(p, ComputedStyle::WhiteSpace::Normal) == text) return;
                // The old text node may be destroyed (and unmapped) on the way.
                if (set_text_on_element(*doc, parent, text)) {
                    if (p->first_child != nullptr) {
                        map_text(node.dom_id, p->first_child);
                    } else {
                        unmap_id(node.dom_id);
                    }
                    return;
                }
            }
        }
        write_text(*doc, text_node, text);
        note_structure_root(*this, parent);
        return;
    }
    lxb_dom_element_t* element = mapped_element(node.dom_id);
    if (element == nullptr) return;
    // A text area's text is its value: as an input's value attribute does,
    // the application's new value replaces what the user typed since.
    const bool retyped = tag_view(element) == "textarea" && drop_typed_value(*doc, element, text);
    if (!set_text_on_element(*doc, element, text)) {
        write_text(*doc, lxb_dom_interface_node(element), text);
        note_structure_root(*this, element);
    }
    if (retyped) refresh_text_area_value(*doc, element);
}

void DocumentViewSink::set_attribute(const WidgetNode& node, std::string_view name, std::string_view value) {
    lxb_dom_element_t* element = mapped_element(node.dom_id);
    if (element == nullptr) return;
    // A View sends a value only when the application's differs from the one
    // it wrote last: that value replaces what the user typed since, which
    // would otherwise keep showing while the attribute follows the
    // application. A value equal to the typed one keeps the caret.
    const bool take_back = name == "value" && drop_typed_value(*doc, element, value);
    // Every road of the attribute mutation parses a written style attribute
    // again, a new one included.
    set_attribute_on_element(*doc, element, name, value);
    if (name == "value" || name == "data-value") restore_view_style(*doc, element, node);
    if (!take_back) return;
    const int block = block_index_for_exact_element(*doc, element);
    if (block < 0) return;
    refresh_block_content_attribute(*doc, block, element, "value");
    add_dirty_rect(*doc, block_visual_rect(*doc, block));
}

void DocumentViewSink::remove_attribute(const WidgetNode& node, std::string_view name) {
    lxb_dom_element_t* element = mapped_element(node.dom_id);
    if (element == nullptr) return;
    remove_attribute_on_element(*doc, element, name);
}

void DocumentViewSink::create_raw_html(const WidgetNode& node, const WidgetNode* parent, std::uint64_t) {
    raw_parents[node.dom_id] = parent != nullptr ? parent->dom_id : std::string();
    raw_nodes.try_emplace(node.dom_id);
}

void DocumentViewSink::set_raw_html(const WidgetNode& node, std::string_view html) {
    if (doc->html_document == nullptr) return;
    auto parent_it = raw_parents.find(node.dom_id);
    if (parent_it == raw_parents.end()) return;
    lxb_dom_element_t* container =
        parent_it->second.empty() ? find_dom_element_by_id(*doc, "orv-root") : mapped_element(parent_it->second);
    if (container == nullptr) return;

    lxb_dom_node_t* anchor = nullptr;
    if (auto it = raw_nodes.find(node.dom_id); it != raw_nodes.end() && !it->second.empty()) {
        // Destroying a node unmaps it, so the list is walked as a copy.
        const std::vector<lxb_dom_node_t*> made = it->second;
        anchor = made.back()->next;
        for (lxb_dom_node_t* n : made) drop_node(n, true);
    }
    unmap_id(node.dom_id);

    lxb_dom_node_t* fragment = lxb_html_document_parse_fragment(doc->html_document, container, bytes(html), html.size());
    if (fragment != nullptr) {
        while (lxb_dom_node_t* child = fragment->first_child) {
            lxb_dom_node_remove(child); // out of the parser's fragment, no node of the document yet
            insert_node(*doc, container, child, anchor);
            parse_inline_styles_deep(child);
            map_raw_node(node.dom_id, child);
        }
        lxb_dom_node_destroy(fragment);
    }

    // Markup inside an inline svg only changes what its block paints.
    if (inside_svg(container)) {
        const int block = block_index_for_element_or_ancestor(*doc, container);
        if (block < 0) {
            doc->journal.ask_whole_document();
        } else {
            mark_live_mutation_dirty(*doc, block, subtree_visual_rect(*doc, block), false);
        }
        return;
    }
    note_structure_root(*this, container);
}

// --- batch helpers ------------------------------------------------------------------

void note_structure_root(DocumentViewSink& sink, lxb_dom_element_t* element) {
    DocumentImpl& doc = *sink.doc;
    if (element != nullptr && !settle_global_forced()) {
        for (lxb_dom_node_t* n = lxb_dom_interface_node(element); n != nullptr; n = n->parent) {
            if (n->type != LXB_DOM_NODE_TYPE_ELEMENT) continue;
            const int block = block_index_for_exact_element(doc, lxb_dom_interface_element(n));
            if (block >= 0) {
                doc.journal.add_structure_root(block);
                return;
            }
        }
    }
    doc.journal.ask_whole_document();
}

void invalidate_style_cache_subtree(DocumentImpl& doc, lxb_dom_node_t* node) {
    if (doc.styles.resolver == nullptr || node == nullptr) return;
    for (lxb_dom_node_t* n = node; n != nullptr; n = next_in_subtree(n, node)) {
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) doc.styles.resolver->invalidate_cache(lxb_dom_interface_element(n));
    }
}

void unmap_view_subtree(DocumentViewSink& sink, const WidgetNode& node) {
    std::vector<const WidgetNode*> pending{&node};
    while (!pending.empty()) {
        const WidgetNode* n = pending.back();
        pending.pop_back();
        sink.unmap_id(n->dom_id);
        sink.raw_nodes.erase(n->dom_id);
        sink.raw_parents.erase(n->dom_id);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) pending.push_back(&*it);
    }
}

void forget_view_dom_node(DocumentImpl& doc, lxb_dom_node_t* node) {
    if (doc.view_sink) doc.view_sink->forget_node(node);
}

void reset_view_sink(DocumentImpl& doc) {
    if (doc.view_sink) doc.view_sink->reset();
}

} // namespace orvaneui::detail

// --- begin and end of a batch --------------------------------------------------

namespace orvaneui {

ViewSink* Document::begin_view_mutations() {
    if (!impl) return nullptr;
    detail::DocumentImpl& doc = *impl;
    if (doc.html_document == nullptr) return nullptr;
    doc.view_batches_seen = true;
    detail::debug_validate_attr_lists(doc, "begin-view-mutations");
    if (!doc.view_sink) {
        doc.view_sink = detail::ForeignOwned<detail::DocumentViewSink>(
            new detail::DocumentViewSink(&doc), {[](detail::DocumentViewSink* sink) { delete sink; }});
    }
    if (!doc.batch_active) {
        doc.journal.needs_global_settle = false;
        doc.journal.attr_ops.clear();
        doc.journal.structure_roots.clear();
        doc.journal.recheck_owed();
        detail::settle_before_scope(doc);
        doc.batch_active = true;
    }
    return doc.view_sink.get();
}

void Document::end_view_mutations() {
    if (!impl) return;
    detail::DocumentImpl& doc = *impl;
    if (!doc.batch_active) {
        if (detail::env_is_set("ORVANEUI_ATTR_CHECK")) {
            detail::write_trace_text("[attrcheck] end_view_mutations: batch NOT active (early return)\n");
        }
        return;
    }
    doc.batch_active = false;
    detail::settle(doc);
    detail::debug_validate_attr_lists(doc, "end-view-mutations");
}

} // namespace orvaneui
