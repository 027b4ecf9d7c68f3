// The element rematch that lexbor lacks: next to lexbor's own
// lxb_html_document_element_styles_attach, with lexbor's naming and status.
#pragma once

#include "css/cascade/rule_index.hpp"

#include <lexbor/core/base.h>
#include <lexbor/dom/interfaces/element.h>

#include <vector>

extern "C" {

// Discards the element's matched declarations, matches it against every
// style rule of every stylesheet attached to its document and appends its
// style attribute's declarations again. An error status for a null element.
lxb_status_t lxb_html_document_element_styles_rematch(lxb_dom_element_t* element);

} // extern "C"

namespace orvaneui::detail {

// The same, with the candidates of the document's rule index (which must
// hold every sheet attached to the element's document): the same matches in
// the same order, without testing every rule.
lxb_status_t rematch_element_styles(lxb_dom_element_t* element, const RuleIndex& index);

// The same for each element, in the order given (document order shares
// best, and no element may come twice); one alike to an earlier one
// (css/cascade/match_share.hpp) takes its matches, as on load. Stops at the
// first failing status.
lxb_status_t rematch_elements_styles(const std::vector<lxb_dom_element_t*>& elements, const RuleIndex& index);

} // namespace orvaneui::detail
