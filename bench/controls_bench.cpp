// A slider drag on the generated 1,000 / 10,000-element page, laid out once
// without a painter: each benchmark iteration is 100 MouseMove events, each
// moving the slider to a new value (its value and data-value, the fill's and
// the thumb's style are written, and a live change is queued). Goal: under
// 100 us per drag step at 10,000 elements. The second argument 0 leaves the
// fill and thumb out, which shows the cost of the step without the layout
// their new geometry asks for.
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"

#include "generated_page.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orvaneui;

constexpr int kMovesPerIteration = 100;

Event mouse(EventType type, int x, int y) {
    Event e;
    e.type = type;
    e.pos = {x, y};
    e.button = MouseButton::Left;
    return e;
}

void BM_SliderDrag(benchmark::State& state) {
    Document document;
    // The fill and thumb are placed by the sheet: the slider rewrites their
    // whole style attribute on every move.
    const std::string parts = state.range(1) != 0
                                  ? "<style>.tvr-slider__fill{position:absolute;height:4px}"
                                    ".tvr-slider__thumb{position:absolute;width:8px;height:8px}</style>"
                                    "<div class=tvr-slider__fill></div><div class=tvr-slider__thumb></div>"
                                  : "";
    document.set_html("<div id=slider data-tvr-slider data-orv-name=volume min=0 max=1000 "
                      "style='width:200px;height:20px;position:relative'>" +
                      parts + "</div>" + orvaneui::bench::generated_page(int(state.range(0))));
    document.attach_script(DocumentScript::UiControls);
    document.layout(1024, 768, nullptr);
    Rect slider;
    const orvaneui::detail::DocumentImpl& doc = *orvaneui::detail::document_impl(document);
    for (const Block& b : doc.blocks) {
        if (b.id == "slider") slider = orvaneui::detail::block_rect(doc, b);
    }
    const int y = slider.y + slider.h / 2;
    document.dispatch(mouse(EventType::MouseDown, slider.x + 1, y));
    bool forward = true;
    for (auto _ : state) {
        // Forwards over even pixels, back over odd ones: every move is a new value.
        for (int i = 0; i < kMovesPerIteration; ++i) {
            const int x = slider.x + (forward ? 2 * i : 199 - 2 * i);
            const DispatchResult r = document.dispatch(mouse(EventType::MouseMove, x, y));
            if (!r.redraw_requested) state.SkipWithError("the slider did not move");
        }
        forward = !forward;
        benchmark::DoNotOptimize(document.take_dirty_rects());
        benchmark::DoNotOptimize(document.take_widget_changes());
    }
    document.dispatch(mouse(EventType::MouseUp, slider.x + 1, y));
    state.counters["us/event"] = benchmark::Counter(kMovesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
    state.counters["blocks"] = double(orvaneui::detail::document_impl(document)->blocks.size());
}
BENCHMARK(BM_SliderDrag)->Args({1000, 1})->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
