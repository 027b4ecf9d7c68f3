// The renderer's record: GPU objects, the retained frame, the root layer and
// the composite objects, plus the frame pipeline's internal steps.
//
// Invariants: painter and vg are both set exactly while ready; the root
// layer's content size never exceeds its capacity, and its capacity is a
// multiple of 256 that only grows while the layer lives; `valid` means the
// layer holds the retained list drawn at the content size.
#pragma once

#include "orvaneui/memory.hpp"
#include "orvaneui/painter.hpp"
#include "orvaneui/render_stats.hpp"
#include "orvaneui/renderer.hpp"
#include "paint/display_list.hpp"
#include "paint/display_list_builder.hpp"
#include "paint/display_list_diff.hpp"
#include "paint/display_list_shift.hpp"
#include "gpu/gpu.hpp"
#include "paint/image_registry.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct NVGcontext;

namespace orvaneui {
class Document;
}

namespace orvaneui::detail {

// The offscreen image of the last recorded frame.
struct RootLayer {
    int capacity_width = 0;
    int capacity_height = 0;
    int content_width = 0;
    int content_height = 0;
    gpu::Image color;
    gpu::Image depth; // made for a layer pass, let go while idle
    gpu::View texture_view;
    gpu::View color_view;
    gpu::View depth_view;
    int nvg_image = 0; // NanoVG wrapper of `color` for the fallback composite
    bool valid = false;
    // The layer composited over the clear colour `flat_clear`, as a cleared
    // target would show it, so that such a target takes a copy. Same
    // capacity as `color`, made on first use. While `flat_valid` it matches
    // the layer except in `flat_stale` (pixels, origin top left, a few
    // rectangles apart), where the
    // layer was redrawn since.
    gpu::Image flat;
    gpu::View flat_view;
    Color flat_clear{};
    std::vector<Rect> flat_stale;
    bool flat_valid = false;
    // Where a shift of the layer's pixels passes through (overlapping
    // rectangles of one image cannot be copied directly); made on first use.
    gpu::Image scratch;
    gpu::View scratch_view;
};

// What shows the root layer on the target.
struct CompositeObjects {
    gpu::Shader shader;
    gpu::Pipeline pipeline;
    gpu::Buffer quad;
    gpu::Sampler sampler;
    gpu::PixelFormat color_format = gpu::PixelFormat::None;
    gpu::PixelFormat depth_format = gpu::PixelFormat::None;
    int sample_count = 0;
    float u = -1.0f; // texture-coordinate scale last written into the quad
    float v = -1.0f;
    bool ready = false;
};

struct RendererImpl {
    Color clear_color{30, 30, 46, 255};
    bool ready = false;
    RenderStats stats;
    std::shared_ptr<ImageRegistry> images = ImageRegistry::make();
    NVGcontext* vg = nullptr;
    std::unique_ptr<Painter> painter;
    int laid_out_width = -1;
    int laid_out_height = -1;
    float laid_out_dpr = 1.0f;
    bool force_layout = true;
    bool owns_gpu = false;
    gpu::PixelFormat color_format = gpu::PixelFormat::BGRA8;
    gpu::PixelFormat depth_format = gpu::PixelFormat::DepthStencil;
    Allocator allocator;
    bool has_allocator = false;
    DisplayList retained;
    bool has_retained = false;
    bool last_anim = false;
    RootLayer layer;
    CompositeObjects composite;
    // Records each frame; its list swaps with the retained one, so neither
    // allocates again once both have grown. Remade with the painter.
    std::unique_ptr<DisplayListBuilder> builder;
    // The document the retained list was recorded from and the stamp its
    // draw left (paint/damage_draw.hpp): a later recording of the same
    // document may then visit only what meets the viewport or the damage.
    const void* drawn_document = nullptr;
    std::uint64_t drawn_stamp = 0;
    std::uint64_t damage_draws = 0; // recordings made that way, for tests
    // Scratch of a damage redraw: the bounds of the retained commands.
    std::vector<Rect> replay_bounds;
    std::vector<std::uint8_t> replay_known;
};

// --- the frame pipeline's steps ---------------------------------------------

// What the recording step found; valid for one frame.
struct FrameRecord {
    int logical_width = 0;
    int logical_height = 0;
    std::uint32_t layout_us = 0;
    std::uint32_t record_us = 0;
    bool recorded = false;
    bool list_changed = false;
    bool has_damage = false;
    // A diff ran and `redraw` covers every change: the layer may be redrawn
    // there alone. `redraw` is the smaller of the positional diff's damage and
    // the aligned one, widened and clamped.
    bool partial_redraw = false;
    Rect redraw{};
    // The layer's pixels may move instead (content that only moved), with
    // less to redraw than `redraw`.
    bool shift = false;
    DisplayListShift shifted;
    bool viewport_changed = false;
    bool layout_needed = false;
    bool paint_dirty = false;
    bool anim = false;
    std::uint32_t dirty_rect_count = 0;
    Rect dirty_union{};
    Rect damage{};
    Rect diff_damage{};
    std::uint32_t ops_changed = 0;
    std::uint8_t first_changed_op = kNoDisplayOp;
    Rect first_changed_old{};
    Rect first_changed_new{};
    std::uint8_t largest_changed_op = kNoDisplayOp;
    Rect largest_changed_rect{};
};

using FrameClock = std::chrono::steady_clock;

// Whole microseconds since `start`: negative counts as 0, beyond 32 bits as
// 0xFFFFFFFF.
std::uint32_t micros_since(FrameClock::time_point start);

// Logical size: pixels / scale rounded to nearest, scale = dpr when above 0.
int logical_extent(int pixels, float dpr);

// The rectangle widened by `by` on every side and clamped to
// (0, 0, width, height); all zero when nothing is left.
Rect widen_and_clamp(const Rect& rect, int by, int width, int height);

// The bounding box of the non-empty rectangles; while it is still empty the
// next rectangle replaces it, whatever that one is.
Rect union_of_dirty_rects(std::span<const Rect> rects);

// Layout when needed, dirty rectangles, recording, hash and diff; fills the
// stats of the frame and returns what the rest of the frame needs.
FrameRecord record_frame(RendererImpl& r, Document& document, int pixel_width, int pixel_height, float dpr);

// Sets the redrawn rectangle, area and share of the frame's stats.
void note_redrawn(RenderStats& s, const Rect& rect, int logical_width, int logical_height);

// Replays the retained list whole into the painter between begin_frame and
// end_frame; notes the whole viewport as redrawn.
void replay_retained(RendererImpl& r, int logical_width, int logical_height, float dpr);

// Makes or keeps the root layer for a viewport; false when its GPU objects
// cannot be made (no layer is left then).
bool ensure_root_layer(RendererImpl& r, int width, int height);
// Makes the layer's depth-stencil image unless it is there; false when it
// cannot be made. Every layer pass clears what it draws over, so a new image
// needs no content.
bool ensure_layer_depth(RendererImpl& r);
// Lets go of the images only drawing into the layer uses (the scratch and
// depth-stencil images); the next frame that needs one makes it again. The
// flat image stays: made again, it would cost the next frame a whole blend.
void release_idle_layer_images(RendererImpl& r);
void redraw_root_layer_full(RendererImpl& r, int logical_width, int logical_height, float dpr);
// Redraws only `damage` (logical pixels) of a valid layer: the area is
// cleared and the retained commands that meet it are replayed, scissored to
// it. The pixels are those a full redraw gives, as long as every change since
// the layer was drawn lies inside the damage.
void redraw_root_layer_damage(RendererImpl& r, int logical_width, int logical_height, float dpr,
                              const Rect& damage);
// Moves the pixels of a valid layer as `shift` says (logical pixels) and
// redraws what remains, as redraw_root_layer_damage does; false, touching
// nothing, when the move cannot be made (no scratch image).
bool shift_root_layer(RendererImpl& r, int logical_width, int logical_height, float dpr,
                      const DisplayListShift& shift);
void destroy_root_layer(RendererImpl& r);

// Shows the root layer in the open pass: the composite pipeline, or NanoVG
// when the pipeline cannot be had.
void composite_root_layer(RendererImpl& r, int viewport_width, int viewport_height, int logical_width,
                          int logical_height, float dpr, int sample_count);
// Makes the composite objects for the sample count unless they are there;
// false when they cannot be made.
bool ensure_composite(RendererImpl& r, int sample_count);
// Draws the layer's top-left viewport_width x viewport_height pixels over
// the open pass's viewport with premultiplied blending; the composite
// objects must be ready.
void draw_layer_quad(RendererImpl& r, int viewport_width, int viewport_height);

// Brings the flat image up to date with the layer over the clear colour, for
// a cleared single-sampled target of the layer's content size; false when it
// cannot be had or, `churning` (most of the layer was redrawn this frame),
// would cost more than blending: the frame then composites as usual. Runs
// outside a pass.
bool flatten_root_layer(RendererImpl& r, int viewport_width, int viewport_height, bool churning);
// Copies the flat image's top-left width x height pixels into the open pass
// at (x, y) and fills the composite stats of the frame begun at `start`;
// false when nothing was copied.
bool copy_flat_layer(RendererImpl& r, int x, int y, int width, int height, FrameClock::time_point start);
// Whether every pixel of the valid layer, whose content is the viewport's
// size, is opaque: its list fills all of it with an opaque colour under no
// clip, opacity or transform, with edges between whole pixels, and every
// later draw blends over. Such a layer over any clear colour is itself, so a
// cleared target copies it and needs no flat image.
bool root_layer_opaque(const RendererImpl& r, int viewport_width, int viewport_height, int logical_width,
                       int logical_height, float dpr);
// Copies the opaque layer's top-left width x height pixels into the open
// pass at (x, y), as copy_flat_layer does.
bool copy_opaque_layer(RendererImpl& r, int x, int y, int width, int height, FrameClock::time_point start);
// Marks layer pixels (origin top left) redrawn since the flat image was
// brought up to date; nothing while the flat image is not valid.
void mark_flat_layer_stale(RootLayer& l, const Rect& pixels);
void destroy_flat_layer(RendererImpl& r);
// Makes a colour target the size of the layer's capacity with its view;
// false, with both left empty, when the GPU refused either.
bool make_layer_target(RendererImpl& r, const char* label, gpu::Image& image, gpu::View& view);
void destroy_composite(RendererImpl& r);

// Format codes of GpuContext to GPU-layer formats.
gpu::PixelFormat color_format_for_code(std::uint32_t code);
gpu::PixelFormat depth_format_for_code(std::uint32_t code);

} // namespace orvaneui::detail
