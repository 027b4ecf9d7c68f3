// Raw DOM writes and element navigation for dock surgery.
#include "dock/dock_dom_writes.hpp"

#include "document/block_helpers.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "document/document_impl.hpp"
#include "document/dom_walk.hpp"
#include "document/writes.hpp"

#include <lexbor/dom/interfaces/document.h>
#include <lexbor/html/interfaces/document.h>

namespace orvaneui::detail {
namespace {

// Lets dock surgery work in elements while lexbor links nodes: each write converts its arguments
// and forwards to the document's write functions, and no tree link is edited here. Nothing is
// settled here either, so the caller must do that after its last write, as the tab release does
// with a journal scope around the whole drop. The navigation functions read the links directly,
// passing over text and comment nodes.
lxb_dom_node_t* node_of(lxb_dom_element_t* element) { return lxb_dom_interface_node(element); }

// The parent of the root element is the document node, which is not an element, so a climb through
// parent_element_of ends there with null.
lxb_dom_element_t* element_or_null(lxb_dom_node_t* node) {
    return node != nullptr && is_element_node(node) ? lxb_dom_interface_element(node) : nullptr;
}

} // namespace

lxb_dom_element_t* create_dock_element(DocumentImpl& doc, std::string_view tag, std::string_view classes) {
    if (doc.html_document == nullptr) return nullptr;
    // The new element belongs to the document but has no place in the tree until one of the moves
    // inserts it.
    lxb_dom_element_t* element =
        lxb_dom_document_create_element(lxb_dom_interface_document(doc.html_document), as_lxb(tag), tag.size(), nullptr);
    if (element != nullptr && !classes.empty()) write_attr(element, "class", classes);
    return element;
}

void write_attr(lxb_dom_element_t* element, std::string_view name, std::string_view value) {
    write_attribute(element, name, value);
}

void drop_attr(lxb_dom_element_t* element, std::string_view name) { remove_attribute(element, name); }

void write_class(lxb_dom_element_t* element, std::string_view token, bool on) { write_class_token(element, token, on); }

void move_to_end(lxb_dom_element_t* parent, lxb_dom_element_t* node) { move_node(node_of(node), parent); }

void move_before(lxb_dom_element_t* ref, lxb_dom_element_t* node) {
    // A node cannot serve as the reference for its own insertion, since moving it detaches it
    // first.
    if (ref == node) return;
    // A reference without a parent element gives no place to insert, so the node stays where it
    // was.
    if (lxb_dom_element_t* parent = parent_element_of(ref)) move_node(node_of(node), parent, node_of(ref));
}

void move_after(lxb_dom_element_t* ref, lxb_dom_element_t* node) {
    if (ref == node) return;
    lxb_dom_element_t* parent = parent_element_of(ref);
    if (parent == nullptr) return;
    // This is the raw sibling, possibly text, so the node lands directly behind the reference.
    // With children A, B, C, moving B after A finds B here and steps on to C, which is still in
    // place once B is detached.
    lxb_dom_node_t* next = node_of(ref)->next;
    // Moving the node that follows `ref` leaves it where it is.
    if (next == node_of(node)) next = next->next;
    move_node(node_of(node), parent, next);
}

void remove_for_good(lxb_dom_element_t* element) {
    // Null is accepted, so the result of a failed lookup can be passed straight in.
    if (element != nullptr) remove_node(node_of(element), false);
}

lxb_dom_element_t* parent_element_of(lxb_dom_element_t* element) { return element_or_null(node_of(element)->parent); }

lxb_dom_element_t* first_element_child_of(lxb_dom_element_t* element) {
    // Whitespace between tags is a text node, so the first child is often not the first element.
    // The element itself must not be null.
    for (lxb_dom_node_t* c = node_of(element)->first_child; c != nullptr; c = c->next) {
        if (is_element_node(c)) return lxb_dom_interface_element(c);
    }
    return nullptr;
}

lxb_dom_element_t* previous_element_sibling(lxb_dom_element_t* element) {
    for (lxb_dom_node_t* c = node_of(element)->prev; c != nullptr; c = c->prev) {
        if (is_element_node(c)) return lxb_dom_interface_element(c);
    }
    return nullptr;
}

lxb_dom_element_t* next_element_sibling(lxb_dom_element_t* element) {
    for (lxb_dom_node_t* c = node_of(element)->next; c != nullptr; c = c->next) {
        if (is_element_node(c)) return lxb_dom_interface_element(c);
    }
    return nullptr;
}

lxb_dom_element_t* first_child_with_class_of(lxb_dom_element_t* parent, std::string_view token) {
    // Unlike the sibling and parent steps, this accepts null, so lookups can be chained without a
    // test between them.
    if (parent == nullptr) return nullptr;
    for (lxb_dom_node_t* c = node_of(parent)->first_child; c != nullptr; c = c->next) {
        if (is_element_node(c) && class_list_contains(lxb_dom_interface_element(c), token)) {
            return lxb_dom_interface_element(c);
        }
    }
    return nullptr;
}

bool lies_within(lxb_dom_element_t* node, lxb_dom_element_t* ancestor) {
    if (node == nullptr || ancestor == nullptr) return false;
    // The climb starts at the node itself, which makes an element lie within itself. In a detached
    // subtree it stops at that subtree's top, so an ancestor still in the document is not found.
    for (lxb_dom_node_t* n = node_of(node); n != nullptr; n = n->parent) {
        if (n == node_of(ancestor)) return true;
    }
    return false;
}

} // namespace orvaneui::detail
