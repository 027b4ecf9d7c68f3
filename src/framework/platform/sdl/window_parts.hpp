// The smaller services' hooks into start-up, termination and event handling:
// cursors, file drop and text input.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>

namespace orvaneui::detail {

// Fills the system cursor slots; a slot SDL cannot make stays empty (arrow).
void start_cursors();
// Unbinds every custom cursor and frees the system ones.
void release_cursors();

// SDL_DROPBEGIN, SDL_DROPFILE, SDL_DROPTEXT and SDL_DROPCOMPLETE.
void handle_drop_event(const SDL_Event& event);

// The SDL modifier state and the held mouse buttons as the layer's bits.
std::uint32_t modifier_bits(std::uint16_t key_mod);

// Text input: committed text as character events; pre-edit text as a
// composition event while the input method is on (dropped while off). The
// text is given with its length: SDL's short events hold it in a fixed array
// that a pushed event need not end with NUL.
void handle_text_input(std::string_view text);
void handle_text_editing(std::string_view text, std::int32_t start, std::int32_t length);

// The trace line of a key-down, under ORVANEUI_IME_TRACE.
void trace_key_down();

} // namespace orvaneui::detail
