// Hostile nesting. Flex boxes alternating row and column with 1px padding,
// past the 512 levels where the paddings overflow the 1024px viewport too;
// the same with a line of text beside each nested box, where each box is
// asked for its size under ever more distinct bounds (goals: 26 levels at
// most 3 ms, 100 levels at most 20 ms, at most 1.1x per level from 10 to 100,
// and a change inside at most its first layout). Spans nested 1,000 / 10,000 / 100,000 deep, laid
// out (with a text-measuring painter, as a window does, and without one,
// where no baseline callbacks are set and Yoga walks down to the leaf for
// the baseline at every level) and drawn separately into the recording
// painter. Goals: each shape linear in its node count; 100,000 nested spans
// lay out and draw under 1 s each. Boxes nested deep, each translated and
// scrolled: the transform, clip and dirty rectangle of the leaf asked for
// alone, each one walk up rather than a walk up per ancestor.
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/effective_transform.hpp"
#include "layout/clip_geometry.hpp"
#include "orvaneui/document.hpp"
#include "paint/display_list_builder.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/null_nanovg.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string alternating_flex_page(int depth, const char* beside, const char* box_style = "") {
    std::string html;
    for (int i = 0; i < depth; ++i) {
        html += i % 2 == 0 ? "<div style='display:flex;flex-direction:row;padding:1px;"
                           : "<div style='display:flex;flex-direction:column;padding:1px;";
        html += box_style;
        html += "'>";
        html += beside;
    }
    html += "<span id=leaf>leaf</span>";
    for (int i = 0; i < depth; ++i) html += "</div>";
    return html;
}

std::string nested_spans_page(int depth) {
    std::string html = "<p>";
    for (int i = 0; i < depth; ++i) html += "<span>";
    html += "leaf";
    for (int i = 0; i < depth; ++i) html += "</span>";
    return html + "</p>";
}

// Every level translated and clipping with a scroll offset of its own.
std::string nested_transforms_page(int depth) {
    std::string html = "<style>div{transform:translate(1px,0);overflow:auto;padding:1px}</style>";
    for (int i = 0; i < depth; ++i) html += "<div>";
    html += "leaf";
    for (int i = 0; i < depth; ++i) html += "</div>";
    return html;
}

void report(benchmark::State& state, const orvaneui::Document& document, int nodes) {
    state.counters["blocks"] = double(orvaneui::detail::document_impl(document)->blocks.size());
    state.counters["us/node"] = benchmark::Counter(
        double(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The first layout of a freshly loaded page each time: a kept layout tree
// would answer a second one from Yoga's caches. Deep trees are laid out on a
// thread of their own: wall time counts.
void time_layout(benchmark::State& state, const std::string& html, bool measured, int width = 1024) {
    orvaneui::test::NullNanoVG vg;
    orvaneui::detail::register_default_font(vg.get());
    orvaneui::detail::NanoVGPainter painter(vg.get());
    orvaneui::Painter* p = measured ? &painter : nullptr;
    auto document = std::make_unique<orvaneui::Document>();
    for (auto _ : state) {
        state.PauseTiming();
        document = std::make_unique<orvaneui::Document>();
        document->set_html(html);
        state.ResumeTiming();
        document->layout(width, 768, p);
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(*document)->blocks.data());
    }
    report(state, *document, int(state.range(0)));
}

void time_draw(benchmark::State& state, const std::string& html) {
    orvaneui::test::NullNanoVG vg;
    orvaneui::detail::register_default_font(vg.get());
    orvaneui::detail::NanoVGPainter painter(vg.get());
    orvaneui::Document document;
    document.set_html(html);
    document.layout(1024, 768, &painter);
    orvaneui::detail::DisplayListBuilder builder;
    for (auto _ : state) {
        builder.begin_frame(1024, 768, 1);
        document.draw(builder);
        builder.end_frame();
        benchmark::DoNotOptimize(builder.list().hash);
    }
    report(state, document, int(state.range(0)));
}

void BM_LayoutAlternatingFlex(benchmark::State& state) {
    time_layout(state, alternating_flex_page(int(state.range(0)), ""), true);
}
BENCHMARK(BM_LayoutAlternatingFlex)
    ->Arg(100)
    ->Arg(500)
    ->Arg(512)
    ->Arg(513)
    ->Arg(514)
    ->Arg(1000)
    ->Arg(2000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_LayoutAlternatingFlexWithText(benchmark::State& state) {
    time_layout(state, alternating_flex_page(int(state.range(0)), "text"), true);
}
BENCHMARK(BM_LayoutAlternatingFlexWithText)
    ->Arg(10)
    ->Arg(14)
    ->Arg(18)
    ->Arg(22)
    ->Arg(26)
    ->Arg(50)
    ->Arg(100)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same page laid out 320 px wide (the document fuzz target's width):
// narrower than its content from about 10 levels on. Each column box
// keeps its automatic minimum (the width of its content) and the rows
// overflow rather than squeeze it, so nothing wraps and the cost stays
// linear. Where the boxes may shrink below it (min-width: 0, or no painter,
// where no minimum is worked out and text breaks anywhere), the texts deep
// inside wrap and the bounds a box is asked under multiply with each level,
// until Yoga's bound on the distinct measurements of a node in one pass
// answers further ones from the nearest: linear again past some 20 levels.
void BM_LayoutAlternatingFlexWithTextSqueezed(benchmark::State& state) {
    time_layout(state, alternating_flex_page(int(state.range(0)), "text"), true, 320);
}
BENCHMARK(BM_LayoutAlternatingFlexWithTextSqueezed)
    ->Arg(10)
    ->Arg(26)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Second argument 0: boxes with min-width: 0, measured; 1: unmeasured.
void BM_LayoutAlternatingFlexWithTextSqueezedBelowMinimum(benchmark::State& state) {
    const bool measured = state.range(1) == 0;
    time_layout(state, alternating_flex_page(int(state.range(0)), "text", measured ? "min-width:0" : ""), measured, 320);
}
BENCHMARK(BM_LayoutAlternatingFlexWithTextSqueezedBelowMinimum)
    ->ArgsProduct({{10, 26, 50, 80, 100, 200}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same page laid out, then the innermost text changed to a length it
// never had and the page laid out again: at most its first layout.
void BM_ChangeInsideAlternatingFlexWithText(benchmark::State& state) {
    orvaneui::test::NullNanoVG vg;
    orvaneui::detail::register_default_font(vg.get());
    orvaneui::detail::NanoVGPainter painter(vg.get());
    orvaneui::Document document;
    document.set_html(alternating_flex_page(int(state.range(0)), "text"));
    document.layout(1024, 768, &painter);
    int step = 0;
    for (auto _ : state) {
        ++step;
        document.set_text_by_id("leaf", std::string(std::size_t(1 + step % 61), 'x'));
        document.layout(1024, 768, &painter);
        benchmark::DoNotOptimize(orvaneui::detail::document_impl(document)->blocks.data());
    }
    report(state, document, int(state.range(0)));
}
BENCHMARK(BM_ChangeInsideAlternatingFlexWithText)->Arg(26)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LayoutNestedSpans(benchmark::State& state) {
    time_layout(state, nested_spans_page(int(state.range(0))), true);
}
BENCHMARK(BM_LayoutNestedSpans)->Arg(1000)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LayoutNestedSpansUnmeasured(benchmark::State& state) {
    time_layout(state, nested_spans_page(int(state.range(0))), false);
}
BENCHMARK(BM_LayoutNestedSpansUnmeasured)->Arg(1000)->Arg(3000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DrawNestedSpans(benchmark::State& state) { time_draw(state, nested_spans_page(int(state.range(0)))); }
BENCHMARK(BM_DrawNestedSpans)->Arg(1000)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

enum class LeafQuery { Transform, Clip, DirtyRect };

void time_leaf_query(benchmark::State& state, LeafQuery query) {
    orvaneui::Document document;
    document.set_html(nested_transforms_page(int(state.range(0))));
    document.layout(1024, 768, nullptr);
    orvaneui::detail::DocumentImpl& doc = *orvaneui::detail::document_impl(document);
    for (auto& b : doc.blocks) b.scroll_y = 1;
    const int leaf = int(doc.blocks.size()) - 1;
    for (auto _ : state) {
        orvaneui::Rect r{};
        if (query == LeafQuery::Transform) benchmark::DoNotOptimize(orvaneui::effective_transform_for(doc, leaf));
        if (query == LeafQuery::Clip) benchmark::DoNotOptimize(orvaneui::detail::clip_rect_for_block(doc, leaf, r));
        if (query == LeafQuery::DirtyRect) r = orvaneui::detail::block_visual_rect(doc, leaf);
        benchmark::DoNotOptimize(r);
    }
    report(state, document, int(state.range(0)));
}

void BM_LeafTransformNestedTransforms(benchmark::State& state) { time_leaf_query(state, LeafQuery::Transform); }
BENCHMARK(BM_LeafTransformNestedTransforms)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LeafClipNestedScrollers(benchmark::State& state) { time_leaf_query(state, LeafQuery::Clip); }
BENCHMARK(BM_LeafClipNestedScrollers)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LeafDirtyRectNestedTransforms(benchmark::State& state) { time_leaf_query(state, LeafQuery::DirtyRect); }
BENCHMARK(BM_LeafDirtyRectNestedTransforms)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
