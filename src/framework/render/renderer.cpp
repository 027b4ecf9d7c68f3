// Renderer lifecycle: construction, init_gl, init_embedded, shutdown, the
// pass-through to the image table and the painter text is measured with.
#include "render/renderer_state.hpp"

#include "orvaneui/log.hpp"
#include "orvaneui/nanovg_backend.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "render/texture_wrapper.hpp"

#include <nanovg.h>

namespace orvaneui::detail {

// An unknown code, 0 included, falls back to BGRA8. The table is the one depth_format_for_code
// uses; the two functions differ only in this fallback, so a new code belongs in both.
gpu::PixelFormat color_format_for_code(std::uint32_t code) {
    switch (code) {
    case 1: return gpu::PixelFormat::RGBA8;
    case 2: return gpu::PixelFormat::BGRA8;
    case 3: return gpu::PixelFormat::Depth;
    case 4: return gpu::PixelFormat::DepthStencil;
    default: return gpu::PixelFormat::BGRA8;
    }
}

// Code 2 gives BGRA8 here as well, while 0 or 9 gives DepthStencil, which has the stencil NanoVG's
// fills need.
gpu::PixelFormat depth_format_for_code(std::uint32_t code) {
    switch (code) {
    case 1: return gpu::PixelFormat::RGBA8;
    case 2: return gpu::PixelFormat::BGRA8;
    case 3: return gpu::PixelFormat::Depth;
    case 4: return gpu::PixelFormat::DepthStencil;
    default: return gpu::PixelFormat::DepthStencil;
    }
}

namespace {

// The GPU layer's allocations through the host's hooks, 16-byte aligned.
void* host_alloc(std::size_t size, void* user) {
    // `user` is the address of the copy init_embedded keeps in RendererImpl::allocator; the host's
    // own user pointer is passed on from inside it.
    const Allocator* a = static_cast<const Allocator*>(user);
    return a->alloc(size, 16, a->user);
}

void host_free(void* ptr, void* user) {
    const Allocator* a = static_cast<const Allocator*>(user);
    a->free(ptr, a->user);
}

} // namespace

// Null for a moved-from renderer and while not ready, since the painter exists only between
// init_gl and shutdown.
Painter* renderer_painter(const Renderer& renderer) noexcept {
    const RendererImpl* r = renderer_impl(renderer);
    return r ? r->painter.get() : nullptr;
}

} // namespace orvaneui::detail

namespace orvaneui {

using detail::RendererImpl;

Renderer::Renderer() : impl(std::make_unique<RendererImpl>()) {}

// A moved-from renderer has no impl and nothing to release. The builder goes before the painter
// because it was built on a raw pointer to it.
Renderer::~Renderer() {
    if (!impl) return;
    shutdown();
    impl->builder.reset();
    impl->painter.reset();
}

Renderer::Renderer(Renderer&& other) noexcept = default;
// Our GPU objects are released while their record still exists, then the other record is taken
// over and `other` is left without one. Records move by pointer, so the allocator address handed
// to the GPU layer stays good. Without the self check, a self-move would shut the renderer down.
Renderer& Renderer::operator=(Renderer&& other) noexcept {
    if (this != &other) {
        if (impl) shutdown();
        impl = std::move(other.impl);
    }
    return *this;
}

bool Renderer::ready() const { return impl && impl->ready; }

void Renderer::set_clear_color(Color color) {
    if (impl) impl->clear_color = color;
}

Color Renderer::clear_color() const { return impl ? impl->clear_color : Color{}; }

// The shared empty record gives a moved-from renderer something to return a reference to.
const RenderStats& Renderer::stats() const {
    static const RenderStats none{};
    return impl ? impl->stats : none;
}

// Needs a GPU layer that is already set up, by the host or by init_embedded. On failure `ready`
// stays false, so the next render_to or render call tries again.
void Renderer::init_gl() {
    if (!impl || impl->ready) return;
    RendererImpl& r = *impl;
    NVGcontext* vg = nvgCreateSokol(NVSG_ANTIALIAS | NVSG_STENCIL_STROKES);
    if (!vg) {
        detail::log_msg(LogLevel::Error, "[orvaneui] nvgCreateSokol failed");
        return;
    }
    r.vg = vg;
    detail::register_default_font(vg);
    // The old builder holds a raw pointer to the old painter, so it must go before the painter is
    // replaced.
    r.builder.reset();
    r.painter = detail::make_nanovg_painter(vg, detail::wrap_gpu_texture);
    r.builder = std::make_unique<detail::DisplayListBuilder>(r.painter.get());
    r.images->attach(r.painter.get());
    r.ready = true;
}

// Sets up a GPU layer that this renderer owns, then continues with init_gl. Does nothing once
// ready, so it must come before the first frame, which would otherwise run init_gl itself.
void Renderer::init_embedded(const GpuContext& context, const Allocator* allocator) {
    if (!impl || impl->ready) return;
    RendererImpl& r = *impl;
    if (context.backend != kGpuBackendOpenGL33) {
        detail::log_msg(LogLevel::Error,
                        "[orvaneui] init_embedded: GpuContext backend does not match the backend OrvaneUI was "
                        "compiled for; rebuild with the matching ORVANEUI_BACKEND.");
        return;
    }
    // Stored on the renderer as well, because each target pass and the composite pipeline take
    // their formats from here.
    r.color_format = detail::color_format_for_code(context.color_format);
    r.depth_format = detail::depth_format_for_code(context.depth_format);
    gpu::Desc desc;
    desc.environment.color_format = r.color_format;
    desc.environment.depth_format = r.depth_format;
    desc.environment.sample_count = context.sample_count < 2 ? 1 : context.sample_count;
    desc.logger.func = gpu::log_to_framework;
    // Both hooks are needed, or neither is used. They are copied because the GPU layer keeps a
    // pointer to them beyond this call, when the caller's object may be gone.
    if (allocator && allocator->alloc && allocator->free) {
        r.allocator = *allocator;
        r.has_allocator = true;
        desc.allocator.alloc = detail::host_alloc;
        desc.allocator.free = detail::host_free;
        desc.allocator.user = &r.allocator;
    }
    if (!gpu::setup(desc) || !gpu::is_valid()) {
        detail::log_msg(LogLevel::Error, "[orvaneui] init_embedded: sg_setup failed");
        return;
    }
    // Set before init_gl: should that fail, shutdown still sees something to tear down although
    // `ready` is false.
    r.owns_gpu = true;
    init_gl();
}

// Takes things down in the reverse order of their making: builder, painter, layer and composite
// objects, then the NanoVG context, and the GPU layer last since all of them live in it. A second
// call finds both flags false and stops early.
void Renderer::shutdown() {
    if (!impl) return;
    RendererImpl& r = *impl;
    // Comes before the early return and before the painter dies, so the image table, which is
    // shared, is never left attached to a dead painter.
    r.images->detach();
    if (!r.ready && !r.owns_gpu) return;
    r.builder.reset();
    r.painter.reset();
    detail::destroy_root_layer(r);
    detail::destroy_composite(r);
    if (r.vg) {
        nvgDeleteSokol(r.vg);
        r.vg = nullptr;
    }
    r.ready = false;
    // A GPU layer set up by the host is left running.
    if (r.owns_gpu) {
        gpu::shutdown();
        r.owns_gpu = false;
    }
}

void Renderer::release_idle_images() {
    if (!impl || !impl->ready) return;
    detail::release_idle_layer_images(*impl);
    gpu::finish(); // the driver frees what queued work still held
}

// Works before init_gl too, because the image table exists from construction; init_gl attaches it
// to the painter later.
ImageHandle Renderer::create_image_rgba(int width, int height, std::span<const std::uint8_t> pixels) {
    if (!impl) return {};
    return impl->images->create_image_rgba(width, height, pixels);
}

} // namespace orvaneui
