// The offscreen OpenGL target of the headless demos: a hidden SDL window on
// the offscreen video driver (Mesa's software OpenGL, no display needed)
// whose GL 3.3 core context the renderer draws with, and a framebuffer
// object of the image's size that is read back as RGBA rows; the renderer
// started on it and the --size option the demos share.
#pragma once

#include "orvaneui/renderer.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace orvaneui::demo {

// A hidden window whose GL context the renderer draws with.
inline SDL_Window* open_offscreen_gl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("orvaneui-demo", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window || !SDL_GL_CreateContext(window)) return nullptr;
    return window;
}

// A colour and depth-stencil framebuffer object of the image's size.
struct Framebuffer {
    GLuint fbo = 0;
    GLuint buffers[2] = {};
    Framebuffer(int width, int height) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(2, buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~Framebuffer() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(2, buffers);
    }
    // Rows top to bottom, RGBA8.
    std::vector<unsigned char> read(int width, int height) const {
        std::vector<unsigned char> rows(std::size_t(width) * std::size_t(height) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        std::vector<unsigned char> flipped(rows.size());
        const std::size_t stride = std::size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(rows.data() + std::size_t(height - 1 - y) * stride, stride,
                        flipped.data() + std::size_t(y) * stride);
        return flipped;
    }
};

// The renderer on a fresh offscreen context, as an embedding host starts it;
// false (with the reason on standard error) when there is none.
inline bool start_offscreen_renderer(Renderer& renderer) {
    if (!open_offscreen_gl()) {
        std::fprintf(stderr, "no OpenGL 3.3 core context: %s\n", SDL_GetError());
        return false;
    }
    GpuContext context;
    context.backend = kGpuBackendOpenGL33;
    context.color_format = 1; // RGBA8
    context.depth_format = 4; // depth-stencil
    renderer.init_embedded(context, nullptr);
    return renderer.ready();
}

// The frame that draws into the framebuffer at a device pixel ratio of 1.
inline FrameTarget frame_target(const Framebuffer& target, int width, int height) {
    FrameTarget frame;
    frame.width = width;
    frame.height = height;
    frame.dpr = 1.0f;
    frame.gl_framebuffer = target.fbo;
    return frame;
}

// "WxH" with each side 1 to 8192; false (with a message) otherwise.
inline bool parse_size(const char* text, int& width, int& height) {
    if (std::sscanf(text, "%dx%d", &width, &height) == 2 && width >= 1 && height >= 1 && width <= 8192 &&
        height <= 8192) {
        return true;
    }
    std::fprintf(stderr, "--size wants WxH, each 1 to 8192\n");
    return false;
}

} // namespace orvaneui::demo
