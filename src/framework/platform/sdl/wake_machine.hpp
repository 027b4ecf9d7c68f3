// Frame pacing's three flags. A tick posts at most one wake at the back of
// the event queue, so input already queued is handled before the frame; a
// tick during a frame is only remembered and gives exactly one follow-up
// frame; frames never nest and never pile up.
//
// idle -> pending (tick) -> in frame (wake taken) -> idle, or, with a tick
// during the frame, -> pending again when the frame ends.
#pragma once

namespace orvaneui::detail {

struct WakeFlags {
    bool wake_pending = false;   // a wake event is in the queue
    bool in_frame = false;       // a frame is running
    bool wake_requested = false; // a tick came during the frame
};

// A tick: true when the caller must post a wake event now.
bool wake_on_tick(WakeFlags& flags, bool cleanup_called);

// The wake event was taken from the queue: true when a frame is to run now
// (in_frame is then set); false when one is running (the wake is kept as a
// request).
bool wake_begin_frame(WakeFlags& flags);

// The frame is done: true when the caller must post the follow-up wake.
bool wake_end_frame(WakeFlags& flags, bool cleanup_called);

} // namespace orvaneui::detail
