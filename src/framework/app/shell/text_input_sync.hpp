// Keeps the window's input method in step with the document: switched on
// while a text control has focus, told where the caret is. The window layer
// hears only of changes.
#pragma once

#include "app/shell/app_impl.hpp"

namespace orvaneui::detail {

// After KeyDown, TextInput, Composition, MouseDown and MouseUp: the switch
// when it changed; while on, the caret rectangle in framebuffer pixels when
// it is not empty and moved or changed size since the last one told.
void sync_text_input(AppImpl& record);

} // namespace orvaneui::detail
