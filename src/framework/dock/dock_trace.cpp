// The dock trace sink: switches, line numbers, capture callback, trace file
// and log; and the installation of the state trace at the end of layout.
#include "dock/dock_trace.hpp"

#include "core/env_switch.hpp"
#include "dock/dock_state_text.hpp"
#include "document/layout/layout_pass_end_hook.hpp"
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

std::function<void(const std::string&)>& capture_callback() {
    static std::function<void(const std::string&)> capture;
    return capture;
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

void trace_state_after_layout(DocumentImpl& doc) { dock_trace_state_if_changed(doc, "layout"); }

// Layout lies below docking, so docking hands it the state trace.
[[maybe_unused]] const bool layout_hook_installed = [] {
    set_layout_pass_end_hook(trace_state_after_layout);
    return true;
}();

} // namespace
} // namespace orvaneui::detail

// A static archive links only the files something refers to; every program
// that links the library asks for this symbol (src/framework/CMakeLists.txt),
// so the hook above is installed even where no docking code is called.
extern "C" void orvaneui_dock_trace_link_anchor();
extern "C" void orvaneui_dock_trace_link_anchor() {}

namespace orvaneui::detail {

bool dock_trace_enabled() {
    if (capture_callback()) return true;
    return env_on_unless_zero(kTraceSwitch) || env_value(kTraceFile) != nullptr;
}

void dock_trace(std::string message) {
    if (!dock_trace_enabled()) return;
    const std::uint64_t number = next_line_number.fetch_add(1);
    std::string line = "[orvaneui:dock #" + std::to_string(number) + "] ";
    line += message;

    const std::lock_guard<std::mutex> lock(sink_mutex);
    if (const auto& capture = capture_callback()) capture(line);
    if (const char* path = env_value(kTraceFile); path != nullptr && append_line_to_file(path, line)) return;
    log_msg(LogLevel::Debug, line.c_str());
}

void set_dock_trace_capture(std::function<void(const std::string&)> capture) {
    capture_callback() = std::move(capture);
}

} // namespace orvaneui::detail
