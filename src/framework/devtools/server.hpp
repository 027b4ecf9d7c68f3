// Devtools server thread and wire protocol.
//
// One client at a time on the loopback port. Every message, both ways, is a
// 4-byte little-endian length and that many bytes of JSON. A client message
// must be 1 to kToolsMaxMessage bytes; the first request must be a "hello"
// with the per-run token, and must come within kToolsHelloDeadlineMs of the
// connection, else the server closes it. Until one connection said hello, up
// to kToolsPendingHellos wait for theirs side by side (a newer one replaces
// the oldest), so an idle, half-sent or reconnecting connection never keeps
// an authenticated viewer out; the first good hello makes its connection
// the client and closes the others, and connections made while there is a
// client are closed at once. Protocol requests (hello, ping, subscriptions)
// are answered here; document requests go to the UI thread as ToolsCommands.
#pragma once

#include "devtools/bridge.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

inline constexpr std::size_t kToolsMaxMessage = 1048576;
inline constexpr int kToolsPollMs = 50;
inline constexpr int kToolsHelloDeadlineMs = 3000;
inline constexpr std::size_t kToolsPendingHellos = 4;

// Local to the server thread.
struct ToolsConnection {
    int socket = -1;
    bool authenticated = false;
    std::chrono::steady_clock::time_point hello_deadline; // while not authenticated
    std::vector<char> receive_buffer; // received, not yet consumed
};

// Thread body: loops while the bridge runs, then drops its client.
void tools_server_main(ToolsBridge& bridge);

// Closes the client, clears the subscriptions, advances the connection
// generation and discards queued commands and replies (so nothing made for
// this client reaches a later one).
void tools_drop_client(ToolsBridge& bridge, ToolsConnection& connection);

// Length prefix, then the body; false when either did not go out whole.
// Never raises SIGPIPE.
bool tools_send_message(int socket, std::string_view body);
bool tools_send_result(int socket, std::int64_t id, std::string_view result);

} // namespace orvaneui::detail
