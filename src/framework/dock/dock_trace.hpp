// The dock trace: numbered one-line messages of the docking gestures, for
// finding out in which step an arrangement went wrong.
//
// Lines read "[orvaneui:dock #<n>] <message>". Tracing is on while a capture
// callback is installed, while ORVANEUI_DOCK_TRACE is set to anything but
// "" or "0", or while ORVANEUI_DOCK_TRACE_FILE names a file; both variables
// are read at every use. A line goes to the capture callback (when there is
// one) and then to the trace file, or to the log at debug level when no file
// is named or it cannot be opened.
//
// Numbers are process-wide, start at 1 and are taken only by lines that are
// written. Any thread may write and install a callback: one lock serialises
// the callback, the file and the log, and the callback runs under it. A line
// the callback writes itself (on its own thread) is dropped, and a callback
// it installs takes over when it returns.
#pragma once

#include <functional>
#include <string>

namespace orvaneui::detail {

bool dock_trace_enabled();

// Writes one line when tracing is on; the message carries no line end. An
// exception from the capture callback reaches the caller, and the line then
// goes nowhere else.
void dock_trace(std::string message);

// Replaces the capture callback; an empty function removes it. Waits while
// another thread's line is being delivered. For hosts and test harnesses.
void set_dock_trace_capture(std::function<void(const std::string&)> capture);

} // namespace orvaneui::detail
