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
// written. Any thread may write; the capture callback runs under a
// non-recursive lock and must not write dock trace lines itself.
#pragma once

#include <functional>
#include <string>

namespace orvaneui::detail {

bool dock_trace_enabled();

// Writes one line when tracing is on; the message carries no line end. An
// exception from the capture callback reaches the caller, and the line then
// goes nowhere else.
void dock_trace(std::string message);

// Replaces the capture callback; an empty function removes it. For hosts and
// test harnesses; install it while no line is being written.
void set_dock_trace_capture(std::function<void(const std::string&)> capture);

} // namespace orvaneui::detail
