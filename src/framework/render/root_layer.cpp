// The root layer: an offscreen colour and depth-stencil image holding the
// retained frame, sized in steps of 256 pixels so that small resizes keep it.
#include "render/renderer_state.hpp"

#include "orvaneui/nanovg_backend.hpp"
#include "paint/display_list_replay.hpp"

#include <algorithm>
#include <cmath>

#include <nanovg.h>

namespace orvaneui::detail {

namespace {

constexpr int kLayerStep = 256;

int round_up_to_step(int v) { return (v + kLayerStep - 1) / kLayerStep * kLayerStep; }

bool made(gpu::Image img) { return img.id != 0 && gpu::query_image_state(img) == gpu::ResourceState::Valid; }
bool made(gpu::View view) { return view.id != 0 && gpu::query_view_state(view) == gpu::ResourceState::Valid; }

} // namespace

void destroy_root_layer(RendererImpl& r) {
    RootLayer& l = r.layer;
    destroy_flat_layer(r);
    if (l.nvg_image != 0 && r.vg) nvgDeleteImage(r.vg, l.nvg_image);
    if (l.depth_view.id) gpu::destroy_view(l.depth_view);
    if (l.color_view.id) gpu::destroy_view(l.color_view);
    if (l.texture_view.id) gpu::destroy_view(l.texture_view);
    if (l.depth.id) gpu::destroy_image(l.depth);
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
        gpu::ImageDesc depth = color;
        depth.format = r.depth_format;
        depth.usage = gpu::ImageUsage::DepthStencilAttachment;
        depth.label = "orvaneui-root-layer-depth";
        l.depth = gpu::make_image(depth);
        l.texture_view = gpu::make_view({gpu::ViewKind::Texture, l.color, nullptr});
        l.color_view = gpu::make_view({gpu::ViewKind::ColorAttachment, l.color, nullptr});
        l.depth_view = gpu::make_view({gpu::ViewKind::DepthStencilAttachment, l.depth, nullptr});
        // Passes store the layer bottom-up: NanoVG samples it flipped.
        if (made(l.color) && r.vg)
            l.nvg_image = nvsgCreateImageFromHandle(r.vg, l.color.id, 0, l.capacity_width, l.capacity_height,
                                                    NVSG_IMAGE_NODELETE | NVG_IMAGE_FLIPY);
        if (!made(l.color) || !made(l.depth) || !made(l.texture_view) || !made(l.color_view) ||
            !made(l.depth_view) || l.nvg_image == 0) {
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

void redraw_root_layer_damage(RendererImpl& r, int logical_width, int logical_height, float dpr,
                              const Rect& damage) {
    const FrameClock::time_point start = FrameClock::now();
    RootLayer& l = r.layer;
    const float scale = dpr > 0.0f ? dpr : 1.0f;
    const int pw = std::clamp(int(float(logical_width) * scale + 0.5f), 0, l.capacity_width);
    const int ph = std::clamp(int(float(logical_height) * scale + 0.5f), 0, l.capacity_height);
    // Whole pixels covering the damage.
    const int x0 = std::clamp(int(std::floor(float(damage.x) * scale)), 0, pw);
    const int y0 = std::clamp(int(std::floor(float(damage.y) * scale)), 0, ph);
    const int x1 = std::clamp(int(std::ceil(float(damage.x + damage.w) * scale)), 0, pw);
    const int y1 = std::clamp(int(std::ceil(float(damage.y + damage.h) * scale)), 0, ph);
    if (x1 <= x0 || y1 <= y0) return;

    gpu::PassDesc pass;
    pass.action.color_load = gpu::LoadAction::Load;
    pass.action.depth_load = gpu::LoadAction::Load;
    pass.action.stencil_load = gpu::LoadAction::Load;
    pass.color_attachment = l.color_view;
    pass.depth_stencil_attachment = l.depth_view;
    pass.label = "orvaneui-root-layer";
    gpu::begin_pass(pass);
    gpu::apply_viewport(0, 0, pw, ph, true);
    const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    gpu::clear_rect(x0, y0, x1 - x0, y1 - y0, true, transparent, 1.0f, 0);
    Painter& painter = *r.painter;
    painter.begin_frame(logical_width, logical_height, scale);
    const std::uint32_t left_out =
        replay_display_list_within(r.retained, painter, damage, r.replay_bounds, r.replay_known);
    painter.end_frame();
    gpu::end_pass();
    mark_flat_layer_stale(l, Rect{x0, y0, x1 - x0, y1 - y0});
    note_redrawn(r.stats, damage, logical_width, logical_height);

    RenderStats& s = r.stats;
    ++s.frames_replayed;
    ++s.layer_redraws;
    ++s.partial_redraws;
    s.ops_culled = left_out;
    s.ops_culled_total += left_out;
    s.rast = 1;
    s.partial = 1;
    s.rast_us = micros_since(start);
}

} // namespace orvaneui::detail
