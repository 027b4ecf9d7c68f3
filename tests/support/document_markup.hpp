// The markup a document holds now, serialized from its DOM: what a fresh load
// is given to check that a document changed in place answers as one loaded.
#pragma once

#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"

#include <lexbor/html/serialize.h>

#include <string>

namespace orvaneui::test {

// The whole tree from the html element; "" when it cannot be serialized.
inline std::string serialized_markup(Document& document) {
    lxb_html_document_t* html = probe::html_document(document);
    lxb_dom_node_t* root = lxb_dom_interface_node(lxb_dom_document_element(&html->dom_document));
    lexbor_str_t str{};
    if (lxb_html_serialize_tree_str(root, &str) != LXB_STATUS_OK) return {};
    std::string out(reinterpret_cast<const char*>(str.data), str.length);
    lexbor_str_destroy(&str, root->owner_document->text, false);
    return out;
}

} // namespace orvaneui::test
