// SDL input events as a user's input arrives, for tests that push them into
// a running window layer (sapp_run on the offscreen driver): the layer takes
// them from SDL's queue before the next frame.
#pragma once

#include "orvaneui/sapp.hpp"

#include <SDL.h>

#include <cstring>

namespace orvaneui::test {

// Window events name their window; input events may leave it 0.
inline void push(SDL_Event event) {
    if (event.type == SDL_WINDOWEVENT)
        event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(sapp_sdl_get_window()));
    SDL_PushEvent(&event);
}

inline SDL_Event key(SDL_Scancode scancode, Uint16 mod, bool down = true, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

inline SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

inline SDL_Event motion(int x, int y, int xrel = 0, int yrel = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}

inline SDL_Event button(Uint8 which, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event wheel(float x, float y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

inline SDL_Event window_event(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

} // namespace orvaneui::test
