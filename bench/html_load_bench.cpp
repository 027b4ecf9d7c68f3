// Loading generated pages of 1,000 / 10,000 / 50,000 elements with a
// 300-rule stylesheet through Document::set_html (parse, stylesheets, root
// style, blocks): time per load and per element, and the bytes that stay live
// per element afterwards. Cost should grow linearly with the element count.
// The memory split includes the kept layout tree of the first layout.
// A list of 100,000 and 1,000,000 plain select rows: load, layout and the
// memory split per row; a select element of up to 100,000 options.
// Also the two rebuild paths that run on a loaded page: recollecting the
// blocks and rematching the whole body.
#include "document/block_recollection.hpp"
#include "document/document_impl.hpp"
#include "generated_page.hpp"
#include "load_memory.hpp"
#include "layout/kept_yoga_tree.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/memory.hpp"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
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

// Reloads into a document that already holds the page, as every iteration
// after the first does: without the warm-up load, sizes that run a single
// iteration would time a first load and the small ones a reload.
void BM_SetHtml(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const std::string html = generated_page(elements);
    orvaneui::Document document;
    orvaneui::detail::document_impl(document)->viewport_width = 800;
    orvaneui::detail::document_impl(document)->viewport_height = 600;
    document.set_html(html);
    for (auto _ : state) {
        document.set_html(html);
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
    // Live bytes held by the loaded page: a fresh document before and after one load.
    const auto before = orvaneui::mem::stats().live_bytes;
    {
        orvaneui::Document probe;
        orvaneui::detail::document_impl(probe)->viewport_width = 800;
        orvaneui::detail::document_impl(probe)->viewport_height = 600;
        probe.set_html(html);
        const auto after = orvaneui::mem::stats().live_bytes;
        state.counters["live_bytes/element"] = double(after - before) / elements;
    }
    state.counters["us/element"] = benchmark::Counter(
        double(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["blocks"] = double(orvaneui::detail::document_impl(document)->blocks.size());
}
BENCHMARK(BM_SetHtml)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The first load into a new document: its block list, style store and maps
// are allocated and touched for the first time (making and destroying the
// document is not timed).
void BM_SetHtmlFirstLoad(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const std::string html = generated_page(elements);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<orvaneui::Document>();
        orvaneui::detail::document_impl(*document)->viewport_width = 800;
        orvaneui::detail::document_impl(*document)->viewport_height = 600;
        state.ResumeTiming();
        document->set_html(html);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["us/element"] = benchmark::Counter(
        double(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetHtmlFirstLoad)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// --- memory per owner ---------------------------------------------------------

// Resident bytes of the process (freed heap memory handed back first).
double resident_bytes() {
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// Resident growth per element of one load of a fresh document, and who
// holds it (lexbor's DOM, style entries and sheets through the counted
// allocator; the block list; the rule index; the kept HTML text; the id map;
// the style store; the rest, which is the resolver's cache, the other maps
// and allocator overhead).
void count_load_memory(benchmark::State& state, const std::string& html, double elements) {
    const double rss_before = resident_bytes();
    const auto lexbor_before = orvaneui::mem::stats().live_bytes;
    orvaneui::Document document;
    orvaneui::detail::document_impl(document)->viewport_width = 800;
    orvaneui::detail::document_impl(document)->viewport_height = 600;
    document.set_html(html);
    const double rss = resident_bytes() - rss_before;
    const orvaneui::detail::DocumentImpl& doc = *orvaneui::detail::document_impl(document);
    const orvaneui::bench::LoadSplit split = orvaneui::bench::load_split(doc, lexbor_before);
    state.counters["rss/element"] = rss / elements;
    orvaneui::bench::report_load_split(state, split, elements, "", "/element");
    state.counters["rest/element"] = (rss - split.total()) / elements;
    // The first layout adds the kept Yoga tree (one node per block); the
    // resident growth of that layout beside the tree's own count.
    const double rss_loaded = resident_bytes();
    document.layout(800, 600, nullptr);
    state.counters["layout_rss/element"] = (resident_bytes() - rss_loaded) / elements;
    state.counters["kept_tree/element"] = double(doc.layout_tree ? doc.layout_tree->bytes() : 0) / elements;
}

// The generated page, once per size.
void BM_LoadMemory(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const std::string html = generated_page(elements);
    for (auto _ : state) count_load_memory(state, html, elements);
}
BENCHMARK(BM_LoadMemory)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- a list of many select rows -----------------------------------------------

// A multi-select list of `rows` plain rows, each one element with a value and
// its text.
std::string select_rows_page(int rows) {
    std::string html = "<style>body{margin:0} .tvr-list__item{display:flex;height:20px}</style>"
                       "<div id=list data-tvr-select=multi data-orv-name=list>";
    for (int i = 0; i < rows; ++i) html += "<div class=tvr-list__item data-tvr-value=v" + std::to_string(i) + ">row</div>";
    return html + "</div>";
}

// Loading the list (into a new document) and then laying it out without a
// painter, each timed once; and the memory split of its load per row.
void BM_SelectRowsLoad(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string html = select_rows_page(rows);
    for (auto _ : state) {
        auto document = std::make_unique<orvaneui::Document>();
        document->set_html(html);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["us/row"] = benchmark::Counter(
        double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SelectRowsLoad)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SelectRowsLayout(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    orvaneui::Document document;
    document.set_html(select_rows_page(rows));
    for (auto _ : state) document.layout(800, 600, nullptr);
    state.counters["us/row"] = benchmark::Counter(
        double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SelectRowsLayout)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SelectRowsMemory(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string html = select_rows_page(rows);
    for (auto _ : state) count_load_memory(state, html, rows);
}
BENCHMARK(BM_SelectRowsMemory)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A select element with 1,000 / 10,000 / 100,000 options through set_html:
// linear in the option count (lexbor's per-option selectedness pass once
// made it quadratic).
void BM_SelectOptionsLoad(benchmark::State& state) {
    const int options = static_cast<int>(state.range(0));
    std::string html = "<select id=s>";
    for (int i = 0; i < options; ++i) html += "<option value=v" + std::to_string(i) + ">Option</option>";
    html += "</select>";
    for (auto _ : state) {
        orvaneui::Document document;
        document.set_html(html);
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
    state.counters["us/option"] = benchmark::Counter(
        double(options), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SelectOptionsLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Recollect(benchmark::State& state) {
    orvaneui::Document document;
    document.set_html(generated_page(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        orvaneui::detail::recollect_blocks_from_current_dom(*orvaneui::detail::document_impl(document));
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
}
BENCHMARK(BM_Recollect)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RematchBody(benchmark::State& state) {
    orvaneui::Document document;
    document.set_html(generated_page(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(orvaneui::detail::rematch_stylesheet_matches_for_subtree(*orvaneui::detail::document_impl(document), -1));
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
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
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
