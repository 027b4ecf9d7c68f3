// The frame stamp of log records: the frame being produced and its time,
// written by each frame callback and read by whichever thread logs.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace orvaneui::detail {

extern std::atomic<std::uint64_t> g_log_frame; // the frame being produced
extern std::atomic<double> g_log_t_ms;          // its time since the first frame

// (g_log_frame, g_log_t_ms): the frame source an App installs for the log.
std::pair<std::uint64_t, double> app_log_frame_source();

} // namespace orvaneui::detail
