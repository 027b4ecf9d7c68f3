// What a virtual list costs when it scrolls, and what an unchanged
// immediate-mode run costs.
//
// The provider list (rows of 24 px, a 480 px viewport) is rebuilt after a
// one-row scroll, alternating between offsets 240 and 264, for 1,000 and
// 1,000,000 rows; the sink counts what the pass sends, and how much of it
// creates or removes nodes. The immediate-mode run draws 1,000 elements
// (100 sections of 9 rows, each with a text) that do not change; the run
// is timed alone and with the document's block rebuild (tick_imm).
//
// A string list of 1,000 and 1,000,000 names that did not change is built
// again at the same place.
//
// The sized list (on_item_size) takes the same scroll at 10^3 to 10^9 rows.
//
// Goals: the million-row rebuild within 2 x the thousand-row one and under
// 0.5 ms, sending only attribute and text changes (structural = 0); the
// sized list's rebuild within 2 x from 10^3 to 10^9 rows, asking only for
// the sizes of its window; the unchanged string list pass as cheap at a
// million names as at a thousand, sending nothing; the unchanged immediate
// run under 0.3 ms with zero DOM writes.
#include "orvaneui/document.hpp"
#include "orvaneui/imm_runtime.hpp"
#include "orvaneui/view.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace orvaneui;

// Counts what a pass sends, and apart from that what makes or drops nodes.
class ScrollSink : public ViewSink {
public:
    std::uint64_t sent = 0;
    std::uint64_t structural = 0;

    void reset() override { note(true); }
    void create_element(const WidgetNode&, const WidgetNode*, std::uint64_t) override { note(true); }
    void create_text(const WidgetNode&, const WidgetNode*, std::uint64_t) override { note(true); }
    void remove(const WidgetNode&) override { note(true); }
    void set_text(const WidgetNode&, std::string_view) override { note(false); }
    void set_attribute(const WidgetNode&, std::string_view, std::string_view) override { note(false); }
    void remove_attribute(const WidgetNode&, std::string_view) override { note(false); }
    void create_raw_html(const WidgetNode&, const WidgetNode*, std::uint64_t) override { note(true); }
    void set_raw_html(const WidgetNode&, std::string_view) override { note(false); }

private:
    void note(bool makes_or_drops) {
        ++sent;
        if (makes_or_drops) ++structural;
    }
};

// Builds the provider's list scrolled to 240 and 264 in turn (twice before
// the timing starts), one build per iteration; `before_timing` runs once
// the warm-up builds are done. Returns the builds timed.
template <class BeforeTiming>
std::uint64_t scroll_one_row(benchmark::State& state, VirtualListProvider& provider, ScrollSink& sink,
                             const BeforeTiming& before_timing) {
    std::int64_t offset = 240;
    View view(ViewTheme::Tavrin);
    view.set_scroll_provider([&](std::string_view, Axis) { return View::ScrollGeometry{offset, 480.0, true}; });
    const auto pass = [&] {
        view.begin(&sink);
        view.virtual_list("files", provider);
        view.end();
    };
    pass();
    offset = 264;
    pass();
    sink = ScrollSink();
    before_timing();
    std::uint64_t passes = 0;
    for (auto _ : state) {
        offset = offset == 240 ? 264 : 240;
        pass();
        ++passes;
    }
    return passes;
}

void BM_ProviderListOneRowScroll(benchmark::State& state) {
    const std::size_t rows = std::size_t(state.range(0));
    VirtualListProvider provider;
    provider.on_item_count = [rows] { return rows; };
    provider.on_item_text = [](std::size_t i) { return "Row " + std::to_string(i); };
    provider.on_is_selected = [](std::size_t i) { return i % 7 == 0; };
    ScrollSink sink;
    const std::uint64_t passes = scroll_one_row(state, provider, sink, [] {});
    state.counters["mutations"] = double(sink.sent) / double(passes);
    state.counters["structural"] = double(sink.structural) / double(passes);
}
BENCHMARK(BM_ProviderListOneRowScroll)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The same scroll over a sized list (on_item_size: rows of 20 and 28 px in
// turn) of 1,000 to 1,000,000,000 rows; the counter is the size calls per
// build.
void BM_SizedProviderListOneRowScroll(benchmark::State& state) {
    const std::size_t rows = std::size_t(state.range(0));
    std::uint64_t size_calls = 0;
    VirtualListProvider provider;
    provider.on_item_count = [rows] { return rows; };
    provider.on_item_size = [&size_calls](std::size_t i) {
        ++size_calls;
        return i % 2 == 0 ? 20.0 : 28.0;
    };
    provider.on_item_text = [](std::size_t i) { return "Row " + std::to_string(i); };
    ScrollSink sink;
    const std::uint64_t passes = scroll_one_row(state, provider, sink, [&] { size_calls = 0; });
    state.counters["size_calls"] = double(size_calls) / double(passes);
    state.counters["structural"] = double(sink.structural) / double(passes);
}
BENCHMARK(BM_SizedProviderListOneRowScroll)
    ->Arg(1000)
    ->Arg(1000000)
    ->Arg(1000000000)
    ->Unit(benchmark::kMicrosecond);

// A string list whose names did not change, built again as a host does after
// every event: the pass costs what its window costs, whatever the count.
void BM_StringListUnchangedPass(benchmark::State& state) {
    const std::size_t rows = std::size_t(state.range(0));
    std::vector<std::string> names;
    names.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) names.push_back("file-" + std::to_string(i) + ".txt");
    View view(ViewTheme::Tavrin);
    view.set_scroll_provider([](std::string_view, Axis) { return View::ScrollGeometry{240, 480.0, true}; });
    View::StringListOptions options;
    ScrollSink sink;
    const auto pass = [&] {
        view.begin(&sink);
        view.virtual_list("files", names, options);
        view.end();
    };
    pass();
    sink = ScrollSink();
    for (auto _ : state) pass();
    state.counters["mutations"] = double(sink.sent) / double(state.iterations());
}
BENCHMARK(BM_StringListUnchangedPass)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

constexpr int kSections = 100;
constexpr int kRowsPerSection = 9; // with its section: 10 elements, 1,000 in all

struct ImmPage {
    ImmPage() {
        for (int s = 0; s < kSections; ++s)
            for (int r = 0; r < kRowsPerSection; ++r) texts.push_back("Item " + std::to_string(s * 100 + r));
        document.set_imm_view([this] {
            detail::ImmRuntime& ui = *detail::imm_active_runtime();
            runtime = &ui;
            std::size_t n = 0;
            for (int s = 0; s < kSections; ++s) {
                ui.open_element("section", 1'000'000 + unsigned(s), "group");
                for (int r = 0; r < kRowsPerSection; ++r, ++n) {
                    ui.open_element("div", n, "row");
                    ui.append_text_to_current(texts[n]);
                    ui.register_click(n, [] {});
                    ui.close_element();
                }
                ui.close_element();
            }
        });
        document.tick_imm();
    }
    Document document;
    std::vector<std::string> texts;
    detail::ImmRuntime* runtime = nullptr;
};

void BM_ImmUnchangedRun(benchmark::State& state) {
    ImmPage page;
    const std::uint64_t before = page.runtime->dom_writes();
    for (auto _ : state) page.runtime->run_view_fn();
    state.counters["dom_writes"] = double(page.runtime->dom_writes() - before);
}
BENCHMARK(BM_ImmUnchangedRun)->Unit(benchmark::kMicrosecond);

void BM_ImmUnchangedTick(benchmark::State& state) {
    ImmPage page;
    const std::uint64_t before = page.runtime->dom_writes();
    for (auto _ : state) {
        page.document.invalidate_imm();
        page.document.tick_imm();
    }
    state.counters["dom_writes"] = double(page.runtime->dom_writes() - before);
}
BENCHMARK(BM_ImmUnchangedTick)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
