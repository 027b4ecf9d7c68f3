/*
 * Two independent relaxed atomics hold the log's frame stamp, so a reader may pair values from
 * neighbouring frames.
 */
#include "app/shell/log_frame_stamp.hpp"

namespace orvaneui::detail {

std::atomic<std::uint64_t> g_log_frame{0};
std::atomic<double> g_log_t_ms{0.0};

std::pair<std::uint64_t, double> app_log_frame_source() {
    return {g_log_frame.load(std::memory_order_relaxed), g_log_t_ms.load(std::memory_order_relaxed)};
}

} // namespace orvaneui::detail
