// A NanoVG painter on our backend over the shared GL test context, with
// frames painted into the default framebuffer and read back whole.
#pragma once

#include "orvaneui/nanovg_backend.hpp"
#include "paint/nanovg_painter.hpp"
#include "render/texture_wrapper.hpp"
#include "support/gl_fixture.hpp"

#include <functional>
#include <memory>

namespace orvaneui::test {

class PainterTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        vg = nvgCreateSokol(NVSG_ANTIALIAS | NVSG_STENCIL_STROKES);
        ASSERT_NE(vg, nullptr);
        painter = std::make_unique<detail::NanoVGPainter>(vg, detail::wrap_gpu_texture);
    }
    void TearDown() override {
        painter.reset();
        nvgDeleteSokol(vg);
        GpuTest::TearDown();
    }
    // One painter frame on the default framebuffer, cleared white; returns
    // the whole frame, rows top to bottom.
    std::vector<Rgba> frame(const std::function<void(detail::NanoVGPainter&)>& body) {
        begin_default_pass(Rgba{255, 255, 255, 255});
        painter->begin_frame(kFramebufferWidth, kFramebufferHeight, 1.0f);
        body(*painter);
        painter->end_frame();
        gpu::end_pass();
        gpu::commit();
        return framebuffer(0, 0, kFramebufferWidth, kFramebufferHeight);
    }
    static Rgba at(const std::vector<Rgba>& f, int x, int y) {
        return f[std::size_t(y) * kFramebufferWidth + std::size_t(x)];
    }

    NVGcontext* vg = nullptr;
    std::unique_ptr<detail::NanoVGPainter> painter;
};

} // namespace orvaneui::test
