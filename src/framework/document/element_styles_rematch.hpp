// The element rematch that lexbor lacks: next to lexbor's own
// lxb_html_document_element_styles_attach, with lexbor's naming and status.
#pragma once

#include <lexbor/core/base.h>
#include <lexbor/dom/interfaces/element.h>

extern "C" {

// Discards the element's matched declarations, matches it against every
// style rule of every stylesheet attached to its document and appends its
// style attribute's declarations again. An error status for a null element.
lxb_status_t lxb_html_document_element_styles_rematch(lxb_dom_element_t* element);

} // extern "C"
