/*
 * Sends each log record to its receivers: an installed handler or, without one, the console and
 * the tools forwarder, and in both cases the legacy sink afterwards. The record gets a frame
 * number and time when a frame source is set, and zeros otherwise. The handler and the legacy sink
 * each have their own mutex, while the forwarder is an atomic pointer whose release store pairs
 * with the acquire loads. A handler that still wants the default outputs calls the two forward
 * functions itself.
 */
#include "orvaneui/log.hpp"

#include "core/trace_line.hpp"

#include <atomic>
#include <mutex>
#include <string>

namespace orvaneui {
namespace {

struct HandlerState {
    std::mutex mutex;
    LogHandler handler;
};

// Built on first use, so logging from another file's static constructor finds a ready mutex and
// handler.
HandlerState& handler_state() {
    static HandlerState state;
    return state;
}

detail::LogFrameSource g_frame_source = nullptr;
// Set and cleared by the devtools bridge while other threads may be logging.
std::atomic<detail::ToolsLogForwarder> g_tools_forwarder{nullptr};

struct LegacySink {
    std::mutex mutex;
    detail::LegacyLogSink fn = nullptr;
    void* user = nullptr;
    unsigned long long current = 0;
    unsigned long long next = 1;
};
LegacySink g_legacy; // lives from load to exit

} // namespace

const char* log_level_name(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "info";
}

void log(LogLevel level, std::string_view text) {
    LogRecord rec{level, text, 0, 0};
    if (auto source = g_frame_source) {
        auto [frame, ms] = source();
        rec.frame = frame;
        rec.t_ms = ms;
    }
    LogHandler handler;
    {
        HandlerState& st = handler_state();
        // The lock covers only the copy. The handler runs after it is released, so it may log or
        // replace itself without deadlocking on this non-recursive mutex.
        std::lock_guard lock(st.mutex);
        handler = st.handler;
    }
    if (handler) {
        handler(rec);
    } else {
        forward_to_console(rec);
        if (auto fwd = g_tools_forwarder.load(std::memory_order_acquire)) fwd(rec);
    }
    auto [fn, user] = detail::legacy_log_sink();
    if (fn) {
        std::string copy(text); // the sink sees the text cut at the first NUL
        fn(static_cast<int>(level), copy.c_str(), user);
    }
}

void set_log_handler(LogHandler handler) {
    HandlerState& st = handler_state();
    std::lock_guard lock(st.mutex);
    st.handler = std::move(handler);
}

void forward_to_console(const LogRecord& record) {
    if (record.level != LogLevel::Warn && record.level != LogLevel::Error) return;
    // The length is passed along because a string_view need not end in a NUL.
    detail::trace_printf("[%s] %.*s\n", log_level_name(record.level), static_cast<int>(record.text.size()),
                         record.text.data());
}

void forward_to_dazadidarir(const LogRecord& record) {
    if (auto fwd = g_tools_forwarder.load(std::memory_order_acquire)) fwd(record);
}

namespace detail {

void set_log_frame_source(LogFrameSource source) { g_frame_source = source; }
void set_tools_log_forwarder(ToolsLogForwarder forwarder) {
    g_tools_forwarder.store(forwarder, std::memory_order_release);
}

unsigned long long set_log_sink(LegacyLogSink fn, void* user) {
    std::lock_guard lock(g_legacy.mutex);
    g_legacy.fn = fn;
    g_legacy.user = user;
    g_legacy.current = g_legacy.next++;
    return g_legacy.current;
}

void clear_log_sink(unsigned long long token) {
    std::lock_guard lock(g_legacy.mutex);
    // Only the latest token clears the sink: if a first caller got 1 and a second 2, clearing 1
    // leaves the second's sink in place. Tokens start at 1, so 0 can mean none.
    if (token == 0 || token != g_legacy.current) return;
    g_legacy.fn = nullptr;
    g_legacy.user = nullptr;
    g_legacy.current = 0;
}

std::pair<LegacyLogSink, void*> legacy_log_sink() {
    // Both fields are read under one lock, so a function is never paired with another sink's user
    // pointer.
    std::lock_guard lock(g_legacy.mutex);
    return {g_legacy.fn, g_legacy.user};
}

// A null text is logged as empty, and exceptions from a handler or an allocation end here, as
// noexcept would otherwise terminate the program.
void log_msg(LogLevel level, const char* text) noexcept {
    try {
        log(level, text ? std::string_view(text) : std::string_view());
    } catch (...) {
    }
}

} // namespace detail
} // namespace orvaneui
