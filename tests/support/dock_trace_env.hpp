// Shared by the dock trace tests: a clean trace switch state per test and a
// log handler that keeps what it is given.
#pragma once

#include "dock/dock_trace.hpp"
#include "orvaneui/log.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace orvaneui::test {

// Sets or unsets an environment variable and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Tracing off at the start: no switch variables, no capture; the debug log
// records are kept in `logged`.
class DockTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_log_handler([this](const LogRecord& r) {
            if (r.level == LogLevel::Debug) logged.emplace_back(r.text);
        });
    }
    void TearDown() override {
        detail::set_dock_trace_capture({});
        set_log_handler({});
    }
    void capture_lines() {
        detail::set_dock_trace_capture([this](const std::string& line) { captured.push_back(line); });
    }

    ScopedEnv trace_switch_{"ORVANEUI_DOCK_TRACE", nullptr};
    ScopedEnv trace_file_{"ORVANEUI_DOCK_TRACE_FILE", nullptr};
    std::vector<std::string> logged;
    std::vector<std::string> captured;
};

} // namespace orvaneui::test
