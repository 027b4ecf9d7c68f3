// One change on a loaded page, against a full load of the same page: a class
// change on one element, a text change, and a class change whose descendant
// selector restyles a 100-element subtree. A single-element change should
// cost under 1% of a load and not grow with the page (1,000 / 10,000 / 50,000
// elements).
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"
#include "orvaneui/document.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

std::string generated_page(int elements) {
    std::string html =
        "<style>.row{display:flex;padding:2px}.row.on{padding:4px;color:#4f8cff}.dark .cell{color:#eee}"
        ".cell{margin:1px}</style><main>";
    // A 100-element subtree the descendant rule reaches.
    html += "<section id=group>";
    for (int i = 0; i < 100; ++i) html += "<span class=cell>c</span>";
    html += "</section>";
    for (int i = 0; i < (elements - 100) / 2; ++i) {
        html += "<div class=row id=r" + std::to_string(i) + "><span>v" + std::to_string(i) + "</span></div>";
    }
    return html + "</main>";
}

using Clock = std::chrono::steady_clock;

struct LoadedPage {
    orvaneui::Document document;
    double load_us = 0;
    explicit LoadedPage(int elements) {
        orvaneui::detail::document_impl(document)->viewport_width = 800;
        orvaneui::detail::document_impl(document)->viewport_height = 600;
        const std::string html = generated_page(elements);
        const auto start = Clock::now();
        document.set_html(html);
        load_us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    lxb_dom_element_t* by_id(const char* id) { return orvaneui::detail::find_dom_element_by_id(*orvaneui::detail::document_impl(document), id); }
};

void BM_FullLoad(benchmark::State& state) {
    const std::string html = generated_page(static_cast<int>(state.range(0)));
    orvaneui::Document document;
    for (auto _ : state) document.set_html(html);
}
BENCHMARK(BM_FullLoad)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Reports one change as a percentage of the page's own full load.
template <class Change>
void run_changes(benchmark::State& state, const LoadedPage& page, Change change) {
    const auto start = Clock::now();
    for (auto _ : state) change();
    const double per_change_us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                                 double(state.iterations());
    state.counters["pct_of_load"] = 100.0 * per_change_us / page.load_us;
}

void BM_ClassChange(benchmark::State& state) {
    LoadedPage page(static_cast<int>(state.range(0)));
    lxb_dom_element_t* row = page.by_id("r7");
    bool on = false;
    run_changes(state, page, [&] {
        on = !on;
        orvaneui::detail::set_attribute_on_element(*orvaneui::detail::document_impl(page.document), row, "class", on ? "row on" : "row");
    });
}
BENCHMARK(BM_ClassChange)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same through the public by-id call, element lookup included; the row
// sits in the middle of the page.
void BM_ClassChangeById(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    LoadedPage page(elements);
    const std::string id = "r" + std::to_string((elements - 100) / 4);
    bool on = false;
    run_changes(state, page, [&] {
        on = !on;
        page.document.set_attribute_by_id(id, "class", on ? "row on" : "row");
    });
}
BENCHMARK(BM_ClassChangeById)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The first change right after a load: nothing may be built on demand then
// (an index over the whole page would show here as a spike).
void BM_FirstClassChangeByIdAfterLoad(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const std::string html = generated_page(elements);
    const std::string id = "r" + std::to_string((elements - 100) / 4);
    orvaneui::Document document;
    orvaneui::detail::document_impl(document)->viewport_width = 800;
    orvaneui::detail::document_impl(document)->viewport_height = 600;
    for (auto _ : state) {
        state.PauseTiming();
        document.set_html(html);
        state.ResumeTiming();
        document.set_attribute_by_id(id, "class", "row on");
    }
}
BENCHMARK(BM_FirstClassChangeByIdAfterLoad)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

void BM_TextChange(benchmark::State& state) {
    LoadedPage page(static_cast<int>(state.range(0)));
    lxb_dom_element_t* row = page.by_id("r7");
    lxb_dom_element_t* span = lxb_dom_interface_element(lxb_dom_node_first_child(lxb_dom_interface_node(row)));
    int n = 0;
    run_changes(state, page, [&] {
        orvaneui::detail::set_text_on_element(*orvaneui::detail::document_impl(page.document), span, (n++ & 1) ? "one" : "two");
    });
}
BENCHMARK(BM_TextChange)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_SubtreeChange(benchmark::State& state) {
    LoadedPage page(static_cast<int>(state.range(0)));
    lxb_dom_element_t* group = page.by_id("group");
    bool dark = false;
    run_changes(state, page, [&] {
        dark = !dark;
        orvaneui::detail::set_attribute_on_element(*orvaneui::detail::document_impl(page.document), group, "class", dark ? "dark" : "");
    });
}
BENCHMARK(BM_SubtreeChange)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A class no selector names, set on the element at depth 5,000 of a
// 10,000-level nested page: one block's change, whatever lies below it.
void BM_UnusedClassDeep(benchmark::State& state) {
    std::string html = "<style>.row{padding:1px}.deep .x{color:red}</style>";
    const int depth = static_cast<int>(state.range(0));
    for (int i = 0; i < depth; ++i) html += i == depth / 2 ? "<div id=mid>" : "<div>";
    html += "x";
    for (int i = 0; i < depth; ++i) html += "</div>";
    orvaneui::Document document;
    orvaneui::detail::document_impl(document)->viewport_width = 800;
    orvaneui::detail::document_impl(document)->viewport_height = 600;
    document.set_html(html);
    lxb_dom_element_t* mid = orvaneui::detail::find_dom_element_by_id(*orvaneui::detail::document_impl(document), "mid");
    bool on = false;
    for (auto _ : state) {
        on = !on;
        orvaneui::detail::set_attribute_on_element(*orvaneui::detail::document_impl(document), mid, "class", on ? "unused" : "");
    }
}
BENCHMARK(BM_UnusedClassDeep)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A class no selector names, changed through the public by-id call on the
// innermost of `depth` nested boxes (laid out once before): nothing restyles
// or moves, so the change should cost at depth 5,000 what it costs at depth
// 10. The layout pass that may follow is measured by the layout benches.
void BM_UnusedClassAtDepth(benchmark::State& state) {
    std::string html = "<style>.row{padding:1px}.deep .x{color:red}</style>";
    const int depth = static_cast<int>(state.range(0));
    for (int i = 0; i < depth; ++i) html += i == depth - 1 ? "<div id=leaf>" : "<div>";
    html += "x";
    for (int i = 0; i < depth; ++i) html += "</div>";
    orvaneui::Document document;
    document.set_html(html);
    document.layout(800, 600, nullptr);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        document.set_attribute_by_id("leaf", "class", on ? "unused" : "");
    }
}
BENCHMARK(BM_UnusedClassAtDepth)->Arg(10)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
