// Drawing a 400 x 300 textarea that holds 64 KiB, 1 MiB and 4 MiB of wrapped
// prose, scrolled to its top and to its middle, through the NanoVG painter
// on a GPU-less context (real fontstash glyph quads). The frame's layout is
// done once, as a window redraws without relayout. Counters: the glyph quads
// and text calls of a frame. Goal: a frame of the 1 MiB textarea in at most
// 1 ms, and the same at every length.
#include "document/document_impl.hpp"
#include "layout/text_control_geometry.hpp"
#include "orvaneui/document.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/null_nanovg.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace orvaneui;

constexpr int kWidth = 1024, kHeight = 768;

std::string prose(std::size_t bytes) {
    static const std::string words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod ";
    std::string text;
    text.reserve(bytes + words.size());
    while (text.size() < bytes) text += words;
    text.resize(bytes);
    return text;
}

void draw_textarea(benchmark::State& state, bool middle) {
    test::NullNanoVG vg;
    detail::register_default_font(vg.get());
    detail::NanoVGPainter painter(vg.get());
    Document document;
    document.set_html("<html><body style='margin:0'><textarea id=t style='display:block;font-size:14px;"
                      "width:400px;height:300px;padding:4px;border:1px solid #888'>" +
                      prose(std::size_t(state.range(0))) + "</textarea></body></html>");
    document.layout(kWidth, kHeight, &painter);
    detail::DocumentImpl& doc = *detail::document_impl(document);
    int t = -1;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        if (doc.blocks[i].id == "t") t = int(i);
    }
    if (t < 0) std::abort();
    if (middle) {
        const detail::TextLayoutEntry* entry = detail::find_text_layout_entry(doc, t);
        if (entry == nullptr) std::abort();
        doc.blocks[std::size_t(t)].scroll_y = int(float(entry->line_count() / 2) * entry->line_height);
    }
    std::size_t quads = 0, calls = 0;
    for (auto _ : state) {
        vg.clear_calls();
        painter.begin_frame(kWidth, kHeight, 1);
        document.draw(painter);
        painter.end_frame();
        calls = vg.text_calls().size();
        quads = 0;
        for (const auto& call : vg.text_calls()) quads += call.size();
    }
    state.counters["glyph_quads"] = double(quads);
    state.counters["text_calls"] = double(calls);
}

void BM_DrawTextareaTop(benchmark::State& s) { draw_textarea(s, false); }
void BM_DrawTextareaMiddle(benchmark::State& s) { draw_textarea(s, true); }
BENCHMARK(BM_DrawTextareaTop)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextareaMiddle)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
