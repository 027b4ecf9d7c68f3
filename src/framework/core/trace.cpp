/*
 * Writes timed spans as trace events, one JSON object per line. TraceSpan notes the time when
 * built and, on destruction, passes start and duration to trace_json_complete, which writes under
 * a mutex.
 */
#include "core/trace.hpp"

#include "core/env_switch.hpp"
#include "core/text_buffer.hpp"

#include <chrono>
#include <cstdio>
#include <mutex>

namespace orvaneui::detail {
namespace {

std::FILE* trace_file() {
    // Switch and file are tried once, on first use; a failed open leaves tracing off.
    static std::FILE* const file = [] () -> std::FILE* {
        if (!env_switch_on("ORVANEUI_TRACE_JSON")) return nullptr;
        std::FILE* f = std::fopen("orvaneui_trace.json", "w");
        if (f) std::fputs("[\n", f);
        return f; // never closed: process exit flushes it
    }();
    return file;
}

std::mutex& trace_mutex() {
    static std::mutex m;
    return m;
}

long long monotonic_us() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<long long>(ns.count() / 1000);
}

} // namespace

TraceSpan::TraceSpan(const char* name) : name_(name) {
    if (trace_file()) {
        // Stays false while tracing is off, so the destructor reads no clock.
        active_ = true;
        start_ = monotonic_us();
    }
}

TraceSpan::~TraceSpan() {
    if (active_) trace_json_complete(name_, start_, monotonic_us() - start_);
}

bool trace_json_enabled() { return trace_file() != nullptr; }

void trace_json_complete(const char* name, long long ts, long long dur) {
    std::FILE* f = trace_file();
    if (!f) return;
    std::lock_guard lock(trace_mutex());
    std::fputs("{\"name\":\"", f);
    std::fputs(name ? name : "", f);
    char buf[96];
    TextBuffer t(buf, sizeof buf);
    // Each event ends in a comma and the array is never closed; the trace-event format allows a
    // missing "]".
    t.str("\",\"ph\":\"X\",\"ts\":").num(ts).str(",\"dur\":").num(dur).str(",\"pid\":1,\"tid\":1},\n");
    if (t.finish()) std::fputs(buf, f);
    std::fflush(f);
}

void maybe_start_stack_sampler() {}

} // namespace orvaneui::detail
