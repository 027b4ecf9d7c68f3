// The document's clipboard hooks over the window layer's clipboard.
#pragma once

#include "orvaneui/document.hpp"

namespace orvaneui::detail {

// Text editing copies through the window layer as a NUL-terminated string
// (so text after an embedded NUL is not copied) and pastes its text, ""
// when it has none. While no window runs, copies are dropped and pastes
// give "".
void install_window_clipboard(Document& document);

} // namespace orvaneui::detail
