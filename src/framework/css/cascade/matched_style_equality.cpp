#include "css/cascade/matched_style_equality.hpp"

#include <lexbor/style/base.h>

namespace orvaneui::detail {

namespace {

bool same_overridden(const lxb_style_weak_t* a, const lxb_style_weak_t* b) {
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
        if (a->value != b->value || a->sp != b->sp) return false;
    }
    return a == nullptr && b == nullptr;
}

// Recursion depth is the tree height: AVL trees over a few hundred
// properties stay below twenty levels.
bool same_tree(const lexbor_avl_node_t* a, const lexbor_avl_node_t* b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a == b) return true;
    const auto* x = reinterpret_cast<const lxb_style_node_t*>(a);
    const auto* y = reinterpret_cast<const lxb_style_node_t*>(b);
    if (a->type != b->type || a->value != b->value || x->sp != y->sp) return false;
    if (!same_overridden(x->weak, y->weak)) return false;
    return same_tree(a->left, b->left) && same_tree(a->right, b->right);
}

} // namespace

bool same_matched_styles(const lxb_dom_element_t* a, const lxb_dom_element_t* b) {
    if (a == nullptr || b == nullptr) return false;
    if (a->condition != LXB_DOM_ELEMENT_CONDITION_OK || b->condition != LXB_DOM_ELEMENT_CONDITION_OK) return false;
    if (a->node.owner_document != b->node.owner_document) return false;
    return same_tree(a->style, b->style);
}

} // namespace orvaneui::detail
