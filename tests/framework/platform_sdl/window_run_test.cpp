// The window layer over SDL's offscreen driver, each run in a child process:
// lifecycle, the quit protocol, queries in and out of a run, repeated runs
// and windows that cannot be made.
#include "support/window_harness.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace orvaneui::test {
namespace {

// True needs both SDL's context on the calling thread and a running layer, because the layer
// reports major version 0 outside a run.
bool context_current() { return SDL_GL_GetCurrentContext() != nullptr && sapp_gl_get_major_version() == 3; }

// Window events that depend on the driver (focus, enter) stay out of the logs.
bool lifecycle_event(const sapp_event& e) {
    return e.type == sapp_event_type::resized || e.type == sapp_event_type::quit_requested;
}

// The count rises after the frame callback returns: frame 2 still sees 2, and the quit event that
// follows sees 3. Nobody cancels, so the run ends there. Cleanup still has a current context,
// which lets an application release its GL objects in it.
TEST(WindowRun, LifecycleAndRequestedQuit) {
    const std::string log = run_window([](WindowRun& run, sapp_desc&) {
        run.on_init = [](WindowRun& r) {
            r.note("init frames=%llu ctx=%d valid=%d", (unsigned long long)sapp_frame_count(), context_current(),
                   sapp_isvalid());
        };
        run.on_frame = [](WindowRun& r, std::uint64_t frame) {
            r.note("frame %llu count=%llu ctx=%d", (unsigned long long)frame,
                   (unsigned long long)sapp_frame_count(), context_current());
            if (frame == 2) sapp_request_quit();
        };
        run.on_event = [](WindowRun& r, const sapp_event& e) {
            if (lifecycle_event(e)) r.note("event %u frame=%llu", unsigned(e.type), (unsigned long long)e.frame_count);
        };
        run.on_cleanup = [](WindowRun& r) { r.note("cleanup ctx=%d", context_current()); };
    });
    // The 21 is the numeric value of quit_requested, so renumbering the event types changes this
    // log. A resize event would show up here as well; the expected run has none.
    EXPECT_EQ(log, "init frames=0 ctx=1 valid=1\n"
                   "frame 0 count=0 ctx=1\n"
                   "frame 1 count=1 ctx=1\n"
                   "frame 2 count=2 ctx=1\n"
                   "event 21 frame=3\n"
                   "cleanup ctx=1\n"
                   "returned\n"
                   "exit 0\n");
}

// The request in frame 2 raises the event, the handler withdraws it, and frames 3 to 5 run as
// usual. sapp_quit in frame 5 then closes without asking, so the event appears once in the log.
// Frames 0 to 5 make the six that cleanup counts.
TEST(WindowRun, CancelledQuitKeepsRunningUntilQuit) {
    const std::string log = run_window([](WindowRun& run, sapp_desc&) {
        run.on_frame = [](WindowRun& r, std::uint64_t frame) {
            if (frame == 2) sapp_request_quit();
            if (frame == 5) {
                r.note("quit at frame 5");
                sapp_quit();
            }
        };
        run.on_event = [](WindowRun& r, const sapp_event& e) {
            if (e.type != sapp_event_type::quit_requested) return;
            r.note("event 21, cancelled");
            sapp_cancel_quit();
        };
        run.on_cleanup = [](WindowRun& r) { r.note("cleanup after %llu frames", (unsigned long long)r.frames); };
    });
    EXPECT_EQ(log, "event 21, cancelled\nquit at frame 5\ncleanup after 6 frames\nreturned\nexit 0\n");
}

TEST(WindowRun, CancelOutsideTheQuitEventIsHarmless) {
    const std::string log = run_window([](WindowRun& run, sapp_desc&) {
        run.on_frame = [](WindowRun&, std::uint64_t frame) {
            // The cancel runs before the request within the same frame. In frame 0 there is
            // nothing to withdraw, and in frame 1 the later request still stands when the frame
            // ends, so a cancel made too early must not be remembered against it.
            sapp_cancel_quit();
            if (frame == 1) sapp_request_quit();
        };
        run.on_event = [](WindowRun& r, const sapp_event& e) {
            if (e.type == sapp_event_type::quit_requested) r.note("event 21");
        };
    });
    EXPECT_EQ(log, "event 21\nreturned\nexit 0\n");
}

TEST(WindowRun, QueriesInAndOutOfARun) {
    const std::string log = in_window_child([](WindowRun& run) {
        // Called before, during and after the run, so the same line can be compared. Outside a run
        // the sizes read 1 rather than 0, which keeps a caller that divides by them from dividing
        // by zero, while the scale, counts and versions read 0.
        const auto queries = [&](const char* when) {
            run.note("%s: valid=%d %dx%d %.0fx%.0f dpi=%.1f frames=%llu samples=%d gl=%d.%d window=%d user=%d", when,
                     sapp_isvalid(), sapp_width(), sapp_height(), sapp_widthf(), sapp_heightf(), sapp_dpi_scale(),
                     (unsigned long long)sapp_frame_count(), sapp_sample_count(), sapp_gl_get_major_version(),
                     sapp_gl_get_minor_version(), sapp_sdl_get_window() != nullptr, sapp_userdata() != nullptr);
        };
        queries("before");
        sapp_desc desc = scripted_desc(run);
        desc.width = 0;     // 4/5 of the display
        desc.height = -3;
        desc.sample_count = -2;
        desc.swap_interval = 0;
        // Capturing by reference is fine here because sapp_run blocks until the loop ends, so the
        // locals outlive each call of the callback.
        run.on_frame = [&](WindowRun&, std::uint64_t) {
            queries("during");
            // The kept description has the defaults filled in but not the final window size: width
            // 0 and height -3 both read back as 0, while sapp_width and sapp_height give the real
            // size.
            const sapp_desc kept = sapp_query_desc();
            SDL_Rect bounds{};
            SDL_GetDisplayBounds(0, &bounds);
            run.note("desc: size=%dx%d samples=%d swap=%d clipboard=%d files=%d path=%d title=\"%s\" canvas=\"%s\"",
                     kept.width, kept.height, kept.sample_count, kept.swap_interval, kept.clipboard_size,
                     kept.max_dropped_files, kept.max_dropped_file_path_length, kept.window_title,
                     kept.html5_canvas_selector);
            // The bounds are asked from SDL and rounded the way the layer rounds. On a 1024x768
            // display, 4/5 is 819.2 by 614.4, which gives the 819x614 in the log.
            run.note("sized from the display: %d", sapp_width() == int(bounds.w * 4 / 5.0f + 0.5f) &&
                                                       sapp_height() == int(bounds.h * 4 / 5.0f + 0.5f));
            const sapp_swapchain chain = sapp_get_swapchain();
            const sapp_environment env = sapp_get_environment();
            // The two groups print in different orders: the swapchain gives samples, color, depth
            // and the environment gives color, depth, samples. So 1 4 7 and 4 7 1 are the same
            // three values, and they have to agree. Framebuffer 0 is the window's default one.
            run.note("swapchain %d %d %d %d fb=%u; environment %d %d %d", chain.sample_count, chain.color_format,
                     chain.depth_format, chain.width == sapp_width(), chain.gl.framebuffer, env.color_format,
                     env.depth_format, env.sample_count);
            sapp_quit();
        };
        sapp_run(&desc);
        queries("after");
    });
    // The last query line must equal the first apart from its label: ending a run puts everything
    // these queries read back to its starting state.
    EXPECT_EQ(log,
              "before: valid=0 1x1 1x1 dpi=0.0 frames=0 samples=0 gl=0.0 window=0 user=0\n"
              "during: valid=1 819x614 819x614 dpi=1.0 frames=0 samples=1 gl=3.3 window=1 user=1\n"
              "desc: size=0x0 samples=1 swap=1 clipboard=8192 files=1 path=2048 title=\"orvaneui\" canvas=\"#canvas\"\n"
              "sized from the display: 1\n"
              "swapchain 1 4 7 1 fb=0; environment 4 7 1\n"
              "after: valid=0 1x1 1x1 dpi=0.0 frames=0 samples=0 gl=0.0 window=0 user=0\n"
              "exit 0\n");
}

TEST(WindowRun, LongTitleIsCutOnACharacter) {
    const std::string log = run_window([](WindowRun& run, sapp_desc& desc) {
        // The description keeps just a pointer, and this lambda has returned by the time the title
        // is read, so the string has to be static. It is 126 + 2 + 72 = 200 bytes long; the
        // two-byte character would cross the 127-byte limit, so 126 bytes remain.
        static const std::string title = std::string(126, 't') + "\xc3\xa9" + std::string(72, 'x');
        desc.window_title = title.c_str();
        run.on_frame = [](WindowRun& r, std::uint64_t) {
            const sapp_desc kept = sapp_query_desc();
            // SDL is asked as well, to show that the window was given the cut title and not the
            // full one.
            r.note("title %zu bytes, SDL has %zu", std::strlen(kept.window_title),
                   std::strlen(SDL_GetWindowTitle(static_cast<SDL_Window*>(sapp_sdl_get_window()))));
            sapp_quit();
        };
    });
    EXPECT_EQ(log, "title 126 bytes, SDL has 126\nreturned\nexit 0\n");
}

// A second run in one process works only if the first gave up its window, context and state. The
// script object and description are new in each pass, and sapp_run returns before they go out of
// scope.
TEST(WindowRun, TwoRunsInARow) {
    const std::string log = in_window_child([](WindowRun& run) {
        for (int i = 0; i < 2; ++i) {
            WindowRun inner;
            sapp_desc desc = scripted_desc(inner);
            inner.on_init = [&](WindowRun&) { run.note("init %d", i); };
            inner.on_frame = [](WindowRun&, std::uint64_t frame) {
                if (frame == 1) sapp_quit();
            };
            inner.on_cleanup = [&](WindowRun& r) { run.note("cleanup %d after %llu frames", i, (unsigned long long)r.frames); };
            sapp_run(&desc);
        }
    });
    EXPECT_EQ(log, "init 0\ncleanup 0 after 2 frames\ninit 1\ncleanup 1 after 2 frames\nexit 0\n");
}

TEST(WindowRun, NestedRunIsRefused) {
    const std::string log = run_window([](WindowRun& run, sapp_desc&) {
        run.on_frame = [](WindowRun& r, std::uint64_t frame) {
            if (frame == 0) {
                sapp_desc nested = scripted_desc(r);
                sapp_run(&nested);
                // The refused call must leave the outer run alone: the window is still valid, the
                // frame count is unchanged, and frame 1 follows. The recorded result does read 2
                // at this point, although the outer run is going on.
                r.note("nested returned, frames=%llu valid=%d result=%u", (unsigned long long)sapp_frame_count(),
                       sapp_isvalid(), unsigned(sapp_last_run_result()));
            }
            if (frame == 1) sapp_quit();
        };
    });
    EXPECT_EQ(log, "log sapp level 1 item 2\nnested returned, frames=0 valid=1 result=2\nreturned\nexit 0\n");
}

// The caller tells a run from a window that never opened by the result the
// layer records: none before the first call, ran once a window opened
// (also after a refused nested call inside it), no_window otherwise.
TEST(WindowRun, TheLastRunResultTellsARunFromAWindowThatNeverOpened) {
    const std::string log = in_window_child([](WindowRun& run) {
        run.note("before %u", unsigned(sapp_last_run_result()));
        sapp_desc desc = scripted_desc(run);
        run.on_frame = [](WindowRun& r, std::uint64_t frame) {
            if (frame == 0) {
                sapp_desc nested = scripted_desc(r);
                nested.logger = {};
                sapp_run(&nested);
            }
            sapp_quit();
        };
        sapp_run(&desc);
        // The refused call had set the result to 2 during the run; once the outer run returns it
        // is 1 again, because its window did open.
        run.note("after a run %u", unsigned(sapp_last_run_result()));
        // SDL reads the variable when its video part starts, so the change takes effect because
        // the first run shut video down. The last argument 1 replaces the driver name that is
        // already set.
        setenv("SDL_VIDEODRIVER", "nonexistent", 1);
        sapp_run(&desc);
        run.note("after no window %u", unsigned(sapp_last_run_result()));
    });
    // The nested call had no logger of its own: the running loop's took it.
    EXPECT_EQ(log, "before 0\nlog sapp level 1 item 2\nafter a run 1\nlog sapp level 1 item 2\nafter no window 2\n"
                   "exit 0\n");
}

// Without a logger a window that cannot open is still reported: on
// standard error, with the reason, and in the recorded result.
TEST(WindowRun, NoWindowWithoutALoggerGoesToStandardError) {
    const std::string log = in_window_child(
        [](WindowRun& run) {
            run.on_init = [](WindowRun& r) { r.note("init"); };
            sapp_desc desc = scripted_desc(run);
            desc.logger = {};
            // The capture has to exist before sapp_run, since the report is written during that
            // call.
            StderrCapture errors;
            sapp_run(&desc);
            const std::string text = errors.text();
            run.note("result %u", unsigned(sapp_last_run_result()));
            // The fixed parts are compared one by one because the line number and the reason at
            // the end vary with the source and with SDL.
            run.note("reported %d", text.starts_with("[sapp] level 1 item 2 (line ") &&
                                        text.find("): no window or GL context: ") != std::string::npos &&
                                        text.ends_with("\n"));
        },
        "nonexistent");
    EXPECT_EQ(log, "result 2\nreported 1\nexit 0\n");
}

TEST(WindowRun, NoWindowReportsAndReturnsWithoutInit) {
    struct Case {
        const char* name;
        const char* variable;
        const char* value;
        const char* driver;
    };
    // The two cases fail at different stages. In the first no video driver starts; in the second
    // the offscreen driver starts, but the EGL library it needs for a GL context cannot be loaded.
    // Both must give the same report and result.
    const Case cases[] = {
        {"no video driver", "SDL_VIDEODRIVER", "nonexistent", "nonexistent"},
        {"no GL library", "SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so", "offscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log = in_window_child(
            [&](WindowRun& run) {
                // Set inside the child, the variable reaches neither the test process nor the next
                // case.
                setenv(c.variable, c.value, 1);
                run.on_init = [](WindowRun& r) { r.note("init"); };
                // Cleanup is noted too, because it pairs with init: when init was not called,
                // cleanup must not be called either.
                run.on_cleanup = [](WindowRun& r) { r.note("cleanup"); };
                sapp_desc desc = scripted_desc(run);
                sapp_run(&desc);
                run.note("returned valid=%d result=%u", sapp_isvalid(), unsigned(sapp_last_run_result()));
            },
            c.driver);
        EXPECT_EQ(log, "log sapp level 1 item 2\nreturned valid=0 result=2\nexit 0\n");
    }
}

TEST(WindowRun, MissingCallbacksAndDescription) {
    const std::string log = in_window_child([](WindowRun& run) {
        // Plain callbacks win over the userdata forms; none at all runs too.
        static WindowRun* current = &run;
        sapp_desc desc = scripted_desc(run);
        desc.init_cb = [] { current->note("plain init"); };
        desc.frame_cb = [] {
            current->note("plain frame");
            sapp_quit();
        };
        sapp_run(&desc);
        sapp_desc bare{};
        // The frame callback is the one field set, with no init, cleanup, event handler, title or
        // logger. It has to stay, since it is what ends the run.
        bare.frame_cb = [] { sapp_quit(); };
        sapp_run(&bare);
        run.note("bare returned");
    });
    EXPECT_EQ(log, "plain init\nplain frame\nbare returned\nexit 0\n");
}

TEST(WindowRun, FrameDurationsStayInRange) {
    const std::string log = run_window([](WindowRun& run, sapp_desc&) {
        run.on_frame = [](WindowRun& r, std::uint64_t frame) {
            // The durations start at a preset 1/60 s, so the test waits until frame 20 to look at
            // values measured from real frames. The limits of 1e-6 and 0.1 s are those the timing
            // filter clamps to.
            if (frame < 20) return;
            // Only the clamp range: how close to 1/60 s is the benchmark's matter.
            const double raw = sapp_frame_duration_unfiltered(), tick = sapp_frame_duration();
            r.note("raw in range %d, tick interval in range %d", raw >= 1e-6 && raw <= 0.1,
                   tick >= 1e-6 && tick <= 0.1);
            sapp_quit();
        };
    });
    EXPECT_EQ(log, "raw in range 1, tick interval in range 1\nreturned\nexit 0\n");
}

} // namespace
} // namespace orvaneui::test
