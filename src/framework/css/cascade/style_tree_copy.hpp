// Copying one element's matched style tree to another element of the same
// document: when the two trees were the same before the same appends, the
// appends would build in the one what they built in the other.
#pragma once

#include <lexbor/core/base.h>
#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

// The element's tree as a flat record (shape, keys, declarations,
// specificities, overridden lists), for style_tree_is.
void snapshot_style_tree(const lxb_dom_element_t* element, std::vector<std::uintptr_t>& out);
// Whether the element's tree is the one the snapshot was taken of, node by
// node as same_matched_styles compares two trees.
bool style_tree_is(const lxb_dom_element_t* element, const std::vector<std::uintptr_t>& snapshot);

// Whether copy_style_tree may copy from `from` to `to`: two elements of one
// document with lexbor's style records as this code knows them, neither
// waiting for lexbor's lazy clean-up.
bool style_tree_copyable(const lxb_dom_element_t* to, const lxb_dom_element_t* from);

// Replaces `to`'s tree (its records go back to lexbor) with one of the same
// shape with, node by node, the same key, declaration, specificity and
// overridden declarations as `from`'s. Only when style_tree_copyable; a
// failed allocation leaves `to` with what was copied so far.
lxb_status_t copy_style_tree(lxb_dom_element_t* to, const lxb_dom_element_t* from);

} // namespace orvaneui::detail
