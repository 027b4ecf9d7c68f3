// The elements that open transient layers (menus, popovers), found by the
// layer id they name.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// The first element, in pre-order from document_dom_root (the root itself
// first), whose data-tvr-target equals the key byte for byte; null for an
// empty key, without a document, or when none does.
lxb_dom_element_t* find_trigger_for_target(DocumentImpl& doc, std::string_view key);

} // namespace orvaneui::detail
