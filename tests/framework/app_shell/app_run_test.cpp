// App::run and the run() functions in a headless window: the description
// the window layer gets, the exit code, and a window that cannot open.
#include "support/app_probe.hpp"
#include "support/window_harness.hpp"

#include "gpu/gpu.hpp"
#include "orvaneui/app.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace orvaneui {
namespace {

namespace ap = test::app_probe;

using ap::plain_config;

TEST(AppRun, QuitBeforeTheRunEndsItWithTheCode) {
    const std::string log = test::in_window_child([](test::WindowRun& run) {
        App app(plain_config());
        app.quit(3);
        run.note("returned %d", app.run());
    });
    EXPECT_EQ(log, "returned 3\nexit 0\n");
}

// What the window layer was given, read while the App paints its page.
TEST(AppRun, TheWindowIsDescribedByTheConfiguration) {
    const std::string log = test::in_window_child([](test::WindowRun& run) {
        App::Config config = plain_config();
        config.title = "Shell \xc3\xa9";
        config.width = 320;
        config.height = 200;
        config.vsync = false;
        config.high_dpi = false;
        App app(config);
        app.load_html("<div data-orv-paint=probe style='width:10px;height:10px'></div>");
        app.set_custom_paint("probe", [&](Painter&, const Rect&) {
            const sapp_desc d = sapp_query_desc();
            run.note("title \"%s\" %dx%d swap %d samples %d high_dpi %d clipboard %d/%d gl %d.%d user %d",
                     d.window_title, d.width, d.height, d.swap_interval, d.sample_count, d.high_dpi,
                     d.enable_clipboard, d.clipboard_size, d.gl_major_version, d.gl_minor_version,
                     d.user_data == detail::app_impl(app));
            run.note("window %dx%d", app.window_size().width, app.window_size().height);
            app.quit(0);
        });
        run.note("returned %d", app.run());
    });
    EXPECT_EQ(log,
              // vsync off asks for swap interval 0, which the window layer
              // takes as its default, 1
              "title \"Shell \xc3\xa9\" 320x200 swap 1 samples 1 high_dpi 0 clipboard 1/1048576 gl 4.1 user 1\n"
              "window 320x200\n"
              "returned 0\n"
              "exit 0\n");
}

TEST(AppRun, RunWithAFunctionKeepsIt) {
    const std::string log = test::in_window_child([](test::WindowRun& run) {
        App app(plain_config());
        int calls = 0;
        app.quit(5);
        const int code = app.run([&] { ++calls; });
        run.note("returned %d, kept %d, called %d", code, bool(ap::mount_fn(app)), calls);
    });
    EXPECT_EQ(log, "returned 5, kept 1, called 0\nexit 0\n");
}

// A quit ends its own run only: a second run starts with no quit asked and
// returns its own code.
TEST(AppRun, EachRunStartsWithNoQuitAsked) {
    const std::string log = test::in_window_child([](test::WindowRun& run) {
        App app(plain_config());
        int frames = 0;
        int quit_at = 1;
        int code = 4;
        app.on_frame([&](double) {
            if (++frames == quit_at) app.quit(code);
        });
        const int first = app.run();
        run.note("first returned %d after %d frames", first, frames);
        frames = 0;
        quit_at = 3;
        code = 6;
        const int second = app.run();
        run.note("second returned %d after %d frames", second, frames);
    });
    EXPECT_EQ(log, "first returned 4 after 1 frames\nsecond returned 6 after 3 frames\nexit 0\n");
}

// Once nothing is left to draw, the window keeps its picture and the
// renderer lets go of the image only drawing into its root layer uses, the
// depth-stencil.
TEST(AppRun, AnIdleWindowHoldsNoDrawingImages) {
    const std::string log = test::in_window_child([](test::WindowRun& run) {
        App::Config config = plain_config();
        config.width = 320;
        config.height = 200;
        config.high_dpi = false;
        App app(config);
        app.load_html("<p style='border-radius:6px;background:#cde'>Hello</p>");
        std::uint64_t drawing = 0, last_frame = 0;
        int unchanged = 0;
        app.on_frame([&](double) {
            const std::uint64_t frame = app.frame_telemetry().frame;
            const std::uint64_t bytes = gpu::stats().image_bytes;
            if (frame != last_frame) {
                drawing = std::max(drawing, bytes);
                last_frame = frame;
                unchanged = 0;
            } else if (frame > 0 && ++unchanged == 3) {
                run.note("drew %llu frames, then let go of %llu bytes", (unsigned long long)frame,
                         (unsigned long long)(drawing - bytes));
                app.quit(0);
            }
        });
        app.run();
    });
    // One image of the layer's 512 x 256 capacity, four bytes a pixel.
    EXPECT_EQ(log, "drew 3 frames, then let go of 524288 bytes\nexit 0\n");
}

// A run whose window cannot open is a failure, not a clean exit: the log
// says why, and the exit code follows what the window layer recorded.
TEST(AppRun, NoWindowEndsTheRunWithOne) {
    const std::string log = test::in_window_child(
        [](test::WindowRun& run) {
            test::StderrCapture errors;
            run.note("returned %d", orvaneui::run(std::string_view("<h1>Hello</h1>")));
            const std::string text = errors.text();
            run.note("reported %d", text.find("[sapp] level 1 item 2 (line ") != std::string::npos &&
                                        text.find("): no window or GL context: ") != std::string::npos);
            run.note("result %u", unsigned(sapp_last_run_result()));
        },
        "no-such-driver");
    EXPECT_EQ(log, "returned 1\nreported 1\nresult 2\nexit 0\n");
}

} // namespace
} // namespace orvaneui
