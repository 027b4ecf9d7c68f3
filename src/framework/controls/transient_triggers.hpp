// The elements that open transient layers (menus, popovers): the trigger
// tests and the search for a layer's trigger by the id it names.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// data-tvr-toggle exactly "menu" (or "popover") and no "disabled"; false for
// null.
bool is_tvr_menu_trigger(lxb_dom_element_t* element);
bool is_tvr_popover_trigger(lxb_dom_element_t* element);

// The first element, in pre-order from document_dom_root (the root itself
// first), whose data-tvr-target equals the key byte for byte; null for an
// empty key, without a document, or when none does.
lxb_dom_element_t* find_trigger_for_target(DocumentImpl& doc, std::string_view key);

} // namespace orvaneui::detail
