// The DOM writes of a document, each noted in its write journal.
#include "document/writes.hpp"

#include "document/document_impl.hpp"
#include "document/dom_node_hooks.hpp"
#include "document/dom_walk.hpp"

#include <lexbor/dom/interfaces/attr.h>
#include <lexbor/dom/interfaces/node.h>

namespace orvaneui::detail {
namespace {

// Wraps lexbor's DOM mutations so that a write to a document's node also reaches the records kept
// beside the tree: the write journal, the id map and the watched elements. The overloads that take
// a DocumentImpl do this work; those without one look the document up from the node and call
// lexbor directly when they find none. Attribute writes take an element out of the id map before
// its id changes and put it back after. Removals are journalled while the parent or attribute can
// still be read, insertions once the node is in place.
const lxb_char_t* bytes(std::string_view s) { return reinterpret_cast<const lxb_char_t*>(s.data()); }

// Null means either a null element or one without a document, so callers that fall back to lexbor
// test the element again.
DocumentImpl* owner(lxb_dom_element_t* element) {
    return element != nullptr ? document_impl_from_node(lxb_dom_interface_node(element)) : nullptr;
}

// Null also for the root element, whose parent is the document node; the journal entry then names
// no element.
lxb_dom_element_t* parent_element_or_null(lxb_dom_node_t* node) {
    lxb_dom_node_t* parent = node != nullptr ? node->parent : nullptr;
    return parent != nullptr && is_element_node(parent) ? lxb_dom_interface_element(parent) : nullptr;
}

// An open attribute pass stands for all of its writes in the journal: it
// notes its scope once, as it closes.
void note(DocumentImpl& doc, lxb_dom_element_t* element, WriteKind kind, lxb_dom_attr_id_t attr = 0) {
    if (doc.journal.pass_scope == nullptr) doc.journal.note(element, kind, attr);
}

} // namespace

bool write_attribute(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name, std::string_view value) {
    if (element == nullptr) return false;
    // A detached element joins the map when it is inserted.
    const bool is_id = name == "id" && lxb_dom_interface_node(element)->parent != nullptr;
    // The map is handed the element and not the old id, so this has to run while the old value is
    // still on the element.
    if (is_id) doc.id_map.forget(element);
    lxb_dom_attr_t* attr = lxb_dom_element_set_attribute(element, bytes(name), name.size(), bytes(value), value.size());
    // Runs even when lexbor failed, else an element that keeps its old id would stay out of the
    // map.
    if (is_id) doc.id_map.add(element);
    if (attr == nullptr) return false;
    doc.watched.attribute_written(element, attr);
    note(doc, element, WriteKind::Attribute, attr->node.local_name);
    return true;
}

// A non-null `attr` must belong to `element`, which then must not be null either. `name` is read
// only when `attr` is null.
bool write_attribute(DocumentImpl& doc, lxb_dom_element_t* element, lxb_dom_attr_t* attr, std::string_view name,
                     std::string_view value) {
    if (attr == nullptr) return write_attribute(doc, element, name, value);
    const bool is_id = attr->node.local_name == LXB_DOM_ATTR_ID && lxb_dom_interface_node(element)->parent != nullptr;
    if (is_id) doc.id_map.forget(element);
    const bool set = lxb_dom_attr_set_value(attr, bytes(value), value.size()) == LXB_STATUS_OK;
    if (is_id) doc.id_map.add(element);
    if (!set) return false;
    doc.watched.attribute_written(element, attr);
    note(doc, element, WriteKind::Attribute, attr->node.local_name);
    return true;
}

bool write_attribute(lxb_dom_element_t* element, std::string_view name, std::string_view value) {
    if (DocumentImpl* doc = owner(element)) return write_attribute(*doc, element, name, value);
    return element != nullptr &&
           lxb_dom_element_set_attribute(element, bytes(name), name.size(), bytes(value), value.size()) != nullptr;
}

bool remove_attribute(DocumentImpl& doc, lxb_dom_element_t* element, lxb_dom_attr_t* attr) {
    // A null `attr` is how the overload by name reports an attribute that is not there.
    if (element == nullptr || attr == nullptr) return false;
    const bool is_id = attr->node.local_name == LXB_DOM_ATTR_ID && lxb_dom_interface_node(element)->parent != nullptr;
    if (is_id) doc.id_map.forget(element);
    // Noted before the removal because the name is read from `attr`, which is freed below.
    note(doc, element, WriteKind::AttributeRemoved, attr->node.local_name);
    // What lxb_dom_element_remove_attribute does after its own look-up.
    const bool removed = lxb_dom_element_attr_remove(element, attr) == LXB_STATUS_OK;
    // Freed only once unlinked: the element's attribute list would otherwise keep a pointer to
    // freed memory.
    if (removed) lxb_dom_attr_interface_destroy(attr);
    if (is_id) doc.id_map.add(element);
    return removed;
}

bool remove_attribute(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name) {
    if (element == nullptr) return false;
    return remove_attribute(doc, element, lxb_dom_element_attr_by_name(element, bytes(name), name.size()));
}

bool remove_attribute(lxb_dom_element_t* element, std::string_view name) {
    if (DocumentImpl* doc = owner(element)) return remove_attribute(*doc, element, name);
    // Looking the name up first makes a missing attribute return false, whatever status lexbor
    // gives for removing one.
    return element != nullptr && lxb_dom_element_attr_by_name(element, bytes(name), name.size()) != nullptr &&
           lxb_dom_element_remove_attribute(element, bytes(name), name.size()) == LXB_STATUS_OK;
}

bool write_text(DocumentImpl& doc, lxb_dom_node_t* node, std::string_view text) {
    if (node == nullptr) return false;
    // A text node is journalled under its parent. The entry names no element when the text node is
    // detached or its parent is not an element.
    lxb_dom_element_t* element = is_element_node(node) ? lxb_dom_interface_element(node) : parent_element_or_null(node);
    if (lxb_dom_node_text_content_set(node, bytes(text), text.size()) != LXB_STATUS_OK) return false;
    note(doc, element, WriteKind::Text);
    return true;
}

bool write_text(lxb_dom_node_t* node, std::string_view text) {
    if (node == nullptr) return false;
    // Looks up by node and not through owner(), since `node` may be a text node.
    if (DocumentImpl* doc = document_impl_from_node(node)) return write_text(*doc, node, text);
    return lxb_dom_node_text_content_set(node, bytes(text), text.size()) == LXB_STATUS_OK;
}

void insert_node(DocumentImpl& doc, lxb_dom_element_t* parent, lxb_dom_node_t* node, lxb_dom_node_t* before) {
    if (parent == nullptr || node == nullptr) return;
    // With `before` set, the place comes from `before` alone and `parent` only names the journal
    // entry. Were `before` under another parent, the node would land there while the journal named
    // the wrong element.
    if (before != nullptr) {
        lxb_dom_node_insert_before(before, node);
    } else {
        lxb_dom_node_insert_child(lxb_dom_interface_node(parent), node);
    }
    note(doc, parent, WriteKind::ChildList);
}

void insert_node(lxb_dom_element_t* parent, lxb_dom_node_t* node, lxb_dom_node_t* before) {
    if (DocumentImpl* doc = owner(parent)) return insert_node(*doc, parent, node, before);
    if (parent == nullptr || node == nullptr) return;
    if (before != nullptr) {
        lxb_dom_node_insert_before(before, node);
    } else {
        lxb_dom_node_insert_child(lxb_dom_interface_node(parent), node);
    }
}

namespace {

// Does nothing for a detached node, so moving one in notes only its new parent. The entry is made
// first because unlinking loses the parent.
void detach_quietly(DocumentImpl* doc, lxb_dom_node_t* node) {
    if (node->parent == nullptr) return;
    if (doc != nullptr) note(*doc, parent_element_or_null(node), WriteKind::ChildList);
    lxb_dom_node_remove_wo_events(node);
}

void attach(lxb_dom_node_t* node, lxb_dom_element_t* parent, lxb_dom_node_t* before, bool events) {
    if (before != nullptr) {
        if (events) {
            lxb_dom_node_insert_before(before, node);
        } else {
            lxb_dom_node_insert_before_wo_events(before, node);
        }
    } else if (events) {
        lxb_dom_node_insert_child(lxb_dom_interface_node(parent), node);
    } else {
        lxb_dom_node_insert_child_wo_events(lxb_dom_interface_node(parent), node);
    }
}

// Journals up to two entries, the old parent and the new one, even when both are the same element.
// `before` must not be `node` itself, which has no place left once it is unlinked, and `parent`
// must not lie inside `node`'s subtree, or the tree would form a cycle.
void move_in(DocumentImpl* doc, lxb_dom_node_t* node, lxb_dom_element_t* parent, lxb_dom_node_t* before, bool events) {
    if (node == nullptr || parent == nullptr) return;
    detach_quietly(doc, node);
    attach(node, parent, before, events);
    if (doc != nullptr) note(*doc, parent, WriteKind::ChildList);
}

void remove_from(DocumentImpl* doc, lxb_dom_node_t* node, bool destroy) {
    if (node == nullptr) return;
    // A node that is already detached skips the journal and the events but is still freed when
    // `destroy` is set. After that, pointers to it or its descendants are dead.
    if (node->parent != nullptr) {
        if (doc != nullptr) note(*doc, parent_element_or_null(node), WriteKind::ChildList);
        lxb_dom_node_remove(node);
    }
    if (destroy) lxb_dom_node_destroy_deep(node);
}

} // namespace

void move_node(DocumentImpl& doc, lxb_dom_node_t* node, lxb_dom_element_t* parent, lxb_dom_node_t* before,
               bool insertion_events) {
    move_in(&doc, node, parent, before, insertion_events);
}

void move_node(lxb_dom_node_t* node, lxb_dom_element_t* parent, lxb_dom_node_t* before, bool insertion_events) {
    // The document comes from the moved node, not from `parent`, and its journal receives both
    // entries.
    move_in(document_impl_from_node(node), node, parent, before, insertion_events);
}

void remove_node(DocumentImpl& doc, lxb_dom_node_t* node, bool destroy) { remove_from(&doc, node, destroy); }

void remove_node(lxb_dom_node_t* node, bool destroy) {
    if (node != nullptr) remove_from(document_impl_from_node(node), node, destroy);
}

} // namespace orvaneui::detail
