#include "document/dom_node_hooks.hpp"

#include "document/dom_walk.hpp"
#include "document/view_batch.hpp"

#include <lexbor/html/interface.h>
#include <lexbor/html/interfaces/select_element.h>
#include <lexbor/tag/const.h>

#include <iterator>

namespace orvaneui::detail {
namespace {

lxb_dom_element_t* as_element(lxb_dom_node_t* node) {
    return lxb_dom_interface_element(node);
}

template <class Map>
void erase_key(Map& map, const lxb_dom_element_t* key) {
    if (!map.empty()) map.erase(key);
}

// Whether forgetting some node could change anything. While nothing points at
// nodes (as while lexbor parses and moves nodes around) a detach skips the
// walk over the detached subtree.
bool holds_node_references(const DocumentImpl& doc) {
    return !doc.weak_slot_of_node.empty() || !doc.live_text_values.empty() || !doc.text_carets.empty() ||
           !doc.text_selections.empty() || doc.text_layout_cache.names_elements() || !doc.user_textarea_sizes.empty() ||
           (doc.extensions.any_record() && doc.extensions.holds_elements());
}

// Blocks read their attributes from their element: none may keep one that
// lexbor frees. Found while the element still has its style slot.
void unbind_blocks_of(DocumentImpl& doc, lxb_dom_node_t* node) {
    if (doc.blocks.empty() || !is_element_node(node)) return;
    lxb_dom_element_t* element = as_element(node);
    const int first = doc.block_index.find(doc, element);
    if (first < 0) return;
    // Blocks sharing an element follow the first one within its subtree.
    for (std::size_t i = std::size_t(first); i < doc.blocks.size(); ++i) {
        Block& block = doc.blocks[i];
        if (i != std::size_t(first) && block.parent < first) break;
        if (block.attrs.element() == element) block.attrs.bind(nullptr);
    }
}

void release_style_slot(DocumentImpl& doc, lxb_dom_node_t* node) {
    if (is_element_node(node)) doc.styles.style_store.release(as_element(node));
}

} // namespace

void install_dom_event_hooks(DocumentImpl& doc) {
    if (doc.html_document == nullptr) return;
    lxb_dom_document_t* dom = lxb_dom_interface_document(doc.html_document);
    if (dom->mutation == &doc.dom_hooks) return;

    doc.dom_hooks = dom->mutation != nullptr ? *dom->mutation : lxb_dom_document_mutation_cb_t{};
    doc.saved_insert_hook = doc.dom_hooks.inserted;
    doc.saved_remove_hook = doc.dom_hooks.removed;
    doc.saved_destroy_hook = doc.dom_hooks.destroy;
    doc.dom_hooks.inserted = orvaneui_dom_event_insert;
    doc.dom_hooks.removed = orvaneui_dom_event_remove;
    doc.dom_hooks.destroy = orvaneui_dom_event_destroy;
    dom->mutation = &doc.dom_hooks;

    doc.saved_destroy_interface = dom->destroy_interface;
    dom->destroy_interface = orvaneui_dom_interface_destroy;
    dom->user = &doc;
}

DocumentImpl* document_impl_from_node(lxb_dom_node_t* node) {
    if (node == nullptr || node->owner_document == nullptr) return nullptr;
    return static_cast<DocumentImpl*>(node->owner_document->user);
}

void defer_option_steps(DocumentImpl& doc) {
    doc.parsed_selects.clear();
    doc.deferring_option_steps = true;
}

void settle_parsed_selects(DocumentImpl& doc) {
    doc.deferring_option_steps = false;
    for (lxb_dom_element_t* select : doc.parsed_selects) {
        lxb_html_select_selectedness_setting_algorithm(lxb_html_interface_select(select));
    }
    doc.parsed_selects.clear();
}

namespace {

// Whether lexbor's reaction to the inserted element waits for
// settle_parsed_selects.
bool option_steps_deferred(DocumentImpl& doc, lxb_dom_node_t* node) {
    if (!doc.deferring_option_steps || !is_element_node(node)) return false;
    switch (node->local_name) {
    case LXB_TAG_OPTION: return true;
    case LXB_TAG_SELECT: doc.parsed_selects.push_back(as_element(node)); return false;
    case LXB_TAG_SELECTEDCONTENT: settle_parsed_selects(doc); return false;
    default: return false;
    }
}

} // namespace

lxb_status_t orvaneui_dom_event_insert(lxb_dom_node_t* node) {
    DocumentImpl* doc = document_impl_from_node(node);
    if (doc == nullptr) return LXB_STATUS_OK;
    // lexbor reports every node of an inserted subtree, parsed ones included.
    if (is_element_node(node)) {
        doc->id_map.add(as_element(node));
        doc->watched.look_at(as_element(node));
    }
    if (option_steps_deferred(*doc, node)) return LXB_STATUS_OK;
    // lexbor's own reaction to inserted nodes stays off during a view batch.
    if (doc->batch_active || doc->saved_insert_hook == nullptr) return LXB_STATUS_OK;
    return doc->saved_insert_hook(node);
}

lxb_status_t orvaneui_dom_event_remove(lxb_dom_node_t* node, lxb_dom_node_t* old_parent) {
    DocumentImpl* doc = document_impl_from_node(node);
    if (doc == nullptr) return LXB_STATUS_OK;
    doc->id_map.tree_changed();
    // lexbor reports only the detached node; everything below it left too.
    if (holds_node_references(*doc)) {
        for (lxb_dom_node_t* n = node; n != nullptr; n = next_in_subtree(n, node)) {
            invalidate_dom_weak_slot(*doc, n);
        }
    }
    if (doc->saved_remove_hook != nullptr) return doc->saved_remove_hook(node, old_parent);
    return LXB_STATUS_OK;
}

lxb_status_t orvaneui_dom_event_destroy(lxb_dom_node_t* node) {
    DocumentImpl* doc = document_impl_from_node(node);
    if (doc == nullptr) return LXB_STATUS_OK;
    // Only a node really going leaves the id map: the map may hold detached
    // nodes, never freed ones.
    if (is_element_node(node)) {
        doc->id_map.forget(as_element(node));
        doc->watched.forget(as_element(node));
    }
    invalidate_dom_node_on_destroy(*doc, node);
    if (doc->saved_destroy_hook != nullptr) return doc->saved_destroy_hook(node);
    return LXB_STATUS_OK;
}

lxb_dom_interface_t* orvaneui_dom_interface_destroy(lxb_dom_interface_t* intrfc) {
    lxb_dom_node_t* node = lxb_dom_interface_node(intrfc);
    DocumentImpl* doc = document_impl_from_node(node);
    if (doc == nullptr || doc->saved_destroy_interface == nullptr) {
        // Our function only sits in documents whose user pointer is a record,
        // and those are HTML documents.
        return lxb_html_interface_destroy(intrfc);
    }
    orvaneui_dom_event_destroy(node);
    return doc->saved_destroy_interface(intrfc);
}

void invalidate_dom_weak_slot(DocumentImpl& doc, lxb_dom_node_t* node) {
    if (node == nullptr) return;
    const lxb_dom_element_t* el = as_element(node);

    erase_key(doc.live_text_values, el);
    erase_key(doc.text_carets, el);
    erase_key(doc.text_selections, el);
    doc.text_layout_cache.forget(el);
    erase_key(doc.user_textarea_sizes, el);
    // The layers' records drop what names the element.
    if (doc.extensions.any_record() && is_element_node(node)) doc.extensions.element_leaving(el);

    release_weak_slot(doc, node);
}

void invalidate_dom_node_on_destroy(DocumentImpl& doc, lxb_dom_node_t* node) {
    if (!doc.merged_inline_elements.empty() && node->type == LXB_DOM_NODE_TYPE_ELEMENT) {
        doc.merged_inline_elements.erase(lxb_dom_interface_element(node));
    }
    const bool journal_names_elements =
        doc.journal.size() != 0 || !doc.journal.pending_writes.empty() || !doc.journal.pending_texts.empty();
    if (journal_names_elements && is_element_node(node)) doc.journal.forget(lxb_dom_interface_element(node));
    invalidate_dom_weak_slot(doc, node);
    unbind_blocks_of(doc, node);
    release_style_slot(doc, node);
    forget_view_dom_node(doc, node);
}

void invalidate_dom_subtree_on_destroy(DocumentImpl& doc, lxb_dom_node_t* root) {
    for (lxb_dom_node_t* n = root; n != nullptr; n = next_in_subtree(n, root)) {
        invalidate_dom_node_on_destroy(doc, n);
    }
}

} // namespace orvaneui::detail
