// Document::dispatch on the generated 1,000 / 10,000 / 50,000-element pages,
// laid out once without a painter: a MouseMove that moves the hover between
// two rows under a :hover rule (the hover chain changes and both rows are
// restyled), a MouseMove that changes nothing, and a wheel event on the page
// made a scroll container. Goal: under 50 us per hover change at 10,000
// elements and nearly flat up to 50,000. Spans nested 1,000 / 10,000 /
// 100,000 deep: a MouseMove between the innermost text and empty page, so
// the whole hover chain leaves and joins at each move, on a page without
// :hover rules and on one where four spans of the chain carry one. Goal: at
// most 10 ms at 100,000 and linear in the depth.
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"

#include "generated_page.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace orvaneui;

// The centre of the n-th row (0-based) whose class has a :hover rule.
Point hover_row_centre(const Document& document, int n) {
    const detail::DocumentImpl& doc = *orvaneui::detail::document_impl(document);
    for (const Block& b : doc.blocks) {
        if (!detail::block_has_class(b, "row")) continue;
        for (const std::string& c : b.classes) {
            if (c.size() < 2 || c[0] != 'c' || std::atoi(c.c_str() + 1) % 5 != 4) continue;
            if (n-- != 0) continue;
            const Rect& r = detail::block_rect(doc, b);
            return {r.x + 4, r.y + r.h / 2};
        }
    }
    std::abort();
}

Event move(Point p) {
    Event e;
    e.type = EventType::MouseMove;
    e.pos = p;
    return e;
}

void laid_out(Document& document, int elements, const char* extra_css = "") {
    document.set_html(orvaneui::bench::generated_page(elements) + "<style>" + extra_css + "</style>");
    document.layout(1024, 768, nullptr);
}

void report(benchmark::State& state, const Document& document) {
    state.counters["us/event"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["blocks"] = double(orvaneui::detail::document_impl(document)->blocks.size());
}

void BM_MouseMoveHoverChange(benchmark::State& state) {
    Document document;
    laid_out(document, int(state.range(0)));
    const Event there = move(hover_row_centre(document, 0));
    const Event back = move(hover_row_centre(document, 1));
    document.dispatch(there);
    document.dispatch(back);
    bool flip = true; // the pointer is over `back`
    for (auto _ : state) {
        const DispatchResult r = document.dispatch(flip ? there : back);
        if (!r.redraw_requested) state.SkipWithError("the hover did not change");
        flip = !flip;
        benchmark::DoNotOptimize(document.take_dirty_rects());
    }
    report(state, document);
}
BENCHMARK(BM_MouseMoveHoverChange)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_MouseMoveNoChange(benchmark::State& state) {
    Document document;
    laid_out(document, int(state.range(0)));
    const Event here = move(hover_row_centre(document, 0));
    document.dispatch(here);
    for (auto _ : state) {
        const DispatchResult r = document.dispatch(here);
        if (r.redraw_requested) state.SkipWithError("the hover changed");
    }
    report(state, document);
}
BENCHMARK(BM_MouseMoveNoChange)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_MouseWheel(benchmark::State& state) {
    Document document;
    laid_out(document, int(state.range(0)), "main{height:760px;overflow:auto}");
    Event wheel;
    wheel.type = EventType::MouseWheel;
    wheel.pos = hover_row_centre(document, 0);
    bool down = true;
    for (auto _ : state) {
        wheel.wheel_dy = down ? -1.0f : 1.0f;
        const DispatchResult r = document.dispatch(wheel);
        if (!r.redraw_requested) state.SkipWithError("the wheel did not scroll");
        down = !down;
        benchmark::DoNotOptimize(document.take_dirty_rects());
    }
    report(state, document);
}
BENCHMARK(BM_MouseWheel)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// With `tips`, that many spans spread over the depth have class tip, which
// a :hover rule gives a background.
std::string nested_spans_page(int depth, int tips = 0) {
    std::string html = tips > 0 ? "<style>body{margin:0}.tip:hover{background:#eeeeee}</style><p>"
                                : "<style>body{margin:0}</style><p>";
    for (int i = 0; i < depth; ++i) html += tips > 0 && (i + 1) % (depth / tips) == 0 ? "<span class=tip>" : "<span>";
    html += "leaf";
    for (int i = 0; i < depth; ++i) html += "</span>";
    return html + "</p>";
}

void mouse_move_nested_spans(benchmark::State& state, int tips) {
    Document document;
    document.set_html(nested_spans_page(int(state.range(0)), tips));
    document.layout(1024, 768, nullptr);
    // The innermost block with an area: the leaf's text.
    const detail::DocumentImpl& doc = *orvaneui::detail::document_impl(document);
    const std::vector<Block>& blocks = doc.blocks;
    Point leaf{-1, -1};
    for (auto it = blocks.rbegin(); it != blocks.rend() && leaf.x < 0; ++it) {
        const Rect& r = detail::block_rect(doc, *it);
        if (r.w > 0 && r.h > 0) leaf = {r.x + r.w / 2, r.y + r.h / 2};
    }
    const Event in = move(leaf);
    const Event out = move({1000, 700});
    document.dispatch(out);
    bool inside = false;
    for (auto _ : state) {
        const DispatchResult r = document.dispatch(inside ? out : in);
        if (!r.redraw_requested) state.SkipWithError("the hover did not change");
        inside = !inside;
        benchmark::DoNotOptimize(document.take_dirty_rects());
    }
    report(state, document);
}

void BM_MouseMoveNestedSpans(benchmark::State& state) { mouse_move_nested_spans(state, 0); }
BENCHMARK(BM_MouseMoveNestedSpans)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MouseMoveNestedSpansFourHoverRules(benchmark::State& state) { mouse_move_nested_spans(state, 4); }
BENCHMARK(BM_MouseMoveNestedSpansFourHoverRules)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
