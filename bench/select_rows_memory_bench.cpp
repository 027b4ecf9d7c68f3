// What a select row costs next to a plain element: heap bytes per row (glibc's
// mallinfo2, so lexbor's and Yoga's allocations count too) of a list of
// 10,000 / 100,000 rows, loaded and laid out, and after a click on a row,
// for plain `<div>row</div>` rows and for rows of a multi-select list; and
// the time of a click on a select row (press, release and the layout that
// follows): the first click, which marks every row, and later clicks,
// alternating between two rows so that every click changes the selection of
// two rows. Goal: a select row within reach of a plain element's bytes, and
// a later click costing what its two rows cost besides what a click costs
// on any long list (the pointer chain's restyle, hit index and layout).
#include "rows_list_page.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace orvaneui;

constexpr int kWidth = 1024, kHeight = 768, kRowHeight = 20;

std::string rows_page(int rows, bool select) { return bench::rows_list_page(rows, select); }

std::size_t heap_bytes() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The process's resident peak in bytes ("VmHWM"), and its reset to the
// current size, so that a peak can be taken over one step (Linux only; 0
// where /proc does not tell).
double resident_peak() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    }
    return 0;
}
void reset_resident_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void click(Document& document, int row) {
    Event e;
    e.type = EventType::MouseDown;
    e.pos = {10, row * kRowHeight + kRowHeight / 2};
    document.dispatch(e);
    e.type = EventType::MouseUp;
    document.dispatch(e);
    document.layout(kWidth, kHeight, nullptr);
}

void row_bytes(benchmark::State& state, bool select) {
    const int rows = int(state.range(0));
    const std::string html = rows_page(rows, select);
    double loaded = 0, clicked = 0;
    for (auto _ : state) {
        const std::size_t before = heap_bytes();
        auto document = std::make_unique<Document>();
        document->attach_script(DocumentScript::UiControls);
        document->set_html(html);
        document->layout(kWidth, kHeight, nullptr);
        loaded = double(heap_bytes() - before) / rows;
        click(*document, 1);
        clicked = double(heap_bytes() - before) / rows;
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_row"] = loaded;
    state.counters["bytes_per_row_clicked"] = clicked;
}

void BM_PlainRowBytes(benchmark::State& s) { row_bytes(s, false); }
void BM_SelectRowBytes(benchmark::State& s) { row_bytes(s, true); }
BENCHMARK(BM_PlainRowBytes)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectRowBytes)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Also the resident peak over the click, above the loaded document
// ("click_peak_bytes": what the click's temporaries and the state it builds
// take at their height) and in all ("peak_bytes").
void BM_SelectRowFirstClick(benchmark::State& state) {
    const std::string html = rows_page(int(state.range(0)), true);
    double click_peak = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>();
        document->attach_script(DocumentScript::UiControls);
        document->set_html(html);
        document->layout(kWidth, kHeight, nullptr);
        malloc_trim(0);
        reset_resident_peak();
        const double loaded = resident_peak();
        state.ResumeTiming();
        click(*document, 1);
        state.PauseTiming();
        peak = resident_peak();
        click_peak = peak - loaded;
        document.reset();
        state.ResumeTiming();
    }
    state.counters["click_peak_bytes"] = click_peak;
    state.counters["peak_bytes"] = peak;
}
BENCHMARK(BM_SelectRowFirstClick)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SelectRowClick(benchmark::State& state) {
    Document document;
    document.attach_script(DocumentScript::UiControls);
    document.set_html(rows_page(int(state.range(0)), true));
    document.layout(kWidth, kHeight, nullptr);
    click(document, 2); // marks every row
    document.take_widget_changes();
    int row = 1;
    for (auto _ : state) {
        click(document, row);
        row = 3 - row;
        if (document.take_widget_changes().empty()) state.SkipWithError("the click selected nothing");
    }
}
BENCHMARK(BM_SelectRowClick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
