// The record behind an App: the document and renderer it hosts, the
// application's callbacks and view, and the frame loop's and event
// callback's state. Every operation of the shell works on it.
//
// Invariants:
//   - `app` points at the App that owns the record from the end of start-up
//     until that App is destroyed, and follows it through moves; null means
//     the application is gone (handles then do nothing).
//   - Fields are destroyed in reverse order: the persistent `view` before
//     the `renderer` and the `document`.
//   - The three binding lists are replaced whole, never edited in place.
//   - To mark the application dirty is to set `dirty` and clear `animating`
//     (mark_dirty); to set dirty sets `dirty` alone.
#pragma once

#include "orvaneui/app.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/memory.hpp"
#include "orvaneui/renderer.hpp"
#include "orvaneui/telemetry.hpp"
#include "orvaneui/types.hpp"
#include "orvaneui/view.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvaneui::detail {

using SteadyTime = std::chrono::steady_clock::time_point;

// Slots of the performance overlay's frame-time ring and its text.
inline constexpr int kFrameTimeSlots = 64;
inline constexpr int kOverlayTextBytes = 512;
// Frames rendered after a change (load, overlay switch) before frames skip.
inline constexpr std::int32_t kSettleFrames = 3;

// Throws std::logic_error naming `call` while rebuild_view runs the
// builder: the pass holds the document's view batch and references into the
// View, which loading content or building again would pull away.
void refuse_during_view_build(const AppImpl& record, const char* call);

// The telemetry record an App starts with: version 1, every other field zero.
inline FrameTelemetry empty_frame_telemetry() {
    FrameTelemetry t;
    t.dpi = 0.0f;
    return t;
}

struct AppImpl {
    explicit AppImpl(App::Config c) : config(std::move(c)) {}
    AppImpl(const AppImpl&) = delete;
    AppImpl& operator=(const AppImpl&) = delete;

    App* app = nullptr;
    App::Config config;
    Document document;
    Renderer renderer;
    std::function<void()> mount_fn; // kept, never called

    // --- the view and the application's callbacks ---------------------------------
    View::ClickExports click_bindings;
    View::ValueExports change_bindings;
    View::ValueExports commit_bindings;
    std::vector<Document::WidgetChange> held_changes; // held during a colour-field drag
    std::vector<App::EventHandler> capture_handlers;
    std::vector<App::EventHandler> event_handlers;
    std::vector<std::function<void(double)>> frame_callbacks;
    std::vector<Document::HoverInfo> hover_chain; // handed to the event handlers
    std::function<void(View&)> view_builder;
    std::unique_ptr<View> view;  // the persistent View, made by the first rebuild
    bool view_loaded = false;    // the document holds the persistent View's markup
    bool building_view = false;  // rebuild_view runs the builder (see refuse_during_view_build)
    bool scroll_rebuild = false; // a rebuild was asked for because widgets scrolled
    Point last_pointer;          // CSS pixels of the last move or wheel event
    bool last_pointer_valid = false;
    std::set<std::string> printed_diagnostics; // each view diagnostic is printed once

    // --- frame loop and event callback ------------------------------------------------
    bool in_frame = false; // re-entry guard
    bool reentry_reported = false;
    bool pointer_captured = false;
    bool quit_requested = false;
    std::int32_t exit_code = 0;
    std::int32_t last_cursor = -1; // last cursor code sent to the window
    bool ime_enabled = false;      // last value given to the input method switch
    Rect last_caret_rect;          // last caret given to the input method, CSS pixels
    bool dirty = true;             // a frame must be rendered
    bool rebuild_requested = false;
    bool animating = false; // the last rendered frame ran an animation
    std::int32_t last_width = -1; // framebuffer of the last rendered frame
    std::int32_t last_height = -1;
    float dpi = 1.0f;
    std::int32_t settle_frames = 0;
    double min_frame_time_ms = 0;
    SteadyTime last_render_start{};
    bool has_last_render = false;
    std::uint32_t raw_moves = 0; // mouse moves since the last frame (input trace)
    std::uint32_t dispatched_moves = 0;
    std::uint64_t input_time_us = 0;
    SteadyTime last_move_time{};
    bool has_move_time = false;
    bool resize_pending = false; // the next frame sends a Resize event

    // --- performance overlay ---------------------------------------------------------
    bool perf_overlay = false;
    DebugOverlayCorner overlay_corner = DebugOverlayCorner::TopRight;
    double overlay_accum_s = 0;
    std::int32_t overlay_frames = 0;
    double overlay_ms_per_frame = 0;
    double overlay_fps = 0;
    std::array<float, kFrameTimeSlots> frame_times{}; // ring of frame gaps, ms
    std::int32_t frame_time_head = 0;
    std::int32_t frame_time_count = 0;
    std::array<char, kOverlayTextBytes> overlay_text{}; // NUL-terminated

    // --- telemetry ----------------------------------------------------------------------
    FrameTelemetry telemetry = empty_frame_telemetry();
    SteadyTime t0{};
    SteadyTime prev_frame_start{};
    bool timing_started = false;
    std::uint64_t frame_count = 0; // rendered frames
    std::uint64_t skipped_since_render = 0;
    std::uint64_t skipped_total = 0;
    double last_idle_t_ms = -1e12; // so the first idle record is due at once
    float max_gap_ms = 0;
    mem::Stats prev_mem{};
};

inline void mark_dirty(AppImpl& record) {
    record.dirty = true;
    record.animating = false;
}

} // namespace orvaneui::detail
