// Devtools queues: ring and log bounds with their drop counts, the command
// queue's pending count, and the reply texts of the UI thread.
#include "support/tools_test_support.hpp"

#include <gtest/gtest.h>

namespace orvaneui {
namespace {

using detail::TelemetryEntry;
using detail::TelemetryEntryKind;

// Only the number is set, so that a test can tell which frames survived.
FrameTelemetry frame_no(std::uint64_t n) {
    FrameTelemetry f;
    f.frame = n;
    return f;
}

TEST(ToolsTelemetryRing, KeepsNewestAndCountsDropped) {
    detail::ToolsTelemetryRing ring;
    // The ring holds 256 entries: of 300 frames the first 300 - 256 = 44 are overwritten, which
    // leaves 45 to 300.
    for (std::uint64_t i = 1; i <= 300; ++i) ring.push(TelemetryEntryKind::Frame, frame_no(i));
    std::vector<TelemetryEntry> out;
    EXPECT_EQ(ring.take(&out), 44u);
    ASSERT_EQ(out.size(), 256u);
    EXPECT_EQ(out.front().record.frame, 45u);
    EXPECT_EQ(out.back().record.frame, 300u);
    // Taking empties the ring and restarts the count.
    EXPECT_EQ(ring.take(&out), 0u);
    // out held 256 entries before this call, so take replaces the contents of its target and does
    // not append.
    EXPECT_TRUE(out.empty());
}

TEST(ToolsTelemetryRing, IdleAfterFullRingReplacesOldestFrame) {
    detail::ToolsTelemetryRing ring;
    for (std::uint64_t i = 1; i <= 256; ++i) ring.push(TelemetryEntryKind::Frame, frame_no(i));
    // Idle entries share the ring and its bound with frames. This one is entry 257, so frame 1
    // gives way and counts as one drop.
    ring.push(TelemetryEntryKind::Idle, frame_no(0));
    std::vector<TelemetryEntry> out;
    EXPECT_EQ(ring.take(&out), 1u);
    ASSERT_EQ(out.size(), 256u);
    EXPECT_EQ(out.front().record.frame, 2u);
    EXPECT_EQ(out.back().kind, TelemetryEntryKind::Idle);
    // Discarding also restarts the count; wrap-around keeps the order.
    for (std::uint64_t i = 1; i <= 260; ++i) ring.push(TelemetryEntryKind::Frame, frame_no(i));
    // A null target throws the entries away but still returns the count, here 260 - 256 = 4.
    EXPECT_EQ(ring.take(nullptr), 4u);
    for (std::uint64_t i = 1; i <= 3; ++i) ring.push(TelemetryEntryKind::Frame, frame_no(i));
    EXPECT_EQ(ring.take(&out), 0u);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].record.frame, 3u);
}

TEST(ToolsLogQueue, KeepsNewest1024) {
    detail::ToolsLogQueue queue;
    for (int i = 0; i < 1030; ++i) queue.push({1, 0, 0, "line " + std::to_string(i)});
    std::deque<detail::ToolsLogLine> out;
    EXPECT_EQ(queue.take(out), 6u);
    ASSERT_EQ(out.size(), 1024u);
    EXPECT_EQ(out.front().text, "line 6");
    EXPECT_EQ(out.back().text, "line 1029");
    EXPECT_EQ(queue.take(out), 0u);
    EXPECT_TRUE(out.empty());
}

TEST(ToolsForwardLog, QueuesOnlyWhileRunningWithLevelsClamped) {
    std::deque<detail::ToolsLogLine> out;
    // The bridge is shared by the whole process; lines left by earlier tests must go first or the
    // counts below would include them.
    detail::tools_bridge().logs.take(out);
    forward_log({LogLevel::Error, "stopped", 1, 1});
    EXPECT_EQ(detail::tools_bridge().logs.take(out), 0u);
    EXPECT_TRUE(out.empty());

    // Port 0 lets the system choose a free port. Lines are queued only from here until
    // tools_shutdown.
    ASSERT_TRUE(tools_listen(0));
    // A level outside the known range becomes 1 at either end: -1 does not turn into 0, the level
    // that Debug maps to.
    forward_log({static_cast<LogLevel>(9), "nine", 3, 4.5});
    forward_log({static_cast<LogLevel>(-1), "negative", 0, 0});
    log(LogLevel::Debug, "through log"); // the bridge installs itself as the forwarder
    detail::tools_bridge().logs.take(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].level, 1u);
    EXPECT_EQ(out[0].frame, 3u);
    EXPECT_EQ(out[0].t_ms, 4.5);
    EXPECT_EQ(out[0].text, "nine");
    EXPECT_EQ(out[1].level, 1u);
    EXPECT_EQ(out[2].level, 0u);
    EXPECT_EQ(out[2].text, "through log");

    tools_shutdown();
    // After shutdown a line passed to log() no longer reaches the bridge's queue.
    log(LogLevel::Info, "after shutdown");
    EXPECT_EQ(detail::tools_bridge().logs.take(out), 0u);
    EXPECT_TRUE(out.empty());
}

TEST(ToolsCommandQueue, BoundPendingCountAndTake) {
    detail::ToolsCommandQueue queue;
    // The one entry already in out makes it visible that a take on an empty queue leaves the
    // vector alone and that a later take appends.
    std::vector<detail::ToolsCommand> out = {detail::ToolsCommand{}};
    EXPECT_FALSE(queue.take(out));
    EXPECT_EQ(out.size(), 1u); // untouched
    EXPECT_FALSE(queue.has_pending());
    for (int i = 0; i < 32; ++i) {
        detail::ToolsCommand c;
        c.id = i;
        EXPECT_TRUE(queue.try_push(c));
    }
    // The queue holds 32 commands. The next push is refused and, unlike in the ring and the log
    // queue, nothing older is dropped for it.
    EXPECT_FALSE(queue.try_push(detail::ToolsCommand{}));
    EXPECT_TRUE(queue.has_pending());
    EXPECT_TRUE(queue.take(out));
    ASSERT_EQ(out.size(), 33u); // appended
    // The commands come out in the order they were pushed, behind the entry that was there: index
    // 1 has id 0 and index 32 has id 31.
    EXPECT_EQ(out[1].id, 0);
    EXPECT_EQ(out[32].id, 31);
    EXPECT_FALSE(queue.has_pending());
    queue.try_push(detail::ToolsCommand{});
    queue.discard();
    EXPECT_FALSE(queue.has_pending());
    EXPECT_FALSE(queue.take(out));
}

TEST(ToolsCommandQueue, PublicEntryPointsShareTheBridgeQueue) {
    std::vector<detail::ToolsCommand> out;
    // The shared queue has to be empty at this point; a command left by an earlier test would fail
    // the first two checks.
    EXPECT_FALSE(detail::tools_take_commands(out));
    EXPECT_FALSE(tools_has_pending());
    detail::ToolsCommand c;
    c.id = 77;
    ASSERT_TRUE(detail::tools_bridge().commands.try_push(c));
    EXPECT_TRUE(tools_has_pending());
    EXPECT_TRUE(detail::tools_has_pending_commands());
    EXPECT_TRUE(detail::tools_take_commands(out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 77);
    EXPECT_FALSE(tools_has_pending());
}

TEST(ToolsReplies, Golden) {
    // The result text is placed into the reply unquoted and unescaped, so the caller has to pass
    // finished JSON.
    EXPECT_EQ(detail::tools_result_reply(7, "{}"), "{\"id\":7,\"result\":{}}");
    EXPECT_EQ(detail::tools_result_reply(-1, "[1]"), "{\"id\":-1,\"result\":[1]}");
    // The smallest 64-bit id must come out digit for digit; a detour through a double or a
    // negation would endanger it.
    EXPECT_EQ(detail::tools_result_reply(INT64_MIN, "0"), "{\"id\":-9223372036854775808,\"result\":0}");
    struct Case {
        detail::ToolsError code;
        const char* text;
    } cases[] = {
        {detail::ToolsError::UnknownMethod, "{\"id\":3,\"error\":{\"code\":-32601,\"message\":\"unknown method\"}}"},
        {detail::ToolsError::Busy, "{\"id\":3,\"error\":{\"code\":-32005,\"message\":\"busy\"}}"},
        {detail::ToolsError::StaleNode, "{\"id\":3,\"error\":{\"code\":-32010,\"message\":\"stale node\"}}"},
        {detail::ToolsError::NoDocument, "{\"id\":3,\"error\":{\"code\":-32011,\"message\":\"no document\"}}"},
        {detail::ToolsError::NoSuchStylesheet,
         "{\"id\":3,\"error\":{\"code\":-32012,\"message\":\"no such stylesheet\"}}"},
    };
    for (const auto& c : cases) EXPECT_EQ(detail::tools_error_reply(3, c.code), c.text);
}

TEST(ToolsTelemetryPush, IdleEntryIsZeroExceptItsFields) {
    // Empties the shared ring so that the idle entry is the only one taken below.
    detail::tools_bridge().telemetry.take(nullptr);
    tools::push_idle(12.5, 9);
    std::vector<TelemetryEntry> out;
    detail::tools_bridge().telemetry.take(&out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, TelemetryEntryKind::Idle);
    FrameTelemetry expected{};
    // A default FrameTelemetry has a non-zero dpi, so it must be cleared here to match an idle
    // entry.
    expected.dpi = 0;
    expected.t_ms = 12.5;
    expected.skipped = 9;
    char got_line[512], expected_line[512]; // every field appears in the frame line
    // The formatter returns the length it wrote, which serves as the count for the string
    // constructor. Comparing the two lines covers the fields without naming each one.
    EXPECT_EQ(std::string(got_line, format_frame_jsonl(out[0].record, got_line, sizeof got_line)),
              std::string(expected_line, format_frame_jsonl(expected, expected_line, sizeof expected_line)));
    // push_idle queued its entry although nobody subscribed; wants_telemetry() tells a producer
    // whether anyone is listening and does not gate the push.
    EXPECT_FALSE(tools::wants_telemetry());
}

} // namespace
} // namespace orvaneui
