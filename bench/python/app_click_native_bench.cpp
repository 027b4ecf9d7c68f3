// The native twin of bench/python/app_click.py: one left click (press and
// release) through App::dispatch into a button's C++ on_click, on the same
// one-button view the Python side builds, with the pointer already over it.
#include "orvaneui/app.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/view.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace orvaneui;

Event button_event(EventType type, int x, int y) {
    Event e;
    e.type = type;
    e.pos = {x, y};
    e.button = MouseButton::Left;
    return e;
}

void BM_AppClickNative(benchmark::State& state) {
    App::Config config;
    config.no_bundle_tavrin = true;
    App app(config);
    long clicks = 0;
    app.set_view([&clicks](View& v) { v.button("Go", false, "go").on_click([&clicks] { ++clicks; }); });
    app.document().layout(800, 600, nullptr);
    const Rect r = app.document().find_element_rect("go");
    const int x = r.x + r.w / 2, y = r.y + r.h / 2;
    const Event down = button_event(EventType::MouseDown, x, y), up = button_event(EventType::MouseUp, x, y);
    app.dispatch(button_event(EventType::MouseMove, x, y)); // hovered, as on the Python side
    for (auto _ : state) {
        app.dispatch(down);
        benchmark::DoNotOptimize(app.dispatch(up));
    }
    if (clicks != long(state.iterations())) {
        std::fprintf(stderr, "app_click_native_bench: %ld clicks for %ld iterations\n", clicks,
                     long(state.iterations()));
        std::abort();
    }
}
BENCHMARK(BM_AppClickNative)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
