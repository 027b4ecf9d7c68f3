/*
 * Translates between lexbor elements and layout blocks and searches the DOM by id, class or tag. A
 * block reaches its element through the style store and an element reaches its block through
 * block_index; each direction also has a variant that climbs parents until one of them answers.
 * The class and tag searches share one pre-order walk downwards, while the upward ones follow
 * parent pointers, and both test the starting element first. Elements are returned as borrowed
 * pointers, so a caller must not keep one past the node's destruction.
 */
#include "document/dom_queries.hpp"

#include "core/tavrin_classes.hpp"
#include "document/block_helpers.hpp"
#include "document/block_list_builder.hpp"
#include "document/dom_walk.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/html/interfaces/document.h>

#include <cstddef>

namespace orvaneui::detail {
namespace {

// A missing attribute gives an empty view, so callers cannot tell it from an empty value. The view
// points into lexbor's storage and must be used before the attribute changes.
std::string_view attr_value(const lxb_dom_element_t* element, std::string_view name) {
    std::size_t len = 0;
    const lxb_char_t* value = lxb_dom_element_get_attribute(
        const_cast<lxb_dom_element_t*>(element), reinterpret_cast<const lxb_char_t*>(name.data()),
        name.size(), &len);
    if (value == nullptr) return {};
    return {reinterpret_cast<const char*>(value), len};
}

std::string_view tag_of(const lxb_dom_element_t* element) {
    std::size_t len = 0;
    const lxb_char_t* name =
        lxb_dom_element_qualified_name(const_cast<lxb_dom_element_t*>(element), &len);
    if (name == nullptr) return {};
    return {reinterpret_cast<const char*>(name), len};
}

// Class lists are separated by space, tab and line feed only.
bool class_list_has(std::string_view classes, std::string_view token) {
    return class_tokens_contain(classes, token);
}

bool has_class(const lxb_dom_element_t* element, std::string_view token) {
    return class_list_has(class_attr_view(element), token);
}

lxb_dom_node_t* node_of(const lxb_dom_element_t* element) {
    return lxb_dom_interface_node(const_cast<lxb_dom_element_t*>(element));
}

lxb_dom_element_t* element_of_node(lxb_dom_node_t* node) {
    return lxb_dom_interface_element(node);
}

// The nearest ancestor that is an element; non-element parents are passed over.
lxb_dom_element_t* parent_element_of(lxb_dom_element_t* element) {
    for (lxb_dom_node_t* n = node_of(element)->parent; n != nullptr; n = n->parent) {
        if (is_element_node(n)) return element_of_node(n);
    }
    return nullptr;
}

// The element itself or the first element below it, in pre-order, that matches.
template <class Match>
lxb_dom_element_t* first_in_subtree(lxb_dom_element_t* element, Match match) {
    if (element == nullptr) return nullptr;
    lxb_dom_node_t* root = node_of(element);
    // Passing root to next_in_subtree keeps the walk below the starting element, so its siblings
    // are not searched.
    for (lxb_dom_node_t* n = root; n != nullptr; n = next_in_subtree(n, root)) {
        if (is_element_node(n) && match(element_of_node(n))) return element_of_node(n);
    }
    return nullptr;
}

} // namespace

// A negative result means that the element has no block of its own.
int block_index_for_exact_element(const DocumentImpl& doc, const lxb_dom_element_t* element) {
    return doc.block_index.find(doc, element);
}

// An index outside the block list gives null, so the -1 of a failed lookup can be passed in
// directly.
lxb_dom_element_t* element_for_block(const DocumentImpl& doc, int block) {
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return nullptr;
    return doc.styles.style_store.element_of(doc.blocks[std::size_t(block)].element);
}

// Climbs past blocks whose style slot yields no element. If block 7 has none and its parent is 4,
// block 4 is tried next; a parent of -1 ends the loop with null.
lxb_dom_element_t* element_for_block_or_ancestor(DocumentImpl& doc, int block) {
    while (block >= 0 && std::size_t(block) < doc.blocks.size()) {
        const Block& b = doc.blocks[std::size_t(block)];
        if (lxb_dom_element_t* element = doc.styles.style_store.element_of(b.element)) return element;
        // Parents point backwards; anything else would not end.
        if (b.parent >= block) break;
        block = b.parent;
    }
    return nullptr;
}

// An element without a block resolves to its closest ancestor that has one: a span without a block
// inside a div at block 3 gives 3. The result is -1 when nothing up to the root has a block.
int block_index_for_element_or_ancestor(const DocumentImpl& doc, const lxb_dom_element_t* element) {
    if (element == nullptr) return -1;
    for (lxb_dom_node_t* n = node_of(element); n != nullptr; n = n->parent) {
        if (!is_element_node(n)) continue;
        int index = block_index_for_exact_element(doc, element_of_node(n));
        if (index >= 0) return index;
    }
    return -1;
}

// Scans the subtree itself without consulting id_map and returns the first exact match in
// pre-order, the starting node included. An empty id is refused up front, as it would otherwise
// match an empty id attribute.
lxb_dom_element_t* find_dom_element_by_id(lxb_dom_node_t* node, std::string_view id) {
    if (node == nullptr || id.empty()) return nullptr;
    for (lxb_dom_node_t* n = node; n != nullptr; n = next_in_subtree(n, node)) {
        if (!is_element_node(n)) continue;
        std::size_t len = 0;
        const lxb_char_t* value = lxb_dom_element_get_attribute(
            element_of_node(n), reinterpret_cast<const lxb_char_t*>("id"), 2, &len);
        if (value != nullptr && std::string_view(reinterpret_cast<const char*>(value), len) == id) {
            return element_of_node(n);
        }
    }
    return nullptr;
}

lxb_dom_element_t* find_dom_element_by_id(DocumentImpl& doc, std::string_view id) {
    if (doc.html_document == nullptr) return nullptr;
    // The body is the search scope; the whole document serves only while there is no body.
    lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document);
    const lxb_dom_node_t* scope = body != nullptr ? lxb_dom_interface_node(body)
                                                  : lxb_dom_interface_node(doc.html_document);
    return doc.id_map.first_in(scope, id);
}

// Looks at direct children only; text and comment nodes do not count.
bool element_has_element_child(const lxb_dom_element_t* element) {
    if (element == nullptr) return false;
    for (lxb_dom_node_t* n = node_of(element)->first_child; n != nullptr; n = n->next) {
        if (is_element_node(n)) return true;
    }
    return false;
}

// The element itself is tested first, so the result can be the argument.
lxb_dom_element_t* first_descendant_with_class(lxb_dom_element_t* element, std::string_view token) {
    return first_in_subtree(element, [token](const lxb_dom_element_t* e) { return has_class(e, token); });
}

lxb_dom_element_t* nearest_ancestor_with_class(lxb_dom_element_t* element, std::string_view token) {
    for (lxb_dom_element_t* e = element; e != nullptr; e = parent_element_of(e)) {
        if (has_class(e, token)) return e;
    }
    return nullptr;
}

lxb_dom_element_t* first_descendant_input(lxb_dom_element_t* element) {
    return first_descendant_tag(element, "input");
}

lxb_dom_element_t* first_descendant_tag(lxb_dom_element_t* element, std::string_view tag) {
    return first_in_subtree(element, [tag](const lxb_dom_element_t* e) { return tag_of(e) == tag; });
}

// The widget attribute wins over the classes even from further up, so the climb goes on after a
// class match and only remembers the nearest one. A kCheck label inside a div marked as a checkbox
// widget gives the div. With neither found the element itself comes back, so only a null argument
// gives null.
lxb_dom_element_t* nearest_checkbox_wrapper(lxb_dom_element_t* element) {
    if (element == nullptr) return nullptr;
    lxb_dom_element_t* styled = nullptr;
    for (lxb_dom_node_t* n = node_of(element); n != nullptr; n = n->parent) {
        if (!is_element_node(n)) continue;
        lxb_dom_element_t* e = element_of_node(n);
        if (attr_value(e, "data-orv-widget") == "checkbox") return e;
        if (styled == nullptr) {
            std::string_view classes = attr_value(e, "class");
            if (class_list_has(classes, tvr::kCheck) || class_list_has(classes, tvr::kRadio) ||
                class_list_has(classes, tvr::kSwitch)) {
                styled = e;
            }
        }
    }
    return styled != nullptr ? styled : element;
}

bool is_body_element(DocumentImpl& doc, const lxb_dom_element_t* element) {
    if (doc.html_document == nullptr) return false;
    lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document);
    return body != nullptr && lxb_dom_interface_element(body) == element;
}

// Nearness counts before the kind of attribute: an input with id "a" inside a div with
// data-orv-name "b" gives "a". On the same element data-orv-name beats the id, and empty values
// are passed over. The name is copied, so it outlives the element.
std::string widget_name_for_element(lxb_dom_element_t* element) {
    for (lxb_dom_element_t* e = element; e != nullptr; e = parent_element(e)) {
        if (const std::string_view name = attr_view(e, "data-orv-name"); !name.empty()) return std::string(name);
        if (const std::string_view id = attr_view(e, "id"); !id.empty()) return std::string(id);
    }
    return {};
}

} // namespace orvaneui::detail
