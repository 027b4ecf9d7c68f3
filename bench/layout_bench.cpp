// Document::layout of the generated pages of the load benchmark (1,000 /
// 10,000 / 50,000 elements: rows of flex containers with 300 rules) and of a
// page nested 1,000 / 10,000 levels deep, both in passes that run every step
// over unchanged blocks; the relayout after one class change (1,000 to
// 100,000 elements) and the first layout of a loaded page. Goals: the
// 10,000-element page under 25 ms on one core, cost linear in the element
// count, the nested page linear in its depth; the relayout after one class
// change at most 0.7 ms at 10,000 and 2.3 ms at 100,000 (also with `flex: 1`
// cells), and a change in the middle of the page followed by one rect read
// at most 1.5x the change alone; a change inside a fixed-size box at most 0.3 ms at 10,000, flat
// within 2x to 100,000; the first layout at 10,000 under 60 ms; a layout with
// nothing changed at most 20 us at 10,000 (0.1 ms on a page of `flex: 1 1 0`
// cells), flat to 100,000. Without a painter text is estimated from its
// length; the "Measured" variants measure it through the real fonts, as a
// window does.
#include "document/document_impl.hpp"
#include "generated_page.hpp"
#include "orvaneui/document.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/null_nanovg.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

using orvaneui::bench::generated_page;

std::string nested_page(int depth) {
    std::string html;
    for (int i = 0; i < depth; ++i) html += "<div style='padding-left:1px'>";
    html += "<p>leaf</p>";
    for (int i = 0; i < depth; ++i) html += "</div>";
    return html;
}

// A painter that measures with the default font and draws nowhere.
struct MeasuringPainter {
    orvaneui::test::NullNanoVG vg;
    std::string_view font = orvaneui::detail::register_default_font(vg.get());
    orvaneui::detail::NanoVGPainter painter{vg.get()};
};

void report(benchmark::State& state, const orvaneui::Document& document, int elements) {
    state.counters["us/element"] = benchmark::Counter(
        double(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["blocks"] = double(orvaneui::detail::document_impl(document)->blocks.size());
}

// A pass that runs every step: the document is told that a layout is due,
// else a pass with nothing changed would run none.
void whole_pass(orvaneui::Document& document) {
    orvaneui::detail::document_impl(document)->layout_dirty = true;
    document.layout(1024, 768, nullptr);
}

void BM_Layout(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    orvaneui::Document document;
    document.set_html(generated_page(elements));
    document.layout(1024, 768, nullptr);
    for (auto _ : state) {
        whole_pass(document);
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
    report(state, document, elements);
}
BENCHMARK(BM_Layout)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_LayoutNested(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    orvaneui::Document document;
    document.set_html(nested_page(depth));
    document.layout(1024, 768, nullptr);
    for (auto _ : state) {
        whole_pass(document);
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
    report(state, document, depth);
}
BENCHMARK(BM_LayoutNested)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One class changed on one row, then the layout that the change asks for;
// `cells` goes ahead of the page.
void relayout_after_class_change(benchmark::State& state, orvaneui::Painter* painter, const char* cells = "") {
    const int elements = static_cast<int>(state.range(0));
    orvaneui::Document document;
    document.set_html(cells + generated_page(elements));
    document.layout(1024, 768, painter);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        document.set_attribute_by_id("e7", "class", wide ? "row c7 wide" : "row c7");
        document.layout(1024, 768, painter);
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
    report(state, document, elements);
}

void BM_RelayoutAfterClassChange(benchmark::State& state) { relayout_after_class_change(state, nullptr); }
void BM_RelayoutAfterClassChangeMeasured(benchmark::State& state) {
    MeasuringPainter m;
    relayout_after_class_change(state, &m.painter);
}
BENCHMARK(BM_RelayoutAfterClassChangeMeasured)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayoutAfterClassChange)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// The same on the page whose row cells take `flex: 1`.
void BM_RelayoutAfterClassChangeFlexCells(benchmark::State& state) {
    relayout_after_class_change(state, nullptr, "<style>.row>*{flex:1}</style>");
}
BENCHMARK(BM_RelayoutAfterClassChangeFlexCells)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One element's padding set to a value it never had, then the layout: unlike
// a class toggled back and forth, no earlier layout has the new geometry in
// Yoga's caches.
void BM_RelayoutAfterNewGeometry(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    orvaneui::Document document;
    document.set_html(generated_page(elements));
    document.layout(1024, 768, nullptr);
    int step = 0;
    for (auto _ : state) {
        ++step;
        document.set_attribute_by_id("e7", "style", "padding-top:" + std::to_string(step % 4000) + "px");
        document.layout(1024, 768, nullptr);
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
    report(state, document, elements);
}
BENCHMARK(BM_RelayoutAfterNewGeometry)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One cell's padding in the middle of the generated page set to a value it
// never had, then the layout, alone (read 0) or followed by one
// find_element_rect of the cell (read 1), as the first pointer move or
// script query after a change asks. Goal: the change and the read at most
// 1.5x the change alone at 10,000 and 100,000 elements.
void BM_ChangeThenRectRead(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const bool read = state.range(1) != 0;
    std::string html = generated_page(elements);
    const std::string middle = "<label>Setting " + std::to_string(elements / 8) + "<";
    html.replace(html.find(middle), 6, "<label id=mid");
    orvaneui::Document document;
    document.set_html(html);
    document.layout(1024, 768, nullptr);
    int step = 0;
    for (auto _ : state) {
        ++step;
        document.set_attribute_by_id("mid", "style", "padding-top:" + std::to_string(step % 4000) + "px");
        document.layout(1024, 768, nullptr);
        if (read) benchmark::DoNotOptimize(document.find_element_rect("#mid"));
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
    report(state, document, elements);
}
BENCHMARK(BM_ChangeThenRectRead)
    ->ArgNames({"elements", "read"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// A change inside a box whose outside cannot move (an absolutely positioned
// box, or a text in a fixed-size box) at the top of the generated page,
// then the layout: Yoga's work stays inside the box.
void BM_RelayoutInsideFixedBox(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const bool absolute = state.range(1) != 0;
    const std::string box = absolute ? "<div style='position:relative'><div style='position:absolute;left:4px;top:4px;"
                                       "width:200px'><p id=inner>text</p></div></div>"
                                     : "<div style='width:200px;height:40px;overflow:hidden'><p id=inner>text</p></div>";
    orvaneui::Document document;
    document.set_html(box + generated_page(elements));
    document.layout(1024, 768, nullptr);
    int step = 0;
    for (auto _ : state) {
        ++step;
        document.set_text_by_id("inner", "text that grows " + std::string(std::size_t(step % 97), 'x'));
        document.layout(1024, 768, nullptr);
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
    report(state, document, elements);
}
BENCHMARK(BM_RelayoutInsideFixedBox)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

// A layout with nothing changed since the last one, on the generated page
// whose row cells take `flex: 1 1 0` (a given basis) or `flex-grow: 1`
// (none). Goal: at most 20 us at 10,000 elements (0.1 ms with a given basis),
// no node laid out again and no step run.
void unchanged_layout(benchmark::State& state, orvaneui::Painter* painter) {
    const int elements = static_cast<int>(state.range(0));
    const char* cells = state.range(1) != 0 ? "<style>.row>*{flex:1 1 0}</style>" : "<style>.row>*{flex-grow:1}</style>";
    orvaneui::Document document;
    document.set_html(cells + generated_page(elements));
    document.layout(1024, 768, painter);
    for (auto _ : state) {
        document.layout(1024, 768, painter);
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
    report(state, document, elements);
}

void BM_UnchangedLayout(benchmark::State& state) { unchanged_layout(state, nullptr); }
void BM_UnchangedLayoutMeasured(benchmark::State& state) {
    MeasuringPainter m;
    unchanged_layout(state, &m.painter);
}
BENCHMARK(BM_UnchangedLayout)
    ->ArgNames({"elements", "given_basis"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnchangedLayoutMeasured)->ArgNames({"elements", "given_basis"})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// The first layout of a freshly loaded page (the load itself not timed).
void first_layout(benchmark::State& state, orvaneui::Painter* painter) {
    const int elements = static_cast<int>(state.range(0));
    const std::string html = generated_page(elements);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<orvaneui::Document>();
        document->set_html(html);
        state.ResumeTiming();
        document->layout(1024, 768, painter);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = elements;
}

void BM_FirstLayout(benchmark::State& state) { first_layout(state, nullptr); }
void BM_FirstLayoutMeasured(benchmark::State& state) {
    MeasuringPainter m;
    first_layout(state, &m.painter);
}
BENCHMARK(BM_FirstLayoutMeasured)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLayout)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
