// The frame callback: times the frame, delivers a pending resize, runs the
// application's per-frame callbacks, decides whether anything needs
// drawing, rebuilds the view when asked, paces, renders with the
// performance overlay, keeps the settle counter and records telemetry; the
// devtools requests are answered on the way. A frame with nothing to draw
// costs a few comparisons and neither renders nor presents.
#include "app/shell/window_callbacks.hpp"

#include "app/shell/app_impl.hpp"
#include "app/shell/failure_line.hpp"
#include "app/shell/frame_trace.hpp"
#include "app/shell/log_frame_stamp.hpp"
#include "app/shell/perf_overlay.hpp"
#include "app/shell/view_dispatch.hpp"
#include "core/env_switch.hpp"
#include "core/heap_trim.hpp"
#include "core/trace.hpp"
#include "orvaneui/tools.hpp"
#include "orvaneui/tools_pump.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <vector>

namespace orvaneui::detail {
namespace {

using Clock = std::chrono::steady_clock;

double ms_between(SteadyTime from, SteadyTime to) { return std::chrono::duration<double, std::milli>(to - from).count(); }

// What one frame works with besides the record.
struct FrameState {
    SteadyTime now;
    double t_ms = 0;
    double gap_ms = 0;
    int width = 0, height = 0;
    bool vp_changed = false;
    InputTrace input; // the snapshot for the "[input]" line
};

void refuse_reentry(AppImpl& r) {
    if (env_is_set("ORVANEUI_ABORT_ON_FRAME_REENTRY")) {
        std::fprintf(stderr, "OrvaneUI invariant violation: recursive frame callback reached the engine\n");
        std::fflush(stderr);
        std::abort();
    }
    if (r.reentry_reported) return;
    r.reentry_reported = true;
    std::fprintf(stderr, "OrvaneUI invariant violation: recursive frame callback was blocked\n");
    std::fflush(stderr);
}

void start_timing(AppImpl& r, FrameState& f) {
    f.now = Clock::now();
    if (!r.timing_started) {
        r.timing_started = true;
        r.t0 = r.prev_frame_start = f.now;
    }
    f.t_ms = ms_between(r.t0, f.now);
    f.gap_ms = ms_between(r.prev_frame_start, f.now);
    r.prev_frame_start = f.now;
    if (f.gap_ms > double(r.max_gap_ms)) r.max_gap_ms = float(f.gap_ms);
    g_log_frame.store(r.frame_count + 1, std::memory_order_relaxed);
    g_log_t_ms.store(f.t_ms, std::memory_order_relaxed);
}

void deliver_pending_resize(AppImpl& r) {
    if (!r.resize_pending) return;
    r.resize_pending = false;
    Event resize;
    resize.type = EventType::Resize;
    dispatch_loaded_view_event(r, resize);
}

void take_input_snapshot(AppImpl& r, FrameState& f) {
    f.input.gap_ms = f.gap_ms;
    f.input.age_ms = r.has_move_time ? ms_between(r.last_move_time, f.now) : -1.0;
    f.input.raw_moves = r.raw_moves;
    f.input.dispatched_moves = r.dispatched_moves;
    f.input.input_us = r.input_time_us;
    r.raw_moves = r.dispatched_moves = 0;
    r.input_time_us = 0;
}

// Callbacks registered meanwhile run from the next frame on.
void run_frame_callbacks(AppImpl& r) {
    if (r.frame_callbacks.empty()) return;
    const double seconds = sapp_frame_duration_unfiltered();
    const std::vector<std::function<void(double)>> callbacks = r.frame_callbacks;
    for (const auto& callback : callbacks) callback(seconds);
}

void measure_framebuffer(AppImpl& r, FrameState& f) {
    const sapp_swapchain chain = sapp_get_swapchain();
    f.width = chain.width > 0 ? chain.width : sapp_width();
    f.height = chain.height > 0 ? chain.height : sapp_height();
    f.vp_changed = f.width != r.last_width || f.height != r.last_height;
}

// A change raises the settle counter to 3 (a larger value stays); the
// overlay or a running counter render without raising it. False: skip.
bool frame_due(AppImpl& r, const FrameState& f) {
    if (r.dirty || r.animating || f.vp_changed) {
        if (r.settle_frames < kSettleFrames + 1) r.settle_frames = kSettleFrames;
        return true;
    }
    return r.perf_overlay || r.settle_frames > 0;
}

// The first frame with nothing to draw after drawn ones: the window keeps
// its picture, so what only drawing uses goes back (the renderer's drawing
// images, then the heap pages the frames freed); the next change makes it
// again.
void settle_into_idle(AppImpl& r) {
    r.renderer.release_idle_images();
    return_free_heap_pages();
}

void skip_frame(AppImpl& r, const FrameState& f) {
    if (r.skipped_since_render == 0 && r.frame_count > 0) settle_into_idle(r);
    ++r.skipped_since_render;
    ++r.skipped_total;
    const bool sink = telemetry::sink_active();
    const bool viewer = tools::wants_telemetry();
    if ((sink || viewer) && f.t_ms - r.last_idle_t_ms >= 1000.0) {
        r.last_idle_t_ms = f.t_ms;
        if (sink) telemetry::sink_write_idle(f.t_ms, r.skipped_since_render);
        if (viewer) tools::push_idle(f.t_ms, r.skipped_since_render);
    }
    if (input_trace_on()) print_skip_line(SkipTrace{f.gap_ms, f.width, f.height, r.settle_frames, r.resize_pending});
    if (tools_has_pending()) tools_pump(r.document);
}

// A rebuild that fails is printed and the frame renders what the document
// holds. After a rebuild for scrolled lists the pointer moves again, so
// hover follows the content that moved.
void rebuild_if_asked(AppImpl& r) {
    if (!r.rebuild_requested || !r.view_builder || r.app == nullptr) return;
    call_contained("frame-loop rebuild_view", [&r] {
        r.rebuild_requested = false;
        r.app->rebuild_view();
        if (!r.scroll_rebuild) return;
        r.scroll_rebuild = false;
        if (!r.last_pointer_valid) return;
        Event move;
        move.type = EventType::MouseMove;
        move.pos = r.last_pointer;
        dispatch_loaded_view_event(r, move);
    });
}

bool paced_out(const AppImpl& r, const FrameState& f) {
    return r.min_frame_time_ms > 0 && r.has_last_render && ms_between(r.last_render_start, f.now) < r.min_frame_time_ms;
}

FrameTarget frame_target(AppImpl& r, const FrameState& f, std::span<float, kFrameTimeSlots> samples) {
    const sapp_swapchain chain = sapp_get_swapchain();
    FrameTarget target;
    target.width = f.width;
    target.height = f.height;
    target.dpr = r.dpi;
    target.sample_count = chain.sample_count >= 2 ? chain.sample_count : 1;
    target.clear = 1;
    target.commit = 1;
    target.metal_current_drawable = chain.metal.current_drawable;
    target.metal_depth_stencil_texture = chain.metal.depth_stencil_texture;
    target.metal_msaa_color_texture = chain.metal.msaa_color_texture;
    target.d3d11_render_view = chain.d3d11.render_view;
    target.d3d11_resolve_view = chain.d3d11.resolve_view;
    target.d3d11_depth_stencil_view = chain.d3d11.depth_stencil_view;
    target.wgpu_render_view = chain.wgpu.render_view;
    target.wgpu_resolve_view = chain.wgpu.resolve_view;
    target.wgpu_depth_stencil_view = chain.wgpu.depth_stencil_view;
    target.gl_framebuffer = chain.gl.framebuffer;
    target.overlay_corner = DebugOverlayCorner::TopRight;
    if (r.perf_overlay) {
        const OverlayFrame overlay = update_perf_overlay(r, f.gap_ms, samples);
        target.overlay_text = overlay.text;
        target.overlay_samples = overlay.samples;
        target.overlay_corner = r.overlay_corner;
    }
    return target;
}

void render(AppImpl& r, const FrameTarget& target) {
    const SteadyTime start = Clock::now();
    {
        const TraceSpan span("frame");
        r.renderer.render_to(r.document, target);
    }
    if (frame_trace_on()) print_frame_line(ms_between(start, Clock::now()), r.renderer.stats());
}

void record_telemetry(AppImpl& r, const FrameState& f) {
    FrameTelemetry& t = r.telemetry;
    t.v = 1;
    t.frame = ++r.frame_count;
    t.t_ms = f.t_ms;
    t.gap_ms = f.gap_ms;
    t.cb_ms = ms_between(f.now, Clock::now());
    t.skipped = r.skipped_since_render;
    r.skipped_since_render = 0;
    t.fb_w = f.width;
    t.fb_h = f.height;
    t.dpi = r.dpi;
    fill_from_render_stats(t, r.renderer.stats());
    const mem::Stats now = mem::stats();
    fill_mem_delta(t, r.prev_mem, now);
    r.prev_mem = now;
    if (telemetry::sink_active()) telemetry::sink_write_frame(t);
    if (tools::wants_telemetry()) tools::push_frame(t);
}

// Steps after the decision to draw; false when pacing holds the frame back.
bool draw_frame(AppImpl& r, FrameState& f) {
    rebuild_if_asked(r);
    if (paced_out(r, f)) return false; // dirty stays set: a later frame renders
    r.last_render_start = f.now;
    r.has_last_render = true;
    r.last_width = f.width;
    r.last_height = f.height;
    // After a failed GPU start the run is ending; nothing is drawn.
    if (r.renderer.ready()) {
        std::array<float, kFrameTimeSlots> samples;
        render(r, frame_target(r, f, samples));
        const bool anim = r.renderer.stats().anim != 0;
        r.animating = r.dirty = anim;
        if (r.settle_frames > 0 && !anim) --r.settle_frames;
        record_telemetry(r, f);
    }
    if (tools_has_pending()) tools_pump(r.document);
    return true;
}

// Steps 4 to 22 of a frame; false when it ended early (skipped or paced).
bool frame_body(AppImpl& r, FrameState& f) {
    deliver_pending_resize(r);
    take_input_snapshot(r, f);
    run_frame_callbacks(r);
    r.dpi = sapp_dpi_scale();
    if (r.document.tick_caret_blink()) r.dirty = true;
    measure_framebuffer(r, f);
    if (!frame_due(r, f)) {
        skip_frame(r, f);
        return false;
    }
    return draw_frame(r, f);
}

void print_input_trace(const AppImpl& r, FrameState& f) {
    f.input.width = f.width;
    f.input.height = f.height;
    f.input.vp_changed = f.vp_changed;
    f.input.settle = r.settle_frames;
    f.input.cb_ms = ms_between(f.now, Clock::now());
    print_input_line(f.input, r.renderer.stats());
}

} // namespace

void app_frame_cb(void* user) {
    AppImpl& r = *static_cast<AppImpl*>(user);
    if (r.in_frame) {
        refuse_reentry(r);
        return;
    }
    r.in_frame = true;
    FrameState f;
    start_timing(r, f);
    bool drawn = false;
    try {
        drawn = frame_body(r, f);
    } catch (...) {
        print_current_failure("frame callback");
        r.exit_code = 1;
        sapp_request_quit();
        r.in_frame = false;
        return;
    }
    // The window keeps the last rendered picture; a swap would only cost.
    if (!drawn) sapp_skip_present();
    if (drawn && input_trace_on()) print_input_trace(r, f);
    if (r.quit_requested) sapp_request_quit();
    r.in_frame = false;
}

} // namespace orvaneui::detail
