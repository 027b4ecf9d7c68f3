// The frame loop of App::run in a headless window (one child process per
// run): which frames render, the telemetry and trace lines they leave, the
// performance overlay, pacing, and how failures end the run or not.
#include "support/app_window.hpp"

#include "app/shell/window_callbacks.hpp"
#include "platform/sdl/loop_stats.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

namespace ap = test::app_probe;
using test::WindowRun;

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The number after "\"key\":" in a JSON line; -1 when absent.
double json_number(const std::string& line, const std::string& key) {
    const std::size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    return std::strtod(line.c_str() + at + key.size() + 3, nullptr);
}

// The frame number each call of on_frame sees, one call per window frame.
TEST(AppFrameLoop, AChangeRendersThreeFramesThenFramesSkip) {
    const std::string log = test::in_window_child([](WindowRun& run) {
        App app(ap::plain_config());
        app.load_html("<p>Hello</p>");
        int call = 0;
        std::string seen;
        app.on_frame([&](double) {
            seen += std::to_string(app.frame_telemetry().frame) + " ";
            if (call == 8) app.invalidate();
            if (call == 14) app.quit(2);
            ++call;
        });
        run.note("returned %d", app.run());
        run.note("%s", seen.c_str());
    });
    EXPECT_EQ(log, "returned 2\n"
                   "0 1 2 3 3 3 3 3 3 4 5 6 6 6 6 \n"
                   "exit 0\n");
}

// Only rendered frames are presented: a skipped frame leaves the window's
// picture as it is instead of swapping buffers for nothing.
TEST(AppFrameLoop, OnlyRenderedFramesAreSwapped) {
    const std::string log = test::in_window_child([](WindowRun& run) {
        App app(ap::plain_config());
        app.load_html("<p>Hello</p>");
        int call = 0;
        app.on_frame([&](double) {
            if (call == 8) app.invalidate();
            if (call == 14) app.quit(2);
            ++call;
        });
        run.note("returned %d", app.run());
        run.note("rendered %llu, swapped %llu", (unsigned long long)app.frame_telemetry().frame,
                 (unsigned long long)detail::loop_stats().swaps);
    });
    EXPECT_EQ(log, "returned 2\nrendered 6, swapped 6\nexit 0\n");
}

// Telemetry and the frame trace: one "frame" record and one "[frame]" line
// per rendered frame; idle records while frames skip, one a second at most.
TEST(AppFrameLoop, TelemetryCountsRenderedSkippedAndIdleFrames) {
    const std::string dir = test::make_temp_dir();
    const std::string path = dir + "/telemetry.jsonl";
    const std::string log = test::in_window_child([&](WindowRun& run) {
        setenv("ORVANEUI_TELEMETRY", path.c_str(), 1);
        setenv("ORVANEUI_FRAME_TRACE", "", 1);
        test::StderrCapture errors;
        App app(ap::plain_config());
        app.load_html("<p>Hello</p>");
        int call = 0, woke_at = -1;
        std::chrono::steady_clock::time_point settled{};
        app.on_frame([&](double) {
            if (call == 3) settled = std::chrono::steady_clock::now();
            const auto waited = std::chrono::steady_clock::now() - settled;
            if (call > 3 && woke_at < 0 && waited > std::chrono::milliseconds(2300)) {
                woke_at = call;
                app.invalidate();
            }
            if (woke_at >= 0 && call == woke_at + 5) app.quit(0);
            ++call;
        });
        const int code = app.run();
        run.note("returned %d", code);
        run.note("skipped before the change %d", woke_at - 3);
        run.note("frame lines %zu", count_of(errors.text(), "[frame] "));
    });
    const std::vector<std::string> lines = lines_of(log);
    ASSERT_EQ(lines.size(), 4u) << log;
    EXPECT_EQ(lines[0], "returned 0");
    EXPECT_EQ(lines[2], "frame lines 6");
    const int skipped = std::atoi(lines[1].c_str() + std::string("skipped before the change ").size());
    EXPECT_GT(skipped, 60) << log; // about 138 at 60 Hz

    std::vector<std::string> frames, idles;
    for (const std::string& line : lines_of(test::read_file(path))) {
        if (line.find("\"type\":\"frame\"") != std::string::npos) frames.push_back(line);
        if (line.find("\"type\":\"idle\"") != std::string::npos) idles.push_back(line);
    }
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(json_number(frames[0], "frame"), 1);
    EXPECT_EQ(json_number(frames[0], "gap_ms"), 0);
    EXPECT_EQ(json_number(frames[0], "skipped"), 0);
    EXPECT_EQ(json_number(frames[3], "frame"), 4);
    EXPECT_EQ(json_number(frames[3], "skipped"), skipped);
    EXPECT_EQ(json_number(frames[4], "skipped"), 0);
    // 2.3 s of skipped frames: an idle record at once, then one a second.
    ASSERT_GE(idles.size(), 3u);
    EXPECT_EQ(json_number(idles[0], "skipped"), 1);
    EXPECT_GT(json_number(idles[0], "t_ms"), json_number(frames[2], "t_ms"));
    EXPECT_LT(json_number(idles[0], "t_ms"), json_number(frames[2], "t_ms") + 100);
    // Times are written to 0.01 ms: a gap of a second may read a hundredth
    // short (and a double's subtraction shorter still).
    for (std::size_t i = 1; i < idles.size(); ++i) {
        EXPECT_GE(json_number(idles[i], "t_ms") - json_number(idles[i - 1], "t_ms"), 1000.0 - 0.0101) << idles[i];
        EXPECT_GT(json_number(idles[i], "skipped"), json_number(idles[i - 1], "skipped"));
    }
}

// The trace lines, each in its one format: "[frame]" and "[input]" per
// rendered frame, "[skip]" per skipped one, "[resize-evt]" per resize.
TEST(AppFrameLoop, TraceLinesFollowTheirFormats) {
    const std::string log = test::in_window_child([](WindowRun& run) {
        setenv("ORVANEUI_FRAME_TRACE", "", 1);
        setenv("ORVANEUI_INPUT_TRACE", "0", 1); // set is on, whatever the value
        test::StderrCapture errors;
        App app(ap::plain_config());
        // Hovering the paragraph changes it: the moves render.
        app.load_html("<style>p:hover{color:red}</style><p>Hello</p>");
        int call = 0;
        app.on_frame([&](double) {
            if (call == 5) {
                test::push(test::motion(20, 30));
                test::push(test::motion(22, 30));
            }
            if (call == 10) SDL_SetWindowSize(static_cast<SDL_Window*>(sapp_sdl_get_window()), 640, 480);
            if (++call == 16) app.quit(0);
        });
        app.run();
        const std::string number = "-?[0-9]+\\.[0-9]";
        const std::string two = "[0-9]+\\.[0-9]{2}";
        const std::regex frame("\\[frame\\] +" + two + " ms  prep=" + number + " layout=" + number + " record=" +
                               number + " raster=" + number + " composite=" + number +
                               "  dl_changed=[0-9]+ culled=[0-9]+ dirty_rects=[0-9]+ area=[0-9]+%  [L-][P-][R-][Z-][A-]");
        const std::regex skip("\\[skip\\] gap=" + number +
                              " sc=[0-9]+x[0-9]+ sapp=[0-9]+x[0-9]+ dirty=0 anim=0 vp_ch=0 settle=0 pend_resize=[01]");
        const std::regex input("\\[input\\] gap=" + number + " age=" + number +
                               " raw=[0-9]+ dsp=[0-9]+ sc=[0-9]+x[0-9]+ sapp=[0-9]+x[0-9]+ vp_ch=[01] settle=[0-3] "
                               "rndr\\[[R-][P-][D-][u-][A-]\\] rndr_vp=[01] rndr_ldirty=[01] rndr_pdirty=[01] "
                               "dlchg=[01] dlops=[0-9]+ cap=[0-9]+x[0-9]+ ct=[0-9]+x[0-9]+ \\| input=" + number +
                               " prep=" + number + " layout=" + number + " dlrec=" + number + " rast=" + number +
                               " comp=" + number + " \\| cb=" + number);
        int frames = 0, skips = 0, inputs = 0, resizes = 0, moves = 0;
        for (const std::string& line : lines_of(errors.text())) {
            if (std::regex_match(line, frame)) ++frames;
            else if (std::regex_match(line, skip)) ++skips;
            else if (std::regex_match(line, input)) {
                ++inputs;
                moves += line.find(" raw=2 dsp=2 ") != std::string::npos;
            } else if (line == "[resize-evt] sapp=640x480 fb=640x480") ++resizes;
            else run.note("unexpected: %s", line.c_str());
        }
        const std::uint64_t rendered = app.frame_telemetry().frame;
        run.note("frame %d input %d of %llu, skip %d of %d, moves %d, resize %d", frames, inputs,
                 (unsigned long long)rendered, skips, int(16 - rendered), moves, resizes);
    });
    // Three frames after the start, three after the moves, three after the resize.
    EXPECT_EQ(log, "frame 9 input 9 of 9, skip 7 of 7, moves 1, resize 1\nexit 0\n");
}

// The overlay renders every frame without raising the settle counter:
// switched off, it is followed by the three settle frames only.
TEST(AppFrameLoop, TheOverlayRendersEveryFrameUntilSwitchedOff) {
    const std::string log = test::in_window_child([](WindowRun& run) {
        App::Config config = ap::plain_config();
        config.perf_overlay = true;
        App app(config);
        app.load_html("<p>Hello</p>");
        int call = 0;
        std::string seen;
        app.on_frame([&](double) {
            seen += std::to_string(app.frame_telemetry().frame) + " ";
            if (call == 6) {
                const std::string text = ap::overlay_text(app).data();
                run.note("text %s", text.find(" ms/frame  ") != std::string::npos &&
                                            text.find("\nfb 1024x768 css 1024x768 dpi 1.00\nwork prep ") !=
                                                std::string::npos &&
                                            text.find("\nflags ") == text.size() - 14
                                        ? "ok"
                                        : text.c_str());
            }
            if (call == 10) app.set_perf_overlay_enabled(false);
            if (call == 16) app.quit(0);
            ++call;
        });
        run.note("returned %d", app.run());
        run.note("%s", seen.c_str());
    });
    EXPECT_EQ(log, "text ok\n"
                   "returned 0\n"
                   "0 1 2 3 4 5 6 7 8 9 10 11 12 13 13 13 13 \n"
                   "exit 0\n");
}

// Frames within 100 ms of the last rendered one run their callbacks but
// do not render; the dirty document renders at the next frame after.
TEST(AppFrameLoop, AMinimumFrameTimeSpacesRenderedFrames) {
    const std::string log = test::in_window_child([](WindowRun& run) {
        App app(ap::plain_config());
        app.load_html("<p>Hello</p>");
        app.set_min_frame_time(100);
        int calls = 0;
        std::vector<double> rendered_at;
        app.on_frame([&](double) {
            const FrameTelemetry& t = app.frame_telemetry();
            if (t.frame > rendered_at.size()) rendered_at.push_back(t.t_ms);
            app.invalidate();
            if (++calls == 60) app.quit(0);
        });
        run.note("returned %d", app.run());
        int close = 0;
        for (std::size_t i = 1; i < rendered_at.size(); ++i) close += rendered_at[i] - rendered_at[i - 1] < 100.0;
        run.note("rendered %d of %d, closer than 100 ms %d", rendered_at.size() >= 4 && rendered_at.size() < 20,
                 calls, close);
    });
    EXPECT_EQ(log, "returned 0\nrendered 1 of 60, closer than 100 ms 0\nexit 0\n");
}

struct FailureCase {
    const char* name;
    std::function<void(App&, int call)> on_frame; // from the first frame on
    std::function<void(App&)> setup;              // before the run
    const char* line;                             // on standard error
    int code;                                     // what run returns
    int last_frame;                               // the last whose callbacks all ran
};

// What ends the run with exit code 1 and what is only printed.
TEST(AppFrameLoop, FailuresEndTheRunOrArePrinted) {
    const FailureCase cases[] = {
        {"throwing frame callback",
         [](App&, int call) {
             if (call == 2) throw std::runtime_error("boom");
         },
         nullptr, "OrvaneUI frame callback failed: boom\n", 1, 1},
        {"frame callback throwing another kind",
         [](App&, int call) {
             if (call == 2) throw 42;
         },
         nullptr, "OrvaneUI frame callback failed\n", 1, 1},
        {"throwing event handler",
         [](App&, int call) {
             if (call == 2) test::push(test::key(SDL_SCANCODE_A, 0));
         },
         [](App& app) {
             app.on_event([](const Event& e, const std::vector<Document::HoverInfo>&) -> bool {
                 if (e.type == EventType::KeyDown) throw std::runtime_error("bad key");
                 return false;
             });
         },
         // the window closes after the frame that follows the event
         "OrvaneUI event callback failed: bad key\n", 1, 3},
        {"builder throwing in a frame-loop rebuild",
         [](App& app, int call) {
             if (call == 2) app.invalidate();
         },
         [](App& app) {
             auto builds = std::make_shared<int>(0);
             app.set_view([builds](View& v) {
                 if (++*builds == 2) throw std::runtime_error("bad build");
                 v.text("hello", "greeting");
             });
         },
         "OrvaneUI frame-loop rebuild_view failed: bad build\n", 0, 7},
    };
    for (const FailureCase& c : cases) {
        const std::string log = test::in_window_child([&](WindowRun& run) {
            test::StderrCapture errors;
            App app(ap::plain_config());
            app.load_html("<p>Hello</p>");
            if (c.setup) c.setup(app);
            int call = 0, last_call = -1;
            app.on_frame([&](double) { c.on_frame(app, call++); });
            app.on_frame([&](double) {
                last_call = call - 1;
                if (call == 8) app.quit(0);
            });
            const int code = app.run();
            const std::string text = errors.text();
            run.note("returned %d, printed %zu, last frame %d", code, count_of(text, c.line), last_call);
        });
        EXPECT_EQ(log, "returned " + std::to_string(c.code) + ", printed 1, last frame " +
                           std::to_string(c.last_frame) + "\nexit 0\n")
            << c.name;
    }
}

// A frame callback reached from inside a frame does nothing: one line, the
// first time; with ORVANEUI_ABORT_ON_FRAME_REENTRY the process ends.
TEST(AppFrameLoop, ANestedFrameCallbackIsRefused) {
    for (const bool abort_on_reentry : {false, true}) {
        const std::string log = test::in_window_child([&](WindowRun& run) {
            if (abort_on_reentry) setenv("ORVANEUI_ABORT_ON_FRAME_REENTRY", "", 1);
            test::StderrCapture errors;
            App app(ap::plain_config());
            app.load_html("<p>Hello</p>");
            int call = 0;
            app.on_frame([&](double) {
                const std::uint64_t before = app.frame_telemetry().frame;
                if (call == 4 || call == 6) detail::app_frame_cb(detail::app_impl(app));
                if (call == 4) run.note("frames after the nested call %llu", (unsigned long long)(app.frame_telemetry().frame - before));
                if (++call == 8) app.quit(0);
            });
            run.note("returned %d", app.run());
            run.note("printed %zu",
                     count_of(errors.text(), "OrvaneUI invariant violation: recursive frame callback was blocked\n"));
        });
        EXPECT_EQ(log, abort_on_reentry ? "exit -1\n" : "frames after the nested call 0\nreturned 0\nprinted 1\nexit 0\n");
    }
}

// App::run inside a running loop throws before touching anything; the
// running loop goes on.
TEST(AppFrameLoop, RunInsideARunningLoopThrows) {
    const std::string log = test::in_window_child([](WindowRun& run) {
        App app(ap::plain_config());
        App other(ap::plain_config());
        int call = 0;
        app.on_frame([&](double) {
            if (call == 2) {
                for (int with_fn = 0; with_fn < 2; ++with_fn) {
                    try {
                        if (with_fn) other.run([] {});
                        else other.run();
                        run.note("no throw");
                    } catch (const std::logic_error& e) {
                        run.note("%s", e.what());
                    }
                }
                run.note("other's mount function kept %d", bool(ap::mount_fn(other)));
            }
            if (++call == 5) app.quit(4);
        });
        const int code = app.run();
        run.note("returned %d after %d frames", code, call);
    });
    EXPECT_EQ(log, "App::run: a window loop is already running\n"
                   "App::run: a window loop is already running\n"
                   "other's mount function kept 0\n"
                   "returned 4 after 5 frames\n"
                   "exit 0\n");
}

// Without a ready renderer frames draw nothing and say nothing, however
// dirty the document (the renderer would otherwise try to start again and
// log an error at every frame).
TEST(AppFrameLoop, FramesDrawNothingWithoutAReadyRenderer) {
    const std::string log = test::in_window_child([](WindowRun& run) {
        test::StderrCapture errors;
        App app(ap::plain_config());
        app.load_html("<p>Hello</p>");
        int call = 0;
        app.on_frame([&](double) {
            if (call == 1) ap::renderer(app).shutdown();
            app.invalidate();
            if (++call == 10) app.quit(0);
        });
        const int code = app.run();
        run.note("returned %d, rendered %llu", code, (unsigned long long)app.frame_telemetry().frame);
        run.note("printed \"%s\"", errors.text().c_str());
    });
    EXPECT_EQ(log, "returned 0, rendered 1\nprinted \"\"\nexit 0\n");
}

} // namespace
} // namespace orvaneui
