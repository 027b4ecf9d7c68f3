// The renderer: turns a laid-out Document into pixels on the GPU layer (the
// host's current OpenGL 3.3 core context). It keeps the last frame's display
// list and a root colour/depth layer holding its image, so a frame in which
// nothing changed only composites that layer again.
//
// Every operation runs on the host's UI thread, with the GL context current.
// No operation throws (exceptions from custom paint callbacks excepted: they
// pass through render_to and render); failures go to the log at level error
// and leave the renderer not ready.
#pragma once

#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/image_handle.hpp"
#include "orvaneui/memory.hpp"
#include "orvaneui/render_stats.hpp"
#include "orvaneui/types.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace orvaneui {

class Painter;
class Renderer;

namespace detail {
struct RendererImpl;
// The record behind a renderer, for the library's own layers; null after a
// move. Not part of the interface an application uses.
RendererImpl* renderer_impl(Renderer& renderer) noexcept;
const RendererImpl* renderer_impl(const Renderer& renderer) noexcept;
// The painter the renderer measures text with; null while it is not ready.
Painter* renderer_painter(const Renderer& renderer) noexcept;
} // namespace detail

// Corner of the debug overlay panel, clockwise from the top left.
enum class DebugOverlayCorner : std::uint32_t { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

// What a host hands render_to for one frame.
struct FrameTarget {
    std::int32_t width = 0;  // pixels; below 1 nothing is rendered
    std::int32_t height = 0;
    float dpr = 1.0f;        // pixels per CSS pixel; 0 or less counts as 1
    std::int32_t sample_count = 1; // below 2 counts as 1
    std::uint8_t clear = 1;  // clear with the clear colour (whole-target frames only)
    std::uint8_t commit = 1; // end the GPU frame afterwards
    // Drawing area inside the target, origin top left; a width or height
    // below 1 means the whole target.
    std::int32_t viewport_x = 0;
    std::int32_t viewport_y = 0;
    std::int32_t viewport_w = 0;
    std::int32_t viewport_h = 0;
    // Native swapchain handles of other GPU backends: kept for hosts that
    // fill them, ignored by this build.
    const void* d3d11_render_view = nullptr;
    const void* d3d11_resolve_view = nullptr;
    const void* d3d11_depth_stencil_view = nullptr;
    const void* metal_current_drawable = nullptr;
    const void* metal_depth_stencil_texture = nullptr;
    const void* metal_msaa_color_texture = nullptr;
    const void* wgpu_render_view = nullptr;
    const void* wgpu_resolve_view = nullptr;
    const void* wgpu_depth_stencil_view = nullptr;
    std::uint32_t gl_framebuffer = 0; // the target; 0 = the default framebuffer
    // Debug overlay: empty text means none; frame times in ms, oldest first.
    std::string_view overlay_text;
    std::span<const float> overlay_samples;
    DebugOverlayCorner overlay_corner = DebugOverlayCorner::TopLeft;
};

// Backend codes of GpuContext::backend. This build renders with OpenGL 3.3
// core and accepts only kGpuBackendOpenGL33 (2); 1 is Metal.
inline constexpr std::uint32_t kGpuBackendMetal = 1;
inline constexpr std::uint32_t kGpuBackendOpenGL33 = 2;

// What a host hands init_embedded. The device pointers are kept for hosts of
// other backends and ignored: this build uses the current GL context.
//
// Format codes: colour 1 RGBA8, 2 BGRA8, 3 depth, 4 depth-stencil; any other
// code gives BGRA8 for colour and depth-stencil for depth.
struct GpuContext {
    std::uint32_t backend = kGpuBackendOpenGL33;
    const void* d3d11_device = nullptr;
    const void* d3d11_device_context = nullptr;
    const void* metal_device = nullptr;
    const void* wgpu_device = nullptr;
    std::uint32_t color_format = 0;
    std::uint32_t depth_format = 0;
    std::int32_t sample_count = 1; // below 2 counts as 1
};

// Move-only handle owning one implementation record.
class Renderer {
public:
    Renderer();
    ~Renderer(); // shutdown, then releases the retained frame and the image table
    Renderer(Renderer&& other) noexcept;
    Renderer& operator=(Renderer&& other) noexcept;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool ready() const;
    // The colour whole-target frames are cleared with; default (30, 30, 46).
    void set_clear_color(Color color);
    Color clear_color() const;

    // Creates the NanoVG context, the default fonts and the painter on a GPU
    // layer the host has set up; the calling thread becomes the image owner.
    // Read success with ready(). Does nothing when ready.
    void init_gl();
    // Sets the GPU layer up on the host's current GL context with its formats
    // and allocation hooks (both functions or neither), then init_gl. A
    // context of another backend is refused with a logged error.
    void init_embedded(const GpuContext& context, const Allocator* allocator);
    // Releases GPU resources and invalidates every image handle; the GPU
    // layer too when init_embedded set it up. The retained frame, the stats
    // and the laid-out size survive. May be initialised again.
    void shutdown();

    const RenderStats& stats() const;
    // For a host whose window goes on showing its last frame: lets go of the
    // images only drawing into the root layer uses (its depth-stencil and
    // scratch images). The next frame that draws makes them again and draws
    // the same pixels; the retained layer and its flat copy stay.
    void release_idle_images();

    // An image from RGBA8 pixels (rows top to bottom) for draw_image_handle;
    // an empty handle on failure (size, byte count, not ready, wrong thread).
    ImageHandle create_image_rgba(int width, int height, std::span<const std::uint8_t> pixels);

    // One frame into the target's framebuffer: layout when needed, record,
    // compare with the last frame, then composite the root layer (redrawn when
    // the frame changed) or, while resizing, draw straight into the target.
    void render_to(Document& document, const FrameTarget& target);
    // One frame into the pass the caller has open, drawn directly; no layer,
    // no composite, no commit.
    void render(Document& document, int width, int height, float dpr);
    // The caret of the focused text control, CSS pixels; all zero when none.
    Rect caret_rect(Document& document) const;
    // Document::dispatch with the renderer's painter measuring text.
    DispatchResult dispatch(Document& document, const Event& event) const;

    // A translucent 330 x 132 panel of text lines and a frame-time graph
    // (samples in ms, 50 ms at the top) in the given corner, drawn with NanoVG
    // into the pass that is open now. Nothing for empty text.
    void draw_debug_overlay(std::string_view text, std::span<const float> samples, int width, int height,
                            float dpr, DebugOverlayCorner corner);

private:
    friend detail::RendererImpl* detail::renderer_impl(Renderer& renderer) noexcept;
    friend const detail::RendererImpl* detail::renderer_impl(const Renderer& renderer) noexcept;

    // The implementation record; null only after a move.
    std::unique_ptr<detail::RendererImpl> impl;
};

namespace detail {
inline RendererImpl* renderer_impl(Renderer& renderer) noexcept { return renderer.impl.get(); }
inline const RendererImpl* renderer_impl(const Renderer& renderer) noexcept { return renderer.impl.get(); }
} // namespace detail

// These two are the document's own (input's), measured with the renderer's
// painter when there is one, so that the caret sits where the text was drawn;
// inline, so that the renderer's code calls nothing above paint.
inline Rect Renderer::caret_rect(Document& document) const {
    if (Painter* painter = detail::renderer_painter(*this)) return document.caret_rect(*painter);
    return document.caret_rect();
}

inline DispatchResult Renderer::dispatch(Document& document, const Event& event) const {
    if (Painter* painter = detail::renderer_painter(*this)) return document.dispatch(event, *painter);
    return document.dispatch(event);
}

} // namespace orvaneui
