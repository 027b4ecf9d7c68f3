// The root layer: an offscreen colour image holding the retained frame, sized
// in steps of 256 pixels so that small resizes keep it, and the depth-stencil
// image its passes draw with, made for a pass and let go while idle.
#include "render/renderer_state.hpp"

#include "orvaneui/nanovg_backend.hpp"
#include "paint/display_list_bounds.hpp"
#include "paint/display_list_replay.hpp"
#include "paint/display_list_shift.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include <nanovg.h>

namespace orvaneui::detail {

namespace {

constexpr int kLayerStep = 256;

int round_up_to_step(int v) { return (v + kLayerStep - 1) / kLayerStep * kLayerStep; }

bool made(gpu::Image img) { return img.id != 0 && gpu::query_image_state(img) == gpu::ResourceState::Valid; }
bool made(gpu::View view) { return view.id != 0 && gpu::query_view_state(view) == gpu::ResourceState::Valid; }

void destroy_layer_depth(RootLayer& l) {
    if (l.depth_view.id) gpu::destroy_view(l.depth_view);
    if (l.depth.id) gpu::destroy_image(l.depth);
    l.depth_view = gpu::View{};
    l.depth = gpu::Image{};
}

} // namespace

bool ensure_layer_depth(RendererImpl& r) {
    RootLayer& l = r.layer;
    if (l.depth.id != 0) return true;
    gpu::ImageDesc depth;
    depth.width = l.capacity_width;
    depth.height = l.capacity_height;
    depth.format = r.depth_format;
    depth.usage = gpu::ImageUsage::DepthStencilAttachment;
    depth.label = "orvaneui-root-layer-depth";
    l.depth = gpu::make_image(depth);
    l.depth_view = gpu::make_view({gpu::ViewKind::DepthStencilAttachment, l.depth, nullptr});
    if (made(l.depth) && made(l.depth_view)) return true;
    destroy_layer_depth(l);
    return false;
}

void release_idle_layer_images(RendererImpl& r) {
    RootLayer& l = r.layer;
    if (l.scratch_view.id) gpu::destroy_view(l.scratch_view);
    if (l.scratch.id) gpu::destroy_image(l.scratch);
    l.scratch_view = gpu::View{};
    l.scratch = gpu::Image{};
    destroy_layer_depth(l);
}

void destroy_root_layer(RendererImpl& r) {
    RootLayer& l = r.layer;
    destroy_flat_layer(r);
    release_idle_layer_images(r);
    if (l.nvg_image != 0 && r.vg) nvgDeleteImage(r.vg, l.nvg_image);
    if (l.color_view.id) gpu::destroy_view(l.color_view);
    if (l.texture_view.id) gpu::destroy_view(l.texture_view);
    if (l.color.id) gpu::destroy_image(l.color);
    l = RootLayer{};
}

bool ensure_root_layer(RendererImpl& r, int width, int height) {
    RootLayer& l = r.layer;
    if (l.color.id != 0 && l.capacity_width >= width && l.capacity_height >= height) {
        if (l.content_width != width || l.content_height != height) {
            l.content_width = width;
            l.content_height = height;
            l.valid = false;
        }
    } else {
        destroy_root_layer(r);
        l.capacity_width = round_up_to_step(width);
        l.capacity_height = round_up_to_step(height);
        gpu::ImageDesc color;
        color.width = l.capacity_width;
        color.height = l.capacity_height;
        color.format = r.color_format;
        color.usage = gpu::ImageUsage::ColorAttachment;
        color.label = "orvaneui-root-layer-color";
        l.color = gpu::make_image(color);
        l.texture_view = gpu::make_view({gpu::ViewKind::Texture, l.color, nullptr});
        l.color_view = gpu::make_view({gpu::ViewKind::ColorAttachment, l.color, nullptr});
        // Passes store the layer bottom-up: NanoVG samples it flipped.
        if (made(l.color) && r.vg)
            l.nvg_image = nvsgCreateImageFromHandle(r.vg, l.color.id, 0, l.capacity_width, l.capacity_height,
                                                    NVSG_IMAGE_NODELETE | NVG_IMAGE_FLIPY);
        // The depth-stencil image too, so that a format the GPU refuses
        // leaves no layer: frames then go straight to the target.
        if (!made(l.color) || !made(l.texture_view) || !made(l.color_view) || l.nvg_image == 0 ||
            !ensure_layer_depth(r)) {
            destroy_root_layer(r);
            return false;
        }
        l.content_width = width;
        l.content_height = height;
        l.valid = false;
        r.stats.layer_allocated = 1;
    }
    r.stats.layer_width = std::uint32_t(l.capacity_width);
    r.stats.layer_height = std::uint32_t(l.capacity_height);
    r.stats.target_width = std::uint32_t(width);
    r.stats.target_height = std::uint32_t(height);
    return true;
}

void redraw_root_layer_full(RendererImpl& r, int logical_width, int logical_height, float dpr) {
    const FrameClock::time_point start = FrameClock::now();
    RootLayer& l = r.layer;
    if (!ensure_layer_depth(r)) { // made before, refused now: no layer from here on
        destroy_root_layer(r);
        return;
    }
    gpu::PassDesc pass;
    pass.action.color_load = gpu::LoadAction::Clear;
    std::fill(std::begin(pass.action.clear_color), std::end(pass.action.clear_color), 0.0f);
    pass.action.clear_depth = 1.0f;
    pass.action.clear_stencil = 0;
    pass.color_attachment = l.color_view;
    pass.depth_stencil_attachment = l.depth_view;
    pass.label = "orvaneui-root-layer";
    gpu::begin_pass(pass);
    const float scale = dpr > 0.0f ? dpr : 1.0f;
    const int pw = std::clamp(int(float(logical_width) * scale + 0.5f), 0, l.capacity_width);
    const int ph = std::clamp(int(float(logical_height) * scale + 0.5f), 0, l.capacity_height);
    gpu::apply_viewport(0, 0, pw, ph, true);
    gpu::apply_scissor_rect(0, 0, pw, ph, true);
    replay_retained(r, logical_width, logical_height, dpr);
    gpu::end_pass();
    l.valid = true;
    l.flat_valid = false;
    ++r.stats.layer_redraws;
    r.stats.rast = 1;
    r.stats.rast_us = micros_since(start);
}

namespace {

// The layer's size in device pixels for a logical size.
void layer_pixels(const RootLayer& l, int logical_width, int logical_height, float scale, int& pw, int& ph) {
    pw = std::clamp(int(float(logical_width) * scale + 0.5f), 0, l.capacity_width);
    ph = std::clamp(int(float(logical_height) * scale + 0.5f), 0, l.capacity_height);
}

// Whole pixels covering a logical rectangle.
Rect covering_pixels(const Rect& r, float scale) {
    const int x0 = int(std::floor(float(r.x) * scale)), y0 = int(std::floor(float(r.y) * scale));
    const int x1 = int(std::ceil(float(r.x + r.w) * scale)), y1 = int(std::ceil(float(r.y + r.h) * scale));
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The same inside (0, 0, pw, ph).
Rect covering_pixels(const Rect& r, float scale, int pw, int ph) {
    return rect_intersection(covering_pixels(r, scale), Rect{0, 0, pw, ph});
}

// The logical rectangle covering device pixels.
Rect covering_logical(const Rect& px, float scale) {
    const int x0 = int(std::floor(float(px.x) / scale)), y0 = int(std::floor(float(px.y) / scale));
    const int x1 = int(std::ceil(float(px.x + px.w) / scale)), y1 = int(std::ceil(float(px.y + px.h) / scale));
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Redraws the logical rectangles in a pass open on the layer: each is
// cleared and the retained commands that meet it are replayed, scissored
// to it. One NanoVG frame holds them all: a flush of its own per rectangle
// costs the software rasteriser a wait for all drawn before (the vertex
// upload waits on the draws that read the buffer), which cost more than
// the pixels of small rectangles. Returns the commands left out, summed.
std::uint32_t redraw_rects(RendererImpl& r, int logical_width, int logical_height, float scale,
                           std::span<const Rect> rects) {
    RootLayer& l = r.layer;
    int pw = 0, ph = 0;
    layer_pixels(l, logical_width, logical_height, scale, pw, ph);
    gpu::apply_viewport(0, 0, pw, ph, true);
    display_command_bounds(r.retained, r.replay_bounds, r.replay_known);
    std::uint32_t left_out = 0;
    Painter& painter = *r.painter;
    bool begun = false;
    for (const Rect& rect : rects) {
        const Rect px = covering_pixels(rect, scale, pw, ph);
        if (rect_empty(px)) continue;
        // Each rectangle starts from a fresh drawing state, as a frame of
        // its own would (a list may leave a push open); the draws recorded
        // so far stay for the one flush.
        painter.begin_frame(logical_width, logical_height, scale);
        begun = true;
        nvsgClearRect(r.vg, px.x, px.y, px.w, px.h);
        left_out += replay_display_list_within_bounds(r.retained, painter, rect, r.replay_bounds, r.replay_known);
        mark_flat_layer_stale(l, px);
    }
    if (begun) painter.end_frame();
    return left_out;
}

// Fills the stats of a partial redraw of `rects` (apart) begun at `start`.
void note_partial(RendererImpl& r, std::span<const Rect> rects, int logical_width, int logical_height,
                  std::uint32_t left_out, FrameClock::time_point start) {
    Rect bounds{};
    std::uint64_t area = 0;
    for (const Rect& rect : rects) {
        const Rect inside = rect_intersection(rect, Rect{0, 0, logical_width, logical_height});
        bounds = rect_union(bounds, inside);
        area += std::uint64_t(rect_area(inside));
    }
    note_redrawn(r.stats, bounds, logical_width, logical_height);
    RenderStats& s = r.stats;
    s.redrawn_area = std::uint32_t(std::min<std::uint64_t>(area, 0xFFFFFFFFu));
    const std::uint64_t whole =
        std::uint64_t(std::max(logical_width, 1)) * std::uint64_t(std::max(logical_height, 1));
    s.redrawn_pct_x100 = std::uint32_t(std::min<std::uint64_t>(area * 10000u / whole, 0xFFFFFFFFu));
    ++s.frames_replayed;
    ++s.layer_redraws;
    ++s.partial_redraws;
    s.ops_culled = left_out;
    s.ops_culled_total += left_out;
    s.rast = 1;
    s.partial = 1;
    s.rast_us = micros_since(start);
}

bool ensure_scratch(RendererImpl& r) {
    RootLayer& l = r.layer;
    return l.scratch.id != 0 || make_layer_target(r, "orvaneui-root-layer-scratch", l.scratch, l.scratch_view);
}

// Copies `src` (pixels, origin top left) of an image to (x, y) in it,
// through the scratch image, outside any pass.
bool move_pixels(RendererImpl& r, gpu::View image, const Rect& src, int x, int y) {
    gpu::PassDesc pass;
    pass.action.color_load = gpu::LoadAction::DontCare;
    pass.action.depth_load = gpu::LoadAction::DontCare;
    pass.action.stencil_load = gpu::LoadAction::DontCare;
    pass.label = "orvaneui-root-layer-shift";
    pass.color_attachment = r.layer.scratch_view;
    gpu::begin_pass(pass);
    const bool copied = gpu::copy_to_pass(image, src.x, src.y, src.w, src.h, 0, 0);
    gpu::end_pass();
    if (!copied) return false;
    pass.action.color_load = gpu::LoadAction::Load;
    pass.color_attachment = image;
    gpu::begin_pass(pass);
    const bool placed = gpu::copy_to_pass(r.layer.scratch_view, 0, 0, src.w, src.h, x, y);
    gpu::end_pass();
    return placed;
}

// Opens a pass on the layer that keeps what it holds.
void begin_layer_pass(const RootLayer& l) {
    gpu::PassDesc pass;
    pass.action.color_load = gpu::LoadAction::Load;
    pass.action.depth_load = gpu::LoadAction::Load;
    pass.action.stencil_load = gpu::LoadAction::Load;
    pass.color_attachment = l.color_view;
    pass.depth_stencil_attachment = l.depth_view;
    pass.label = "orvaneui-root-layer";
    gpu::begin_pass(pass);
}

} // namespace

bool make_layer_target(RendererImpl& r, const char* label, gpu::Image& image, gpu::View& view) {
    gpu::ImageDesc desc;
    desc.width = r.layer.capacity_width;
    desc.height = r.layer.capacity_height;
    desc.format = r.color_format;
    desc.usage = gpu::ImageUsage::ColorAttachment;
    desc.label = label;
    image = gpu::make_image(desc);
    view = gpu::make_view({gpu::ViewKind::ColorAttachment, image, nullptr});
    if (made(image) && made(view)) return true;
    if (view.id) gpu::destroy_view(view);
    if (image.id) gpu::destroy_image(image);
    view = gpu::View{};
    image = gpu::Image{};
    return false;
}

void redraw_root_layer_damage(RendererImpl& r, int logical_width, int logical_height, float dpr,
                              const Rect& damage) {
    const FrameClock::time_point start = FrameClock::now();
    RootLayer& l = r.layer;
    const float scale = dpr > 0.0f ? dpr : 1.0f;
    int pw = 0, ph = 0;
    layer_pixels(l, logical_width, logical_height, scale, pw, ph);
    if (rect_empty(covering_pixels(damage, scale, pw, ph))) return;
    if (!ensure_layer_depth(r)) {
        l.valid = false;
        return;
    }

    begin_layer_pass(l);
    const std::uint32_t left_out = redraw_rects(r, logical_width, logical_height, scale, std::span(&damage, 1));
    gpu::end_pass();
    note_partial(r, std::span(&damage, 1), logical_width, logical_height, left_out, start);
}

bool shift_root_layer(RendererImpl& r, int logical_width, int logical_height, float dpr,
                      const DisplayListShift& shift) {
    const FrameClock::time_point start = FrameClock::now();
    RootLayer& l = r.layer;
    const float scale = dpr > 0.0f ? dpr : 1.0f;
    if (!l.valid || !ensure_scratch(r) || !ensure_layer_depth(r)) return false;
    int pw = 0, ph = 0;
    layer_pixels(l, logical_width, logical_height, scale, pw, ph);
    const int dx = int(std::lround(float(shift.dx) * scale)), dy = int(std::lround(float(shift.dy) * scale));
    // Only pixels wholly inside the view move: one the view's edge crosses
    // shows the edge where it is.
    const Rect whole{0, 0, std::min(pw, int(std::floor(float(logical_width) * scale))),
                     std::min(ph, int(std::floor(float(logical_height) * scale)))};
    const Rect moved_px = covering_pixels(shift.source, scale);
    const Rect src_in = rect_intersection(moved_px, whole);
    const Rect dst = rect_intersection(Rect{src_in.x + dx, src_in.y + dy, src_in.w, src_in.h}, whole);
    const Rect src{dst.x - dx, dst.y - dy, dst.w, dst.h};

    // What the moved rectangle lands on that no moved pixel reaches.
    std::vector<Rect> redraw = shift.redraw;
    const Rect landing =
        rect_intersection(Rect{moved_px.x + dx, moved_px.y + dy, moved_px.w, moved_px.h}, Rect{0, 0, pw, ph});
    for (const Rect& px : rect_empty(dst) ? std::vector<Rect>{landing} : rect_difference(landing, dst))
        add_redraw_rect(redraw, rect_intersection(covering_logical(px, scale), Rect{0, 0, logical_width, logical_height}));

    if (!rect_empty(dst)) {
        if (!move_pixels(r, l.color_view, src, dst.x, dst.y)) {
            l.valid = false; // half moved: only a whole redraw is sure now
            return false;
        }
        // The flat image moves alike while it follows the layer everywhere;
        // else what moved is stale there.
        const bool flat_moved = l.flat_valid && l.flat_stale.empty() && move_pixels(r, l.flat_view, src, dst.x, dst.y);
        if (!flat_moved) mark_flat_layer_stale(l, dst);
    }

    begin_layer_pass(l);
    const std::uint32_t left_out = redraw_rects(r, logical_width, logical_height, scale, redraw);
    gpu::end_pass();
    note_partial(r, redraw, logical_width, logical_height, left_out, start);
    const std::int64_t moved_area = rect_area(covering_logical(dst, scale));
    r.stats.shifted_area = std::uint32_t(std::min<std::int64_t>(moved_area, 0xFFFFFFFF));
    return true;
}

} // namespace orvaneui::detail
