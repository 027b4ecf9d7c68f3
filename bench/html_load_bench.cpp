// Loading a generated 5,000-element page through Document::set_html (parse,
// three stylesheets, root style, blocks), and the two rebuild paths that run
// on a loaded page: recollecting the blocks and rematching the whole body.
#include "document/block_recollection.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRows = 1000;

std::string generated_page() {
    std::string html = "<style>:root{--gap:4px}.row{display:flex;padding:calc(var(--gap) * 2)}"
                       ".row.even{background:#222}.row label{width:120px}#r7 input{width:50px}"
                       ".hint::before{content:'Tip: '}@media (min-width:600px){.row{margin-top:2px}}</style>"
                       "<main class=panel>";
    for (int i = 0; i < kRows; ++i) {
        html += "<div class='row" + std::string(i % 2 == 0 ? " even" : "") + "' id=r" + std::to_string(i) +
                "><label>Setting " + std::to_string(i) + "</label><input value=v" + std::to_string(i) +
                "><p class=hint style='color:#888'>Hint</p></div>";
    }
    return html + "</main>";
}

void BM_SetHtml(benchmark::State& state) {
    const std::string html = generated_page();
    orvaneui::Document document;
    document.impl->viewport_width = 800;
    document.impl->viewport_height = 600;
    for (auto _ : state) {
        document.set_html(html);
        benchmark::DoNotOptimize(document.impl->blocks.data());
    }
    state.counters["blocks"] = double(document.impl->blocks.size());
}
BENCHMARK(BM_SetHtml)->Unit(benchmark::kMillisecond);

void BM_Recollect(benchmark::State& state) {
    orvaneui::Document document;
    document.set_html(generated_page());
    for (auto _ : state) {
        orvaneui::detail::recollect_blocks_from_current_dom(*document.impl);
        benchmark::DoNotOptimize(document.impl->blocks.data());
    }
}
BENCHMARK(BM_Recollect)->Unit(benchmark::kMillisecond);

void BM_RematchBody(benchmark::State& state) {
    orvaneui::Document document;
    document.set_html(generated_page());
    for (auto _ : state) {
        benchmark::DoNotOptimize(orvaneui::detail::rematch_stylesheet_matches_for_subtree(*document.impl, -1));
    }
}
BENCHMARK(BM_RematchBody)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
