// Documents loaded through Document::set_html, with lookups of their blocks
// and of the computed records the loader stored for them.
#pragma once

#include "css/cascade/extension_rules.hpp"
#include "css/cascade/style_resolver.hpp"
#include "document/document_impl.hpp"
#include "document/dom_walk.hpp"

#include <lexbor/dom/interfaces/element.h>
#include "orvaneui/document.hpp"
#include "document/extension_rule_fills.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::test {

inline int block_index(const Document& document, std::string_view id) {
    const auto& blocks = probe::blocks(document);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].id == id) return int(i);
    }
    return -1;
}

inline int first_block_with_tag(const Document& document, std::string_view tag) {
    const auto& blocks = probe::blocks(document);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].tag == tag) return int(i);
    }
    return -1;
}

// The computed record of the block with this id; a default record and a
// test failure when there is none.
inline detail::ComputedStyle computed_of(const Document& document, std::string_view id) {
    const int index = block_index(document, id);
    if (index < 0) {
        ADD_FAILURE() << "no block with id " << id;
        return detail::ComputedStyle();
    }
    return probe::styles(document).style_store.computed(probe::blocks(document)[std::size_t(index)].element);
}

inline detail::AnimatedStyle animated_of(const Document& document, std::string_view id) {
    const int index = block_index(document, id);
    if (index < 0) {
        ADD_FAILURE() << "no block with id " << id;
        return detail::AnimatedStyle();
    }
    return probe::styles(document).style_store.animated(probe::blocks(document)[std::size_t(index)].element);
}

} // namespace orvaneui::test

namespace orvaneui::test {

// The element with this id in the loaded DOM; null when there is none.
inline lxb_dom_element_t* by_id_in(Document& document, std::string_view id) {
    lxb_dom_node_t* root = lxb_dom_interface_node(probe::html_document(document));
    for (lxb_dom_node_t* n = root; n != nullptr; n = detail::next_in_subtree(n, root)) {
        if (!detail::is_element_node(n)) continue;
        size_t length = 0;
        const lxb_char_t* value = lxb_dom_element_id_noi(lxb_dom_interface_element(n), &length);
        if (value != nullptr && std::string_view(reinterpret_cast<const char*>(value), length) == id) {
            return lxb_dom_interface_element(n);
        }
    }
    return nullptr;
}

} // namespace orvaneui::test

namespace orvaneui::test {

// The style the loader's resolver gives an element that has no block of its
// own (inline elements fold into text runs): its ancestors from the body down
// are resolved against the root style, then the extension rules apply.
inline detail::ResolvedStyle resolved_in(Document& document, std::string_view id) {
    detail::DocumentImpl& doc = *probe::record_of(document);
    lxb_dom_element_t* element = by_id_in(document, id);
    if (element == nullptr || doc.styles.resolver == nullptr) {
        ADD_FAILURE() << "no element " << id << " or no resolver";
        return detail::ResolvedStyle();
    }
    lxb_dom_node_t* body = lxb_dom_interface_node(lxb_html_document_body_element(doc.html_document));
    std::vector<lxb_dom_element_t*> chain;
    for (lxb_dom_node_t* n = lxb_dom_interface_node(element); n != nullptr && n != body; n = n->parent) {
        if (detail::is_element_node(n)) chain.push_back(lxb_dom_interface_element(n));
    }
    detail::ResolvedStyle style = doc.styles.root_style;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        style = doc.styles.resolver->resolve(*it, style);
        size_t length = 0;
        const lxb_char_t* tag = lxb_dom_element_qualified_name(*it, &length);
        detail::apply_font_family_fills(doc, std::string_view(reinterpret_cast<const char*>(tag), length), {}, {},
                                        -1, 0, style, nullptr, nullptr);
    }
    return style;
}

} // namespace orvaneui::test
