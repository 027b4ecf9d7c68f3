// The element rematch that lexbor lacks: next to lexbor's own
// lxb_html_document_element_styles_attach, with lexbor's naming and status.
#pragma once

#include "css/cascade/rule_index.hpp"

#include <lexbor/core/base.h>
#include <lexbor/dom/interfaces/element.h>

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

} // namespace orvaneui::detail
