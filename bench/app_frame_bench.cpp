// The frame loop and the event callback of App::run on the 1,000-row
// builder (channel_rows.hpp), headless (SDL's offscreen driver, Mesa's
// software GL). Each benchmark runs in a forked child of its own, where the
// App's frame callback is called in a loop from inside one frame of a
// running window layer; the figures come back through a pipe.
//
// - BM_SkippedFrame: a frame with nothing to draw, the whole callback.
// - BM_SettleFrame (nothing changed, the settle counter above 0) and
//   BM_TextChangeFrame (after one WidgetRef text change): the frame's time;
//   render_to_us, Renderer::render_to inside it as the shell's "frame"
//   trace span times it (ORVANEUI_TRACE_JSON, in the child only, written to
//   /dev/shm); shell_us, the median over the frames of all the rest, less
//   the span's own write (span_write_us). It is an upper bound: the
//   span's bookkeeping beyond its write stays in it.
// - BM_EventCallbackMove: one MouseMove through the event callback beside
//   the same move through the App's dispatch alone (to another point over
//   the same label, so both do the same document work): overhead_pct;
//   cursor_ns is Document::hovered_cursor alone, which the callback asks
//   after every move.
// Goals: a skipped frame <= 5 us; shell_us <= 50 us; overhead_pct <= 10.
//
// BM_IdleWindow: the settings page of examples/settings_view.hpp through
// App::run for 10 s with nothing changing, in a real X11 window (arg 0,
// only with a display, as under xvfb-run) and on SDL's offscreen driver
// (arg 1); from one second after the last settle frame: cpu_pct, the
// process's CPU time (all threads) over the wall time; wakeups_per_s, its
// voluntary context switches a second (getrusage, all threads);
// ticks_per_s, the frames skipped a second; rendered, the frames rendered
// meanwhile. Goal: <= 1 % of one core, <= 70 wake-ups a second, none
// rendered.
#include "app/shell/app_impl.hpp"
#include "app/shell/view_dispatch.hpp"
#include "app/shell/window_callbacks.hpp"
#include "channel_rows.hpp"
#include "child_figures.hpp"
#include "core/trace.hpp"
#include "orvaneui/app.hpp"
#include "orvaneui/sapp.hpp"
#include "settings_view.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orvaneui;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

double seconds_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// What a child measured: its time per operation and up to four counters.
struct Figures {
    bool ok = false;
    double seconds = 0;
    double counters[4] = {};
};

// Runs `body` in a forked child (its switches, its SDL and GL) and returns
// what it filled in; ok stays false when the child failed.
Figures in_child(const std::function<bool(Figures&)>& body) {
    return bench::figures_from_child<Figures>([&](Figures& f) { return f.ok = body(f); });
}

void report(benchmark::State& state, const Figures& f, std::initializer_list<const char*> names) {
    if (!f.ok) {
        state.SkipWithError("the child run failed (no window?)");
        return;
    }
    state.SetIterationTime(f.seconds);
    int i = 0;
    for (const char* name : names) state.counters[name] = f.counters[i++];
}

// An App showing the rows, with handlers, and the window layer's run that
// calls `body` once from inside its first frame.
struct RowsWindow {
    bench::ChannelRows rows;
    App app;
    detail::AppImpl& record;
    std::function<void()> body;
    bool started = false;

    RowsWindow() : app(App::Config{}), record(*detail::app_impl(app)) {
        app.set_view([this](View& v) { rows.build(v); });
    }

    // False when no window could be opened.
    bool run(std::function<void()> fn) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        body = std::move(fn);
        sapp_desc desc{};
        desc.user_data = this;
        desc.init_userdata_cb = [](void* self) { detail::app_init_cb(&static_cast<RowsWindow*>(self)->record); };
        desc.frame_userdata_cb = [](void* self) {
            RowsWindow& w = *static_cast<RowsWindow*>(self);
            if (!w.started && w.record.renderer.ready()) {
                w.started = true;
                w.body();
            }
            sapp_request_quit();
        };
        desc.cleanup_userdata_cb = [](void* self) {
            detail::app_cleanup_cb(&static_cast<RowsWindow*>(self)->record);
        };
        desc.width = kWidth;
        desc.height = kHeight;
        desc.sample_count = 1;
        sapp_run(&desc);
        return started;
    }

    void frame() { detail::app_frame_cb(&record); }
    // Frames until nothing is left to draw.
    void settle() {
        for (int i = 0; i < 8; ++i) frame();
        glFinish();
    }
};

void BM_SkippedFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Figures f = in_child([](Figures& out) {
            RowsWindow w;
            return w.run([&] {
                w.settle();
                constexpr int kFrames = 1'000'000;
                const std::uint64_t rendered = w.record.frame_count, skipped = w.record.skipped_total;
                const Clock::time_point start = Clock::now();
                for (int i = 0; i < kFrames; ++i) w.frame();
                out.seconds = seconds_between(start, Clock::now()) / kFrames;
                out.counters[0] = double(w.record.frame_count - rendered);
                out.counters[1] = double(w.record.skipped_total - skipped);
            });
        });
        report(state, f, {"rendered", "skipped"});
    }
}
BENCHMARK(BM_SkippedFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// The "frame" spans' durations in microseconds, in the order written.
std::vector<double> frame_spans(const std::string& trace) {
    std::vector<double> spans;
    std::istringstream in(trace);
    const std::string key = "\"dur\":";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("{\"name\":\"frame\"", 0) != 0) continue;
        const std::size_t at = line.find(key);
        if (at != std::string::npos) spans.push_back(std::strtod(line.c_str() + at + key.size(), nullptr));
    }
    return spans;
}

// `frames` frames, each after `prepare`, timed one by one; render_to's
// share from the trace spans written meanwhile. Right after each frame an
// empty span measures what writing the frame's span cost (it falls after
// the span's end, in the shell's share).
bool measure_rendered_frames(Figures& out, int frames, const std::function<void(RowsWindow&)>& prepare) {
    char dir[] = "/dev/shm/orvaneui-frame-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return false;
    setenv("ORVANEUI_TRACE_JSON", "1", 1);
    RowsWindow w;
    std::vector<double> frame_us, probe_us;
    std::uint64_t rendered = 0;
    const bool ran = w.run([&] {
        w.settle();
        const std::uint64_t before = w.record.frame_count;
        for (int i = 0; i < frames; ++i) {
            prepare(w);
            const Clock::time_point a = Clock::now();
            w.frame();
            const Clock::time_point b = Clock::now();
            { const detail::TraceSpan span("probe"); }
            const Clock::time_point c = Clock::now();
            frame_us.push_back(seconds_between(a, b) * 1e6);
            probe_us.push_back(seconds_between(b, c) * 1e6);
            glFinish(); // the GL work of this frame stays out of the next
        }
        rendered = w.record.frame_count - before;
    });
    std::fflush(nullptr);
    std::ifstream file("orvaneui_trace.json");
    std::stringstream trace;
    trace << file.rdbuf();
    std::remove("orvaneui_trace.json");
    if (chdir("/") == 0) rmdir(dir);
    std::vector<double> spans = frame_spans(trace.str());
    if (!ran || spans.size() < frame_us.size()) return false;
    spans.erase(spans.begin(), spans.end() - std::ptrdiff_t(frame_us.size()));
    std::vector<double> shell;
    double total = 0;
    for (std::size_t i = 0; i < frame_us.size(); ++i) {
        shell.push_back(frame_us[i] - spans[i] - probe_us[i]);
        total += frame_us[i];
    }
    out.seconds = total / double(frames) / 1e6;
    out.counters[0] = median(shell);
    out.counters[1] = median(spans);
    out.counters[2] = double(rendered) / double(frames);
    out.counters[3] = median(probe_us);
    return true;
}

void BM_SettleFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Figures f = in_child([](Figures& out) {
            return measure_rendered_frames(out, 300, [](RowsWindow& w) { w.record.settle_frames = 1; });
        });
        report(state, f, {"shell_us", "render_to_us", "rendered", "span_write_us"});
    }
}
BENCHMARK(BM_SettleFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_TextChangeFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Figures f = in_child([](Figures& out) {
            bool flip = false;
            return measure_rendered_frames(out, 100, [&flip](RowsWindow& w) {
                flip = !flip;
                w.record.view->find_widget("label-5").text(flip ? "Renamed" : "Channel 5");
            });
        });
        report(state, f, {"shell_us", "render_to_us", "rendered", "span_write_us"});
    }
}
BENCHMARK(BM_TextChangeFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_EventCallbackMove(benchmark::State& state) {
    for (auto _ : state) {
        const Figures f = in_child([](Figures& out) {
            RowsWindow w;
            return w.run([&] {
                w.settle();
                const Rect label = w.app.document().find_element_rect("[data-orv-name=label-3]");
                const int x = label.x + label.w / 2, y = label.y + label.h / 2;
                sapp_event move{};
                move.type = sapp_event_type::mouse_move;
                move.mouse_x = float(x);
                move.mouse_y = float(y);
                Event event;
                event.type = EventType::MouseMove;
                event.pos = Point{x + 1, y};
                constexpr int kMoves = 100'000;
                double callback_s = 0, dispatch_s = 0, cursor_s = 0;
                int cursor = 0;
                for (int i = 0; i < kMoves; ++i) {
                    const Clock::time_point a = Clock::now();
                    detail::app_event_cb(&move, &w.record);
                    const Clock::time_point b = Clock::now();
                    benchmark::DoNotOptimize(detail::dispatch_loaded_view_event(w.record, event));
                    const Clock::time_point c = Clock::now();
                    cursor += w.record.document.hovered_cursor();
                    const Clock::time_point d = Clock::now();
                    callback_s += seconds_between(a, b);
                    dispatch_s += seconds_between(b, c);
                    cursor_s += seconds_between(c, d);
                }
                benchmark::DoNotOptimize(cursor);
                out.seconds = callback_s / kMoves;
                out.counters[0] = dispatch_s / kMoves * 1e9;
                out.counters[1] = (callback_s / dispatch_s - 1.0) * 100.0;
                out.counters[2] = cursor_s / kMoves * 1e9;
            });
        });
        report(state, f, {"dispatch_ns", "overhead_pct", "cursor_ns"});
    }
}
BENCHMARK(BM_EventCallbackMove)->UseManualTime()->Iterations(1)->Unit(benchmark::kNanosecond);

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Usage {
    double cpu = 0;       // seconds, all threads
    double switches = 0;  // voluntary context switches, all threads
};

Usage usage_now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {cpu_seconds(), double(usage.ru_nvcsw)};
}

// The idle App on one video driver: arg 0 the real X11 window (needs a
// display), 1 SDL's offscreen driver.
void BM_IdleWindow(benchmark::State& state) {
    const bool offscreen = state.range(0) == 1;
    const char* display = std::getenv("DISPLAY");
    if (!offscreen && (display == nullptr || *display == '\0')) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    state.SetLabel(offscreen ? "offscreen" : "x11");
    for (auto _ : state) {
        const Figures f = in_child([offscreen](Figures& out) {
            if (offscreen)
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
            else
                unsetenv("SDL_VIDEODRIVER");
            demo::SettingsState settings;
            App::Config config;
            config.width = kWidth;
            config.height = kHeight;
            App app(config);
            app.set_view([&settings](View& v) { demo::settings_page(v, settings); });
            // Measured from one second after the last settle frame.
            Clock::time_point from{}, changed = Clock::now();
            Usage usage_from;
            std::uint64_t rendered = 0, rendered_from = 0, skipped_from = 0;
            app.on_frame([&](double) {
                const Clock::time_point now = Clock::now();
                if (from == Clock::time_point{}) {
                    const detail::AppImpl& r = *detail::app_impl(app);
                    if (app.frame_telemetry().frame != rendered || r.settle_frames > 0 || r.dirty) {
                        rendered = app.frame_telemetry().frame;
                        changed = now;
                    } else if (now - changed > std::chrono::seconds(1)) {
                        from = now;
                        usage_from = usage_now();
                        rendered_from = rendered;
                        skipped_from = detail::app_impl(app)->skipped_total;
                    }
                    return;
                }
                if (now - from > std::chrono::seconds(10)) {
                    const Usage used = usage_now();
                    out.seconds = seconds_between(from, now);
                    out.counters[0] = (used.cpu - usage_from.cpu) / out.seconds * 100.0;
                    out.counters[1] = (used.switches - usage_from.switches) / out.seconds;
                    out.counters[2] = double(app.frame_telemetry().frame - rendered_from);
                    out.counters[3] = double(detail::app_impl(app)->skipped_total - skipped_from) / out.seconds;
                    app.quit(0);
                }
            });
            return app.run() == 0 && out.seconds > 0;
        });
        report(state, f, {"cpu_pct", "wakeups_per_s", "rendered", "ticks_per_s"});
    }
}
BENCHMARK(BM_IdleWindow)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
