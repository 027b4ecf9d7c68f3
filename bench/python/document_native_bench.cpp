// The native side of bench/python/document_bench.py: the same work that the
// Python driver does through the module, called directly. BM_LoadAndLayout
// reloads the generated page of 10,000 elements and lays it out at
// 1280 x 800 without a painter; BM_SetAttributeById makes 10,000
// set_attribute_by_id calls on the laid-out page (the load is not timed).
// The script runs single iterations (--benchmark_min_time=0), each in a new
// document, as its Python runs are.
//
//   python_document_bench --write-page=PATH   writes the page and exits
#include "generated_page.hpp"
#include "orvaneui/document.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kElements = 10000;
constexpr int kMutations = 10000;
constexpr int kIds = 600; // the page's ids are e0 to e599
constexpr std::string_view kWritePage = "--write-page=";

const std::string& page() {
    static const std::string html = orvaneui::bench::generated_page(kElements);
    return html;
}

void BM_LoadAndLayout(benchmark::State& state) {
    orvaneui::Document document;
    document.set_html(page());
    document.layout(1280, 800, nullptr);
    for (auto _ : state) {
        document.set_html(page());
        document.layout(1280, 800, nullptr);
    }
}
BENCHMARK(BM_LoadAndLayout)->Unit(benchmark::kMillisecond);

// Every call changes the attribute: the value alternates per sweep of ids.
void BM_SetAttributeById(benchmark::State& state) {
    std::vector<std::string> ids;
    for (int i = 0; i < kIds; ++i) ids.push_back("e" + std::to_string(i));
    orvaneui::Document document;
    for (auto _ : state) {
        state.PauseTiming();
        document.set_html(page());
        document.layout(1280, 800, nullptr);
        state.ResumeTiming();
        for (int i = 0; i < kMutations; ++i) {
            benchmark::DoNotOptimize(
                document.set_attribute_by_id(ids[std::size_t(i % kIds)], "data-k", (i / kIds) % 2 ? "a" : "b"));
        }
    }
    state.counters["s/call"] = benchmark::Counter(
        double(kMutations), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetAttributeById)->Unit(benchmark::kMillisecond);

bool write_page(const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(page().data(), 1, page().size(), f) == page().size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]).starts_with(kWritePage)) {
        return write_page(argv[1] + kWritePage.size()) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
