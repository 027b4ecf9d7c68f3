// The window layer on SDL's offscreen driver (Mesa's software GL).
//
// Frames: 600 frames with empty callbacks; counters are the mean tick
// interval, the 99th percentile of its distance from 1/60 s (jitter) and the
// layer's own time per frame (everything but waiting, callbacks and swap).
// Goals: mean within 2 % of 1/60 s, p99 jitter under 2 ms, own time under
// 20 us per frame.
//
// Event translation: 100,000 key, text and motion events handed to the
// layer's SDL event handler (SDL's queue left out) into an empty event
// callback. Goal: under 1 us per event and no allocation per event (C++ and
// SDL allocations both counted).
#include "orvaneui/sapp.hpp"
#include "platform/sdl/layer_state.hpp"
#include "platform/sdl/loop_stats.hpp"
#include "platform/sdl/sdl_events.hpp"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}

// Counting replacements of the global allocation functions; they pair with
// each other, which the compiler cannot see at every call.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace orvaneui::detail;

struct FrameRun {
    std::vector<std::uint64_t> stamps;
    int frames = 600;
};

void BM_WindowFrames(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    FrameRun run;
    run.stamps.reserve(std::size_t(run.frames) + 1);
    for (auto _ : state) {
        sapp_desc desc{};
        desc.width = 640;
        desc.height = 480;
        desc.user_data = &run;
        desc.frame_userdata_cb = [](void* user) {
            auto& r = *static_cast<FrameRun*>(user);
            r.stamps.push_back(clock_now_ns());
            if (int(r.stamps.size()) > r.frames) sapp_quit();
        };
        sapp_run(&desc);
    }
    if (run.stamps.size() < 3) {
        state.SkipWithError("the window did not open");
        return;
    }
    std::vector<double> intervals, jitter;
    for (std::size_t i = 1; i < run.stamps.size(); ++i) {
        const double seconds = double(run.stamps[i] - run.stamps[i - 1]) / 1e9;
        intervals.push_back(seconds);
        jitter.push_back(std::fabs(seconds - 1.0 / 60.0));
    }
    double sum = 0;
    for (double v : intervals) sum += v;
    std::sort(jitter.begin(), jitter.end());
    const LoopStats& stats = loop_stats();
    state.counters["mean_interval_ms"] = sum / double(intervals.size()) * 1e3;
    state.counters["mean_off_pct"] = std::fabs(sum / double(intervals.size()) * 60.0 - 1.0) * 100.0;
    state.counters["p99_jitter_ms"] = jitter[std::size_t(double(jitter.size() - 1) * 0.99)] * 1e3;
    state.counters["own_us_per_frame"] = double(stats.own_ns()) / double(stats.frames) / 1e3;
    state.counters["swap_us_per_frame"] = double(stats.swap_ns) / double(stats.frames) / 1e3;
}
BENCHMARK(BM_WindowFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

struct TranslationRun {
    benchmark::State* state = nullptr;
    std::vector<SDL_Event> events;
    std::uint64_t delivered = 0;
    double ns_per_event = 0;
    double allocations_per_event = 0;
};

// Key down and up, a character, a movement, in turn.
std::vector<SDL_Event> translation_events(int count) {
    std::vector<SDL_Event> events(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SDL_Event& e = events[std::size_t(i)];
        e = SDL_Event{};
        switch (i % 4) {
        case 0:
        case 1:
            e.type = i % 4 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = SDL_Scancode(SDL_SCANCODE_A + i % 26);
            e.key.keysym.mod = KMOD_LSHIFT;
            break;
        case 2:
            e.type = SDL_TEXTINPUT;
            std::strcpy(e.text.text, "\xc3\xa9");
            break;
        default:
            e.type = SDL_MOUSEMOTION;
            e.motion.x = i % 640;
            e.motion.y = i % 480;
            break;
        }
    }
    return events;
}

void BM_WindowEventTranslation(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TranslationRun run;
    run.state = &state;
    run.events = translation_events(100000);
    for (auto _ : state) {
        sapp_desc desc{};
        desc.width = 640;
        desc.height = 480;
        desc.user_data = &run;
        desc.event_userdata_cb = [](const sapp_event*, void* user) { ++static_cast<TranslationRun*>(user)->delivered; };
        desc.frame_userdata_cb = [](void* user) {
            auto& r = *static_cast<TranslationRun*>(user);
            for (std::size_t i = 0; i < 1000; ++i) handle_sdl_event(r.events[i]); // warm up
            const std::uint64_t allocations = g_allocations.load() + std::uint64_t(SDL_GetNumAllocations());
            const std::uint64_t start = clock_now_ns();
            for (const SDL_Event& e : r.events) handle_sdl_event(e);
            const std::uint64_t elapsed = clock_now_ns() - start;
            r.ns_per_event = double(elapsed) / double(r.events.size());
            r.allocations_per_event =
                double(g_allocations.load() + std::uint64_t(SDL_GetNumAllocations()) - allocations) /
                double(r.events.size());
            sapp_quit();
        };
        sapp_run(&desc);
    }
    if (run.delivered == 0) {
        state.SkipWithError("the window did not open");
        return;
    }
    state.counters["ns_per_event"] = run.ns_per_event;
    state.counters["allocations_per_event"] = run.allocations_per_event;
}
BENCHMARK(BM_WindowEventTranslation)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
