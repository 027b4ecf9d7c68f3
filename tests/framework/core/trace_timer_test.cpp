/*
 * Checks a stopwatch that measures laps and a total, and a scoped timer that reports its elapsed
 * time on destruction. Both take a switch that turns them off. Only lower time bounds are
 * asserted, because a sleep may last longer than asked.
 */
#include "core/trace_timer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace orvaneui {
namespace {

using detail::ThresholdTimer;
using detail::TraceStopwatch;

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(TraceStopwatch, OffReadsNothing) {
    TraceStopwatch watch(false);
    sleep_ms(2);
    EXPECT_FALSE(watch.on());
    // Exactly zero despite the sleep before it.
    EXPECT_EQ(watch.lap_ms(), 0.0);
    EXPECT_EQ(watch.total_ms(), 0.0);
}

TEST(TraceStopwatch, LapsSplitTheTotal) {
    TraceStopwatch watch(true);
    sleep_ms(3);
    const double first = watch.lap_ms();
    sleep_ms(3);
    const double second = watch.lap_ms();
    const double total = watch.total_ms();
    EXPECT_GE(first, 3.0);
    EXPECT_GE(second, 3.0);
    // The total runs on from construction while laps restart, and it is read last, so it covers
    // both.
    EXPECT_GE(total, first + second);
}

TEST(ThresholdTimer, ReportsOnlyWhenOnAndAboveTheThreshold) {
    struct Case {
        bool on;
        double threshold_ms;
        bool cancel;
        bool reported;
    };
    // The body sleeps 2 ms: thresholds of 0 and 1 are passed, 60000 is not.
    const Case cases[] = {
        {true, 0.0, false, true},
        {true, 1.0, false, true},
        {true, 60000.0, false, false},
        {false, 0.0, false, false},
        {true, 0.0, true, false},
    };
    for (const Case& c : cases) {
        // Declared outside the inner scope because the timer's callback writes to it when the
        // scope ends.
        std::vector<double> reports;
        {
            ThresholdTimer timer(c.on, c.threshold_ms, [&](double ms) { reports.push_back(ms); });
            sleep_ms(2);
            if (c.cancel) timer.cancel();
        }
        SCOPED_TRACE(testing::Message() << "on=" << c.on << " threshold=" << c.threshold_ms << " cancel=" << c.cancel);
        ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_GE(reports[0], 2.0);
        }
    }
}

} // namespace
} // namespace orvaneui
