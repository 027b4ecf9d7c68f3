// Showing the root layer on a cleared target by copying: the layer is
// composited over the clear colour into the flat image, which then follows
// the layer only where the layer is redrawn; a frame copies that image into
// the target instead of clearing it and blending the whole layer over it.
// An opaque layer is its own flat image and is copied as it is.
#include "render/renderer_state.hpp"

#include "paint/display_list_bounds.hpp"

#include <algorithm>
#include <iterator>

namespace orvaneui::detail {

namespace {

bool same_colour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool ensure_flat_image(RendererImpl& r) {
    RootLayer& l = r.layer;
    if (l.flat.id != 0) return true;
    l.flat_valid = false;
    return make_layer_target(r, "orvaneui-root-layer-flat", l.flat, l.flat_view);
}

} // namespace

void destroy_flat_layer(RendererImpl& r) {
    RootLayer& l = r.layer;
    if (l.flat_view.id) gpu::destroy_view(l.flat_view);
    if (l.flat.id) gpu::destroy_image(l.flat);
    l.flat_view = gpu::View{};
    l.flat = gpu::Image{};
    l.flat_stale.clear();
    l.flat_valid = false;
}

void mark_flat_layer_stale(RootLayer& l, const Rect& pixels) {
    if (!l.flat_valid || pixels.w <= 0 || pixels.h <= 0) return;
    add_redraw_rect(l.flat_stale, pixels);
}

bool flatten_root_layer(RendererImpl& r, int viewport_width, int viewport_height, bool churning) {
    RootLayer& l = r.layer;
    if (!l.valid || l.texture_view.id == 0 || viewport_width != l.content_width ||
        viewport_height != l.content_height)
        return false;
    // While most of the layer changes from frame to frame, flattening and
    // copying costs more than blending straight into the target: the flat
    // image waits for a quieter frame.
    if (churning) {
        l.flat_valid = false;
        return false;
    }
    if (!ensure_composite(r, 1) || !ensure_flat_image(r)) return false;
    const bool whole = !l.flat_valid || !same_colour(l.flat_clear, r.clear_color);
    if (!whole && l.flat_stale.empty()) return true;

    // The clear colour converted as the target pass converts it, so that the
    // bytes match.
    const Color c = r.clear_color;
    const float clear[4] = {float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, float(c.a) / 255.0f};
    gpu::PassDesc pass;
    pass.action.color_load = whole ? gpu::LoadAction::Clear : gpu::LoadAction::Load;
    std::copy(std::begin(clear), std::end(clear), std::begin(pass.action.clear_color));
    pass.action.depth_load = gpu::LoadAction::DontCare;
    pass.action.stencil_load = gpu::LoadAction::DontCare;
    pass.color_attachment = l.flat_view;
    pass.label = "orvaneui-root-layer-flat";
    gpu::begin_pass(pass);
    gpu::apply_viewport(0, 0, viewport_width, viewport_height, true);
    if (whole) {
        gpu::apply_scissor_rect(0, 0, viewport_width, viewport_height, true);
        draw_layer_quad(r, viewport_width, viewport_height);
    } else {
        for (const Rect& s : l.flat_stale) {
            gpu::clear_rect(s.x, s.y, s.w, s.h, true, clear, 1.0f, 0); // leaves the scissor there
            draw_layer_quad(r, viewport_width, viewport_height);
        }
    }
    gpu::end_pass();
    l.flat_clear = r.clear_color;
    l.flat_stale.clear();
    l.flat_valid = true;
    return true;
}

namespace {

bool copy_layer_image(RendererImpl& r, gpu::View image, int x, int y, int width, int height,
                      FrameClock::time_point start) {
    if (!gpu::copy_to_pass(image, 0, 0, width, height, x, y)) return false;
    RenderStats& s = r.stats;
    ++s.composites;
    ++s.pipeline_composites;
    s.direct = 1;
    s.reused = s.rast ? 0 : 1;
    s.comp_us = micros_since(start);
    return true;
}

} // namespace

bool copy_flat_layer(RendererImpl& r, int x, int y, int width, int height, FrameClock::time_point start) {
    return copy_layer_image(r, r.layer.flat_view, x, y, width, height, start);
}

bool root_layer_opaque(const RendererImpl& r, int viewport_width, int viewport_height, int logical_width,
                       int logical_height, float dpr) {
    const RootLayer& l = r.layer;
    if (!l.valid || l.color_view.id == 0 || viewport_width != l.content_width || viewport_height != l.content_height)
        return false;
    // The fill's edges inside the layer must fall between whole pixels, or
    // the pixels they cross are partly covered.
    const float scale = dpr > 0.0f ? dpr : 1.0f;
    if (float(logical_width) * scale != float(viewport_width) || float(logical_height) * scale != float(viewport_height))
        return false;
    return last_covering_fill(r.retained, Rect{0, 0, logical_width, logical_height}) != r.retained.commands.size();
}

bool copy_opaque_layer(RendererImpl& r, int x, int y, int width, int height, FrameClock::time_point start) {
    return copy_layer_image(r, r.layer.color_view, x, y, width, height, start);
}

} // namespace orvaneui::detail
