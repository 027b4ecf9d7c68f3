/*
 * Copies one element's matched style tree onto another element and tells whether a tree still
 * equals an earlier flat record of it. Each tree is a lexbor AVL tree whose nodes also carry a
 * list of overridden declarations; nodes and list entries come from two pools of the document's
 * CSS data and must go back to the same ones. snapshot_subtree and subtree_is walk in the same
 * order, so a change to the layout of the record has to be made in both. style_tree_copyable must
 * hold before copy_style_tree runs, as the latter checks nothing itself.
 */
#include "css/cascade/style_tree_copy.hpp"

#include <lexbor/core/avl.h>
#include <lexbor/style/base.h>
#include <lexbor/style/dom/interfaces/document.h>

namespace orvaneui::detail {

namespace {

lxb_dom_document_css_t* css_of(const lxb_dom_element_t* element) {
    const lxb_dom_document_t* document = element->node.owner_document;
    return document != nullptr ? document->css : nullptr;
}

// Copies the list in order, with `to` pointing at the link to fill next. An entry is linked only
// once it is complete and ends the list, so a failed allocation leaves a shorter but well-formed
// list. An empty source list leaves `*to` untouched, so the caller sets it to null beforehand.
lxb_status_t copy_overridden(lexbor_dobject_t* weak_records, const lxb_style_weak_t* from, lxb_style_weak_t** to) {
    for (; from != nullptr; from = from->next) {
        auto* copy = static_cast<lxb_style_weak_t*>(lexbor_dobject_calloc(weak_records));
        if (copy == nullptr) return LXB_STATUS_ERROR_MEMORY_ALLOCATION;
        copy->value = from->value;
        copy->sp = from->sp;
        copy->next = nullptr;
        *to = copy;
        to = &copy->next;
    }
    return LXB_STATUS_OK;
}

// Recursion depth is the tree height (see same_matched_styles).
lxb_status_t copy_subtree(lxb_dom_document_css_t* css, const lexbor_avl_node_t* from, lexbor_avl_node_t* parent,
                          lexbor_avl_node_t** to) {
    *to = nullptr;
    if (from == nullptr) return LXB_STATUS_OK;
    // The new node points at the same declaration as the source node; the declaration itself is
    // not duplicated.
    lexbor_avl_node_t* node = lexbor_avl_node_make(css->styles, from->type, from->value);
    if (node == nullptr) return LXB_STATUS_ERROR_MEMORY_ALLOCATION;
    // Shape and heights are taken over as they are, so no insertion or rebalancing is needed.
    node->height = from->height;
    node->parent = parent;
    node->left = node->right = nullptr;
    auto* style = reinterpret_cast<lxb_style_node_t*>(node);
    style->sp = reinterpret_cast<const lxb_style_node_t*>(from)->sp;
    style->weak = nullptr;
    *to = node;
    // The node is already linked into the tree here, so whatever a later failure leaves behind can
    // still be reached and freed by free_subtree.
    lxb_status_t status = copy_overridden(css->weak, reinterpret_cast<const lxb_style_node_t*>(from)->weak, &style->weak);
    if (status == LXB_STATUS_OK) status = copy_subtree(css, from->left, node, &node->left);
    if (status == LXB_STATUS_OK) status = copy_subtree(css, from->right, node, &node->right);
    return status;
}

// Children go first, because their links are read from the node that is about to be freed. The
// declarations pointed at are not touched.
void free_subtree(lxb_dom_document_css_t* css, lexbor_avl_node_t* node) {
    if (node == nullptr) return;
    free_subtree(css, node->left);
    free_subtree(css, node->right);
    for (lxb_style_weak_t* weak = reinterpret_cast<lxb_style_node_t*>(node)->weak; weak != nullptr;) {
        // Read before the entry is freed, as the link lives inside it.
        lxb_style_weak_t* next = weak->next;
        lexbor_dobject_free(css->weak, weak);
        weak = next;
    }
    lexbor_avl_node_destroy(css->styles, node, true);
}

// Pre-order: 0 for no node, else 1, key, declaration, specificity, the
// number of overridden entries and each one's declaration and specificity.
void snapshot_subtree(const lexbor_avl_node_t* node, std::vector<std::uintptr_t>& out) {
    if (node == nullptr) {
        out.push_back(0);
        return;
    }
    const auto* style = reinterpret_cast<const lxb_style_node_t*>(node);
    out.insert(out.end(), {1, node->type, reinterpret_cast<std::uintptr_t>(node->value), style->sp});
    // The count is filled in while the list is walked. It is kept as an index because the inserts
    // may reallocate the vector. A leaf with one overridden entry takes nine numbers: 1, key,
    // declaration, specificity, 1, the entry's declaration and specificity, then 0 and 0 for the
    // missing children.
    const std::size_t count_at = out.size();
    out.push_back(0);
    for (const lxb_style_weak_t* weak = style->weak; weak != nullptr; weak = weak->next) {
        out.insert(out.end(), {reinterpret_cast<std::uintptr_t>(weak->value), weak->sp});
        ++out[count_at];
    }
    snapshot_subtree(node->left, out);
    snapshot_subtree(node->right, out);
}

// Consumes from `at` what snapshot_subtree wrote for this subtree and leaves `at` just behind it,
// where the sibling's part begins. Declarations are compared by address, not by content. After a
// false result `at` has no useful position.
bool subtree_is(const lexbor_avl_node_t* node, const std::vector<std::uintptr_t>& snapshot, std::size_t& at) {
    if (at >= snapshot.size()) return false;
    if (node == nullptr) return snapshot[at++] == 0;
    // `at` is below the size here, so the unsigned subtraction cannot wrap.
    if (snapshot.size() - at < 5 || snapshot[at] != 1) return false;
    const auto* style = reinterpret_cast<const lxb_style_node_t*>(node);
    if (snapshot[at + 1] != node->type || snapshot[at + 2] != reinterpret_cast<std::uintptr_t>(node->value) ||
        snapshot[at + 3] != style->sp) {
        return false;
    }
    std::size_t count = snapshot[at + 4];
    at += 5;
    for (const lxb_style_weak_t* weak = style->weak; weak != nullptr; weak = weak->next, --count, at += 2) {
        // Stops a list longer than the recorded one before `count` could wrap below 0; a shorter
        // list leaves `count` above 0 and fails after the loop.
        if (count == 0 || snapshot.size() - at < 2) return false;
        if (snapshot[at] != reinterpret_cast<std::uintptr_t>(weak->value) || snapshot[at + 1] != weak->sp) return false;
    }
    return count == 0 && subtree_is(node->left, snapshot, at) && subtree_is(node->right, snapshot, at);
}

} // namespace

void snapshot_style_tree(const lxb_dom_element_t* element, std::vector<std::uintptr_t>& out) {
    out.clear();
    snapshot_subtree(element->style, out);
}

bool style_tree_is(const lxb_dom_element_t* element, const std::vector<std::uintptr_t>& snapshot) {
    std::size_t at = 0;
    // An element without styles matches the record {0}; an empty vector matches no element.
    return subtree_is(element->style, snapshot, at) && at == snapshot.size();
}

bool style_tree_copyable(const lxb_dom_element_t* to, const lxb_dom_element_t* from) {
    // Copying an element to itself is refused because copy_style_tree frees the target's tree
    // before it reads the source's.
    if (to == nullptr || from == nullptr || to == from) return false;
    if (to->condition != LXB_DOM_ELEMENT_CONDITION_OK || from->condition != LXB_DOM_ELEMENT_CONDITION_OK) return false;
    const lxb_dom_document_css_t* css = css_of(to);
    // Sharing one CSS object means both trees draw on the same two pools, so records freed from
    // one element can serve the other.
    if (css == nullptr || css != css_of(from) || css->styles == nullptr || css->weak == nullptr) return false;
    // The records must have room for what is written into them.
    return css->styles->nodes != nullptr && css->styles->nodes->struct_size >= sizeof(lxb_style_node_t) &&
           css->weak->struct_size >= sizeof(lxb_style_weak_t);
}

lxb_status_t copy_style_tree(lxb_dom_element_t* to, const lxb_dom_element_t* from) {
    lxb_dom_document_css_t* css = css_of(to);
    free_subtree(css, to->style);
    to->style = nullptr;
    return copy_subtree(css, from->style, nullptr, &to->style);
}

} // namespace orvaneui::detail
