// Whether the window closes: the request, cancel and order of a quit.
//
// sapp_request_quit sets `quit_requested`, sapp_quit sets `quit_ordered`, and
// the close button asks directly. Asking runs should_close: an ordered quit
// closes at once; otherwise the application gets one quit-requested event in
// which sapp_cancel_quit (clearing `quit_requested`) keeps the window open.
#pragma once

namespace orvaneui::detail {

struct QuitFlags {
    bool quit_requested = false;
    bool quit_ordered = false;
};

// Runs the protocol; `send_quit_event` delivers the quit-requested event and
// may clear flags.quit_requested. True when the window is to close (and
// flags.quit_ordered is then set).
template <class SendQuitEvent>
bool should_close(QuitFlags& flags, SendQuitEvent&& send_quit_event) {
    if (flags.quit_ordered) return true;
    flags.quit_requested = true;
    send_quit_event();
    if (!flags.quit_requested) return false;
    flags.quit_ordered = true;
    return true;
}

// After each frame: whether the frame asked for the protocol.
inline bool quit_asked(const QuitFlags& flags) { return flags.quit_requested || flags.quit_ordered; }

} // namespace orvaneui::detail
