// Raw DOM writes and element navigation for dock surgery.
#include "dock/dock_dom_writes.hpp"

#include "dock/dock_surgery_journal.hpp"
#include "document/block_helpers.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "document/document_impl.hpp"
#include "document/dom_walk.hpp"

#include <lexbor/dom/interfaces/document.h>
#include <lexbor/html/interfaces/document.h>

namespace orvaneui::detail {
namespace {

lxb_dom_node_t* node_of(lxb_dom_element_t* element) { return lxb_dom_interface_node(element); }

lxb_dom_element_t* element_or_null(lxb_dom_node_t* node) {
    return node != nullptr && is_element_node(node) ? lxb_dom_interface_element(node) : nullptr;
}

// The journal's root for a change of the element's attributes: its parent
// (its siblings may match by it), the element itself below a non-element.
void note_attribute_write(lxb_dom_element_t* element) {
    lxb_dom_node_t* parent = node_of(element)->parent;
    if (parent == nullptr) return;
    note_dock_write_below(is_element_node(parent) ? lxb_dom_interface_element(parent) : element);
}

// Detaches the node, noting the parent it leaves.
void detach(lxb_dom_element_t* node) {
    if (node_of(node)->parent == nullptr) return;
    note_dock_write_below(element_or_null(node_of(node)->parent));
    lxb_dom_node_remove_wo_events(node_of(node));
}

void note_new_parent(lxb_dom_element_t* node) { note_dock_write_below(element_or_null(node_of(node)->parent)); }

} // namespace

lxb_dom_element_t* create_dock_element(DocumentImpl& doc, std::string_view tag, std::string_view classes) {
    if (doc.html_document == nullptr) return nullptr;
    lxb_dom_element_t* element =
        lxb_dom_document_create_element(lxb_dom_interface_document(doc.html_document), as_lxb(tag), tag.size(), nullptr);
    if (element != nullptr && !classes.empty()) write_attr(element, "class", classes);
    return element;
}

void write_attr(lxb_dom_element_t* element, std::string_view name, std::string_view value) {
    lxb_dom_element_set_attribute(element, as_lxb(name), name.size(), as_lxb(value), value.size());
    note_attribute_write(element);
}

void drop_attr(lxb_dom_element_t* element, std::string_view name) {
    if (!has_attr(element, name)) return;
    lxb_dom_element_remove_attribute(element, as_lxb(name), name.size());
    note_attribute_write(element);
}

void write_class(lxb_dom_element_t* element, std::string_view token, bool on) {
    if (write_class_token(element, token, on)) note_attribute_write(element);
}

void move_to_end(lxb_dom_element_t* parent, lxb_dom_element_t* node) {
    detach(node);
    lxb_dom_node_insert_child_wo_events(node_of(parent), node_of(node));
    note_new_parent(node);
}

void move_before(lxb_dom_element_t* ref, lxb_dom_element_t* node) {
    detach(node);
    lxb_dom_node_insert_before_wo_events(node_of(ref), node_of(node));
    note_new_parent(node);
}

void move_after(lxb_dom_element_t* ref, lxb_dom_element_t* node) {
    detach(node);
    lxb_dom_node_insert_after_wo_events(node_of(ref), node_of(node));
    note_new_parent(node);
}

void remove_for_good(lxb_dom_element_t* element) {
    if (element == nullptr || node_of(element)->parent == nullptr) return;
    note_dock_write_below(element_or_null(node_of(element)->parent));
    lxb_dom_node_remove(node_of(element));
}

lxb_dom_element_t* parent_element_of(lxb_dom_element_t* element) { return element_or_null(node_of(element)->parent); }

lxb_dom_element_t* first_element_child_of(lxb_dom_element_t* element) {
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
    for (lxb_dom_node_t* n = node_of(node); n != nullptr; n = n->parent) {
        if (n == node_of(ancestor)) return true;
    }
    return false;
}

} // namespace orvaneui::detail
