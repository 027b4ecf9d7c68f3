// The frame loop's and event callback's trace lines on standard error, each
// flushed at once: "[frame]" per rendered frame under ORVANEUI_FRAME_TRACE,
// "[skip]", "[input]" and "[resize-evt]" under ORVANEUI_INPUT_TRACE. Each
// switch is on when the variable is set (whatever its value), read at its
// first use and then kept for the process.
#pragma once

#include "orvaneui/render_stats.hpp"

#include <cstdint>

namespace orvaneui::detail {

bool frame_trace_on();
bool input_trace_on();

// What a skipped frame saw.
struct SkipTrace {
    double gap_ms = 0;
    int width = 0, height = 0; // the frame's framebuffer size
    int settle = 0;
    bool resize_pending = false;
};
void print_skip_line(const SkipTrace& t);

// `render_ms`: how long Renderer::render_to took; `s`: its statistics.
void print_frame_line(double render_ms, const RenderStats& s);

// What a frame's "[input]" line reports besides the render statistics.
struct InputTrace {
    double gap_ms = 0;
    double age_ms = -1; // since the last mouse move, -1 for none
    std::uint32_t raw_moves = 0;
    std::uint32_t dispatched_moves = 0;
    int width = 0, height = 0;
    bool vp_changed = false;
    int settle = 0;
    std::uint64_t input_us = 0; // spent in the event callback since the last frame
    double cb_ms = 0;           // from the frame's start to the line
};
void print_input_line(const InputTrace& t, const RenderStats& s);

// A window resize as the event callback saw it.
void print_resize_line(int framebuffer_width, int framebuffer_height);

} // namespace orvaneui::detail
