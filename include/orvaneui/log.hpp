// Structured logging. Without a handler, warnings and errors go to stderr as
// "[level] text" and every record is offered to the devtools forwarder.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace orvaneui {

enum class LogLevel : std::int32_t { Debug = 0, Info = 1, Warn = 2, Error = 3 };

// "debug", "info", "warn", "error"; "info" for any other value.
const char* log_level_name(LogLevel level);

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string_view text; // valid only during the delivering call
    std::uint64_t frame = 0;
    double t_ms = 0;
};

using LogHandler = std::function<void(const LogRecord&)>;

// Exceptions from the handler, forwarder or legacy sink propagate to the caller.
void log(LogLevel level, std::string_view text);

// Replaces the handler; an empty function restores the default outputs.
void set_log_handler(LogHandler handler);

void forward_to_console(const LogRecord& record);
void forward_to_dazadidarir(const LogRecord& record);

namespace detail {

using LogFrameSource = std::pair<std::uint64_t, double> (*)();
using ToolsLogForwarder = void (*)(const LogRecord&);
using LegacyLogSink = void (*)(int level, const char* text, void* user);

void set_log_frame_source(LogFrameSource source);
void set_tools_log_forwarder(ToolsLogForwarder forwarder);

// Legacy sink for embedding hosts: sees every record, NUL-terminated.
// Returns a token (1, 2, 3, ...); clear_log_sink only removes the sink when
// given the current token.
unsigned long long set_log_sink(LegacyLogSink fn, void* user);
void clear_log_sink(unsigned long long token);
std::pair<LegacyLogSink, void*> legacy_log_sink();

// `log` that never throws; null text logs an empty text.
void log_msg(LogLevel level, const char* text) noexcept;

} // namespace detail
} // namespace orvaneui
