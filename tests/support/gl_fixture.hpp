// The GPU test fixture: one OpenGL 3.3 core context per test program, opened
// through SDL's offscreen video driver (EGL on Mesa's software renderer), the
// GPU layer set up fresh for each test, and pixel readback with the origin at
// the top left.
#pragma once

#include "gpu/gl_api.hpp"
#include "gpu/gpu.hpp"
#include "support/gl_window.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvaneui::test {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

// Channels within tol of each other.
inline bool near(Rgba a, Rgba b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

// Reads w x h pixels of the bound read framebuffer at (x, y) counted from
// the top left of a target `target_height` tall; rows come top to bottom.
inline std::vector<Rgba> read_pixels(int x, int y, int w, int h, int target_height) {
    std::vector<Rgba> raw(std::size_t(w) * std::size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, target_height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::vector<Rgba> out(raw.size());
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            out[std::size_t(row) * std::size_t(w) + std::size_t(col)] =
                raw[std::size_t(h - 1 - row) * std::size_t(w) + std::size_t(col)];
    return out;
}

// The rows of a GPU-layer image as GL stores them: row 0 is the first row in
// texture memory (the bottom of anything a pass rendered into it).
inline std::vector<Rgba> read_image_rows(gpu::Image image) {
    int w = gpu::image_width(image), h = gpu::image_height(image);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu::gl_texture_of(image), 0);
    std::vector<Rgba> rows(std::size_t(w) * std::size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return rows;
}

class GpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gl_window(), nullptr) << "no GL 3.3 core context: " << SDL_GetError();
        gpu::Desc desc;
        desc.logger.func = [](gpu::LogLevel, const char* message, void* user) {
            static_cast<GpuTest*>(user)->messages.push_back(message);
        };
        desc.logger.user = this;
        ASSERT_TRUE(gpu::setup(desc));
    }
    void TearDown() override { gpu::shutdown(); }

    // Begins a pass on the default framebuffer, cleared to the colour.
    void begin_default_pass(Rgba clear = {0, 0, 0, 255}) {
        gpu::PassDesc pass;
        pass.action.clear_color[0] = clear.r / 255.0f;
        pass.action.clear_color[1] = clear.g / 255.0f;
        pass.action.clear_color[2] = clear.b / 255.0f;
        pass.action.clear_color[3] = clear.a / 255.0f;
        pass.swapchain.width = kFramebufferWidth;
        pass.swapchain.height = kFramebufferHeight;
        gpu::begin_pass(pass);
    }

    // Pixels of the default framebuffer, origin top left.
    std::vector<Rgba> framebuffer(int x, int y, int w, int h) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return read_pixels(x, y, w, h, kFramebufferHeight);
    }
    Rgba framebuffer_at(int x, int y) { return framebuffer(x, y, 1, 1)[0]; }

    std::vector<std::string> messages;
};

} // namespace orvaneui::test
