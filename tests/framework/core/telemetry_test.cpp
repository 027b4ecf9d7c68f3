/*
 * Checks telemetry from the JSON line formatters up to the environment-driven sink that writes
 * those lines to a file. The format tests compare whole lines with golden text, and the fill tests
 * copy distinct numbers so that a swapped field shows. The sink decides once per process whether
 * it is open, so each sink test runs its body in a child through sink_child, which sets the
 * variables first and afterwards hands back the exit code, the written file and stderr. Bodies
 * report through their return code, and the parent does the assertions.
 */
#include "orvaneui/telemetry.hpp"

#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvaneui {
namespace {

// rast, partial, direct and reused are left unset, and the golden line expects 0 for them. The two
// must be changed together.
FrameTelemetry sample_frame() {
    FrameTelemetry f;
    f.frame = 7;
    // Three decimals, so the two-digit output has to round: 1234.567 becomes 1234.57 and gap_ms
    // 16.666 becomes 16.67.
    f.t_ms = 1234.567;
    f.gap_ms = 16.666;
    f.cb_ms = 2.5;
    f.skipped = 3;
    f.fb_w = 1600;
    f.fb_h = 1200;
    f.dpi = 2.0f;
    f.prep_us = 10;
    f.layout_us = 20;
    f.dl_us = 30;
    f.rast_us = 40;
    f.comp_us = 50;
    f.ops_cached = 100;
    f.ops_culled = 0;
    f.ops_changed = 4;
    f.ops_rects = 2;
    f.dirty_pct_x100 = 5;
    f.rec = 1;
    f.dl = 1;
    f.anim = 1;
    // Larger than 32 bits can hold, so a narrowed live count would change the golden line.
    f.mem_live = 123456789012ull;
    f.mem_blocks = 42;
    f.mem_allocs = 9;
    f.mem_frees = 8;
    return f;
}

// BufferBoundary also takes its exact length from this text, and the locale test compares against
// it.
const char* const kSampleFrameLine =
    "{\"v\":1,\"type\":\"frame\",\"frame\":7,\"t_ms\":1234.57,\"gap_ms\":16.67,\"cb_ms\":2.50,\"skipped\":3,"
    "\"fb\":[1600,1200],\"dpi\":2.00,\"stage_us\":{\"prep\":10,\"layout\":20,\"dl\":30,\"rast\":40,\"comp\":50},"
    "\"ops\":{\"cached\":100,\"culled\":0,\"changed\":4,\"rects\":2,\"dirty_pct\":0.05},"
    "\"flags\":{\"rec\":1,\"dl\":1,\"rast\":0,\"partial\":0,\"direct\":0,\"reused\":0,\"anim\":1},"
    "\"mem\":{\"live\":123456789012,\"blocks\":42,\"allocs\":9,\"frees\":8}}";

TEST(TelemetryFormat, FrameLineGolden) {
    char buf[512];
    std::size_t n = format_frame_jsonl(sample_frame(), buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n), kSampleFrameLine);
}

// The field holds hundredths of a percent: 5 reads 0.05 and 1234 reads 12.34. The rows cover zero
// padding after the point and the largest 32-bit value.
TEST(TelemetryFormat, DirtyPercentDigits) {
    struct Case { std::uint32_t x100; const char* text; } cases[] = {
        {0, "0.00"}, {5, "0.05"}, {1234, "12.34"}, {10000, "100.00"}, {99, "0.99"}, {4294967295u, "42949672.95"},
    };
    for (auto c : cases) {
        FrameTelemetry f;
        f.dirty_pct_x100 = c.x100;
        char buf[512];
        std::string line(buf, format_frame_jsonl(f, buf, sizeof buf));
        // The closing brace is part of the searched text, so extra digits after the expected ones
        // fail the match.
        EXPECT_NE(line.find(std::string("\"dirty_pct\":") + c.text + "}"), std::string::npos) << line;
    }
}

TEST(TelemetryFormat, IdleAndSessionLines) {
    char buf[128];
    // 1500.125 is exact in binary and thus a true tie; it is expected to go to the even digit,
    // giving 1500.12.
    std::size_t n = format_idle_jsonl(1500.125, 42, buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n), "{\"v\":1,\"type\":\"idle\",\"t_ms\":1500.12,\"skipped\":42}");
    char small[10];
    // A line that does not fit yields length 0 rather than a cut-off line.
    EXPECT_EQ(format_idle_jsonl(1.0, 1, small, sizeof small), 0u);

    char sbuf[512];
    n = format_session_jsonl(sbuf, sizeof sbuf);
    // The pid and the wall-clock start differ from run to run, so the pid is spliced in and the
    // time is matched by shape only.
    std::regex session(
        "\\{\"v\":1,\"type\":\"session\",\"schema\":\"telemetry/1\",\"orvaneui\":\"0\\.4\\.0\","
        "\"platform\":\"linux\",\"pid\":" + std::to_string(getpid()) +
        ",\"t0_wall\":\"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\"\\}");
    EXPECT_TRUE(std::regex_match(std::string(sbuf, n), session)) << sbuf;
}

// The buffer needs one byte more than the returned length, for the terminator. A size of len is
// therefore already too small, and a size of zero is refused in the same way.
TEST(TelemetryFormat, BufferBoundary) {
    const std::size_t len = std::string(kSampleFrameLine).size();
    std::string buf(len + 1, 'x');
    EXPECT_EQ(format_frame_jsonl(sample_frame(), buf.data(), len + 1), len); // exact fit with terminator
    EXPECT_EQ(format_frame_jsonl(sample_frame(), buf.data(), len), 0u);
    EXPECT_EQ(format_frame_jsonl(sample_frame(), buf.data(), 0), 0u);
}

TEST(TelemetryFormat, IndependentOfNumericLocale) {
    const std::string locpath = test::comma_locale_dir();
    ASSERT_FALSE(locpath.empty()) << "localedef could not build de_DE";
    // The locale and LOCPATH are process-wide, so they are changed in a child and other tests keep
    // theirs. Code 2 means the locale did not load, 3 that it loaded without a decimal comma, 1
    // that the line came out different.
    int rc = test::run_in_child([&] {
        // Must come before setlocale, which looks in this directory for the locale built for the
        // test.
        setenv("LOCPATH", locpath.c_str(), 1);
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return 2;
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.2f", 1.5);
        if (std::string(probe) != "1,50") return 3; // the locale is really in effect
        char buf[512];
        std::string line(buf, format_frame_jsonl(sample_frame(), buf, sizeof buf));
        return line == kSampleFrameLine ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
}

TEST(TelemetryFill, FromRenderStatsAndMemDelta) {
    RenderStats s;
    // The values 1 to 10 follow the order of the expected list below, so two swapped fields cannot
    // go unnoticed.
    s.prep_us = 1; s.layout_us = 2; s.dl_us = 3; s.rast_us = 4; s.comp_us = 5;
    s.ops_cached = 6; s.ops_culled = 7; s.ops_changed = 8; s.dirty_rects = 9; s.dirty_pct_x100 = 10;
    s.rec = 1; s.dl = 0; s.rast = 1; s.partial = 0; s.direct = 1; s.reused = 1; s.anim = 1;
    s.dirty_area = 999; s.layer_allocated = 1;
    FrameTelemetry f;
    f.frame = 77;
    fill_from_render_stats(f, s);
    EXPECT_EQ(f.frame, 77u); // untouched
    EXPECT_EQ((std::vector<std::uint32_t>{f.prep_us, f.layout_us, f.dl_us, f.rast_us, f.comp_us, f.ops_cached,
                                          f.ops_culled, f.ops_changed, f.ops_rects, f.dirty_pct_x100}),
              (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ((std::vector<int>{f.rec, f.dl, f.rast, f.partial, f.direct, f.reused, f.anim}),
              (std::vector<int>{1, 0, 1, 0, 1, 1, 1}));

    // Live bytes and blocks are taken from the later snapshot, while allocations and frees are
    // differences. Allocations go from 10 to 2^32 + 15, a difference of 2^32 + 5, of which the
    // 32-bit field keeps 5; frees go from 7 to 9, giving 2.
    mem::Stats before{100, 3, 500, 10, 7};
    mem::Stats after{200, 4, 500, (1ull << 32) + 15, 9};
    fill_mem_delta(f, before, after);
    EXPECT_EQ(f.mem_live, 200u);
    EXPECT_EQ(f.mem_blocks, 4u);
    EXPECT_EQ(f.mem_allocs, 5u); // truncated to 32 bits
    EXPECT_EQ(f.mem_frees, 2u);
}

// --- sink ------------------------------------------------------------------------

struct SinkRun {
    // What the child's body returned; the bodies use 0 for success and other codes to tell
    // failures apart.
    int rc;
    // The temporary telemetry file's content, empty when the sink did not write to it.
    std::string text;
    std::string err;
};

// Runs body in a child with the given variables; returns the file and stderr.
SinkRun sink_child(const char* path_value, const char* every, const std::function<int()>& body) {
    // The paths are chosen before the child starts, so the parent knows where to read the results.
    std::string dir = test::make_temp_dir();
    std::string file = dir + "/t.jsonl";
    std::string err = dir + "/err";
    int rc = test::run_in_child([&] {
        // Redirected inside the child only, so the test runner's own stderr stays as it was.
        FILE* e = std::freopen(err.c_str(), "w", stderr);
        (void)e;
        // Null removes the variable, an empty string sets it to empty, the word FILE stands for
        // the temporary file, and other text is used as the path itself.
        if (path_value) setenv("ORVANEUI_TELEMETRY", std::string(path_value).empty() ? "" :
                               (std::string(path_value) == "FILE" ? file.c_str() : path_value), 1);
        else unsetenv("ORVANEUI_TELEMETRY");
        if (every) setenv("ORVANEUI_TELEMETRY_EVERY", every, 1);
        else unsetenv("ORVANEUI_TELEMETRY_EVERY");
        return body();
    });
    return {rc, test::read_file(file), test::read_file(err)};
}

// A final newline adds no empty last line, and empty text gives no lines at all, so the size can
// be compared directly with the number of records written.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        // Text without a final newline still yields its last piece; start then moves past the end
        // and stops the loop.
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

// Opens the sink and writes frames numbered 10, 20, 30 and so on, so a line in the file shows
// which call produced it. Returns 1 when the sink did not open.
int write_frames(int count) {
    if (!telemetry::sink_open_from_env()) return 1;
    for (int i = 1; i <= count; ++i) {
        FrameTelemetry f;
        f.frame = static_cast<std::uint64_t>(i * 10);
        telemetry::sink_write_frame(f);
    }
    return 0;
}

TEST(TelemetrySink, UnsetOrEmptyMeansInactive) {
    // The cast gives both list elements the same type, which a braced list in a range-for needs.
    for (const char* value : {(const char*)nullptr, ""}) {
        SinkRun r = sink_child(value, nullptr, [] {
            bool open = telemetry::sink_open_from_env();
            // Writing without an open sink has to be a harmless no-op.
            telemetry::sink_write_frame(FrameTelemetry{});
            telemetry::sink_write_idle(1, 1);
            return (open || telemetry::sink_active()) ? 1 : 0;
        });
        EXPECT_EQ(r.rc, 0);
        EXPECT_EQ(r.text, "");
    }
}

TEST(TelemetrySink, SessionThenEveryFrame) {
    // None of these values thins out the frames: unset, zero, one, negative, non-numeric and empty
    // all keep every frame. Four frames and the session line make five.
    for (const char* every : {(const char*)nullptr, "0", "1", "-4", "abc", ""}) {
        SinkRun r = sink_child("FILE", every, [] { return write_frames(4); });
        ASSERT_EQ(r.rc, 0);
        auto lines = lines_of(r.text);
        ASSERT_EQ(lines.size(), 5u) << (every ? every : "(unset)");
        EXPECT_NE(lines[0].find("\"type\":\"session\""), std::string::npos);
        EXPECT_NE(lines[4].find("\"frame\":40,"), std::string::npos);
    }
}

// With a step of 3, calls 1, 4 and 7 out of seven are kept, which are frames 10, 40 and 70. Both
// idle lines are written regardless, so the file has 1 + 3 + 2 lines.
TEST(TelemetrySink, SamplingCountsCallsAndSparesIdleLines) {
    SinkRun r = sink_child("FILE", "3", [] {
        if (write_frames(7)) return 1;
        telemetry::sink_write_idle(5.5, 2);
        telemetry::sink_write_idle(6.5, 3);
        return 0;
    });
    ASSERT_EQ(r.rc, 0);
    auto lines = lines_of(r.text);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[1].find("\"frame\":10,"), std::string::npos);
    EXPECT_NE(lines[2].find("\"frame\":40,"), std::string::npos);
    EXPECT_NE(lines[3].find("\"frame\":70,"), std::string::npos);
    EXPECT_EQ(lines[4], "{\"v\":1,\"type\":\"idle\",\"t_ms\":5.50,\"skipped\":2}");
    EXPECT_EQ(lines[5], "{\"v\":1,\"type\":\"idle\",\"t_ms\":6.50,\"skipped\":3}");
}

// After closing, writes are dropped and a new open attempt fails although the variable is still
// set. The file keeps the session line and the one frame.
TEST(TelemetrySink, CloseIsFinal) {
    SinkRun r = sink_child("FILE", nullptr, [] {
        if (write_frames(1)) return 1;
        telemetry::sink_close();
        telemetry::sink_write_frame(FrameTelemetry{});
        telemetry::sink_write_idle(1, 1);
        return (telemetry::sink_open_from_env() || telemetry::sink_active()) ? 2 : 0;
    });
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(lines_of(r.text).size(), 2u);
}

// The second attempt fails silently: the comparison is with the whole of stderr, so a repeated
// message would break it.
TEST(TelemetrySink, UnopenablePathPrintsOneLine) {
    SinkRun r = sink_child("/nonexistent-dir/x/t.jsonl", nullptr, [] {
        bool a = telemetry::sink_open_from_env();
        bool b = telemetry::sink_open_from_env();
        return (a || b) ? 1 : 0;
    });
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err, "[telemetry] cannot open '/nonexistent-dir/x/t.jsonl'\n");
}

// A repeated open reports success again but adds no second session line.
TEST(TelemetrySink, OpensOncePerProcess) {
    SinkRun r = sink_child("FILE", nullptr, [] {
        bool a = telemetry::sink_open_from_env();
        bool b = telemetry::sink_open_from_env();
        return (a && b) ? 0 : 1;
    });
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(lines_of(r.text).size(), 1u);
}

// A forked child is a process of its own: the attempt its parent made,
// without the variable or with a file of its own, does not count there, and
// the child's sink leaves the parent's file alone.
TEST(TelemetrySink, AForkedChildOpensFromItsOwnEnvironment) {
    for (const char* parent : {(const char*)nullptr, "FILE"}) {
        const std::string child_file = test::make_temp_dir() + "/child.jsonl";
        SinkRun r = sink_child(parent, nullptr, [&] {
            // Made before the inner child starts, so that child inherits a process in which the
            // attempt has already been made.
            const bool parent_open = telemetry::sink_open_from_env();
            const int child_rc = test::run_in_child([&] {
                setenv("ORVANEUI_TELEMETRY", child_file.c_str(), 1);
                return write_frames(2);
            });
            if (child_rc != 0) return 1;
            // The parent's sink must be open exactly when it was given a file, and the inner
            // child's work must not have changed that.
            return parent_open == (parent != nullptr) && telemetry::sink_active() == parent_open ? 0 : 2;
        });
        EXPECT_EQ(r.rc, 0) << (parent ? "parent with a sink" : "parent without");
        EXPECT_EQ(lines_of(test::read_file(child_file)).size(), 3u); // session and two frames
        EXPECT_EQ(lines_of(r.text).size(), parent ? 1u : 0u);        // the parent's session line alone
    }
}

} // namespace
} // namespace orvaneui
