// Timing for diagnostic lines that print only while a trace switch is on,
// most of them only above a threshold. While off, no clock is read.
#pragma once

#include <chrono>
#include <utility>

namespace orvaneui::detail {

class TraceStopwatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit TraceStopwatch(bool on) : on_(on), start_(on ? Clock::now() : Clock::time_point{}), mark_(start_) {}

    bool on() const { return on_; }

    // Milliseconds since the start; 0 while off.
    double total_ms() const { return on_ ? ms_between(start_, Clock::now()) : 0.0; }

    // Milliseconds since the start or the previous lap, which this call ends;
    // 0 while off.
    double lap_ms() {
        if (!on_) return 0.0;
        const Clock::time_point now = Clock::now();
        const double ms = ms_between(mark_, now);
        mark_ = now;
        return ms;
    }

    static double ms_between(Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    }

private:
    bool on_;
    Clock::time_point start_;
    Clock::time_point mark_;
};

// Times its scope: on leaving it, calls report(ms) when on and at least
// `threshold_ms` passed. cancel() keeps a failed step from reporting.
template <class Report>
class ThresholdTimer {
public:
    ThresholdTimer(bool on, double threshold_ms, Report report)
        : watch_(on), threshold_ms_(threshold_ms), report_(std::move(report)) {}
    ~ThresholdTimer() {
        if (!watch_.on() || cancelled_) return;
        const double ms = watch_.total_ms();
        if (ms >= threshold_ms_) report_(ms);
    }
    ThresholdTimer(const ThresholdTimer&) = delete;
    ThresholdTimer& operator=(const ThresholdTimer&) = delete;

    void cancel() { cancelled_ = true; }

private:
    TraceStopwatch watch_;
    double threshold_ms_;
    Report report_;
    bool cancelled_ = false;
};

} // namespace orvaneui::detail
