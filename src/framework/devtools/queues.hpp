// Queues the devtools server thread shares with the UI thread and with
// logging threads: document commands out, replies back, a telemetry ring and
// a log queue. Each queue has its own mutex; no code holds two of them, and
// nothing is formatted or sent while one is held (contents are moved out).
#pragma once

#include "orvaneui/telemetry.hpp"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvaneui::detail {

// --- commands and replies (the UI thread's side) -------------------------------

enum class ToolsCommandKind : std::uint8_t {
    DomDocument = 0,     // "dom.document"
    DomChildren = 1,     // "dom.children"
    DomHtml = 2,         // "dom.html"
    CssBoxModel = 3,     // "css.box_model"
    Stylesheets = 4,     // "resource.stylesheets"
    StylesheetText = 5,  // "resource.stylesheet_text"
};

// One document request for the UI thread.
struct ToolsCommand {
    std::int64_t id = -1; // echoed in the reply; -1 when the request had none
    ToolsCommandKind kind = ToolsCommandKind::DomDocument;
    std::array<std::uint32_t, 3> nid{}; // DomHandle parts: document id, slot + 1, generation
    std::int32_t index = -1;            // stylesheet index, -1 when absent or invalid
    std::uint64_t generation = 0;       // connection generation when the request was read
};

// Error codes of the protocol, each with its fixed message.
enum class ToolsError : std::int32_t {
    UnknownMethod = -32601,   // "unknown method"
    Busy = -32005,            // "busy"
    StaleNode = -32010,       // "stale node"
    NoDocument = -32011,      // "no document"
    NoSuchStylesheet = -32012 // "no such stylesheet"
};
const char* tools_error_message(ToolsError code);

// Complete reply bodies: {"id":N,"result":R} and
// {"id":N,"error":{"code":C,"message":"M"}}. result must be JSON text.
std::string tools_result_reply(std::int64_t id, std::string_view result);
std::string tools_error_reply(std::int64_t id, ToolsError code);

// Appends every queued command in order and empties the queue; false (out
// untouched) when nothing was queued. UI thread.
bool tools_take_commands(std::vector<ToolsCommand>& out);
// Lock-free test for queued commands; may briefly lag one behind.
bool tools_has_pending_commands();
// Queues one complete reply; the server sends it only while generation is
// still the current connection's.
void tools_push_response(unsigned long long generation, std::string reply);

// --- queue records -----------------------------------------------------------------

inline constexpr std::size_t kToolsMaxCommands = 32;
inline constexpr std::size_t kToolsRingSize = 256;
inline constexpr std::size_t kToolsMaxLogLines = 1024;

class ToolsCommandQueue {
public:
    // False when kToolsMaxCommands are already queued.
    bool try_push(const ToolsCommand& command);
    bool take(std::vector<ToolsCommand>& out);
    void discard();
    bool has_pending() const { return pending_.load(std::memory_order_acquire) > 0; }

private:
    std::mutex mutex_;
    std::deque<ToolsCommand> queue_;
    std::atomic<std::int32_t> pending_{0}; // raised after the mutex is released
};

class ToolsResponseQueue {
public:
    using Entry = std::pair<std::uint64_t, std::string>; // generation, reply body
    void push(std::uint64_t generation, std::string reply);
    void take(std::deque<Entry>& out); // out is replaced
    void discard();

private:
    std::mutex mutex_;
    std::deque<Entry> queue_;
};

enum class TelemetryEntryKind : std::uint8_t { Frame = 0, Idle = 1 };

struct TelemetryEntry {
    TelemetryEntryKind kind = TelemetryEntryKind::Frame;
    FrameTelemetry record;
};

// Fixed ring: pushing never allocates; when full the oldest entry is
// overwritten and counted as dropped.
class ToolsTelemetryRing {
public:
    void push(TelemetryEntryKind kind, const FrameTelemetry& record);
    // Empties the ring into out (oldest first; null discards) and returns the
    // dropped count, which restarts at 0.
    std::uint64_t take(std::vector<TelemetryEntry>* out);

private:
    std::mutex mutex_;
    std::array<TelemetryEntry, kToolsRingSize> entries_{};
    std::size_t head_ = 0;  // oldest entry
    std::size_t count_ = 0; // 0..kToolsRingSize
    std::uint64_t dropped_ = 0;
};

struct ToolsLogLine {
    std::uint32_t level = 1; // LogLevel value; anything above 3 is stored as 1
    std::uint64_t frame = 0;
    double t_ms = 0;
    std::string text;
};

// At most kToolsMaxLogLines; the oldest line gives way and is counted.
class ToolsLogQueue {
public:
    void push(ToolsLogLine line);
    // Moves every line out (out is replaced) and returns the dropped count,
    // which restarts at 0.
    std::uint64_t take(std::deque<ToolsLogLine>& out);

private:
    std::mutex mutex_;
    std::deque<ToolsLogLine> lines_;
    std::uint64_t dropped_ = 0;
};

} // namespace orvaneui::detail
