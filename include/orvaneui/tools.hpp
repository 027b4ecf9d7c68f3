// Devtools bridge: a server thread on 127.0.0.1 that lets the external viewer
// "dazadidarir" inspect this process.
//
// While running, the bridge advertises its port and a per-run token in
// $TMPDIR/orvaneui-tools/<pid>.json (TMPDIR defaulting to /tmp; the folder is
// private to the user, the file mode 0600). A client must present the token
// in its first request. Document requests are answered on the UI thread: the
// window application calls tools_pump (orvaneui/tools_pump.hpp) whenever
// tools_has_pending() is true.
//
// The start and stop functions are called from the UI thread, never
// concurrently with each other. The pushes and forward_log may run on any
// thread.
#pragma once

#include "orvaneui/log.hpp"
#include "orvaneui/telemetry.hpp"

namespace orvaneui {

// Starts the bridge on 127.0.0.1 and the given port (0: any free port). True
// when it runs afterwards, also when it already ran (nothing changes then,
// whatever the port). Otherwise false for a port outside 0..65535, a socket
// that cannot be bound, or no random bytes for the token.
bool tools_listen(int port);
// Starts the bridge when ORVANEUI_TOOLS_LISTEN is set, not empty and not
// exactly "0": its base-10 value is the port, values below 2 (also text that
// is no number) meaning any free port.
bool tools_listen_from_env();
bool tools_active();
// The bound port while running, else 0.
int tools_port();
// Stops the server thread, deletes the discovery file; nothing when stopped.
void tools_shutdown();
// Makes sure the bridge runs and starts the viewer with "--pid <pid>".
// Calls less than 2 s after the previous call return true and do nothing.
// The viewer: ORVANEUI_TOOLS_EXE when executable, else "dazadidarir" beside
// the executable or in tools/dazadidarir/ of a folder above it (at most 8
// folders up, only trusted files in folders others cannot write), else
// "dazadidarir" on the PATH.
bool tools_open_devtools();

// True while document commands wait for the UI thread (one atomic read).
bool tools_has_pending();

// The devtools log forwarder: queues the record for the viewer while the
// bridge runs (the newest 1024 lines are kept).
void forward_log(const LogRecord& record);

namespace tools {

// The connected viewer asked for telemetry pushes (one flag read).
bool wants_telemetry();
// Queue a frame record or an idle period for the viewer; never allocates.
// Of unsent entries the newest 256 are kept.
void push_frame(const FrameTelemetry& record);
void push_idle(double t_ms, unsigned long long skipped);

} // namespace tools
} // namespace orvaneui
