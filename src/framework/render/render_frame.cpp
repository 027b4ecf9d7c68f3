// One frame: Renderer::render_to (viewport, recording, the direct path while
// resizing, the root layer and its composite, the overlay, commit) and
// Renderer::render into a pass the caller opened.
#include "render/renderer_state.hpp"

#include "orvaneui/document.hpp"
#include "orvaneui/log.hpp"

#include <algorithm>

namespace orvaneui {

namespace {

struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
    bool whole_target = false;
};

// The drawing area inside the target; false when nothing of it is left.
bool target_viewport(const FrameTarget& t, Viewport& vp) {
    if (t.viewport_w < 1 || t.viewport_h < 1) {
        vp = Viewport{0, 0, t.width, t.height, true};
        return true;
    }
    vp.x = std::clamp(t.viewport_x, 0, t.width);
    vp.y = std::clamp(t.viewport_y, 0, t.height);
    if (t.width - vp.x < 1 || t.height - vp.y < 1) return false;
    vp.w = std::min(t.viewport_w, t.width - vp.x);
    vp.h = std::min(t.viewport_h, t.height - vp.y);
    vp.whole_target = false; // an explicit viewport never is, even when it covers the target
    return true;
}

// `copied`: the frame's pixels are copied over the whole target, which needs
// no colour clear then; depth and stencil are cleared as on every frame, for
// hosts that draw on after us.
void begin_target_pass(const detail::RendererImpl& r, const FrameTarget& t, const Viewport& vp, int samples,
                       bool copied = false) {
    gpu::PassDesc pass;
    const bool clear = vp.whole_target && t.clear && !copied;
    pass.action.color_load = clear ? gpu::LoadAction::Clear : gpu::LoadAction::Load;
    const Color c = r.clear_color;
    pass.action.clear_color[0] = float(c.r) / 255.0f;
    pass.action.clear_color[1] = float(c.g) / 255.0f;
    pass.action.clear_color[2] = float(c.b) / 255.0f;
    pass.action.clear_color[3] = float(c.a) / 255.0f;
    pass.action.depth_load = gpu::LoadAction::Clear;
    pass.action.clear_depth = 1.0f;
    pass.action.stencil_load = gpu::LoadAction::Clear;
    pass.action.clear_stencil = 0;
    pass.swapchain.width = t.width;
    pass.swapchain.height = t.height;
    pass.swapchain.sample_count = samples;
    pass.swapchain.color_format = r.color_format;
    pass.swapchain.depth_format = r.depth_format;
    pass.swapchain.gl_framebuffer = t.gl_framebuffer;
    gpu::begin_pass(pass);
    gpu::apply_viewport(vp.x, vp.y, vp.w, vp.h, true);
    gpu::apply_scissor_rect(vp.x, vp.y, vp.w, vp.h, true);
}

// Resizing: the size changed and most of the frame is new, so drawing
// straight into the target beats redrawing the layer and compositing it.
bool takes_direct_path(const detail::RendererImpl& r, const Viewport& vp, const detail::FrameRecord& f) {
    if (!vp.whole_target || r.layer.color.id == 0 || !f.viewport_changed || !f.list_changed) return false;
    const Rect& d = f.damage;
    if (d.w <= 0 || d.h <= 0) return true;
    const std::uint64_t damaged = std::uint64_t(d.w) * std::uint64_t(d.h) * 100u;
    const std::uint64_t whole =
        std::uint64_t(std::max(f.logical_width, 1)) * std::uint64_t(std::max(f.logical_height, 1)) * 80u;
    return damaged >= whole;
}

// A cleared whole target shows the layer over the clear colour: the layer
// itself when it is opaque, else the flat image holds just that, and
// copying either costs less than clearing and blending.
bool takes_copy(const FrameTarget& t, const Viewport& vp, int samples) {
    return vp.whole_target && t.clear && samples == 1 && gpu::framebuffer_takes_copy(t.gl_framebuffer);
}

// Whether the layer was redrawn over more than half of it (a shift redraws
// less than half of what the damage would).
bool mostly_redrawn(const detail::FrameRecord& f, bool whole, bool shifted) {
    if (whole) return true;
    if (shifted) return false; // what moved moved in the flat image too
    if (!(f.list_changed || f.paint_dirty) || f.redraw.w <= 0 || f.redraw.h <= 0) return false;
    const std::int64_t area = std::int64_t(f.logical_width) * f.logical_height;
    return 2 * std::int64_t(f.redraw.w) * f.redraw.h > area;
}

// Shows the layer in the target's pass, which it begins: by copy where the
// target takes one (the layer itself when opaque, else the flat image,
// brought up to date first, since it may need a pass of its own), else
// blended over the cleared target.
void show_root_layer(detail::RendererImpl& r, const FrameTarget& target, const Viewport& vp, int samples,
                     const detail::FrameRecord& f, bool churning) {
    const detail::FrameClock::time_point start = detail::FrameClock::now();
    const float dpr = target.dpr;
    const bool copies = takes_copy(target, vp, samples);
    const bool opaque = copies && detail::root_layer_opaque(r, vp.w, vp.h, f.logical_width, f.logical_height, dpr);
    if (opaque) detail::destroy_flat_layer(r); // no use while the layer stays opaque
    const bool flat = !opaque && copies && detail::flatten_root_layer(r, vp.w, vp.h, churning);
    begin_target_pass(r, target, vp, samples, opaque || flat);
    const bool copied = opaque ? detail::copy_opaque_layer(r, vp.x, vp.y, vp.w, vp.h, start)
                               : flat && detail::copy_flat_layer(r, vp.x, vp.y, vp.w, vp.h, start);
    if (copied) return;
    if (opaque || flat) { // the pass again, cleared this time
        gpu::end_pass();
        begin_target_pass(r, target, vp, samples);
    }
    detail::composite_root_layer(r, vp.w, vp.h, f.logical_width, f.logical_height, dpr, samples);
}

} // namespace

void Renderer::render_to(Document& document, const FrameTarget& target) {
    if (!impl) return;
    if (!impl->ready) init_gl();
    if (!impl->ready) {
        detail::log_msg(LogLevel::Error, "[orvaneui] render_to: renderer is not initialized; ensure sokol_gfx is set "
                                         "up or call Ui::init() with a GpuContext.");
        return;
    }
    detail::RendererImpl& r = *impl;
    if (target.width < 1 || target.height < 1) return;
    Viewport vp;
    if (!target_viewport(target, vp)) return;
    const int samples = target.sample_count < 2 ? 1 : target.sample_count;
    const float dpr = target.dpr;

    const detail::FrameRecord f = detail::record_frame(r, document, vp.w, vp.h, dpr);
    RenderStats& s = r.stats;

    if (takes_direct_path(r, vp, f)) {
        const detail::FrameClock::time_point start = detail::FrameClock::now();
        r.layer.valid = false;
        begin_target_pass(r, target, vp, samples);
        detail::replay_retained(r, f.logical_width, f.logical_height, dpr);
        s.direct = 1;
        s.rast_us = detail::micros_since(start);
    } else if (!detail::ensure_root_layer(r, vp.w, vp.h)) {
        // No layer could be made: this frame goes straight to the target and
        // the next one tries again.
        begin_target_pass(r, target, vp, samples);
        detail::replay_retained(r, f.logical_width, f.logical_height, dpr);
    } else {
        // Only what changed is drawn again when the diff (or a shift) bounds
        // every change and the layer holds the previous list; a paint-dirty
        // document changed what equal commands draw inside its dirty
        // rectangles alone, which the redraw holds.
        const bool changed = f.list_changed || f.paint_dirty;
        bool whole = !r.layer.valid || (changed && !f.partial_redraw && !f.shift);
        // Content that only moved moves on the layer; a move that failed
        // half-way leaves the layer to be redrawn whole, as does one that
        // could not start where the diff bounds nothing.
        bool shifted = false;
        if (!whole && f.shift) {
            shifted = detail::shift_root_layer(r, f.logical_width, f.logical_height, dpr, f.shifted);
            whole = !r.layer.valid || (!shifted && !f.partial_redraw);
        }
        if (whole) {
            detail::redraw_root_layer_full(r, f.logical_width, f.logical_height, dpr);
        } else if (!shifted && changed && f.redraw.w > 0 && f.redraw.h > 0) {
            detail::redraw_root_layer_damage(r, f.logical_width, f.logical_height, dpr, f.redraw);
        }
        show_root_layer(r, target, vp, samples, f, mostly_redrawn(f, whole, shifted));
    }

    if (!target.overlay_text.empty()) {
        // The overlay belongs to the whole target, not to the document's viewport.
        gpu::apply_viewport(0, 0, target.width, target.height, true);
        gpu::apply_scissor_rect(0, 0, target.width, target.height, true);
        draw_debug_overlay(target.overlay_text, target.overlay_samples, target.width, target.height, dpr,
                           target.overlay_corner);
    }
    gpu::end_pass();
    if (target.commit) gpu::commit();
}

void Renderer::render(Document& document, int width, int height, float dpr) {
    if (!impl) return;
    if (!impl->ready) init_gl();
    if (!impl->ready) return;
    detail::RendererImpl& r = *impl;
    const detail::FrameRecord f = detail::record_frame(r, document, width, height, dpr);
    // The layer no longer holds the list the next diff starts from.
    if (f.list_changed) r.layer.valid = false;
    detail::replay_retained(r, f.logical_width, f.logical_height, dpr);
}

} // namespace orvaneui
