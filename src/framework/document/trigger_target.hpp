// The element a trigger names by "#id" (a menu's, popover's or dock tab's
// data-tvr-target, or an href).
#pragma once

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

struct DocumentImpl;

// The element a trigger opens: the id after "#" in data-tvr-target, else in
// href (an empty data-tvr-target only); null when the text does not begin
// with "#" after trimming, the id is empty, or no element has it.
lxb_dom_element_t* tvr_target_for_trigger(DocumentImpl& doc, lxb_dom_element_t* trigger);

} // namespace orvaneui::detail
