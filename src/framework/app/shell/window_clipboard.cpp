/*
 * Bridges a document's clipboard reads and writes to the window layer's C-string calls.
 */
#include "app/shell/window_clipboard.hpp"

#include "orvaneui/sapp.hpp"

#include <string>
#include <string_view>

namespace orvaneui::detail {

void install_window_clipboard(Document& document) {
    document.set_clipboard(
        [] {
            const char* text = sapp_get_clipboard_string();
            // A std::string must not be built from a null pointer.
            return text ? std::string(text) : std::string();
        },
        [](std::string_view text) {
            // A string_view need not end in NUL; this copy does.
            const std::string terminated(text);
            sapp_set_clipboard_string(terminated.c_str());
        });
}

} // namespace orvaneui::detail
