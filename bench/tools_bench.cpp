// Devtools bridge costs on the UI thread (the per-frame checks and telemetry
// pushes, which must not allocate), the server's request parsing, and the
// executor's replies on a 10,000-element page.
#include "devtools/bridge.hpp"
#include "devtools/json.hpp"
#include "generated_page.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/tools.hpp"
#include "orvaneui/tools_pump.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <new>
#include <string>

namespace {

// Times small devtools operations and, for three of them, counts heap use: the replaced operator
// new bumps this counter and an AllocationCounter reports the difference over its lifetime. The
// executor benchmarks share one large page; each iteration queues a command, lets tools_pump
// answer it on that page and takes the reply. The counter is process-wide, so allocations of other
// threads would be counted too, and it is atomic for that reason.
std::atomic<unsigned long long> g_allocations{0};

} // namespace

// Counting replacement of the global allocation functions (GCC cannot see
// that the replaced new and delete match).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // The library's default array and nothrow forms forward to this function, so they are counted
    // as well; the forms for over-aligned types do not and stay uncounted. Relaxed order is
    // enough, as the counter guards no other data.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Allocations per iteration as a counter next to the time.
struct AllocationCounter {
    // The count starts here, so whatever a benchmark sets up must come before this object to stay
    // out of the result.
    explicit AllocationCounter(benchmark::State& state) : state_(state), start_(g_allocations.load()) {}
    ~AllocationCounter() {
        // The right side is evaluated before the map entry is made, so adding the counter does not
        // count itself. kAvgIterations divides by the iterations: 500 allocations in 1,000
        // iterations read 0.5.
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
        // A fresh reader and value in each iteration make every parse cover the whole request from
        // its first byte.
        orvaneui::detail::JsonReader reader{request.data(), request.data() + request.size(),
                                            orvaneui::detail::kJsonNestingBudget};
        orvaneui::detail::JsonValue value;
        benchmark::DoNotOptimize(orvaneui::detail::json_parse_value(reader, value));
        // The result of member is dereferenced unchecked, so the request above must keep its
        // params object.
        benchmark::DoNotOptimize(orvaneui::detail::json_node_id_param(*value.member("params")));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}
BENCHMARK(BM_ToolsParseRequest);

void BM_ToolsJsonEscape(benchmark::State& state) {
    std::string text;
    // Each line holds quotes, a tab, a backslash and a newline, characters that JSON strings must
    // escape, among plain runs.
    for (int i = 0; i < 64; ++i) text += "<div class=\"row\">\tcell \\ value</div>\n";
    std::string out;
    for (auto _ : state) {
        // Clearing keeps the capacity, so after the first iteration the time is that of escaping
        // and not of growing the buffer.
        out.clear();
        orvaneui::detail::tools_json_escape(out, text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ToolsJsonEscape);

// --- the executor --------------------------------------------------------------------

using orvaneui::detail::ToolsCommandKind;

// generated_page(10000) and a list of 512 items, laid out once.
struct PumpPage {
    PumpPage() {
        std::string html = orvaneui::bench::generated_page(10000) + "<ul id=wide>";
        for (int i = 0; i < 512; ++i) html += "<li>item " + std::to_string(i) + "</li>";
        doc.set_html(html + "</ul>");
        doc.layout(1280, 800, nullptr);
    }
    // Packs a handle into the three numbers that a command's nid takes, in the order document,
    // slot, generation.
    std::array<std::uint32_t, 3> nid(std::string_view id) {
        const orvaneui::DomHandle h = doc.weak_handle_for_id(id);
        return {h.document_id, h.node_slot, h.generation};
    }
    orvaneui::Document doc;
};

// The page is built on the first call and kept for the whole run. Callers fetch it ahead of their
// timed loop, so the build is not timed.
PumpPage& pump_page() {
    static PumpPage page;
    return page;
}

// One command through the queues and the pump; the reply's size as bytes.
void run_pump(benchmark::State& state, ToolsCommandKind kind, std::array<std::uint32_t, 3> nid) {
    PumpPage& page = pump_page();
    orvaneui::detail::ToolsBridge& bridge = orvaneui::detail::tools_bridge();
    orvaneui::detail::ToolsCommand command;
    command.id = 1;
    command.kind = kind;
    command.nid = nid;
    std::deque<orvaneui::detail::ToolsResponseQueue::Entry> replies;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bridge.commands.try_push(command);
        orvaneui::tools_pump(page.doc);
        bridge.responses.take(replies);
        // Only the size from the last iteration is reported; 0 means that replies was empty after
        // the last take.
        bytes = replies.empty() ? 0 : replies.front().second.size();
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}

void BM_ToolsPumpIdle(benchmark::State& state) {
    // Fetched before the counter starts; otherwise building the page could show up as allocations
    // of the idle pump.
    PumpPage& page = pump_page();
    AllocationCounter count(state);
    for (auto _ : state) orvaneui::tools_pump(page.doc);
}
BENCHMARK(BM_ToolsPumpIdle);

void BM_ToolsPumpDocument(benchmark::State& state) { run_pump(state, ToolsCommandKind::DomDocument, {}); }
BENCHMARK(BM_ToolsPumpDocument)->Unit(benchmark::kMicrosecond);

void BM_ToolsPumpChildren512(benchmark::State& state) {
    run_pump(state, ToolsCommandKind::DomChildren, pump_page().nid("wide"));
}
BENCHMARK(BM_ToolsPumpChildren512)->Unit(benchmark::kMicrosecond);

void BM_ToolsPumpHtml(benchmark::State& state) { run_pump(state, ToolsCommandKind::DomHtml, {}); }
BENCHMARK(BM_ToolsPumpHtml)->Unit(benchmark::kMicrosecond);

void BM_ToolsPumpBoxModel(benchmark::State& state) {
    // The handle is looked up once, before the loop, and the id has to exist in the pump page, as
    // nothing here checks the lookup.
    run_pump(state, ToolsCommandKind::CssBoxModel, pump_page().nid("e5"));
}
BENCHMARK(BM_ToolsPumpBoxModel)->Unit(benchmark::kMicrosecond);

void BM_ToolsPumpStylesheets(benchmark::State& state) { run_pump(state, ToolsCommandKind::Stylesheets, {}); }
BENCHMARK(BM_ToolsPumpStylesheets)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
