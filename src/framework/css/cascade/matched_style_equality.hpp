// Whether two elements of one document carry the same matched declarations:
// what the resolver reads of an element besides its tag and parent style.
#pragma once

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

// True when both style trees have the same shape and, node by node, the same
// key, declaration, specificity and list of overridden declarations, and
// neither element waits for lexbor's lazy clean-up of stale entries. The
// elements' own style-attribute declarations count as the same when they
// stand at the same place of their lists and are the same custom property
// or the same unparsed text, with the same importance (rows written alike
// with style='--depth:1'; parsed values are never compared). Trees
// built by the same appends in the same order compare equal; the same
// declarations reached another way may not, which only costs a share.
bool same_matched_styles(const lxb_dom_element_t* a, const lxb_dom_element_t* b);

} // namespace orvaneui::detail
