// Docking on a dock workspace whose document pane shows the generated
// 1,000 / 10,000 / 50,000-element page, laid out at 1000 x 700 without a
// painter:
// - a floating panel's move: 200 pointer moves of one drag per iteration
//   (goal: under 30 us per move and flat in the page size; a move neither
//   restyles nor lays out);
// - a floating panel's resize: 200 steps (20 on the 10,000-element page,
//   whose every layout takes a good part of a second), each the style
//   rewrite and the layout the next frame runs, beside a class change and a
//   layout of the same page (goal: a step costs at most as much);
// - Document::dock_layout of a workspace of 50 panes (goal: under 200 us);
// - a tab drag over 50 panes beside the document pane showing the
//   10,000-element page: 200 pointer moves inside one pane, each computing
//   the drop target and moving the ghost (goal: under 100 us per move);
//   and, for comparison, 200 moves across the panes, where every move
//   shows the indicator somewhere else (a style write the next move's
//   layout of the whole page follows);
// - one drop on that page, the surgery and the single settle, in a plain
//   and in a View-driven document (which skips the rematch), beside a
//   set_html of the same page (goal: a drop costs at most half of it).
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"

#include "dock_page.hpp"
#include "generated_page.hpp"
#include "support/dock_markup.hpp"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

using namespace orvaneui;

constexpr int kSteps = 200;

Event mouse(EventType type, int x, int y) {
    Event e;
    e.type = type;
    e.pos = {x, y};
    e.button = MouseButton::Left;
    return e;
}

// The generated page inside the document pane, with the floating inspector
// (300 x 200 at (100, 100)) above it.
void load_workspace(Document& document, int elements) {
    const std::string page = orvaneui::bench::generated_page(elements);
    document.set_html(test::dock_workspace(
        test::document_pane("flex:1 1 0px;min-width:0;min-height:0", page),
        test::floating_panel(test::panel_markup("insp", 100, 100, 300, 200))));
    document.attach_script(DocumentScript::UiControls);
    document.layout(1000, 700, nullptr);
}

void report(benchmark::State& state, const Document& document, const char* per, int steps = kSteps) {
    state.counters[per] = benchmark::Counter(steps, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    state.counters["blocks"] = double(detail::document_impl(document)->blocks.size());
}

void BM_FloatPanelMove(benchmark::State& state) {
    Document document;
    load_workspace(document, int(state.range(0)));
    if (!document.dispatch(mouse(EventType::MouseDown, 350, 112)).redraw_requested) {
        state.SkipWithError("the press started no move");
    }
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSteps; ++i, ++step) {
            // Back and forth across the host, so every move draws anew.
            const int dx = step % 400;
            document.dispatch(mouse(EventType::MouseMove, 350 + dx, 112 + dx / 2));
        }
        benchmark::DoNotOptimize(document.take_paint_dirty());
    }
    if (detail::document_impl(document)->layout_dirty) state.SkipWithError("a move asked for a layout");
    document.dispatch(mouse(EventType::MouseUp, 350, 112));
    report(state, document, "us/move");
}
BENCHMARK(BM_FloatPanelMove)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_FloatPanelResizeStep(benchmark::State& state) {
    Document document;
    load_workspace(document, int(state.range(0)));
    document.dispatch(mouse(EventType::MouseDown, 398, 298));
    const int steps = int(state.range(1));
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < steps; ++i, ++step) {
            const int d = step % 200;
            document.dispatch(mouse(EventType::MouseMove, 398 + d, 298 + d));
            document.layout(1000, 700, nullptr); // what the next frame does
        }
    }
    document.dispatch(mouse(EventType::MouseUp, 398, 298));
    report(state, document, "us/step", steps);
}
BENCHMARK(BM_FloatPanelResizeStep)->Args({1000, kSteps})->Args({10000, 20})->Unit(benchmark::kMicrosecond)->Iterations(1);

// The yardstick of a resize step: one class change and one layout.
void BM_ClassChangeAndLayout(benchmark::State& state) {
    Document document;
    load_workspace(document, int(state.range(0)));
    const int steps = int(state.range(1));
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < steps; ++i, ++step) {
            document.set_attribute_by_id("__document__-host", "class",
                                         step % 2 ? "tvr-dockpane__body" : "tvr-dockpane__body wide");
            document.layout(1000, 700, nullptr);
        }
    }
    report(state, document, "us/step", steps);
}
BENCHMARK(BM_ClassChangeAndLayout)->Args({1000, kSteps})->Args({10000, 20})->Unit(benchmark::kMicrosecond)->Iterations(1);

// The 50 panes with three floating panels.
std::string fifty_panes() {
    const std::string columns = bench::fifty_pane_columns();
    std::string floats;
    for (int f = 0; f < 3; ++f) floats += test::floating_panel(test::panel_markup("f" + std::to_string(f), 100 * f, 50, 240, 160));
    return test::dock_workspace(columns, floats);
}

void BM_DockLayout(benchmark::State& state) {
    Document document;
    document.set_html(fifty_panes());
    document.layout(1000, 700, nullptr);
    std::size_t panes = 0;
    for (auto _ : state) {
        const Document::DockLayout layout = document.dock_layout();
        panes = layout.root.children.size();
        benchmark::DoNotOptimize(layout);
    }
    if (panes != 5) state.SkipWithError("not five columns");
    state.counters["blocks"] = double(detail::document_impl(document)->blocks.size());
}
BENCHMARK(BM_DockLayout)->Unit(benchmark::kMicrosecond);


// Presses the second tab of pane p2_5 and drags it past the threshold.
bool start_tab_drag(Document& document, const std::string& html) {
    document.set_html(html);
    document.attach_script(DocumentScript::UiControls);
    document.layout(1000, 700, nullptr);
    const detail::DocumentImpl& doc = *detail::document_impl(document);
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const Block& b = doc.blocks[i];
        std::optional<std::string_view> target;
        for (const auto& [n, v] : b.attrs) {
            if (n == "data-tvr-target") target = v;
        }
        if (!target || *target != "#p2_5_more-body") continue;
        const Rect& r = detail::block_rect(doc, i);
        const int x = r.x + r.w / 2;
        const int y = r.y + r.h / 2;
        document.dispatch(mouse(EventType::MouseDown, x, y));
        document.dispatch(mouse(EventType::MouseMove, x + 10, y + 10));
        document.layout(1000, 700, nullptr); // the frame after it
        return true;
    }
    return false;
}

// Moves inside pane p3_5's body (range 1 = 0) or across all panes (1).
void BM_TabDragMove(benchmark::State& state) {
    Document document;
    if (!start_tab_drag(document, bench::fifty_panes_beside_page(int(state.range(0))))) {
        state.SkipWithError("no tab to drag");
        return;
    }
    const bool across = state.range(1) != 0;
    int dirtied = 0;
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSteps; ++i, ++step) {
            // Across: a walk over the columns and rows, so the target keeps
            // changing. Inside: steps within the middle of pane p3_5's body
            // (clear of its 22 % edge bands), so the target stays put.
            const int x = across ? 40 + (step * 37) % 760 : 560 + step % 40;
            const int y = across ? 40 + (step * 53) % 620 : 396 + step % 8;
            document.dispatch(mouse(EventType::MouseMove, x, y));
            if (detail::document_impl(document)->layout_dirty) {
                ++dirtied;
                document.layout(1000, 700, nullptr); // as the frame after it would
            }
        }
        benchmark::DoNotOptimize(document.take_paint_dirty());
    }
    report(state, document, "us/move");
    state.counters["laid out"] = dirtied;
}
BENCHMARK(BM_TabDragMove)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond)->Iterations(1);

// One release over pane p3_5's body: the tab moves there, its pane is
// tidied, the document settles once.
// Range 1 = 1: a View-driven document (a view-mutation batch was seen).
void BM_TabDrop(benchmark::State& state) {
    const std::string html = bench::fifty_panes_beside_page(int(state.range(0)));
    Document document;
    for (auto _ : state) {
        state.PauseTiming();
        const bool armed = start_tab_drag(document, html);
        if (state.range(1) != 0) {
            document.begin_view_mutations();
            document.end_view_mutations();
        }
        // Over the middle of column 3, row 5, and the frame that follows.
        document.dispatch(mouse(EventType::MouseMove, 560, 390));
        document.layout(1000, 700, nullptr);
        state.ResumeTiming();
        const DispatchResult r = document.dispatch(mouse(EventType::MouseUp, 560, 390));
        if (!armed || !r.layout_changed) state.SkipWithError("the drop changed nothing");
    }
    report(state, document, "us/drop", 1);
}
BENCHMARK(BM_TabDrop)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond)->Iterations(5);

// The yardstick of a drop: loading the same page.
void BM_SetHtmlOfTheDropPage(benchmark::State& state) {
    const std::string html = bench::fifty_panes_beside_page(int(state.range(0)));
    Document document;
    for (auto _ : state) document.set_html(html);
    report(state, document, "us/load", 1);
}
BENCHMARK(BM_SetHtmlOfTheDropPage)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
