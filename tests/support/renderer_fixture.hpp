// Renderer tests on the GPU test context: a renderer started for each test
// and shut down after it, and a framebuffer object of any size to render
// into and read back.
#pragma once

#include "orvaneui/renderer.hpp"
#include "support/framebuffer_object.hpp"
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

// A framebuffer object to render into and read back.
class TargetFramebuffer {
public:
    TargetFramebuffer(int width, int height) : width_(width), height_(height), fbo_(width, height) {}

    // The whole framebuffer as the renderer's target at a pixel ratio of 1.
    FrameTarget target() const {
        FrameTarget t;
        t.width = width_;
        t.height = height_;
        t.gl_framebuffer = fbo_.id();
        return t;
    }
    // Every pixel, rows top to bottom.
    std::vector<Rgba> read() const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
        std::vector<Rgba> px = read_pixels(0, 0, width_, height_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return px;
    }

private:
    int width_, height_;
    FramebufferObject fbo_;
};

} // namespace orvaneui::test
