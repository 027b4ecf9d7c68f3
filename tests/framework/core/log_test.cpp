#include "orvaneui/log.hpp"

#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

struct Delivered {
    int level;
    std::string text;
};

std::vector<Delivered> g_sink_calls;
std::vector<std::string> g_forwarded;

void record_sink(int level, const char* text, void* user) {
    g_sink_calls.push_back({level, text});
    if (user) ++*static_cast<int*>(user);
}
void record_forward(const LogRecord& r) { g_forwarded.emplace_back(r.text); }

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sink_calls.clear();
        g_forwarded.clear();
        detail::set_tools_log_forwarder(record_forward);
        token_ = detail::set_log_sink(record_sink, nullptr);
    }
    void TearDown() override {
        set_log_handler({});
        detail::set_tools_log_forwarder(nullptr);
        detail::clear_log_sink(token_);
        detail::set_log_frame_source(nullptr);
    }
    unsigned long long token_ = 0;
};

TEST_F(LogTest, ConsoleShowsOnlyWarningsAndErrors) {
    struct Case { LogLevel level; const char* text; const char* console; } cases[] = {
        {LogLevel::Debug, "d", ""},
        {LogLevel::Info, "i", ""},
        {LogLevel::Warn, "careful", "[warn] careful\n"},
        {LogLevel::Error, "broken 100%", "[error] broken 100%\n"},
        {static_cast<LogLevel>(7), "seven", ""},
    };
    for (const auto& c : cases) {
        g_sink_calls.clear();
        g_forwarded.clear();
        test::StderrCapture cap;
        log(c.level, c.text);
        EXPECT_EQ(cap.text(), c.console) << c.text;
        ASSERT_EQ(g_forwarded.size(), 1u) << c.text;
        ASSERT_EQ(g_sink_calls.size(), 1u) << c.text;
        EXPECT_EQ(g_sink_calls[0].level, static_cast<int>(c.level));
        EXPECT_EQ(g_sink_calls[0].text, c.text);
    }
}

TEST_F(LogTest, LevelNames) {
    EXPECT_STREQ(log_level_name(LogLevel::Debug), "debug");
    EXPECT_STREQ(log_level_name(LogLevel::Info), "info");
    EXPECT_STREQ(log_level_name(LogLevel::Warn), "warn");
    EXPECT_STREQ(log_level_name(LogLevel::Error), "error");
    EXPECT_STREQ(log_level_name(static_cast<LogLevel>(9)), "info");
}

TEST_F(LogTest, HandlerReplacesConsoleAndForwarderButNotTheLegacySink) {
    std::vector<std::string> seen;
    set_log_handler([&](const LogRecord& r) { seen.emplace_back(r.text); });
    test::StderrCapture cap;
    log(LogLevel::Error, "handled");
    EXPECT_EQ(cap.text(), "");
    EXPECT_EQ(seen, std::vector<std::string>{"handled"});
    EXPECT_TRUE(g_forwarded.empty());
    EXPECT_EQ(g_sink_calls.size(), 1u);

    // A handler that keeps the defaults calls them itself.
    set_log_handler([](const LogRecord& r) {
        forward_to_console(r);
        forward_to_dazadidarir(r);
    });
    test::StderrCapture cap2;
    log(LogLevel::Warn, "both");
    EXPECT_EQ(cap2.text(), "[warn] both\n");
    EXPECT_EQ(g_forwarded.size(), 1u);

    // Empty handler restores the defaults.
    set_log_handler({});
    test::StderrCapture cap3;
    log(LogLevel::Warn, "default");
    EXPECT_EQ(cap3.text(), "[warn] default\n");
    EXPECT_EQ(g_forwarded.size(), 2u);
}

TEST_F(LogTest, NulByteReachesHandlerWholeAndSinkCut) {
    std::string got;
    set_log_handler([&](const LogRecord& r) { got.assign(r.text); });
    const std::string text("ab\0cd", 5);
    log(LogLevel::Info, text);
    EXPECT_EQ(got, text);
    ASSERT_EQ(g_sink_calls.size(), 1u);
    EXPECT_EQ(g_sink_calls[0].text, "ab");
}

TEST_F(LogTest, FrameSourceStampsRecords) {
    LogRecord got;
    set_log_handler([&](const LogRecord& r) { got = r; });
    log(LogLevel::Info, "x");
    EXPECT_EQ(got.frame, 0u);
    EXPECT_EQ(got.t_ms, 0.0);
    detail::set_log_frame_source([] { return std::pair<std::uint64_t, double>(42, 12.5); });
    log(LogLevel::Info, "y");
    EXPECT_EQ(got.frame, 42u);
    EXPECT_EQ(got.t_ms, 12.5);
}

TEST_F(LogTest, HandlerMayLogAndReplaceItselfFromInside) {
    int calls = 0;
    set_log_handler([&](const LogRecord& r) {
        ++calls;
        if (r.text == "outer") {
            log(LogLevel::Info, "inner");
            set_log_handler({});
        }
    });
    log(LogLevel::Info, "outer");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(g_sink_calls.size(), 2u);
}

TEST_F(LogTest, HandlerExceptionsPropagateFromLogAndAreSwallowedByLogMsg) {
    set_log_handler([](const LogRecord&) { throw std::runtime_error("boom"); });
    EXPECT_THROW(log(LogLevel::Info, "x"), std::runtime_error);
    EXPECT_TRUE(g_sink_calls.empty()); // later steps did not run
    EXPECT_NO_THROW(detail::log_msg(LogLevel::Error, "y"));
    set_log_handler({});
    std::string got;
    set_log_handler([&](const LogRecord& r) { got = std::string(r.text) + "|"; });
    detail::log_msg(LogLevel::Info, nullptr);
    EXPECT_EQ(got, "|");
}

TEST(LogSinkTokens, OnlyTheCurrentTokenClears) {
    // Tokens count from 1 per process: check in a fresh copy of the program.
    int rc = test::run_in_fresh_copy(test::copy_shared_dir(), [] {
        int hits = 0;
        auto t1 = detail::set_log_sink(record_sink, &hits);
        auto t2 = detail::set_log_sink(record_sink, &hits);
        if (t1 != 1 || t2 != 2) return 1;
        detail::clear_log_sink(1);
        if (detail::legacy_log_sink().first != record_sink) return 2;
        detail::clear_log_sink(0);
        if (detail::legacy_log_sink().first != record_sink) return 3;
        log(LogLevel::Info, "x");
        if (hits != 1) return 4;
        detail::clear_log_sink(2);
        if (detail::legacy_log_sink().first != nullptr) return 5;
        if (detail::set_log_sink(record_sink, nullptr) != 3) return 6;
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

} // namespace
} // namespace orvaneui
