// Where the frame loop's time goes, for benchmarks: reset when sapp_run
// starts and kept after it returns.
#pragma once

#include <cstdint>

namespace orvaneui::detail {

struct LoopStats {
    std::uint64_t frames = 0;
    std::uint64_t swaps = 0;    // frames that were presented
    std::uint64_t loop_ns = 0;     // the whole loop
    std::uint64_t wait_ns = 0;     // waiting for events or the next tick
    std::uint64_t callback_ns = 0; // inside init and frame callbacks
    std::uint64_t swap_ns = 0;     // inside the buffer swap
    // What is left: the layer's own work (SDL's queue included).
    std::uint64_t own_ns() const { return loop_ns - wait_ns - callback_ns - swap_ns; }
};

LoopStats& loop_stats();

} // namespace orvaneui::detail
