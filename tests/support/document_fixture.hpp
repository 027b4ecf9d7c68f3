// Test documents: HTML parsed by lexbor straight into a Document's record, with
// the node hooks installed as the loader installs them, and a plain block list
// (one block per element below the body, one anonymous "#text" block per
// non-blank text node) for the block-side queries.
#pragma once

#include "document/document_impl.hpp"
#include "document/dom_node_hooks.hpp"
#include "document/dom_walk.hpp"
#include "orvaneui/document.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/node.h>
#include <lexbor/dom/interfaces/text.h>
#include <lexbor/html/interfaces/document.h>
#include <lexbor/style/html/interfaces/document.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvaneui::test {

// Replaces the record's DOM with the parsed HTML (old handles turn invalid,
// as on a reload). The blocks and the style store are emptied.
inline void load_test_html(detail::DocumentImpl& doc, std::string_view html) {
    orvaneui::detail::clear_blocks(doc);
    doc.styles.style_store.reset();
    if (doc.html_document != nullptr) {
        detail::invalidate_all_dom_weak_slots(doc);
        detail::destroy_html_document(doc);
    }
    doc.html_document = lxb_html_document_create();
    ASSERT_NE(doc.html_document, nullptr);
    ASSERT_EQ(lxb_html_document_css_init(doc.html_document, true), LXB_STATUS_OK);
    detail::install_dom_event_hooks(doc);
    ASSERT_EQ(lxb_html_document_parse(doc.html_document, reinterpret_cast<const lxb_char_t*>(html.data()),
                                      html.size()),
              LXB_STATUS_OK);
}

inline std::string attr_of(lxb_dom_element_t* element, std::string_view name) {
    size_t len = 0;
    const lxb_char_t* v = lxb_dom_element_get_attribute(element, reinterpret_cast<const lxb_char_t*>(name.data()),
                                                        name.size(), &len);
    return v != nullptr ? std::string(reinterpret_cast<const char*>(v), len) : std::string();
}

inline bool is_blank_text(lxb_dom_node_t* node) {
    size_t len = 0;
    const lxb_char_t* data = lxb_dom_node_text_content(node, &len);
    std::string_view text(reinterpret_cast<const char*>(data), data != nullptr ? len : 0);
    bool blank = text.find_first_not_of(" \t\n\r\f") == std::string_view::npos;
    if (data != nullptr) lxb_dom_document_destroy_text(node->owner_document, const_cast<lxb_char_t*>(data));
    return blank;
}

// One block per element and per non-blank text node below the body, in
// pre-order; `skip_id` leaves out the subtree of the element with that id (as
// the builder leaves out what it does not show).
inline void build_test_blocks(detail::DocumentImpl& doc, std::string_view skip_id = {}) {
    orvaneui::detail::clear_blocks(doc);
    lxb_dom_node_t* body = lxb_dom_interface_node(lxb_html_document_body_element(doc.html_document));
    std::vector<std::pair<lxb_dom_node_t*, int>> open; // node and its block, innermost last
    lxb_dom_node_t* n = body->first_child;
    while (n != nullptr) {
        while (!open.empty() && n->parent != open.back().first) open.pop_back();
        const int parent = open.empty() ? -1 : open.back().second;
        bool descend = false;
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) {
            lxb_dom_element_t* e = lxb_dom_interface_element(n);
            if (skip_id.empty() || attr_of(e, "id") != skip_id) {
                Block b;
                b.element = doc.styles.style_store.acquire(e);
                size_t len = 0;
                const lxb_char_t* tag = lxb_dom_element_qualified_name(e, &len);
                b.tag.assign(reinterpret_cast<const char*>(tag), len);
                b.id = attr_of(e, "id");
                b.parent = parent;
                doc.blocks.push_back(std::move(b));
                open.emplace_back(n, int(doc.blocks.size()) - 1);
                descend = true;
            }
        } else if (n->type == LXB_DOM_NODE_TYPE_TEXT && !is_blank_text(n)) {
            Block b;
            b.element = doc.styles.style_store.acquire_synthetic();
            b.tag = "#text";
            b.parent = parent;
            doc.blocks.push_back(std::move(b));
        }
        // Pre-order below the body, skipping the subtrees not descended into.
        if (descend && n->first_child != nullptr) {
            n = n->first_child;
            continue;
        }
        while (n != body && n->next == nullptr) n = n->parent;
        n = n == body ? nullptr : n->next;
    }
}

inline lxb_dom_element_t* by_id(detail::DocumentImpl& doc, std::string_view id) {
    lxb_dom_node_t* root = lxb_dom_interface_node(doc.html_document);
    for (lxb_dom_node_t* n = root; n != nullptr; n = detail::next_in_subtree(n, root)) {
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT && attr_of(lxb_dom_interface_element(n), "id") == id) {
            return lxb_dom_interface_element(n);
        }
    }
    return nullptr;
}

inline lxb_dom_node_t* node(lxb_dom_element_t* element) {
    return lxb_dom_interface_node(element);
}

} // namespace orvaneui::test
