// Iterative pre-order walks over lexbor nodes: no recursion, so a document
// nested arbitrarily deep cannot overflow the stack.
#pragma once

#include <lexbor/dom/interfaces/node.h>

namespace orvaneui::detail {

// The node after `node` in pre-order, never leaving the subtree of `root`
// (first child before next sibling; after the last child, the next sibling of
// the nearest ancestor below the root). Null when the walk is done.
inline lxb_dom_node_t* next_in_subtree(lxb_dom_node_t* node, const lxb_dom_node_t* root) {
    if (node->first_child != nullptr) return node->first_child;
    while (node != root && node != nullptr) {
        if (node->next != nullptr) return node->next;
        node = node->parent;
    }
    return nullptr;
}

inline bool is_element_node(const lxb_dom_node_t* node) {
    return node != nullptr && node->type == LXB_DOM_NODE_TYPE_ELEMENT;
}

} // namespace orvaneui::detail
