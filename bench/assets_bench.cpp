// The embedded Tavrin files: inflating each record, the bundle alone and all
// six at once; and loading a page of 200 Tavrin widgets with the bundle as
// the user stylesheet against the same page with the user-agent sheet only.
// Goals: the bundle inflates in under 1 ms, all six files in under 5 ms, and
// the page with the bundle loads in at most 1.5 x the time without it.
#include "app/tavrin/asset_record.hpp"
#include "tavrin_widget_page.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/tavrin.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using orvaneui::tavrin::kAssetRecordCount;
using orvaneui::tavrin::kAssetRecords;

void BM_InflateAsset(benchmark::State& state) {
    const auto& record = kAssetRecords[std::size_t(state.range(0))];
    state.SetLabel(record.path);
    for (auto _ : state) {
        std::string file = orvaneui::tavrin::inflate_asset(record);
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(record.size));
}
BENCHMARK(BM_InflateAsset)->DenseRange(0, int(kAssetRecordCount) - 1)->Unit(benchmark::kMicrosecond);

void BM_CssBundle(benchmark::State& state) {
    for (auto _ : state) {
        std::string css = orvaneui::tavrin::css_bundle();
        benchmark::DoNotOptimize(css.data());
    }
}
BENCHMARK(BM_CssBundle)->Unit(benchmark::kMicrosecond);

void BM_InflateAllAssets(benchmark::State& state) {
    for (auto _ : state) {
        for (std::size_t i = 0; i < kAssetRecordCount; ++i) {
            std::string file = orvaneui::tavrin::load(kAssetRecords[i].path);
            benchmark::DoNotOptimize(file.data());
        }
    }
}
BENCHMARK(BM_InflateAllAssets)->Unit(benchmark::kMicrosecond);

// Reloads the page into a document that already holds it, with the bundle
// installed (first argument 1) or the user-agent sheet alone (0), and lays
// it out afterwards when the second argument is 1.
void BM_LoadWidgetPage(benchmark::State& state) {
    const bool bundle = state.range(0) != 0, lay_out = state.range(1) != 0;
    state.SetLabel(std::string(bundle ? "tavrin bundle" : "user-agent sheet only") + (lay_out ? ", laid out" : ""));
    const std::string html = orvaneui::bench::tavrin_widget_page();
    orvaneui::Document document;
    if (bundle) orvaneui::tavrin::apply(document);
    document.set_html(html);
    document.layout(1280, 800, nullptr);
    for (auto _ : state) {
        document.set_html(html);
        if (lay_out) document.layout(1280, 800, nullptr);
        benchmark::DoNotOptimize(document.content_size());
    }
}
BENCHMARK(BM_LoadWidgetPage)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
