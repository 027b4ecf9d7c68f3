// Translation between the block list and the DOM, and first-match searches of
// the DOM by id, class, tag and widget role. Blocks are found through the
// block index and elements by id through the id map; every other DOM search
// walks iteratively.
#pragma once

#include "document/document_impl.hpp"

#include <string>
#include <string_view>

namespace orvaneui::detail {

// First block (from the front) whose style-store element is the element; -1
// for a null element or when no block has it.
int block_index_for_exact_element(const DocumentImpl& doc, const lxb_dom_element_t* element);
// The block's element; null for an index outside the list and for anonymous
// blocks.
lxb_dom_element_t* element_for_block(const DocumentImpl& doc, int block);
// The element of the block, else of the nearest block up the parent indices
// that has one.
lxb_dom_element_t* element_for_block_or_ancestor(DocumentImpl& doc, int block);
// The first block of the element, else of its nearest element ancestor that
// has one; -1 when none has.
int block_index_for_element_or_ancestor(const DocumentImpl& doc, const lxb_dom_element_t* element);

// Pre-order from the node itself: the first element whose "id" equals the id
// byte for byte; null for a null node or an empty id.
lxb_dom_element_t* find_dom_element_by_id(lxb_dom_node_t* node, std::string_view id);
// The first element in tree order with this id below the body (the body
// itself included), or below the document node when there is no body; the
// document's id map answers, in one lookup.
lxb_dom_element_t* find_dom_element_by_id(DocumentImpl& doc, std::string_view id);

bool element_has_element_child(const lxb_dom_element_t* element);
// The element itself or its first element descendant in pre-order whose class
// tokens hold the token.
lxb_dom_element_t* first_descendant_with_class(lxb_dom_element_t* element, std::string_view token);
// The element itself or its nearest element ancestor whose class tokens hold
// the token.
lxb_dom_element_t* nearest_ancestor_with_class(lxb_dom_element_t* element, std::string_view token);
lxb_dom_element_t* first_descendant_input(lxb_dom_element_t* element);
// The element itself or its first element descendant whose tag name is `tag`.
lxb_dom_element_t* first_descendant_tag(lxb_dom_element_t* element, std::string_view tag);
// The nearest element, going up from the element, with data-orv-widget
// "checkbox"; else the nearest with class tvr-check, tvr-radio or tvr-switch;
// else the element itself.
lxb_dom_element_t* nearest_checkbox_wrapper(lxb_dom_element_t* element);
bool is_body_element(DocumentImpl& doc, const lxb_dom_element_t* element);
// The widget name: the first non-empty data-orv-name, else id, going up from
// the element itself (both tested on one element before its parent); "" when
// nothing on the way is named or the element is null.
std::string widget_name_for_element(lxb_dom_element_t* element);

} // namespace orvaneui::detail
