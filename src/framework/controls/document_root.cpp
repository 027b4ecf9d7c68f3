/*
 * Picks the node where DOM walks begin, falling back from body to document node, so callers must
 * handle null and a node that is no element.
 */
#include "controls/document_root.hpp"

#include "document/document_impl.hpp"

#include <lexbor/html/interfaces/document.h>

namespace orvaneui::detail {

lxb_dom_element_t* document_dom_root(DocumentImpl& doc) {
    if (doc.html_document == nullptr) return nullptr;
    if (lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document)) {
        return lxb_dom_interface_element(body);
    }
    return lxb_dom_interface_element(doc.html_document);
}

} // namespace orvaneui::detail
