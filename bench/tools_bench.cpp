// Devtools bridge costs on the UI thread (the per-frame checks and telemetry
// pushes, which must not allocate) and the server's request parsing.
#include "devtools/json.hpp"
#include "orvaneui/tools.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<unsigned long long> g_allocations{0};

} // namespace

// Counting replacement of the global allocation functions (GCC cannot see
// that the replaced new and delete match).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Allocations per iteration as a counter next to the time.
struct AllocationCounter {
    explicit AllocationCounter(benchmark::State& state) : state_(state), start_(g_allocations.load()) {}
    ~AllocationCounter() {
        state_.counters["allocs_per_iter"] = benchmark::Counter(
            static_cast<double>(g_allocations.load() - start_), benchmark::Counter::kAvgIterations);
    }
    benchmark::State& state_;
    unsigned long long start_;
};

// What an idle frame asks when no viewer is connected.
void BM_ToolsFrameChecks(benchmark::State& state) {
    AllocationCounter count(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(orvaneui::tools_has_pending());
        benchmark::DoNotOptimize(orvaneui::tools::wants_telemetry());
    }
}
BENCHMARK(BM_ToolsFrameChecks);

void BM_ToolsPushFrame(benchmark::State& state) {
    orvaneui::FrameTelemetry frame;
    orvaneui::tools::push_frame(frame); // the bridge state exists before counting
    AllocationCounter count(state);
    for (auto _ : state) {
        ++frame.frame;
        orvaneui::tools::push_frame(frame);
    }
}
BENCHMARK(BM_ToolsPushFrame);

void BM_ToolsParseRequest(benchmark::State& state) {
    const std::string request = "{\"method\":\"dom.children\",\"id\":1234,\"params\":{\"nid\":[3,1042,7]}}";
    for (auto _ : state) {
        orvaneui::detail::JsonReader reader{request.data(), request.data() + request.size(),
                                            orvaneui::detail::kJsonNestingBudget};
        orvaneui::detail::JsonValue value;
        benchmark::DoNotOptimize(orvaneui::detail::json_parse_value(reader, value));
        benchmark::DoNotOptimize(orvaneui::detail::json_node_id_param(*value.member("params")));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}
BENCHMARK(BM_ToolsParseRequest);

void BM_ToolsJsonEscape(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 64; ++i) text += "<div class=\"row\">\tcell \\ value</div>\n";
    std::string out;
    for (auto _ : state) {
        out.clear();
        orvaneui::detail::tools_json_escape(out, text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ToolsJsonEscape);

} // namespace

BENCHMARK_MAIN();
