// Runs the window layer in a forked child and hands back what happened as
// text lines: each test scripts callbacks that note what they see, and
// compares the lines with what it expects. A child per run keeps SDL's
// process-wide state out of the test program.
#pragma once

#include "orvaneui/sapp.hpp"
#include "support/child_process.hpp"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace orvaneui::test {

struct WindowRun {
    std::string log;
    int max_frames = 600; // a run that forgets to quit ends here
    std::function<void(WindowRun&)> on_init;
    std::function<void(WindowRun&, std::uint64_t frame)> on_frame; // frame counts from 0
    std::function<void(WindowRun&, const sapp_event&)> on_event;
    std::function<void(WindowRun&)> on_cleanup;
    std::uint64_t frames = 0;

    void note(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        log += line;
        log += '\n';
    }
};

namespace window_detail {

inline void init_cb(void* user) {
    auto& run = *static_cast<WindowRun*>(user);
    if (run.on_init) run.on_init(run);
}

inline void frame_cb(void* user) {
    auto& run = *static_cast<WindowRun*>(user);
    const std::uint64_t frame = run.frames++;
    if (run.on_frame) run.on_frame(run, frame);
    if (run.frames >= std::uint64_t(run.max_frames)) {
        run.note("gave up after %d frames", run.max_frames);
        sapp_quit();
    }
}

inline void event_cb(const sapp_event* event, void* user) {
    auto& run = *static_cast<WindowRun*>(user);
    if (run.on_event) run.on_event(run, *event);
}

inline void cleanup_cb(void* user) {
    auto& run = *static_cast<WindowRun*>(user);
    if (run.on_cleanup) run.on_cleanup(run);
}

inline void logger(const char* tag, std::uint32_t level, std::uint32_t item, const char*, std::uint32_t, const char*,
                   void* user) {
    static_cast<WindowRun*>(user)->note("log %s level %u item %u", tag, level, item);
}

} // namespace window_detail

// The description a scripted run starts from: the userdata callbacks and
// the logger point at the run; the caller may change anything else.
inline sapp_desc scripted_desc(WindowRun& run) {
    sapp_desc desc{};
    desc.width = 320;
    desc.height = 240;
    desc.user_data = &run;
    desc.init_userdata_cb = window_detail::init_cb;
    desc.frame_userdata_cb = window_detail::frame_cb;
    desc.event_userdata_cb = window_detail::event_cb;
    desc.cleanup_userdata_cb = window_detail::cleanup_cb;
    desc.logger.func = window_detail::logger;
    desc.logger.user_data = &run;
    return desc;
}

// Runs `body` in a child with the video driver set (the offscreen one unless
// given; "x11" needs a display) and answers the lines the body noted, then
// "exit <status>".
inline std::string in_window_child(const std::function<void(WindowRun&)>& body, const char* driver = "offscreen") {
    const std::string path = make_temp_dir() + "/window.log";
    const int status = run_in_child([&] {
        setenv("SDL_VIDEODRIVER", driver, 1);
        WindowRun run;
        body(run);
        std::ofstream(path) << run.log;
        return 0;
    });
    return read_file(path) + "exit " + std::to_string(status) + "\n";
}

// The common case: one sapp_run of the run's description.
inline std::string run_window(const std::function<void(WindowRun&, sapp_desc&)>& script,
                              const char* driver = "offscreen") {
    return in_window_child(
        [&](WindowRun& run) {
            sapp_desc desc = scripted_desc(run);
            script(run, desc);
            sapp_run(&desc);
            run.note("returned");
        },
        driver);
}

inline bool has_display() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace orvaneui::test
