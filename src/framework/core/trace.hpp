// Trace spans written as trace-event JSON to "orvaneui_trace.json" when
// ORVANEUI_TRACE_JSON is set, non-empty and not starting with "0".
#pragma once

namespace orvaneui::detail {

// Measures a stretch of work; writes one complete event when it ends.
class TraceSpan {
public:
    explicit TraceSpan(const char* name); // name must outlive the span
    ~TraceSpan();
    TraceSpan(const TraceSpan&) = delete;
    TraceSpan& operator=(const TraceSpan&) = delete;

private:
    const char* name_;
    long long start_ = 0;
    bool active_ = false;
};

bool trace_json_enabled();
// ts and dur in microseconds; the name is written unescaped.
void trace_json_complete(const char* name, long long ts, long long dur);
// Start-up hook of the window application; does nothing.
void maybe_start_stack_sampler();

} // namespace orvaneui::detail
