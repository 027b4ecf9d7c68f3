// Document::draw of the generated page (1,000 / 10,000 / 50,000 elements)
// into the recording painter: record, finalise and hash one whole frame per
// iteration. Goal: under 0.5 us per painted block at 10,000 elements, cost
// linear in the element count.
#include "document/document_impl.hpp"
#include "generated_page.hpp"
#include "orvaneui/document.hpp"
#include "paint/display_list_builder.hpp"

#include <benchmark/benchmark.h>

namespace {

void BM_DrawRecorded(benchmark::State& state) {
    orvaneui::Document document;
    document.set_html(orvaneui::bench::generated_page(static_cast<int>(state.range(0))));
    document.layout(1024, 768, nullptr);
    orvaneui::detail::DisplayListBuilder builder;
    for (auto _ : state) {
        builder.begin_frame(1024, 768, 1);
        document.draw(builder);
        builder.end_frame();
        benchmark::DoNotOptimize(builder.list().hash);
    }
    const double blocks = double(orvaneui::detail::document_impl(document)->blocks.size());
    state.counters["blocks"] = blocks;
    state.counters["commands"] = double(builder.list().commands.size());
    state.counters["us/block"] =
        benchmark::Counter(blocks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawRecorded)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
