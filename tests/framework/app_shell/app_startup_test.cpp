// What start-up wires into an App: the overlay switch from the environment,
// the user stylesheet, the log's frame stamp and the window clipboard.
#include "support/app_probe.hpp"
#include "support/child_process.hpp"
#include "support/document_probe.hpp"
#include "support/window_harness.hpp"

#include "app/shell/log_frame_stamp.hpp"
#include "orvaneui/app.hpp"
#include "orvaneui/log.hpp"
#include "orvaneui/tavrin.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orvaneui {
namespace {

namespace probe = test::probe;

TEST(AppStartup, PerfOverlaySwitchOnlyTurnsTheOverlayOn) {
    const struct {
        const char* value; // null: unset
        bool configured;
        bool on;
    } cases[] = {
        {nullptr, false, false}, {"1", false, true},  {"yes", false, true}, {"0", false, false},
        {"0x", false, false},    {"", false, false},  {"0", true, true},    {nullptr, true, true},
    };
    for (const auto& c : cases) {
        const int status = test::run_in_child([&] {
            if (c.value) setenv("ORVANEUI_PERF_OVERLAY", c.value, 1);
            else unsetenv("ORVANEUI_PERF_OVERLAY");
            App::Config config;
            config.perf_overlay = c.configured;
            config.no_bundle_tavrin = true;
            // Read at every construction, not once per process.
            const bool first = App(config).perf_overlay_enabled();
            const bool second = App(config).perf_overlay_enabled();
            return first == second ? (first ? 1 : 0) : 2;
        });
        EXPECT_EQ(status, c.on ? 1 : 0) << (c.value ? c.value : "(unset)") << " configured " << c.configured;
    }
}

TEST(AppStartup, UserStylesheetIsTheTavrinBundleUnlessSwitchedOff) {
    App with_bundle;
    EXPECT_EQ(probe::user_css(with_bundle.document()), tavrin::css_bundle());
    EXPECT_FALSE(probe::user_css(with_bundle.document()).empty());
    EXPECT_EQ(probe::user_css_base_url(with_bundle.document()), "frameworks/css/");

    App::Config config;
    config.no_bundle_tavrin = true;
    App plain(config);
    // The UA text applies from every load already; as the user sheet it
    // would override the page's own rules.
    EXPECT_EQ(probe::user_css(plain.document()), "");
    EXPECT_EQ(probe::user_css_base_url(plain.document()), "");
}

TEST(AppStartup, LogRecordsCarryTheFrameStamp) {
    const int status = test::run_in_child([] {
        std::uint64_t frame = 0;
        double t_ms = 0;
        set_log_handler([&](const LogRecord& r) {
            frame = r.frame;
            t_ms = r.t_ms;
        });
        App::Config config;
        config.no_bundle_tavrin = true;
        const App app(config);
        detail::g_log_frame = 42;
        detail::g_log_t_ms = 1234.5;
        log(LogLevel::Info, "stamped");
        return frame == 42 && t_ms == 1234.5 ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST(AppStartup, ClipboardHooksDoNothingWithoutAWindow) {
    App::Config config;
    config.no_bundle_tavrin = true;
    App app(config);
    ASSERT_TRUE(probe::clipboard_get(app.document()));
    ASSERT_TRUE(probe::clipboard_set(app.document()));
    probe::clipboard_set(app.document())("copied");
    EXPECT_EQ(probe::clipboard_get(app.document())(), "");
}

// In a headless window the setter copies up to an embedded NUL and the
// getter reads the window layer's clipboard back.
TEST(AppStartup, ClipboardHooksReachTheWindowLayer) {
    const std::string log = test::run_window([](test::WindowRun& run, sapp_desc& desc) {
        desc.enable_clipboard = true;
        run.on_frame = [](test::WindowRun& r, std::uint64_t) {
            App::Config config;
            config.no_bundle_tavrin = true;
            App app(config);
            probe::clipboard_set(app.document())(std::string_view("a\0b", 3));
            r.note("window layer \"%s\", getter \"%s\"", sapp_get_clipboard_string(),
                   probe::clipboard_get(app.document())().c_str());
            probe::clipboard_set(app.document())("\xc3\xa9t\xc3\xa9");
            r.note("getter \"%s\"", probe::clipboard_get(app.document())().c_str());
            sapp_quit();
        };
    });
    EXPECT_EQ(log, "window layer \"a\", getter \"a\"\ngetter \"\xc3\xa9t\xc3\xa9\"\nreturned\nexit 0\n");
}

} // namespace
} // namespace orvaneui
