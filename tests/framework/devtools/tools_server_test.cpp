// Devtools server over real sockets on 127.0.0.1: framing, hello, method
// replies, the UI-thread round trip, pushes, generations and shutdown.
#include "support/tools_test_support.hpp"

#include "devtools/server.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <regex>
#include <sys/resource.h>

namespace orvaneui {
namespace {

using test::ToolsClient;
using test::ToolsServerTest;

// Builds the smallest request the server answers by itself. Since replies come in order, the tests
// also use it as a barrier: once its pong is read, the server has dealt with what was sent before.
std::string ping(int id) { return "{\"method\":\"ping\",\"id\":" + std::to_string(id) + "}"; }
// The exact reply text for ping(id); comparing whole strings also pins the key order and the
// absence of spaces.
std::string pong(int id) { return "{\"id\":" + std::to_string(id) + ",\"result\":{}}"; }

// --- hello ------------------------------------------------------------------------------

TEST_F(ToolsServerTest, HelloResultShape) {
    ToolsClient client(tools_port());
    auto reply = client.hello(token_, 5);
    ASSERT_TRUE(reply);
    // The session id and the start time differ from run to run, so they are matched by form: 16
    // lowercase hex digits, and a time in whole seconds ending in Z. The rest must match
    // literally.
    const std::regex shape(
        "\\{\"id\":5,\"result\":\\{\"protocol\":0,\"orvaneui\":\"0\\.4\\.0\",\"session_id\":\"[0-9a-f]{16}\","
        "\"capabilities\":\\[\"telemetry\",\"log\",\"dom\",\"css\",\"resource\"\\],"
        "\"t0_wall\":\"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\"\\}\\}");
    EXPECT_TRUE(std::regex_match(*reply, shape)) << *reply;
    EXPECT_EQ(client.ask(ping(7)), pong(7));
    // A second hello is an unknown method once authenticated.
    EXPECT_EQ(client.hello(token_, 8), "{\"id\":8,\"error\":{\"code\":-32601,\"message\":\"unknown method\"}}");
}

TEST_F(ToolsServerTest, RequestsBeforeAGoodHelloEndTheConnection) {
    // A token of the right length that is certain to differ in its first character: if the real
    // one starts with 'a' this is 32 times 'b', otherwise 32 times 'a'.
    const std::string wrong(32, token_[0] == 'a' ? 'b' : 'a');
    // Besides plain wrong tokens these are near misses: one character short, one too long, a
    // number, an array instead of an object, the token outside params, and the right token sent
    // with a method other than hello.
    const std::string cases[] = {
        ping(1),
        "{}",
        "{\"method\":\"hello\",\"id\":1,\"params\":{\"token\":\"" + wrong + "\"}}",
        "{\"method\":\"hello\",\"id\":1,\"params\":{\"token\":\"" + token_.substr(0, 31) + "\"}}",
        "{\"method\":\"hello\",\"id\":1,\"params\":{\"token\":\"" + token_ + "0\"}}",
        "{\"method\":\"hello\",\"id\":1,\"params\":{\"token\":\"\"}}",
        "{\"method\":\"hello\",\"id\":1,\"params\":{\"token\":1}}",
        "{\"method\":\"hello\",\"id\":1,\"params\":[\"" + token_ + "\"]}",
        "{\"method\":\"hello\",\"id\":1,\"token\":\"" + token_ + "\"}",
        "{\"method\":\"dom.document\",\"id\":1,\"params\":{\"token\":\"" + token_ + "\"}}",
    };
    for (const auto& request : cases) {
        // Each case needs its own connection, because the one before it was closed.
        ToolsClient client(tools_port());
        ASSERT_TRUE(client.send(request));
        EXPECT_TRUE(client.closed_by_server()) << request;
    }
    // The last case carried a valid token in a document request; it must not have reached the UI
    // thread's queue either.
    EXPECT_FALSE(tools_has_pending());
    // The server still serves the right token afterwards.
    authenticated_client();
}

TEST_F(ToolsServerTest, AHalfSentHelloIsCutOffAtTheDeadline) {
    using Clock = std::chrono::steady_clock;
    // Taken before connecting, so the time measured below cannot come out shorter than the
    // server's own wait.
    const Clock::time_point start = Clock::now();
    ToolsClient stalled(tools_port());
    // The length prefix is 4 bytes, so 10 bytes leave the body unfinished and the server waiting
    // for the rest.
    ASSERT_TRUE(stalled.send_raw(test::framed("{\"method\":\"hello\"").substr(0, 10))); // prefix and 6 bytes
    // The extra 2000 ms allow for a slow machine. The check after it covers the other side, a
    // connection dropped too early.
    EXPECT_TRUE(stalled.closed_by_server(detail::kToolsHelloDeadlineMs + 2000));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(detail::kToolsHelloDeadlineMs));
    // Once the viewer said hello the deadline no longer applies.
    auto client = authenticated_client();
    // Sleeps past the deadline, so a timer still running after the hello would have closed this
    // client before the ping.
    std::this_thread::sleep_for(std::chrono::milliseconds(detail::kToolsHelloDeadlineMs + 200));
    EXPECT_EQ(client->ask(ping(4)), pong(4));
}

// A local client that reconnects the moment it is dropped, and one that
// holds more idle connections than the server keeps waiting: the viewer's
// hello is answered at once all the same, and the waiting ones are closed
// when it is.
TEST_F(ToolsServerTest, IdleConnectionsNeverKeepTheViewerOut) {
    std::atomic<bool> stop{false};
    std::atomic<int> reconnects{0};
    // Keeps one silent connection open and replaces it as soon as the server closes it. Waiting in
    // slices of 50 ms lets the thread notice stop without a long delay.
    std::thread hostile([&] {
        while (!stop.load()) {
            ToolsClient idle(tools_port());
            reconnects.fetch_add(1);
            while (!stop.load() && !idle.closed_by_server(50)) {
            }
        }
    });
    // The rounds start only after the thread has connected once; otherwise the first viewer might
    // meet no competitor.
    ASSERT_TRUE(test::wait_until([&] { return reconnects.load() > 0; }));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<ToolsClient>> flood;
        // Rounds 0 and 1 face only the reconnecting client. Round 2 adds twice as many silent
        // connections as the server keeps waiting.
        if (round == 2) {
            for (std::size_t i = 0; i < 2 * detail::kToolsPendingHellos; ++i)
                flood.push_back(std::make_unique<ToolsClient>(tools_port()));
        }
        ToolsClient viewer(tools_port());
        const auto reply = viewer.hello(token_, 1 + round);
        ASSERT_TRUE(reply) << "no answer within the deadline";
        // rfind with position 0 tests for a prefix; the remainder of the reply holds values that
        // vary.
        EXPECT_EQ(reply->rfind("{\"id\":" + std::to_string(1 + round) + ",\"result\":{\"protocol\":0,", 0), 0u);
        EXPECT_EQ(viewer.ask(ping(9)), pong(9));
        // flood is empty in the first two rounds, so this checks something only in the last one.
        for (std::size_t i = 0; i < flood.size(); ++i) EXPECT_TRUE(flood[i]->closed_by_server(1000)) << i;
        // The next round starts once the server saw the viewer go.
        const std::uint64_t generation = detail::tools_bridge().generation.load();
        viewer.close();
        // The generation changes when the viewer's connection ends. It was read before close(), so
        // a quick change cannot be missed, and a new viewer is not sent while the old one still
        // holds its place.
        ASSERT_TRUE(test::wait_until([&] { return detail::tools_bridge().generation.load() != generation; }));
    }
    stop.store(true);
    hostile.join();
}

// --- framing ------------------------------------------------------------------------------

TEST_F(ToolsServerTest, BadFramesAndBodiesEndTheConnection) {
    // The second argument of framed replaces the true length in the prefix: 0 is too small and
    // 1048577 is one above the limit of 1048576. The 40 nested arrays are well-formed but exceed
    // the nesting budget of 32.
    const std::string cases[] = {
        test::framed("", 0u),
        test::framed(ping(1), 1048577u),
        test::framed("{"),                      // length 1, not JSON
        test::framed("[]"),                     // not an object
        test::framed(ping(1) + " x"),           // trailing data
        test::framed("{\"method\":\"ping\",}"), // trailing comma
        test::framed(std::string(40, '[') + std::string(40, ']')),
    };
    for (const auto& bytes : cases) {
        // A valid login comes first, so the close below is due to the bad bytes and not to a
        // missing hello.
        auto client = authenticated_client();
        ASSERT_TRUE(client->send_raw(bytes));
        // The message skips the 4 prefix bytes. For the empty body that is exactly the end of the
        // string, which substr accepts and answers with an empty string.
        EXPECT_TRUE(client->closed_by_server()) << bytes.substr(4, 40);
    }
}

TEST_F(ToolsServerTest, LargestMessageIsServed) {
    auto client = authenticated_client();
    std::string body = "{\"method\":\"ping\",\"id\":3,\"pad\":\"\"}";
    // size() - 2 is the place just before the closing quote and brace, so the padding lands inside
    // "pad". Its length is the limit minus the present size, which brings the body to exactly
    // 1048576 bytes.
    body.insert(body.size() - 2, std::string(1048576 - body.size(), 'p'));
    ASSERT_EQ(body.size(), 1048576u);
    EXPECT_EQ(client->ask(body), pong(3));
    // One more byte makes 1048577, the first size that is refused.
    body.insert(body.size() - 2, "p");
    client->send(body); // may fail part way: the server hangs up after the prefix
    EXPECT_TRUE(client->closed_by_server());
}

TEST_F(ToolsServerTest, SegmentsDoNotMatter) {
    auto client = authenticated_client();
    // Two requests in one segment, answered in order; trailing whitespace is fine.
    ASSERT_TRUE(client->send_raw(test::framed(ping(1) + " \r\n\t") + test::framed(ping(2))));
    EXPECT_EQ(client->read(), pong(1));
    EXPECT_EQ(client->read(), pong(2));
    // One request trickling in byte by byte.
    const std::string bytes = test::framed(ping(3));
    // The pauses keep the bytes from travelling together, so the 4-byte prefix arrives in pieces
    // as well as the body.
    for (char c : bytes) {
        ASSERT_TRUE(client->send_raw(std::string_view(&c, 1)));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(client->read(), pong(3));
}

// --- methods ----------------------------------------------------------------------------

TEST_F(ToolsServerTest, ServerMethodsAndIds) {
    auto client = authenticated_client();
    // A missing, fractional, quoted or too large id is answered as -1. 9223372036854775808 is one
    // above the 64-bit maximum, while its negative is the minimum and is kept. Of duplicate keys
    // the first counts, and method names are case-sensitive.
    struct Case {
        std::string request;
        std::string reply;
    } cases[] = {
        {ping(7), pong(7)},
        {"{\"method\":\"ping\"}", pong(-1)},
        {"{\"method\":\"ping\",\"id\":2.5}", pong(-1)},
        {"{\"method\":\"ping\",\"id\":\"3\"}", pong(-1)},
        {"{\"method\":\"ping\",\"id\":9223372036854775808}", pong(-1)},
        {"{\"method\":\"ping\",\"id\":-9223372036854775808}", "{\"id\":-9223372036854775808,\"result\":{}}"},
        {"{\"id\":4,\"method\":\"ping\",\"id\":5,\"method\":\"nope\"}", pong(4)},
        {"{\"method\":\"telemetry.subscribe\",\"id\":10}", pong(10)},
        {"{\"method\":\"telemetry.unsubscribe\",\"id\":11}", pong(11)},
        {"{\"method\":\"log.subscribe\",\"id\":12}", pong(12)},
        {"{\"method\":\"log.unsubscribe\",\"id\":13}", pong(13)},
        {"{}", "{\"id\":-1,\"error\":{\"code\":-32601,\"message\":\"unknown method\"}}"},
        {"{\"method\":\"nope\",\"id\":3}", "{\"id\":3,\"error\":{\"code\":-32601,\"message\":\"unknown method\"}}"},
        {"{\"method\":7,\"id\":3}", "{\"id\":3,\"error\":{\"code\":-32601,\"message\":\"unknown method\"}}"},
        {"{\"id\":6}", "{\"id\":6,\"error\":{\"code\":-32601,\"message\":\"unknown method\"}}"},
        {"{\"method\":\"PING\",\"id\":3}", "{\"id\":3,\"error\":{\"code\":-32601,\"message\":\"unknown method\"}}"},
    };
    // One connection serves the whole table, which shows that an unknown method gets an error
    // reply and does not end the connection.
    for (const auto& c : cases) EXPECT_EQ(client->ask(c.request), c.reply) << c.request;
}

TEST_F(ToolsServerTest, SubscriptionFlags) {
    auto client = authenticated_client();
    EXPECT_FALSE(tools::wants_telemetry());
    // ask returns once the reply is in, so the flag must already be set by the time the server
    // answers.
    client->ask("{\"method\":\"telemetry.subscribe\",\"id\":1}");
    EXPECT_TRUE(tools::wants_telemetry());
    client->ask("{\"method\":\"telemetry.unsubscribe\",\"id\":2}");
    EXPECT_FALSE(tools::wants_telemetry());
    client->ask("{\"method\":\"telemetry.subscribe\",\"id\":3}");
    client->close(); // a drop clears the subscriptions
    // Nothing is sent back for a close, so the test has to poll until the server has noticed it.
    EXPECT_TRUE(test::wait_until([] { return !tools::wants_telemetry(); }));
}

TEST_F(ToolsServerTest, DocumentRequestsRoundTripThroughTheUiThread) {
    auto client = authenticated_client();
    // The expected values show that bad parameters do not stop a request on the server: an
    // incomplete nid is queued as three zeros and a fractional index as -1, and the UI thread gets
    // to judge them.
    struct Case {
        std::string request;
        detail::ToolsCommandKind kind;
        std::array<std::uint32_t, 3> nid;
        std::int32_t index;
    } cases[] = {
        {"{\"method\":\"dom.document\",\"id\":1}", detail::ToolsCommandKind::DomDocument, {0, 0, 0}, -1},
        {"{\"method\":\"dom.children\",\"id\":2,\"params\":{\"nid\":[1,2,3]}}", detail::ToolsCommandKind::DomChildren,
         {1, 2, 3}, -1},
        {"{\"method\":\"dom.html\",\"id\":3,\"params\":{\"nid\":[1,2]}}", detail::ToolsCommandKind::DomHtml, {0, 0, 0},
         -1},
        {"{\"method\":\"css.box_model\",\"id\":4,\"params\":{\"nid\":[4294967295,1,1]}}",
         detail::ToolsCommandKind::CssBoxModel, {4294967295u, 1, 1}, -1},
        {"{\"method\":\"resource.stylesheets\",\"id\":5,\"params\":null}", detail::ToolsCommandKind::Stylesheets,
         {0, 0, 0}, -1},
        {"{\"method\":\"resource.stylesheet_text\",\"id\":6,\"params\":{\"index\":2}}",
         detail::ToolsCommandKind::StylesheetText, {0, 0, 0}, 2},
        {"{\"method\":\"resource.stylesheet_text\",\"params\":{\"index\":2.5}}",
         detail::ToolsCommandKind::StylesheetText, {0, 0, 0}, -1},
    };
    // Sent without reading in between, because no reply can come until this thread has played the
    // UI side.
    for (const auto& c : cases) ASSERT_TRUE(client->send(c.request));
    // The UI thread's side, as tools_pump does it.
    std::vector<detail::ToolsCommand> commands;
    // The commands may arrive over several takes. As take appends, the vector grows until the
    // seven are there.
    ASSERT_TRUE(test::wait_until([&] {
        detail::tools_take_commands(commands);
        return commands.size() == std::size(cases);
    }));
    const std::uint64_t generation = detail::tools_bridge().generation.load();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const auto& cmd = commands[i];
        // The requests carry ids 1 to 6 in order; the last has none and is therefore -1.
        EXPECT_EQ(cmd.id, i + 1 < commands.size() ? std::int64_t(i + 1) : -1) << cases[i].request;
        EXPECT_EQ(cmd.kind, cases[i].kind) << cases[i].request;
        EXPECT_EQ(cmd.nid, cases[i].nid) << cases[i].request;
        EXPECT_EQ(cmd.index, cases[i].index) << cases[i].request;
        EXPECT_EQ(cmd.generation, generation);
        // The reply goes out under the generation stored in the command, which ties it to the
        // connection that asked.
        detail::tools_push_response(cmd.generation, cmd.kind == detail::ToolsCommandKind::DomChildren
                                                        ? detail::tools_error_reply(cmd.id, detail::ToolsError::StaleNode)
                                                        : detail::tools_result_reply(cmd.id, "{\"n\":\"\\\"\"}"));
    }
    EXPECT_FALSE(tools_has_pending());
    // The client reads the replies in the order they were pushed, which here is the order of the
    // requests.
    EXPECT_EQ(client->read(), "{\"id\":1,\"result\":{\"n\":\"\\\"\"}}");
    EXPECT_EQ(client->read(), "{\"id\":2,\"error\":{\"code\":-32010,\"message\":\"stale node\"}}");
    for (int id : {3, 4, 5, 6, -1}) {
        EXPECT_EQ(client->read(), "{\"id\":" + std::to_string(id) + ",\"result\":{\"n\":\"\\\"\"}}");
    }
}

TEST_F(ToolsServerTest, BusyBeyond32QueuedCommands) {
    auto client = authenticated_client();
    for (int id = 1; id <= 33; ++id) {
        ASSERT_TRUE(client->send("{\"method\":\"dom.document\",\"id\":" + std::to_string(id) + "}"));
    }
    // The server answers the 33rd request itself, ahead of the 32 that still wait. Reading this
    // reply also proves that those are queued, so the take below needs no polling.
    EXPECT_EQ(client->read(), "{\"id\":33,\"error\":{\"code\":-32005,\"message\":\"busy\"}}");
    std::vector<detail::ToolsCommand> commands;
    ASSERT_TRUE(detail::tools_take_commands(commands));
    ASSERT_EQ(commands.size(), 32u);
    EXPECT_EQ(commands.front().id, 1);
    EXPECT_EQ(commands.back().id, 32);
    // Room again once taken.
    ASSERT_TRUE(client->send("{\"method\":\"dom.document\",\"id\":34}"));
    ASSERT_TRUE(test::wait_until([] { return tools_has_pending(); }));
}

TEST_F(ToolsServerTest, SecondClientIsClosedFirstStaysUsable) {
    auto first = authenticated_client();
    ToolsClient second(tools_port());
    ASSERT_TRUE(second.connected());
    // It is closed without having sent a hello: while one viewer is authenticated, a further
    // connection is not kept.
    EXPECT_TRUE(second.closed_by_server());
    EXPECT_EQ(first->ask(ping(2)), pong(2));
}

TEST_F(ToolsServerTest, RepliesNeverReachALaterClient) {
    auto first = authenticated_client();
    ASSERT_TRUE(first->send("{\"method\":\"dom.document\",\"id\":5}"));
    std::vector<detail::ToolsCommand> old_commands;
    // Takes command 5 off the queue, as a UI thread would that is still working on it when its
    // client leaves.
    ASSERT_TRUE(test::wait_until([&] { return detail::tools_take_commands(old_commands); }));
    const std::uint64_t old_generation = old_commands.at(0).generation;
    // Queued before the drop: discarded with the connection.
    ASSERT_TRUE(first->send("{\"method\":\"dom.document\",\"id\":6}"));
    // Command 6 must be in the queue before the close; otherwise the drop would have nothing to
    // discard.
    ASSERT_TRUE(test::wait_until([] { return tools_has_pending(); }));
    first->close();
    // The drop discards the queued command.
    ASSERT_TRUE(test::wait_until(
        [&] { return detail::tools_bridge().generation.load() != old_generation && !tools_has_pending(); }));

    auto second = authenticated_client();
    // The late answer to command 5 is pushed while the second client is connected. Its old
    // generation is what keeps it from being sent there.
    detail::tools_push_response(old_generation, detail::tools_result_reply(5, "\"stale\""));
    ASSERT_TRUE(second->send("{\"method\":\"dom.document\",\"id\":7}"));
    std::vector<detail::ToolsCommand> commands;
    ASSERT_TRUE(test::wait_until([&] { return detail::tools_take_commands(commands); }));
    ASSERT_EQ(commands.size(), 1u);
    // The two clients must have different generations, or the late reply could not be told from a
    // current one.
    EXPECT_NE(commands[0].generation, old_generation);
    detail::tools_push_response(commands[0].generation, detail::tools_result_reply(7, "\"fresh\""));
    // Replies arrive in order, so a leaked "stale" would be read here ahead of "fresh".
    EXPECT_EQ(second->read(), "{\"id\":7,\"result\":\"fresh\"}");
    EXPECT_EQ(second->ask(ping(8)), pong(8));
}

// --- pushes ----------------------------------------------------------------------------

std::string method_of(const std::string& body) {
    auto v = test::parse_json(body);
    // Gives an empty string when the body is no JSON, no object, or has no method. m points into
    // v, so the string is copied out before v goes away.
    const detail::JsonValue* m = v ? v->member("method") : nullptr;
    return m ? m->string : std::string();
}

TEST_F(ToolsServerTest, TelemetryPushesGolden) {
    auto client = authenticated_client();
    tools::push_frame(FrameTelemetry{}); // not subscribed: discarded by the pass that answers the ping
    // The pong shows that the server's pass is over, so the first frame is gone before the
    // subscription starts and cannot appear as a push.
    ASSERT_EQ(client->ask(ping(9)), pong(9));
    ASSERT_EQ(client->ask("{\"method\":\"telemetry.subscribe\",\"id\":1}"), pong(1));
    FrameTelemetry f;
    f.frame = 7;
    // Times are written with two decimals: 1234.567 becomes 1234.57, while 1500.125 below, exactly
    // halfway, comes out as 1500.12.
    f.t_ms = 1234.567;
    tools::push_frame(f);
    tools::push_idle(1500.125, 42);
    // Fields left at their defaults are written too, mostly as zeros but with a dpi of 1.00.
    EXPECT_EQ(client->read(),
              "{\"method\":\"telemetry.frame\",\"params\":{\"v\":1,\"type\":\"frame\",\"frame\":7,\"t_ms\":1234.57,"
              "\"gap_ms\":0.00,\"cb_ms\":0.00,\"skipped\":0,\"fb\":[0,0],\"dpi\":1.00,\"stage_us\":{\"prep\":0,"
              "\"layout\":0,\"dl\":0,\"rast\":0,\"comp\":0},\"ops\":{\"cached\":0,\"culled\":0,\"changed\":0,\"rects\":0,"
              "\"dirty_pct\":0.00},\"flags\":{\"rec\":0,\"dl\":0,\"rast\":0,\"partial\":0,\"direct\":0,\"reused\":0,"
              "\"anim\":0},\"mem\":{\"live\":0,\"blocks\":0,\"allocs\":0,\"frees\":0}}}");
    EXPECT_EQ(client->read(),
              "{\"method\":\"target.idle\",\"params\":{\"v\":1,\"type\":\"idle\",\"t_ms\":1500.12,\"skipped\":42}}");
}

TEST_F(ToolsServerTest, TelemetryDropsAreCountedNotLost) {
    auto client = authenticated_client();
    ASSERT_EQ(client->ask("{\"method\":\"telemetry.subscribe\",\"id\":1}"), pong(1));
    // Far more than the ring's 256 entries and pushed without a pause, so frames may be
    // overwritten before the server takes them. How many depends on timing, so only the sum is
    // checked.
    constexpr std::uint64_t kPushed = 3000;
    for (std::uint64_t i = 1; i <= kPushed; ++i) {
        FrameTelemetry f;
        f.frame = i;
        tools::push_frame(f);
    }
    std::uint64_t delivered = 0, dropped = 0, last = 0;
    // The ring gives up its oldest entries first, so frame 3000, the newest, survives and ends the
    // loop. A drop count sent after it would be missed, so the sum also requires losses to be
    // reported ahead of the last frame.
    while (last < kPushed) {
        auto body = client->read();
        ASSERT_TRUE(body);
        auto v = test::parse_json(*body);
        ASSERT_TRUE(v) << *body;
        // The reference points into v and is valid only within this turn of the loop.
        const detail::JsonValue& params = *v->member("params");
        if (method_of(*body) == "telemetry.dropped") {
            dropped += static_cast<std::uint64_t>(params.member("count")->number);
            continue;
        }
        ASSERT_EQ(method_of(*body), "telemetry.frame");
        const auto frame = static_cast<std::uint64_t>(params.member("frame")->number);
        // Dropped frames leave gaps, so the number has to rise but not by exactly one.
        EXPECT_GT(frame, last); // in order
        last = frame;
        ++delivered;
    }
    EXPECT_EQ(delivered + dropped, kPushed);
}

TEST_F(ToolsServerTest, LogBacklogWithDroppedCountAndEscaping) {
    std::deque<detail::ToolsLogLine> scratch;
    detail::tools_bridge().logs.take(scratch);
    auto client = authenticated_client();
    for (int i = 0; i < 1029; ++i) log(LogLevel::Debug, "line " + std::to_string(i));
    forward_log({static_cast<LogLevel>(9), std::string_view("q\"\n\x01\\", 5), 12, 3.456});
    ASSERT_EQ(client->ask("{\"method\":\"log.subscribe\",\"id\":1}"), pong(1));
    EXPECT_EQ(client->read(), "{\"method\":\"log.dropped\",\"params\":{\"count\":6}}");
    EXPECT_EQ(client->read(),
              "{\"method\":\"log.line\",\"params\":{\"level\":\"debug\",\"frame\":0,\"t_ms\":0.00,\"text\":\"line 6\"}}");
    for (int i = 7; i < 1029; ++i) ASSERT_TRUE(client->read());
    // Level 9 was stored as 1, which is written as "info".
    EXPECT_EQ(client->read(), "{\"method\":\"log.line\",\"params\":{\"level\":\"info\",\"frame\":12,\"t_ms\":3.46,"
                              "\"text\":\"q\\\"\\n\\u0001\\\\\"}}");
    // With the backlog delivered, a new line must be pushed without another request.
    log(LogLevel::Error, "live");
    EXPECT_EQ(client->read(),
              "{\"method\":\"log.line\",\"params\":{\"level\":\"error\",\"frame\":0,\"t_ms\":0.00,\"text\":\"live\"}}");
}

TEST_F(ToolsServerTest, LogLinePrefixOfAnyLengthStaysValidJson) {
    std::deque<detail::ToolsLogLine> scratch;
    detail::tools_bridge().logs.take(scratch);
    auto client = authenticated_client();
    ASSERT_EQ(client->ask("{\"method\":\"log.subscribe\",\"id\":1}"), pong(1));
    // The frame number takes 20 digits, and 1e40 with two decimals takes 41 digits plus ".00", far
    // longer than usual values.
    forward_log({LogLevel::Warn, "big", UINT64_MAX, 1e40}); // beyond any fixed 96-byte prefix
    auto body = client->read();
    ASSERT_TRUE(body);
    auto v = test::parse_json(*body);
    ASSERT_TRUE(v) << *body;
    const detail::JsonValue& params = *v->member("params");
    EXPECT_EQ(params.member("text")->string, "big");
    EXPECT_EQ(params.member("t_ms")->number, 1e40);
    // Compared as text, because a parsed number is a double and would round this value up to 2^64.
    EXPECT_NE(body->find("\"frame\":18446744073709551615,"), std::string::npos);
}

// --- connection ends ------------------------------------------------------------------------

TEST_F(ToolsServerTest, ShutdownWithAClientConnected) {
    auto client = authenticated_client();
    ASSERT_TRUE(client->ask("{\"method\":\"telemetry.subscribe\",\"id\":1}"));
    const auto start = std::chrono::steady_clock::now();
    tools_shutdown();
    // Shutdown must not wait for the connected client to send something or to leave.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(client->closed_by_server());
    EXPECT_FALSE(tools_active());
    // After shutdown the port reads as 0, and the client's subscription is cleared as it is on a
    // disconnect.
    EXPECT_EQ(tools_port(), 0);
    EXPECT_FALSE(tools::wants_telemetry());
}

TEST_F(ToolsServerTest, ClientVanishingMidTransferLeavesTheProcessServing) {
    std::signal(SIGPIPE, SIG_DFL); // a send without MSG_NOSIGNAL would end this process
    {
        // Half a message, then gone.
        auto client = authenticated_client();
        // Nine bytes are the 4-byte prefix and the first 5 of the body; the client goes away at
        // the end of the block.
        ASSERT_TRUE(client->send_raw(test::framed(ping(1)).substr(0, 9)));
    }
    {
        // Gone while the server pushes megabytes of log lines to it.
        auto client = authenticated_client();
        ASSERT_EQ(client->ask("{\"method\":\"log.subscribe\",\"id\":1}"), pong(1));
        const std::string text(8192, 'x');
        // About 8 MB in total. The 1000 lines stay below the queue's 1024, so none has to be
        // dropped even if the server falls behind.
        for (int i = 0; i < 1000; ++i) log(LogLevel::Debug, text);
        // One message read shows that sending has begun; the client then closes with most of the
        // data unread.
        ASSERT_TRUE(client->read());
    }
    // Logged while the server may still be finding out that the client left.
    for (int i = 0; i < 1000; ++i) log(LogLevel::Debug, "more");
    auto next = authenticated_client();
    EXPECT_EQ(next->ask(ping(4)), pong(4));
}

TEST(ToolsServerPoll, ServesWithDescriptorsBeyondFdSetSize) {
    // Ends any server left running by an earlier test before the child is made; the child starts
    // its own.
    tools_shutdown();
    int rc = test::run_in_child([] {
        rlimit lim{};
        getrlimit(RLIMIT_NOFILE, &lim);
        // The test needs room for 1100 duplicates and the sockets. Where the hard limit is lower,
        // it passes without having checked anything.
        if (lim.rlim_max < 1200) return 0; // cannot show it here
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
        // New descriptors take the lowest free number. With 1100 copies open, the server's sockets
        // get numbers above 1024, the usual FD_SETSIZE, which select() cannot handle. The copies
        // must therefore exist before tools_listen.
        for (int i = 0; i < 1100; ++i) {
            if (dup(2) < 0) return 2;
        }
        if (!tools_listen(0)) return 3;
        ToolsClient client(tools_port());
        if (!client.connected()) return 4;
        // This test runs without the fixture, so it has to look up the token itself.
        auto hello = client.hello(test::discovered_token());
        if (!hello || hello->find("\"protocol\":0") == std::string::npos) return 5;
        if (client.ask(ping(2)) != pong(2)) return 6;
        tools_shutdown();
        return 0;
    });
    // Each step in the child returns its own code, so a non-zero rc tells which one failed: 3 is
    // listening, 5 the hello, 6 the ping.
    EXPECT_EQ(rc, 0);
}

} // namespace
} // namespace orvaneui
