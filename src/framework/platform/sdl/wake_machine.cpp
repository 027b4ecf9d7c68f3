// The wake flags' transitions.
#include "platform/sdl/wake_machine.hpp"

namespace orvaneui::detail {

// Keeps the flags that tie ticks to frames; each transition updates them and its result tells the
// caller whether to post a wake or run the frame.
bool wake_on_tick(WakeFlags& flags, bool cleanup_called) {
    if (cleanup_called) return false;
    if (flags.in_frame) {
        flags.wake_requested = true;
        return false;
    }
    if (flags.wake_pending) return false;
    flags.wake_pending = true;
    return true;
}

bool wake_begin_frame(WakeFlags& flags) {
    // Cleared even when a frame is running: the event has left the queue either way.
    flags.wake_pending = false;
    if (flags.in_frame) {
        flags.wake_requested = true;
        return false;
    }
    flags.in_frame = true;
    return true;
}

bool wake_end_frame(WakeFlags& flags, bool cleanup_called) {
    flags.in_frame = false;
    if (!flags.wake_requested || cleanup_called) return false;
    flags.wake_requested = false;
    if (flags.wake_pending) return false;
    flags.wake_pending = true;
    return true;
}

} // namespace orvaneui::detail
