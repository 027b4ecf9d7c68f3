// A narrow hook for the layer that edits text: it sees each text-control
// block the builder makes, so state it keeps above the document (an input-
// method composition) shows again after the blocks are rebuilt. Installed by
// that layer when it first needs it; runs on the document's thread.
#pragma once

#include "document/block.hpp"

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

struct DocumentImpl;

using TextControlBuiltHook = void (*)(DocumentImpl& doc, const lxb_dom_element_t* element, Block& control);

void set_text_control_built_hook(TextControlBuiltHook hook);
// Calls the hook, if one is installed.
void run_text_control_built_hook(DocumentImpl& doc, const lxb_dom_element_t* element, Block& control);

} // namespace orvaneui::detail
