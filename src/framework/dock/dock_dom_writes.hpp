// The DOM writes of dock surgery, through the document's write road
// (document/writes.hpp): no restyle, no invalidation, no dirty rectangles
// per write (the surgery settles the document once afterwards, below where
// the write journal saw it write). Moves detach and insert without events;
// an element that goes for good is removed with events, so the document's
// removal hook forgets everything that points into it (it stays detached
// until the document goes).
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// A new detached element with the class (none when empty); null when the
// document cannot make one.
lxb_dom_element_t* create_dock_element(DocumentImpl& doc, std::string_view tag, std::string_view classes);

void write_attr(lxb_dom_element_t* element, std::string_view name, std::string_view value);
void drop_attr(lxb_dom_element_t* element, std::string_view name);
// Adds or removes one class token (write_class_token).
void write_class(lxb_dom_element_t* element, std::string_view token, bool on);

// Moves `node` (detached or not) to the end of `parent`, or next to `ref`.
void move_to_end(lxb_dom_element_t* parent, lxb_dom_element_t* node);
void move_before(lxb_dom_element_t* ref, lxb_dom_element_t* node);
void move_after(lxb_dom_element_t* ref, lxb_dom_element_t* node);

// Removes the element from the document for good (with events).
void remove_for_good(lxb_dom_element_t* element);

// Element navigation over lexbor nodes.
lxb_dom_element_t* parent_element_of(lxb_dom_element_t* element);
lxb_dom_element_t* first_element_child_of(lxb_dom_element_t* element);
lxb_dom_element_t* previous_element_sibling(lxb_dom_element_t* element);
lxb_dom_element_t* next_element_sibling(lxb_dom_element_t* element);
// The first child element with the class; null when none.
lxb_dom_element_t* first_child_with_class_of(lxb_dom_element_t* parent, std::string_view token);
// Whether `node` is `ancestor` or lies below it.
bool lies_within(lxb_dom_element_t* node, lxb_dom_element_t* ancestor);

} // namespace orvaneui::detail
