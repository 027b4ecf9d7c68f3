// Rebuilding an App's view of 1,000 keyed rows (a label, a button and a
// slider each): the full load (shell, then every node replayed), a rebuild
// that changes nothing, and one that changes one label, beside the same
// unchanged pass on a bare View; and one MouseMove through App::dispatch
// with no handlers against Renderer::dispatch alone on the same document.
//
// Goals: the unchanged rebuild <= 1/20 of the full one; one changed label
// <= 1 ms; App::dispatch <= 10 % over Renderer::dispatch.
//
// Rows with handlers add a click and a change binding per row: the View
// binds each through the ref the widget call returned (a lookup in the
// pass's own record of its nodes, not a search of the tree) and the App
// copies the bindings after every rebuild; the rows without handlers show
// what the rest costs.
#include "app/shell/app_impl.hpp"
#include "channel_rows.hpp"
#include "orvaneui/app.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using namespace orvaneui;

using bench::kRows;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// An App showing the rows, laid out; with the Tavrin stylesheet bundle
// (first argument 1) or the user-agent sheet alone (0), with handlers on
// the rows (second argument 1) or without (0).
struct RowsApp {
    bench::ChannelRows rows;
    App app;

    explicit RowsApp(const benchmark::State& state) : app(config(state.range(0) != 0)) {
        rows.bound = state.range(1) != 0;
        app.set_view([this](View& v) { rows.build(v); });
        app.document().layout(kWidth, kHeight, nullptr);
    }
    static App::Config config(bool bundle) {
        App::Config c;
        c.no_bundle_tavrin = !bundle;
        return c;
    }
};

void label_sheet(benchmark::State& state) {
    std::string label = state.range(0) != 0 ? "Tavrin bundle" : "UA sheet only";
    label += state.range(1) != 0 ? ", handlers" : ", no handlers";
    state.SetLabel(label);
}

void BM_FullRebuild(benchmark::State& state) {
    RowsApp a(state);
    label_sheet(state);
    for (auto _ : state) {
        a.app.set_view([&a](View& v) { a.rows.build(v); }); // unloads, then loads whole
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullRebuild)->ArgsProduct({{1, 0}, {1, 0}})->Unit(benchmark::kMillisecond);

void BM_RebuildUnchanged(benchmark::State& state) {
    RowsApp a(state);
    label_sheet(state);
    for (auto _ : state) {
        a.app.rebuild_view();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RebuildUnchanged)->ArgsProduct({{1, 0}, {1, 0}})->Unit(benchmark::kMicrosecond);

void BM_RebuildOneLabel(benchmark::State& state) {
    RowsApp a(state);
    label_sheet(state);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        a.rows.labels[kRows / 2] = flip ? "Renamed" : "Channel 500";
        a.app.rebuild_view();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RebuildOneLabel)->ArgsProduct({{1, 0}, {1, 0}})->Unit(benchmark::kMicrosecond);

// The same unchanged pass on a View of its own with no receiver: what the
// builder and the View cost without the App and the document.
void BM_ViewPassUnchanged(benchmark::State& state) {
    bench::ChannelRows rows;
    rows.bound = state.range(0) != 0;
    View view(ViewTheme::Tavrin);
    const auto pass = [&] {
        view.begin(nullptr);
        rows.build(view);
        view.end();
    };
    pass();
    state.SetLabel(rows.bound ? "handlers" : "no handlers");
    for (auto _ : state) {
        pass();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ViewPassUnchanged)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Moves between two points over one label, so both forms do the same
// document work each time.
Event move_over(const Rect& label, bool right) {
    Event e;
    e.type = EventType::MouseMove;
    e.pos = Point{label.x + label.w / 2 + (right ? 1 : 0), label.y + label.h / 2};
    return e;
}

void BM_AppDispatchMove(benchmark::State& state) {
    RowsApp a(state);
    label_sheet(state);
    const Rect label = a.app.document().find_element_rect("label-3");
    a.app.dispatch(move_over(label, true)); // the first hover restyles
    bool right = false;
    for (auto _ : state) {
        right = !right;
        benchmark::DoNotOptimize(a.app.dispatch(move_over(label, right)));
    }
}
BENCHMARK(BM_AppDispatchMove)->ArgsProduct({{1, 0}, {1, 0}})->Unit(benchmark::kNanosecond);

void BM_RendererDispatchMove(benchmark::State& state) {
    RowsApp a(state);
    label_sheet(state);
    const Rect label = a.app.document().find_element_rect("label-3");
    const Renderer& renderer = detail::app_impl(a.app)->renderer;
    renderer.dispatch(a.app.document(), move_over(label, true)); // the first hover restyles
    bool right = false;
    for (auto _ : state) {
        right = !right;
        benchmark::DoNotOptimize(renderer.dispatch(a.app.document(), move_over(label, right)));
    }
}
BENCHMARK(BM_RendererDispatchMove)->ArgsProduct({{1, 0}, {1, 0}})->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
