// One hidden SDL window with an OpenGL 3.3 core context, through SDL's
// offscreen video driver (EGL on Mesa's software renderer), for GPU tests and
// benchmarks. No display is needed.
#pragma once

#include <SDL.h>

#include <cstdlib>

namespace orvaneui::test {

constexpr int kFramebufferWidth = 256;
constexpr int kFramebufferHeight = 256;

// Opened on first use, current on the calling thread, and kept for the life
// of the process: unloading Mesa's driver at exit leaves allocations the leak
// checker cannot attribute. Null when no context can be had (see SDL_GetError).
inline SDL_Window* gl_window() {
    static SDL_Window* window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return (SDL_Window*)nullptr;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_Window* w = SDL_CreateWindow("orvaneui-test", 0, 0, kFramebufferWidth, kFramebufferHeight,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!w) return w;
        if (!SDL_GL_CreateContext(w)) return (SDL_Window*)nullptr;
        return w;
    }();
    return window;
}

} // namespace orvaneui::test
