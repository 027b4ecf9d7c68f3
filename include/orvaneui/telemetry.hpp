// Per-frame telemetry records and their JSON-lines sink.
//
// ORVANEUI_TELEMETRY names the output file; ORVANEUI_TELEMETRY_EVERY=N writes
// every N-th frame line (idle lines are never sampled).
#pragma once

#include "orvaneui/memory.hpp"
#include "orvaneui/render_stats.hpp"

#include <cstddef>
#include <cstdint>

namespace orvaneui {

inline constexpr const char* kVersion = "0.4.0";

struct FrameTelemetry {
    std::uint32_t v = 1;
    std::uint64_t frame = 0;
    double t_ms = 0;
    double gap_ms = 0;
    double cb_ms = 0;
    std::uint64_t skipped = 0;
    std::int32_t fb_w = 0;
    std::int32_t fb_h = 0;
    float dpi = 1.0f;
    std::uint32_t prep_us = 0;
    std::uint32_t layout_us = 0;
    std::uint32_t dl_us = 0;
    std::uint32_t rast_us = 0;
    std::uint32_t comp_us = 0;
    std::uint32_t ops_cached = 0;
    std::uint32_t ops_culled = 0;
    std::uint32_t ops_changed = 0;
    std::uint32_t ops_rects = 0;
    std::uint32_t dirty_pct_x100 = 0;
    std::uint8_t rec = 0;
    std::uint8_t dl = 0;
    std::uint8_t rast = 0;
    std::uint8_t partial = 0;
    std::uint8_t direct = 0;
    std::uint8_t reused = 0;
    std::uint8_t anim = 0;
    std::uint64_t mem_live = 0;
    std::uint64_t mem_blocks = 0;
    std::uint32_t mem_allocs = 0;
    std::uint32_t mem_frees = 0;
};

// Copies stage times, op counters, dirty share and flags; nothing else.
void fill_from_render_stats(FrameTelemetry& t, const RenderStats& s);
// Live figures from `after`; allocs/frees as the difference, truncated to 32 bits.
void fill_mem_delta(FrameTelemetry& t, const mem::Stats& before, const mem::Stats& after);

// Each writes one line without a newline and returns its length, or 0 when it
// does not fit in `size` bytes including the terminator.
std::size_t format_session_jsonl(char* buf, std::size_t size);
std::size_t format_frame_jsonl(const FrameTelemetry& t, char* buf, std::size_t size);
std::size_t format_idle_jsonl(double t_ms, unsigned long long skipped, char* buf, std::size_t size);

namespace telemetry {

// Opens the sink once per process from the environment; true while active.
bool sink_open_from_env();
bool sink_active();
void sink_write_frame(const FrameTelemetry& t);
void sink_write_idle(double t_ms, unsigned long long skipped);
// Closes for good; a closed sink never reopens.
void sink_close();

} // namespace telemetry
} // namespace orvaneui
