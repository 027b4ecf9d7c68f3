// Hostile nesting: flex boxes alternating row and column with 1px padding,
// several levels deep, and spans nested 1,000 / 10,000 / 100,000 deep, each
// laid out and drawn (into the recording painter) separately. Goals: every
// shape linear in its node count; 100,000 nested spans lay out and draw
// under 1 s each.
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "paint/display_list_builder.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string alternating_flex_page(int depth) {
    std::string html;
    for (int i = 0; i < depth; ++i) {
        html += i % 2 == 0 ? "<div style='display:flex;flex-direction:row;padding:1px'>"
                           : "<div style='display:flex;flex-direction:column;padding:1px'>";
    }
    html += "leaf";
    for (int i = 0; i < depth; ++i) html += "</div>";
    return html;
}

std::string nested_spans_page(int depth) {
    std::string html = "<p>";
    for (int i = 0; i < depth; ++i) html += "<span>";
    html += "leaf";
    for (int i = 0; i < depth; ++i) html += "</span>";
    return html + "</p>";
}

void report(benchmark::State& state, const orvaneui::Document& document, int nodes) {
    state.counters["blocks"] = double(orvaneui::detail::document_impl(document)->blocks.size());
    state.counters["us/node"] = benchmark::Counter(
        double(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void time_layout(benchmark::State& state, const std::string& html) {
    orvaneui::Document document;
    document.set_html(html);
    for (auto _ : state) {
        document.layout(1024, 768, nullptr);
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
    report(state, document, int(state.range(0)));
}

void time_draw(benchmark::State& state, const std::string& html) {
    orvaneui::Document document;
    document.set_html(html);
    document.layout(1024, 768, nullptr);
    orvaneui::detail::DisplayListBuilder builder;
    for (auto _ : state) {
        builder.begin_frame(1024, 768, 1);
        document.draw(builder);
        builder.end_frame();
        benchmark::DoNotOptimize(builder.list().hash);
    }
    report(state, document, int(state.range(0)));
}

void BM_LayoutAlternatingFlex(benchmark::State& state) {
    time_layout(state, alternating_flex_page(int(state.range(0))));
}
BENCHMARK(BM_LayoutAlternatingFlex)->Arg(10)->Arg(14)->Arg(18)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LayoutNestedSpans(benchmark::State& state) { time_layout(state, nested_spans_page(int(state.range(0)))); }
BENCHMARK(BM_LayoutNestedSpans)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DrawNestedSpans(benchmark::State& state) { time_draw(state, nested_spans_page(int(state.range(0)))); }
BENCHMARK(BM_DrawNestedSpans)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
