// The controls' watched elements and the blocks below an element.
#include "controls/watched_candidates.hpp"

#include "controls/document_root.hpp"
#include "document/document_impl.hpp"
#include "document/dom_walk.hpp"

namespace orvaneui::detail {
namespace {

// Climbs the parent links from the element itself, so the root counts as below itself, and an
// element cut off from the root's tree runs out of parents and answers false.
bool lies_below(const lxb_dom_element_t* element, const lxb_dom_node_t* root) {
    for (const lxb_dom_node_t* n = &element->node; n != nullptr; n = n->parent) {
        if (n == root) return true;
    }
    return false;
}

// The element after `node` in pre-order below `root`, passing over the
// subtree of `node`.
lxb_dom_node_t* next_past_subtree(lxb_dom_node_t* node, const lxb_dom_node_t* root) {
    // Climbs until some ancestor has a next sibling. The test against root comes before node->next
    // is read, so the walk never steps onto a sibling of the root and out of the subtree.
    while (node != root && node != nullptr) {
        if (node->next != nullptr) return node->next;
        node = node->parent;
    }
    return nullptr;
}

} // namespace

std::vector<lxb_dom_element_t*> watched_candidates(DocumentImpl& doc, std::initializer_list<std::string_view> classes,
                                                   std::initializer_list<std::string_view> attributes,
                                                   bool below_root) {
    std::vector<lxb_dom_element_t*> out;
    lxb_dom_element_t* root_element = document_dom_root(doc);
    if (root_element == nullptr) return out;
    const lxb_dom_node_t* root = lxb_dom_interface_node(root_element);
    std::uint32_t bits = 0;
    bool listed = true;
    for (std::string_view c : classes) {
        const std::uint32_t bit = doc.watched.class_bit(c);
        // A zero bit means the document does not list this name. One such name among several is
        // enough to clear the flag, since the list could then miss elements that carry it.
        listed = listed && bit != 0;
        bits |= bit;
    }
    for (std::string_view a : attributes) {
        const std::uint32_t bit = doc.watched.attribute_bit(a);
        listed = listed && bit != 0;
        bits |= bit;
    }
    if (!listed) {
        for (lxb_dom_node_t* n = lxb_dom_interface_node(root_element); n != nullptr; n = next_in_subtree(n, root)) {
            if (is_element_node(n)) out.push_back(lxb_dom_interface_element(n));
        }
        return out;
    }
    out = doc.watched.candidates(bits);
    // The full walk above starts at the root and needs no such filter; the listed elements are
    // gathered without regard to it, so each one is checked by its parents.
    if (below_root) std::erase_if(out, [root](const lxb_dom_element_t* e) { return !lies_below(e, root); });
    return out;
}

std::vector<int> subtree_top_blocks(const DocumentImpl& doc, lxb_dom_element_t* element) {
    std::vector<int> tops;
    if (element == nullptr) return tops;
    const int own = doc.block_index.find(doc, element);
    // A negative index means the element has no block.
    if (own >= 0) {
        tops.push_back(own);
        return tops;
    }
    // No box of its own (display:contents, or none): the outermost
    // descendants that have one.
    const lxb_dom_node_t* root = lxb_dom_interface_node(element);
    lxb_dom_node_t* n = root->first_child;
    while (n != nullptr) {
        const int block = is_element_node(n) ? doc.block_index.find(doc, lxb_dom_interface_element(n)) : -1;
        if (block >= 0) {
            tops.push_back(block);
            // The block just taken stands for everything beneath it. Descending further would add
            // nested blocks too, and visit_subtree_blocks, which runs through each top's whole
            // subtree, would meet them again.
            n = next_past_subtree(n, root);
        } else {
            n = next_in_subtree(n, root);
        }
    }
    return tops;
}

} // namespace orvaneui::detail
