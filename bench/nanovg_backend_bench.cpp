// One NanoVG scene drawn through our backend on the GPU layer and through
// NanoVG's stock GL3 backend, on the same offscreen GL context and into
// render targets of the same size. Each frame ends with glFinish so that the
// wall time includes rasterisation; CPU time is the calling thread's.
#include "orvaneui/nanovg_backend.hpp"
#include "gpu/gl_api.hpp"
#include "gpu/gpu.hpp"
#include "support/gl_window.hpp"

#include <benchmark/benchmark.h>
#include <nanovg.h>
#define NANOVG_GL3_IMPLEMENTATION
#include <nanovg_gl.h>

#include <cmath>
#include <cstdio>

namespace {

// Both benchmarks size their targets from these two constants, and draw_scene wraps its positions
// by them, so changing one alters the workload of both sides alike.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// 2,000 rounded rects, 500 concave paths, 200 blurred shadows, 100 gradients.
void draw_scene(NVGcontext* vg) {
    for (int i = 0; i < 2000; ++i) {
        // Positions come from the index alone, so each frame and both backends get identical
        // geometry. The modulo leaves room for the 40 by 24 shape: i = 27 gives x = 999 % 984 = 15
        // and y = 1431 % 738 = 693.
        float x = float((i * 37) % (kWidth - 40)), y = float((i * 53) % (kHeight - 30));
        nvgBeginPath(vg);
        nvgRoundedRect(vg, x, y, 40, 24, 6);
        // The casts wrap at 256, so i = 40 gives red 280 - 256 = 24. Alpha 200 makes overlapping
        // rects blend.
        nvgFillColor(vg, nvgRGBA(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29), 200));
        nvgFill(vg);
    }
    for (int i = 0; i < 500; ++i) {
        float cx = float((i * 71) % kWidth), cy = float((i * 97) % kHeight);
        nvgBeginPath(vg);
        // Ten points 36 degrees apart alternate between radius 20 and 8, which traces a
        // five-pointed star whose first tip is straight above the centre.
        for (int k = 0; k < 10; ++k) {
            float r = (k % 2) ? 8.0f : 20.0f;
            float a = float(k) * 3.14159265f / 5.0f;
            if (k == 0) nvgMoveTo(vg, cx + r * std::sin(a), cy - r * std::cos(a));
            else nvgLineTo(vg, cx + r * std::sin(a), cy - r * std::cos(a));
        }
        nvgClosePath(vg);
        nvgFillColor(vg, nvgRGBA(40, 120, 220, 180));
        nvgFill(vg);
    }
    for (int i = 0; i < 200; ++i) {
        float x = float((i * 131) % (kWidth - 120)), y = float((i * 89) % (kHeight - 80));
        NVGpaint shadow = nvgBoxGradient(vg, x, y + 4, 100, 60, 8, 12, nvgRGBA(0, 0, 0, 128), nvgRGBA(0, 0, 0, 0));
        nvgBeginPath(vg);
        // The outer rect extends past the 100 by 60 box by 20 at each side, 16 above and 24 below,
        // leaving room for the feathered edge and its 4 pixel downward offset.
        nvgRect(vg, x - 20, y - 16, 140, 100);
        nvgRoundedRect(vg, x, y, 100, 60, 8);
        // Winding applies to the latest subpath, so this must follow the rounded rect: it cuts the
        // box out and only the surrounding shadow is filled.
        nvgPathWinding(vg, NVG_HOLE);
        nvgFillPaint(vg, shadow);
        nvgFill(vg);
    }
    for (int i = 0; i < 100; ++i) {
        float x = float((i * 157) % (kWidth - 200)), y = float((i * 113) % (kHeight - 50));
        nvgBeginPath(vg);
        nvgRoundedRect(vg, x, y, 200, 50, 10);
        nvgFillPaint(vg, nvgLinearGradient(vg, x, y, x + 200, y + 50, nvgRGBA(255, 80, 0, 255),
                                           nvgRGBA(0, 80, 255, 255)));
        nvgFill(vg);
    }
}

bool have_context(benchmark::State& state) {
    // On failure the caller must return at once, before it makes any GL or NanoVG call.
    if (orvaneui::test::gl_window()) return true;
    state.SkipWithError("no OpenGL 3.3 core context");
    return false;
}

void BM_SceneOurBackend(benchmark::State& state) {
    if (!have_context(state)) return;
    namespace gpu = orvaneui::gpu;
    gpu::setup(gpu::Desc{});
    NVGcontext* vg = nvgCreateSokol(NVSG_ANTIALIAS | NVSG_STENCIL_STROKES);
    gpu::ImageDesc cd;
    cd.width = kWidth;
    cd.height = kHeight;
    cd.usage = gpu::ImageUsage::ColorAttachment;
    // Copying the colour description keeps both attachments the same size; only format and usage
    // differ.
    gpu::ImageDesc dd = cd;
    dd.format = gpu::PixelFormat::DepthStencil;
    dd.usage = gpu::ImageUsage::DepthStencilAttachment;
    gpu::PassDesc pass;
    pass.color_attachment = gpu::make_view({gpu::ViewKind::ColorAttachment, gpu::make_image(cd), nullptr});
    pass.depth_stencil_attachment =
        gpu::make_view({gpu::ViewKind::DepthStencilAttachment, gpu::make_image(dd), nullptr});
    // NanoVG queues its draws until nvgEndFrame, so that call has to come before end_pass. The
    // glFinish after commit then waits for the submitted work.
    auto frame = [&] {
        gpu::begin_pass(pass);
        nvgBeginFrame(vg, kWidth, kHeight, 1.0f);
        draw_scene(vg);
        nvgEndFrame(vg);
        gpu::end_pass();
        gpu::commit();
        glFinish();
    };
    frame(); // shader variants and buffers are made on the first frame
    for (auto _ : state) frame();
    // The NanoVG context goes first because its backend was created on the GPU layer that shutdown
    // ends.
    nvgDeleteSokol(vg);
    gpu::shutdown();
}

void BM_SceneStockGL3Backend(benchmark::State& state) {
    if (!have_context(state)) return;
    // The flags match those of the other benchmark, so antialiasing work is comparable.
    NVGcontext* vg = nvgCreateGL3(NVG_ANTIALIAS | NVG_STENCIL_STROKES);
    GLuint fbo = 0, tex = 0, rb = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    // NanoVG fills concave paths through the stencil buffer, so the stars and the shadow holes
    // depend on this attachment.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
    auto frame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // NanoVG's GL3 backend leaves the viewport to its caller.
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        nvgBeginFrame(vg, kWidth, kHeight, 1.0f);
        draw_scene(vg);
        nvgEndFrame(vg);
        glFinish();
    };
    // One untimed frame keeps first-use costs out of the loop, as in the other benchmark.
    frame();
    for (auto _ : state) frame();
    nvgDeleteGL3(vg);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    glDeleteRenderbuffers(1, &rb);
}

} // namespace

// Wall time drives the iteration count here, so time spent blocked in glFinish counts too.
BENCHMARK(BM_SceneOurBackend)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneStockGL3Backend)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
