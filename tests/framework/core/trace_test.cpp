/*
 * Checks the JSON trace file: when it is created, what an event looks like and in which order
 * spans appear. The library settles on tracing once per process and writes to a fixed file name in
 * the working directory, so traced_child runs each body in a child with its own variable and a
 * fresh folder, which the parent then inspects.
 */
#include "core/trace.hpp"

#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <sys/stat.h>

namespace orvaneui {
namespace {

// Runs body in a child with ORVANEUI_TRACE_JSON set (or unset for null) and the
// working directory in a fresh folder; returns that folder.
std::string traced_child(const char* value, const std::function<int()>& body, int* rc) {
    std::string dir = test::make_temp_dir();
    *rc = test::run_in_child([&] {
        if (value) setenv("ORVANEUI_TRACE_JSON", value, 1);
        else unsetenv("ORVANEUI_TRACE_JSON");
        // The trace file lands in the working directory, so the child moves there before the body
        // runs. Code 90 keeps a failed move apart from the bodies' own results.
        if (chdir(dir.c_str()) != 0) return 90;
        return body();
    });
    return dir;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST(TraceJson, OffValuesCreateNoFile) {
    // Besides unset and empty, the values starting with 0 count as off, even 0yes and 00.
    for (const char* value : {(const char*)nullptr, "", "0", "0yes", "00"}) {
        int rc = 0;
        std::string dir = traced_child(value, [] {
            { detail::TraceSpan span("frame"); }
            detail::trace_json_complete("x", 1, 2);
            return detail::trace_json_enabled() ? 1 : 0;
        }, &rc);
        EXPECT_EQ(rc, 0) << (value ? value : "(unset)");
        EXPECT_FALSE(exists(dir + "/orvaneui_trace.json")) << (value ? value : "(unset)");
    }
}

TEST(TraceJson, EventsAreWrittenWhenSpansEnd) {
    int rc = 0;
    std::string dir = traced_child("1", [] {
        if (!detail::trace_json_enabled()) return 1;
        // The arguments are a start and a duration, not a start and an end: 1500 appears unchanged
        // as dur.
        detail::trace_json_complete("settle.attr", 1000, 1500);
        {
            detail::TraceSpan outer("frame");
            detail::TraceSpan inner("layout");
        }
        return 0;
    }, &rc);
    ASSERT_EQ(rc, 0);
    std::string text = test::read_file(dir + "/orvaneui_trace.json");
    // The file opens a JSON array and ends each event with a comma.
    const std::string first = "[\n{\"name\":\"settle.attr\",\"ph\":\"X\",\"ts\":1000,\"dur\":1500,\"pid\":1,\"tid\":1},\n";
    ASSERT_EQ(text.substr(0, first.size()), first);
    std::regex line(R"re(\{"name":"(\w+)","ph":"X","ts":(\d+),"dur":(\d+),"pid":1,"tid":1\},\n)re");
    std::string rest = text.substr(first.size());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(rest, m, line));
    EXPECT_EQ(m[1], "layout"); // the inner span ends first
    EXPECT_EQ(m.position(0), 0);
    // The match results point into rest, so they must be read before rest is replaced.
    rest = m.suffix();
    // Matches the whole remainder, so nothing may follow the frame event.
    ASSERT_TRUE(std::regex_match(rest, m, line));
    EXPECT_EQ(m[1], "frame");
}

TEST(TraceJson, DecisionIsTakenOnce) {
    int rc = 0;
    std::string dir = traced_child(nullptr, [] {
        // This first query fixes the answer, so setting the variable afterwards has no effect.
        bool before = detail::trace_json_enabled();
        setenv("ORVANEUI_TRACE_JSON", "1", 1);
        return (before || detail::trace_json_enabled()) ? 1 : 0;
    }, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(exists(dir + "/orvaneui_trace.json"));
}

} // namespace
} // namespace orvaneui
