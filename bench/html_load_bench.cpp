// Loading generated pages of 1,000 / 10,000 / 50,000 elements with a
// 300-rule stylesheet through Document::set_html (parse, stylesheets, root
// style, blocks): time per load and per element, and the bytes that stay live
// per element afterwards. Cost should grow linearly with the element count.
// Also the two rebuild paths that run on a loaded page: recollecting the
// blocks and rematching the whole body.
#include "document/block_recollection.hpp"
#include "document/document_impl.hpp"
#include "generated_page.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/memory.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using orvaneui::bench::generated_rules;

// `elements` elements in rows of four (div, label, span, input).
std::string generated_page(int elements) {
    std::string html = "<style>" + generated_rules() + "</style><main class=panel>";
    for (int i = 0; i < elements / 4; ++i) {
        const std::string n = std::to_string(i);
        html += "<div class='row c" + std::to_string(i % 300) + "' id=e" + std::to_string(i % 600) + "><label>Setting " +
                n + "</label><span class=c" + std::to_string((i * 7) % 300) + ">v" + n + "</span><input value=" + n +
                "></div>";
    }
    return html + "</main>";
}

void BM_SetHtml(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const std::string html = generated_page(elements);
    orvaneui::Document document;
    document.impl->viewport_width = 800;
    document.impl->viewport_height = 600;
    for (auto _ : state) {
        document.set_html(html);
        benchmark::DoNotOptimize(document.impl->blocks.data());
    }
    // Live bytes held by the loaded page: a fresh document before and after one load.
    const auto before = orvaneui::mem::stats().live_bytes;
    {
        orvaneui::Document probe;
        probe.impl->viewport_width = 800;
        probe.impl->viewport_height = 600;
        probe.set_html(html);
        const auto after = orvaneui::mem::stats().live_bytes;
        state.counters["live_bytes/element"] = double(after - before) / elements;
    }
    state.counters["us/element"] = benchmark::Counter(
        double(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["blocks"] = double(document.impl->blocks.size());
}
BENCHMARK(BM_SetHtml)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_Recollect(benchmark::State& state) {
    orvaneui::Document document;
    document.set_html(generated_page(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        orvaneui::detail::recollect_blocks_from_current_dom(*document.impl);
        benchmark::DoNotOptimize(document.impl->blocks.data());
    }
}
BENCHMARK(BM_Recollect)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RematchBody(benchmark::State& state) {
    orvaneui::Document document;
    document.set_html(generated_page(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(orvaneui::detail::rematch_stylesheet_matches_for_subtree(*document.impl, -1));
    }
}
BENCHMARK(BM_RematchBody)->Arg(10000)->Unit(benchmark::kMillisecond);

// Pages full of parse errors: n unclosed <button> start tags, then n stray
// end tags (lexbor's error records pile up in arrays that grow by a fixed
// step), against n well-formed <span></span>. Both should grow linearly.
void BM_SetHtmlParseErrors(benchmark::State& state) {
    const auto n = std::size_t(state.range(0));
    const bool errors = state.range(1) != 0;
    std::string html;
    if (errors) {
        for (std::size_t i = 0; i < n; ++i) html += "<button>";
        for (std::size_t i = 0; i < n; ++i) html += "</button>";
    } else {
        for (std::size_t i = 0; i < n; ++i) html += "<span></span>";
    }
    orvaneui::Document document;
    for (auto _ : state) {
        document.set_html(html);
        benchmark::DoNotOptimize(document.impl->blocks.data());
    }
    state.SetLabel(errors ? "button-errors" : "span-pairs");
}
BENCHMARK(BM_SetHtmlParseErrors)
    ->Args({25000, 1})
    ->Args({50000, 1})
    ->Args({100000, 1})
    ->Args({25000, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
