// The dock trace sink (switches, numbering, capture, file, log) and the
// summary texts its lines are made of.
#include "dock/dock_trace.hpp"
#include "dock/dock_trace_summaries.hpp"

#include "support/child_process.hpp"
#include "support/dock_trace_env.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orvaneui {
namespace {

using detail::DropTarget;
using detail::DropZone;
using test::DockTraceTest;
using test::ScopedEnv;

// --- summaries -------------------------------------------------------------------

TEST(DockTraceSummaries, DropZoneNames) {
    // Numbers on both sides of the known range, 6 and -1, must give "none" instead of reading past
    // a name table. EXPECT_STREQ compares the characters, not the pointers.
    const struct {
        std::int32_t zone;
        const char* name;
    } rows[] = {{0, "none"}, {1, "left"}, {2, "right"}, {3, "top"}, {4, "bottom"}, {5, "tab"}, {6, "none"}, {-1, "none"}};
    for (const auto& row : rows) {
        EXPECT_STREQ(detail::drop_zone_name(DropZone(row.zone)), row.name) << row.zone;
    }
}

// A placement that is not present is "none" whatever its other fields hold. A floating one prints
// only its rectangle, a docked one only parent, side and size.
TEST(DockTraceSummaries, Placements) {
    using P = Document::DockPlacement;
    // The fields run present, floating, parent, side, size, x, y, w, h. Sides count from 0 here (0
    // left, 1 right, 3 bottom, 4 tab), one less than the DropZone numbers above. An unknown side
    // is printed as its number, a size of 0 or less is left out, and an empty parent reads as
    // __document__.
    const struct {
        P placement;
        const char* text;
    } rows[] = {
        {P{}, "none"},
        {P{false, true, "x", 1, 2, 3, 4, 5, 6}, "none"},
        {P{true, false, "", 0, 0, 0, 0, 0, 0}, "dock parent=__document__ side=left"},
        {P{true, false, "files", 1, 240, 0, 0, 0, 0}, "dock parent=files side=right size=240"},
        {P{true, false, "files", 4, 0, 0, 0, 0, 0}, "dock parent=files side=tab"},
        {P{true, false, "", 3, -5, 0, 0, 0, 0}, "dock parent=__document__ side=bottom"},
        {P{true, false, "a", 7, 240, 0, 0, 0, 0}, "dock parent=a side=7 size=240"},
        {P{true, false, "a", -2, 0, 0, 0, 0, 0}, "dock parent=a side=-2"},
        {P{true, true, "ignored", 2, 99, 12, 40, 320, 240}, "float rect=(12,40,320x240)"},
        {P{true, true, "", 0, 0, -8, -3, 0, -1}, "float rect=(-8,-3,0x-1)"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(detail::dock_placement_summary(row.placement), row.text);
    }
}

TEST(DockTraceSummaries, RectanglesAndDropTargets) {
    EXPECT_EQ(detail::dock_rect_summary(Rect{10, 20, 300, 200}), "(10,20,300x200)");
    EXPECT_EQ(detail::dock_rect_summary(Rect{-4, 0, 0, -7}), "(-4,0,0x-7)");

    EXPECT_EQ(detail::drop_target_summary(DropTarget{}), "invalid");
    // The validity flag is left at its default, so the filled fields must not show up in the text.
    DropTarget invalid_with_fields;
    invalid_with_fields.parent = "files";
    invalid_with_fields.zone = DropZone::Left;
    invalid_with_fields.preview = Rect{1, 2, 3, 4};
    EXPECT_EQ(detail::drop_target_summary(invalid_with_fields), "invalid");
    // Parent, zone and preview make up the text. The flags at the end differ between this target
    // and the tab target below, yet neither text shows them.
    const DropTarget edge{"__document__", DropZone::Bottom, Rect{0, 450, 800, 150}, true, nullptr, true, false};
    EXPECT_EQ(detail::drop_target_summary(edge), "parent=__document__ zone=bottom preview=(0,450,800x150)");
    const DropTarget tab{"files", DropZone::Tab, Rect{0, 32, 240, 568}, true, nullptr, false, false};
    EXPECT_EQ(detail::drop_target_summary(tab), "parent=files zone=tab preview=(0,32,240x568)");
}

TEST(DockTraceSummaries, SortedJoin) {
    // Duplicates are dropped after sorting, so b, a, b gives "a;b". An empty string counts as an
    // item and sorts first: two of them and "a" give "|a". The separator may be longer than one
    // character.
    const struct {
        std::vector<std::string> items;
        const char* separator;
        const char* joined;
    } rows[] = {
        {{"b", "a", "b"}, ";", "a;b"},
        {{}, ";", ""},
        {{"only"}, "|", "only"},
        {{"", "a", ""}, "|", "|a"},
        // Byte order: upper case and "_" before lower case, bytes above 0x7f last.
        {{"z", "\xc3\xa9", "_x", "Y", "a"}, ",", "Y,_x,a,z,\xc3\xa9"},
        {{"ab", "a", "abc"}, "->", "a->ab->abc"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(detail::sorted_join(row.items, row.separator), row.joined);
    }
}

// --- switches ---------------------------------------------------------------------

TEST_F(DockTraceTest, SwitchValues) {
    // The trace switch is off when unset, empty or exactly "0"; "00" and "false" turn it on. A
    // non-empty file path turns tracing on by itself, even against "0", and whether the path can
    // be opened plays no part here.
    const struct {
        const char* trace;
        const char* file;
        bool on;
    } rows[] = {
        {nullptr, nullptr, false}, {"", nullptr, false},      {"0", nullptr, false},  {"00", nullptr, true},
        {"1", nullptr, true},      {"false", nullptr, true},  {"0", "", false},       {nullptr, "/tmp/x", true},
        {"0", "/tmp/x", true},     {"", "/nonexistent/x", true},
    };
    for (const auto& row : rows) {
        // Both variables live for one pass of the loop, so a row does not see the values of the
        // row before.
        const ScopedEnv trace("ORVANEUI_DOCK_TRACE", row.trace);
        const ScopedEnv file("ORVANEUI_DOCK_TRACE_FILE", row.file);
        EXPECT_EQ(detail::dock_trace_enabled(), row.on)
            << (row.trace ? row.trace : "(unset)") << " / " << (row.file ? row.file : "(unset)");
    }
    // With the environment back to off, an installed capture is enough to turn tracing on, and
    // installing an empty function turns it off again.
    capture_lines();
    EXPECT_TRUE(detail::dock_trace_enabled());
    detail::set_dock_trace_capture({});
    EXPECT_FALSE(detail::dock_trace_enabled());
}

// --- lines ---------------------------------------------------------------------------

// The number of a captured line, -1 when it has no prefix.
long long line_number(const std::string& line) {
    // For "[orvaneui:dock #12] one" the rest after the prefix is "12] one", and stoll() stops at
    // the bracket and gives 12. It throws when no digits follow the prefix.
    const std::string prefix = "[orvaneui:dock #";
    if (line.rfind(prefix, 0) != 0) return -1;
    return std::stoll(line.substr(prefix.size()));
}

TEST_F(DockTraceTest, LinesAreNumberedAndDroppedLinesTakeNoNumber) {
    capture_lines();
    detail::dock_trace("tearoff panel=outline");
    // With neither environment nor capture, tracing is off, so the next line is discarded before
    // it is given a number.
    detail::set_dock_trace_capture({});
    detail::dock_trace("dropped while off");
    EXPECT_EQ(logged.size(), 1u); // the dropped line went nowhere
    // Installing again adds to the same list, which is why two lines are expected in it below.
    capture_lines();
    detail::dock_trace("drag-move at=(3,4)");

    ASSERT_EQ(captured.size(), 2u);
    // The counter runs on for the whole process and other tests may have written before, so
    // numbers are checked relative to the first one and not as constants.
    const long long first = line_number(captured[0]);
    ASSERT_GT(first, 0);
    EXPECT_EQ(captured[0], "[orvaneui:dock #" + std::to_string(first) + "] tearoff panel=outline");
    EXPECT_EQ(captured[1], "[orvaneui:dock #" + std::to_string(first + 1) + "] drag-move at=(3,4)");
    // Without a file each line also reaches the log, at debug level.
    EXPECT_EQ(logged, captured);
}

TEST_F(DockTraceTest, FileOnlyAppendsEachLineAndLogsNothing) {
    const std::string path = test::make_temp_dir() + "/dock.trace";
    {
        // Text is put in the file beforehand, so that opening it for writing from the start,
        // instead of appending, would be noticed.
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("earlier run\n", f);
        std::fclose(f);
    }
    const ScopedEnv file("ORVANEUI_DOCK_TRACE_FILE", path.c_str());
    detail::dock_trace("one");
    // Read between the two calls, so a line still held in a buffer would be missing here.
    const std::string after_one = test::read_file(path);
    detail::dock_trace("two");
    const std::string text = test::read_file(path);

    // Each line is complete on disk when the call returns.
    ASSERT_EQ(after_one.rfind("earlier run\n[orvaneui:dock #", 0), 0u) << after_one;
    EXPECT_TRUE(after_one.ends_with("] one\n"));
    // 12 is the length of "earlier run\n", so the remainder begins with the prefix line_number()
    // expects.
    const long long n = line_number(after_one.substr(12));
    EXPECT_EQ(text, after_one + "[orvaneui:dock #" + std::to_string(n + 1) + "] two\n");
    EXPECT_TRUE(logged.empty());
}

TEST_F(DockTraceTest, UnopenableFileFallsBackToTheLog) {
    // The directories in the middle of the path do not exist, so the file cannot be opened. The
    // line must not be lost: the log takes the place of the file, and the capture gets it as
    // usual.
    const ScopedEnv file("ORVANEUI_DOCK_TRACE_FILE", (test::make_temp_dir() + "/missing/dir/trace").c_str());
    capture_lines();
    detail::dock_trace("tab-press panel=files pane=files switched=0 at=(5,6)");
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(logged, captured);
}

// An exception from the capture passes through dock_trace() to whoever wrote the line. The lock on
// the sink has to be released on that way out, or the next line would hang.
TEST_F(DockTraceTest, CaptureExceptionReachesTheWriterAndReleasesTheSink) {
    detail::set_dock_trace_capture([](const std::string&) { throw std::runtime_error("host failed"); });
    EXPECT_THROW(detail::dock_trace("lost"), std::runtime_error);
    // The capture is called before the log, so the failed line did not get there.
    EXPECT_TRUE(logged.empty());

    // The sink is free again: the next line is delivered.
    capture_lines();
    detail::dock_trace("next");
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_TRUE(captured[0].ends_with("] next"));
    EXPECT_EQ(logged, captured);
}

// In a child with a time limit: a deadlock ends it by SIGALRM.
int within_seconds(unsigned seconds, const std::function<bool()>& body) {
    // The alarm is set inside the child, so it ends the child and not the test run. The body
    // returns a bool because a failed expectation in the child would not be recorded by the
    // parent; true becomes exit code 0.
    return test::run_in_child([&] {
        alarm(seconds);
        return body() ? 0 : 1;
    });
}

// Delivering the nested line would call the callback again without end, or wait for a lock the
// same thread holds. It is dropped and takes no number, so "second" directly follows "outer".
TEST(DockTraceCapture, ALineTheCallbackWritesItselfIsDropped) {
    const int status = within_seconds(10, [] {
        std::vector<std::string> got;
        detail::set_dock_trace_capture([&](const std::string& line) {
            got.push_back(line);
            detail::dock_trace("nested");
        });
        detail::dock_trace("outer");
        detail::dock_trace("second");
        // The callback refers to the local vector, so it is uninstalled before that vector goes
        // away.
        detail::set_dock_trace_capture({});
        return got.size() == 2 && got[0].ends_with("] outer") && got[1].ends_with("] second") &&
               line_number(got[1]) == line_number(got[0]) + 1;
    });
    EXPECT_EQ(status, 0) << "-1: the nested line deadlocked";
}

// Line "one" goes to the first callback, which replaces itself while running; line "two" goes to
// the second.
TEST(DockTraceCapture, ACallbackInstalledFromTheCallbackTakesOverWhenItReturns) {
    const int status = within_seconds(10, [] {
        std::vector<std::string> first, second;
        detail::set_dock_trace_capture([&](const std::string& line) {
            first.push_back(line);
            // The function object being replaced is the one now executing. It has to stay alive
            // until it returns, since the next statement still uses its captured reference.
            detail::set_dock_trace_capture([&](const std::string& l) { second.push_back(l); });
            first.push_back("still running");
        });
        detail::dock_trace("one");
        detail::dock_trace("two");
        detail::set_dock_trace_capture({});
        const bool off = !detail::dock_trace_enabled();
        return off && first.size() == 2 && first[1] == "still running" && second.size() == 1 &&
               second[0].ends_with("] two");
    });
    EXPECT_EQ(status, 0);
}

// A set call must not return while the old callback is still running, because its caller may then
// destroy what the callback refers to.
TEST(DockTraceCapture, InstallingWaitsForTheLineBeingDelivered) {
    const int status = within_seconds(10, [] {
        std::promise<void> entered, release;
        std::shared_future<void> released = release.get_future().share();
        // The callback may run only once: a second set_value() on the same promise would throw.
        // The shared future is copied in, so waiting needs no reference to a local.
        detail::set_dock_trace_capture([&, released](const std::string&) {
            entered.set_value();
            released.wait();
        });
        std::thread writer([] { detail::dock_trace("slow"); });
        // The installer starts only once the writer is known to be inside the callback.
        entered.get_future().wait();
        std::atomic<bool> installed{false};
        std::thread installer([&] {
            detail::set_dock_trace_capture({});
            installed = true;
        });
        // Gives the installer time to finish if it did not wait, in which case the flag would
        // already be set.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const bool waited = !installed;
        // The callback must be released before the joins, as both threads are blocked until it
        // returns.
        release.set_value();
        writer.join();
        installer.join();
        return waited && installed && !detail::dock_trace_enabled();
    });
    EXPECT_EQ(status, 0);
}

// Run only in a fresh process by FirstLineOfAProcessIsNumberOne.
TEST(DISABLED_DockTraceFreshProcess, WritesTwoLines) {
    // The file switch comes from the environment the parent sets before starting this process.
    detail::dock_trace("first");
    detail::dock_trace("second");
}

TEST(DockTraceProcess, FirstLineOfAProcessIsNumberOne) {
    const std::string path = test::make_temp_dir() + "/dock.trace";
    // A forked child alone would inherit the counter as it stands, so it starts the test binary
    // anew and the numbering begins from scratch.
    const int status = test::run_in_child([&] {
        setenv("ORVANEUI_DOCK_TRACE_FILE", path.c_str(), 1);
        // Sends the inner run's standard output to /dev/null, so its test report does not mix with
        // the outer one.
        dup2(open("/dev/null", O_WRONLY), 1);
        // The filter names a disabled test, which runs only with the second flag. The null that
        // ends the argument list is cast because a variadic call does not convert it to a pointer.
        execl("/proc/self/exe", "dock_test", "--gtest_filter=DISABLED_DockTraceFreshProcess.WritesTwoLines",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        // Reached only when execl() fails; the non-zero code then fails the status check.
        return 127;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::read_file(path), "[orvaneui:dock #1] first\n[orvaneui:dock #2] second\n");
}

} // namespace
} // namespace orvaneui
