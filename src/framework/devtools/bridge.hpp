// Process-wide state of the devtools bridge and the pieces around its server
// thread: random token and session id, discovery file, executable path and
// the viewer search.
#pragma once

#include "devtools/queues.hpp"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace orvaneui::detail {

// Created on first use of any bridge function, destroyed at process exit after
// the exit-time shutdown has joined the server thread.
struct ToolsBridge {
    std::atomic<bool> running{false}; // the server thread loops while true
    std::atomic<bool> telemetry_subscribed{false};
    std::atomic<bool> log_subscribed{false};
    std::thread server_thread;
    int listen_socket = -1;
    int wake_fd = -1; // eventfd that interrupts the server's poll at shutdown
    int port = 0;     // 0 when not listening
    std::string token;      // 32 hex characters, fixed while running
    std::string session_id; // 16 hex characters, fixed while running
    std::string discovery_path;
    ToolsTelemetryRing telemetry;
    ToolsLogQueue logs;
    ToolsCommandQueue commands;
    ToolsResponseQueue responses;
    std::atomic<std::uint64_t> generation{0}; // advanced at every client drop
};

ToolsBridge& tools_bridge();

// n random bytes (getrandom, else /dev/urandom) as 2n lowercase hexadecimal
// characters; nullopt when no random source answers.
std::optional<std::string> tools_random_hex(std::size_t n);

// $TMPDIR (else /tmp) with one "/" between it and "orvaneui-tools".
std::string tools_discovery_dir();
// The discovery line, newline included.
std::string tools_discovery_text(int pid, int port, std::string_view token, std::string_view exe);
// Writes <dir>/<pid>.json for the bridge's port and token into a folder that
// is the user's own (made 0700; refused when it is a symlink or belongs to
// someone else) with mode 0600. On failure reports it and leaves the
// discovery path empty.
void tools_write_discovery_file(ToolsBridge& bridge);

// Resolved path of the running executable; empty when the system gives none.
std::string executable_path();

// Where tools_open_devtools finds the viewer for an executable at exe_path:
// ORVANEUI_TOOLS_EXE, a trusted file in the walk up from exe_path's folder,
// else the bare name for a PATH lookup.
std::string tools_find_viewer(const std::string& exe_path);

void tools_start_thread(ToolsBridge& bridge);

} // namespace orvaneui::detail
