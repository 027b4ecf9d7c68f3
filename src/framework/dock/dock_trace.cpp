// The dock trace sink: switches, line numbers, capture callback, trace file
// and log.
#include "dock/dock_trace.hpp"

#include "core/env_switch.hpp"
#include "orvaneui/log.hpp"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <utility>

namespace orvaneui::detail {

namespace {

constexpr const char* kTraceSwitch = "ORVANEUI_DOCK_TRACE";
constexpr const char* kTraceFile = "ORVANEUI_DOCK_TRACE_FILE";

std::atomic<std::uint64_t> next_line_number{1};
std::mutex sink_mutex;

using Capture = std::function<void(const std::string&)>;

// Written only under the lock; `capture_installed` mirrors whether it is set,
// so that the switch test needs no lock.
Capture& capture_callback() {
    static Capture capture;
    return capture;
}
std::atomic<bool> capture_installed{false};

// Set on the thread that runs the capture callback, for as long as it runs:
// the lock is not recursive, so what the callback writes or installs there
// must not take it again.
thread_local bool in_capture = false;
// A replacement installed from inside the callback, put in place once the
// callback returns (it cannot be destroyed while it runs).
thread_local bool replacement_pending = false;
thread_local Capture pending_replacement;

// Runs the capture callback with the lock held; afterwards, also when it
// throws, puts a replacement it installed in place.
void run_capture(const Capture& capture, const std::string& line) {
    struct Leave {
        ~Leave() {
            if (replacement_pending) {
                replacement_pending = false;
                capture_callback() = std::move(pending_replacement);
                pending_replacement = nullptr;
                capture_installed = bool(capture_callback());
            }
            in_capture = false;
        }
    } leave;
    in_capture = true;
    capture(line);
}

// Opened and closed per line, so every line is on disk when the call returns.
bool append_line_to_file(const char* path, const std::string& line) {
    std::FILE* file = std::fopen(path, "a");
    if (file == nullptr) return false;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
    return true;
}

} // namespace

bool dock_trace_enabled() {
    if (capture_installed) return true;
    return env_on_unless_zero(kTraceSwitch) || env_value(kTraceFile) != nullptr;
}

void dock_trace(std::string message) {
    // A line written by the capture callback itself is dropped: the sink is
    // busy with the line that called it.
    if (in_capture || !dock_trace_enabled()) return;
    const std::uint64_t number = next_line_number.fetch_add(1);
    std::string line = "[orvaneui:dock #" + std::to_string(number) + "] ";
    line += message;

    const std::lock_guard<std::mutex> lock(sink_mutex);
    if (const Capture& capture = capture_callback()) run_capture(capture, line);
    if (const char* path = env_value(kTraceFile); path != nullptr && append_line_to_file(path, line)) return;
    log_msg(LogLevel::Debug, line.c_str());
}

void set_dock_trace_capture(std::function<void(const std::string&)> capture) {
    if (in_capture) {
        pending_replacement = std::move(capture);
        replacement_pending = true;
        return;
    }
    Capture old;
    {
        const std::lock_guard<std::mutex> lock(sink_mutex);
        old = std::exchange(capture_callback(), std::move(capture));
        capture_installed = bool(capture_callback());
    }
    // The old callback goes after the lock is released.
}

} // namespace orvaneui::detail
