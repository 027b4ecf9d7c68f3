// Renderer tests on the GPU test context: a renderer started for each test
// and shut down after it, and a framebuffer object of any size to render
// into and read back.
#pragma once

#include "orvaneui/renderer.hpp"
#include "support/gl_fixture.hpp"

#include <cstdint>
#include <vector>

namespace orvaneui::test {

class RendererGpuTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        renderer.init_gl();
        ASSERT_TRUE(renderer.ready());
    }
    void TearDown() override {
        renderer.shutdown();
        GpuTest::TearDown();
    }
    Renderer renderer;
};

// A colour and depth-stencil framebuffer object, deleted with it.
class TargetFramebuffer {
public:
    TargetFramebuffer(int width, int height) : width_(width), height_(height) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~TargetFramebuffer() {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(2, buffers_);
    }
    TargetFramebuffer(const TargetFramebuffer&) = delete;
    TargetFramebuffer& operator=(const TargetFramebuffer&) = delete;

    // The whole framebuffer as the renderer's target at a pixel ratio of 1.
    FrameTarget target() const {
        FrameTarget t;
        t.width = width_;
        t.height = height_;
        t.gl_framebuffer = fbo_;
        return t;
    }
    // Every pixel, rows top to bottom.
    std::vector<Rgba> read() const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        std::vector<Rgba> px = read_pixels(0, 0, width_, height_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return px;
    }

private:
    int width_, height_;
    GLuint fbo_ = 0;
    GLuint buffers_[2] = {};
};

} // namespace orvaneui::test
