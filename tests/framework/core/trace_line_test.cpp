// Trace output: lines reach standard error whole, as formatted.
#include "core/trace_line.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

TEST(TraceOutput, PrintfLinesComeOutWhole) {
    struct Case {
        const char* name;
        std::string word; // formatted into "[tag] <word> n=<n>"
        int n;
    };
    const Case cases[] = {
        {"short", "abc", 7},
        {"empty word", "", -1},
        // Longer than the formatting buffer on the stack.
        {"long", std::string(2000, 'x'), 12345},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        detail::trace_printf("[tag] %s n=%d\n", c.word.c_str(), c.n);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "[tag] " + c.word + " n=" + std::to_string(c.n) + "\n")
            << c.name;
    }
}

TEST(TraceOutput, TraceLineWritesLocaleFreeNumbers) {
    testing::internal::CaptureStderr();
    detail::TraceLine().str("[batch] took ").fixed(1.5, 2).str(" ms n=").num(42).emit();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[batch] took 1.50 ms n=42\n");
}

} // namespace
} // namespace orvaneui
