// The SDL side of the layer: turning SDL events into the layer's events and
// the window's changes into its state.
#pragma once

#include <SDL.h>

namespace orvaneui::detail {

// Every SDL event the loop takes goes through here, the wake event included.
void handle_sdl_event(const SDL_Event& event);

// Window sizes and scale from SDL; a resized event when the framebuffer
// changed after the first frame.
void update_dimensions();

// The should-close protocol (close button, SDL_QUIT, or a quit asked for
// during a frame); sets `closing` when it answers yes.
void run_should_close();

// Switching the tick source while the window is minimised or hidden.
void enter_fallback_ticks();
void leave_fallback_ticks();

// Input, text, drop and IME events (input_events.cpp, file_drop.cpp,
// ime.cpp); the texts SDL hands over are freed on every path.
void handle_input_event(const SDL_Event& event);

// Frees the text an SDL event owns (drop and long edit events).
void free_event_text(const SDL_Event& event);

} // namespace orvaneui::detail
