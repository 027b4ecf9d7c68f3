// Devtools queues between the server thread, the UI thread and logging.
#include "devtools/queues.hpp"

#include "orvaneui/tools.hpp"
#include "devtools/bridge.hpp"
#include "devtools/json.hpp"

namespace orvaneui {
namespace detail {

// --- replies -----------------------------------------------------------------------

const char* tools_error_message(ToolsError code) {
    switch (code) {
    case ToolsError::UnknownMethod: return "unknown method";
    case ToolsError::Busy: return "busy";
    case ToolsError::StaleNode: return "stale node";
    case ToolsError::NoDocument: return "no document";
    case ToolsError::NoSuchStylesheet: return "no such stylesheet";
    }
    return "unknown method";
}

std::string tools_result_reply(std::int64_t id, std::string_view result) {
    std::string out;
    out.reserve(result.size() + 40);
    out += "{\"id\":";
    tools_json_append_int(out, id);
    out += ",\"result\":";
    out += result;
    out += '}';
    return out;
}

std::string tools_error_reply(std::int64_t id, ToolsError code) {
    std::string out = "{\"id\":";
    tools_json_append_int(out, id);
    out += ",\"error\":{\"code\":";
    tools_json_append_int(out, static_cast<std::int32_t>(code));
    out += ",\"message\":\"";
    out += tools_error_message(code);
    out += "\"}}";
    return out;
}

// --- command queue ---------------------------------------------------------------

bool ToolsCommandQueue::try_push(const ToolsCommand& command) {
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= kToolsMaxCommands) return false;
        queue_.push_back(command);
    }
    pending_.fetch_add(1, std::memory_order_release);
    return true;
}

bool ToolsCommandQueue::take(std::vector<ToolsCommand>& out) {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    out.insert(out.end(), queue_.begin(), queue_.end());
    pending_.fetch_sub(static_cast<std::int32_t>(queue_.size()), std::memory_order_acq_rel);
    queue_.clear();
    return true;
}

void ToolsCommandQueue::discard() {
    std::lock_guard lock(mutex_);
    pending_.fetch_sub(static_cast<std::int32_t>(queue_.size()), std::memory_order_acq_rel);
    queue_.clear();
}

// --- response queue --------------------------------------------------------------

void ToolsResponseQueue::push(std::uint64_t generation, std::string reply) {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(generation, std::move(reply));
}

void ToolsResponseQueue::take(std::deque<Entry>& out) {
    out.clear();
    std::lock_guard lock(mutex_);
    out.swap(queue_);
}

void ToolsResponseQueue::discard() {
    std::deque<Entry> gone;
    take(gone);
}

// --- telemetry ring --------------------------------------------------------------

void ToolsTelemetryRing::push(TelemetryEntryKind kind, const FrameTelemetry& record) {
    std::lock_guard lock(mutex_);
    if (count_ == kToolsRingSize) {
        head_ = (head_ + 1) % kToolsRingSize;
        count_ = kToolsRingSize - 1;
        ++dropped_;
    }
    TelemetryEntry& e = entries_[(head_ + count_) % kToolsRingSize];
    e.kind = kind;
    e.record = record;
    ++count_;
}

std::uint64_t ToolsTelemetryRing::take(std::vector<TelemetryEntry>* out) {
    if (out) out->clear();
    std::lock_guard lock(mutex_);
    if (out) {
        for (std::size_t i = 0; i < count_; ++i) out->push_back(entries_[(head_ + i) % kToolsRingSize]);
    }
    const std::uint64_t dropped = dropped_;
    head_ = 0;
    count_ = 0;
    dropped_ = 0;
    return dropped;
}

// --- log queue -------------------------------------------------------------------

void ToolsLogQueue::push(ToolsLogLine line) {
    std::lock_guard lock(mutex_);
    if (lines_.size() >= kToolsMaxLogLines) {
        lines_.pop_front();
        ++dropped_;
    }
    lines_.push_back(std::move(line));
}

std::uint64_t ToolsLogQueue::take(std::deque<ToolsLogLine>& out) {
    out.clear();
    std::lock_guard lock(mutex_);
    out.swap(lines_);
    const std::uint64_t dropped = dropped_;
    dropped_ = 0;
    return dropped;
}

// --- UI thread entry points ----------------------------------------------------------

bool tools_take_commands(std::vector<ToolsCommand>& out) { return tools_bridge().commands.take(out); }

bool tools_has_pending_commands() { return tools_bridge().commands.has_pending(); }

void tools_push_response(unsigned long long generation, std::string reply) {
    tools_bridge().responses.push(generation, std::move(reply));
}

} // namespace detail

bool tools_has_pending() { return detail::tools_has_pending_commands(); }

void forward_log(const LogRecord& record) {
    detail::ToolsBridge& bridge = detail::tools_bridge();
    if (!bridge.running.load(std::memory_order_acquire)) return;
    detail::ToolsLogLine line;
    const auto level = static_cast<std::uint32_t>(record.level);
    line.level = level > 3 ? 1 : level;
    line.frame = record.frame;
    line.t_ms = record.t_ms;
    line.text.assign(record.text);
    bridge.logs.push(std::move(line));
}

namespace tools {

bool wants_telemetry() {
    return detail::tools_bridge().telemetry_subscribed.load(std::memory_order_relaxed);
}

void push_frame(const FrameTelemetry& record) {
    detail::tools_bridge().telemetry.push(detail::TelemetryEntryKind::Frame, record);
}

void push_idle(double t_ms, unsigned long long skipped) {
    FrameTelemetry idle{};
    // Every field zero except these three (the default dpi is 1).
    idle.dpi = 0;
    idle.v = 1;
    idle.t_ms = t_ms;
    idle.skipped = skipped;
    detail::tools_bridge().telemetry.push(detail::TelemetryEntryKind::Idle, idle);
}

} // namespace tools
} // namespace orvaneui
