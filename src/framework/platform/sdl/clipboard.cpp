// Plain-text clipboard through SDL, with the layer's bounded buffer.
#include "platform/sdl/bounded_copy.hpp"
#include "platform/sdl/layer_state.hpp"

using namespace orvaneui::detail;

// Passes text between the application, SDL's clipboard and the layer's own buffer while the
// clipboard is enabled. Setting gives SDL the whole text but keeps only what fits the buffer.
// Getting refills that buffer and returns a pointer into it, so the next get or set overwrites the
// text a caller still holds.
void sapp_set_clipboard_string(const char* utf8) {
    LayerState& s = layer();
    if (!s.clipboard.enabled) return;
    if (!utf8) utf8 = "";
    if (s.window) SDL_SetClipboardText(utf8);
    _sapp_copy_string(utf8, s.clipboard.buffer, std::size_t(s.clipboard.buf_size));
}

const char* sapp_get_clipboard_string() {
    LayerState& s = layer();
    if (!s.clipboard.enabled) return "";
    // Emptied first, so a missing window or a failed fetch gives "" and not the previous text.
    s.clipboard.buffer[0] = '\0';
    if (!s.window || !SDL_HasClipboardText()) return s.clipboard.buffer;
    char* text = SDL_GetClipboardText();
    if (text) {
        _sapp_copy_string(text, s.clipboard.buffer, std::size_t(s.clipboard.buf_size));
        SDL_free(text);
    }
    return s.clipboard.buffer;
}
