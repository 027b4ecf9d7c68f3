// Idle ticks of the window layer: a frame that drew nothing is not swapped
// (unless the window was exposed meanwhile), and a tick with nothing to do
// wakes the loop's thread once, on the offscreen driver (where SDL's own
// wait polls every millisecond) and on a real X11 display (XvfbIdle*).
#include "platform/sdl/loop_stats.hpp"
#include "support/window_harness.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace orvaneui::test {
namespace {

// Voluntary context switches of the calling thread: each one is a sleep.
long thread_wakeups() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Frames 0..9 of a run where every odd frame skips its present and frame 5
// is preceded by an expose: the swaps that followed.
std::string swaps_of_skipping_run() {
    return in_window_child([](WindowRun& run) {
        sapp_desc desc = scripted_desc(run);
        run.on_frame = [](WindowRun&, std::uint64_t frame) {
            if (frame == 4) {
                SDL_Event expose{};
                expose.type = SDL_WINDOWEVENT;
                expose.window.event = SDL_WINDOWEVENT_EXPOSED;
                expose.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(sapp_sdl_get_window()));
                SDL_PushEvent(&expose);
            }
            if (frame % 2 == 1) sapp_skip_present();
            if (frame == 9) sapp_quit();
        };
        sapp_run(&desc);
        run.note("frames %llu swaps %llu", (unsigned long long)detail::loop_stats().frames,
                 (unsigned long long)detail::loop_stats().swaps);
    });
}

// 60 idle ticks after 10 to settle: whether the loop's thread slept at
// most `per_tick` times a tick (one wait, no swap and no second sleep).
std::string idle_wakeups(const char* driver, double per_tick) {
    return in_window_child(
        [per_tick](WindowRun& run) {
            sapp_desc desc = scripted_desc(run);
            static long from = 0;
            static double limit = 0;
            limit = per_tick;
            run.on_frame = [](WindowRun& r, std::uint64_t frame) {
                sapp_skip_present();
                if (frame == 10) from = thread_wakeups();
                if (frame < 70) return;
                const long woke = thread_wakeups() - from;
                r.note("idle ticks woke the thread at most %.1f times each: %s", limit,
                       double(woke) <= limit * 60 ? "yes" : ("no, " + std::to_string(woke)).c_str());
                sapp_quit();
            };
            sapp_run(&desc);
        },
        driver);
}

TEST(WindowIdle, AFrameThatSkipsItsPresentIsNotSwappedUnlessExposed) {
    // Swapped: 0, 2, 4, 6, 8 and 5 after the expose pushed in 4.
    EXPECT_EQ(swaps_of_skipping_run(), "frames 10 swaps 6\nexit 0\n");
}

TEST(WindowIdle, AnIdleTickWakesOnceOnTheOffscreenDriver) {
    EXPECT_EQ(idle_wakeups("offscreen", 1.5), "idle ticks woke the thread at most 1.5 times each: yes\nexit 0\n");
}

TEST(XvfbIdle, AnIdleTickWakesOnceOnX11) {
    if (!has_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (ctest -L xvfb)";
    EXPECT_EQ(idle_wakeups("x11", 1.5), "idle ticks woke the thread at most 1.5 times each: yes\nexit 0\n");
}

} // namespace
} // namespace orvaneui::test
