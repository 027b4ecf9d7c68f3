// The document's side of the immediate-mode runtime (orvaneui/imm_runtime.hpp):
// the view layer's record in the document's extension table
// (document/extension.hpp), made by Document::set_imm_view.
#pragma once

#include "document/extension.hpp"
#include "orvaneui/imm_runtime.hpp"

namespace orvaneui::detail {

// The view layer's place in every document's extension table; the assembly installs
// the layers in the order these slots give, and checks it.
inline constexpr ExtensionSlot kImmViewSlot{5};

// The document's runtime, made on the first ask.
ImmRuntime& imm_runtime(DocumentImpl& doc);
// The runtime when set_imm_view made it, else null.
ImmRuntime* existing_imm_runtime(const DocumentImpl& doc);

} // namespace orvaneui::detail
