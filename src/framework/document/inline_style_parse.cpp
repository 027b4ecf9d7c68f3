/*
 * Feeds style attribute texts to lexbor's inline style parser, for one element or for a whole
 * subtree; the deep form walks the nodes and hands each element to the single form, which filters
 * out what needs no parsing.
 */
#include "document/dom_walk.hpp"
#include "document/html_load.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/style/dom/interfaces/element.h>

namespace orvaneui::detail {

void parse_inline_style_attr(lxb_dom_element_t* element) {
    if (element == nullptr || element->node.ns != LXB_NS_HTML) return;
    size_t length = 0;
    const lxb_char_t* value =
        lxb_dom_element_get_attribute(element, reinterpret_cast<const lxb_char_t*>("style"), 5, &length);
    if (value == nullptr || length == 0) return;
    lxb_dom_element_style_parse(element, value, length);
}

void parse_inline_styles_deep(lxb_dom_node_t* node) {
    // Iterative: documents may nest far deeper than the stack allows.
    for (lxb_dom_node_t* n = node; n != nullptr; n = next_in_subtree(n, node)) {
        // Text and comment nodes must be skipped before the cast to an element.
        if (is_element_node(n)) parse_inline_style_attr(lxb_dom_interface_element(n));
    }
}

} // namespace orvaneui::detail
