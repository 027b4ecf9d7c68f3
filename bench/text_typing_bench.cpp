// Typing into a textarea through Document::dispatch, including the relayout
// of the control with its line layout: one character at the end or in the
// middle of 1 KiB to 10 MiB of text, as one line and as 80-column lines.
// Each iteration types one character and deletes it again (two keystrokes);
// the "per_key" counter is the time per keystroke, "cache_per_byte" the
// bytes the layout cache holds per byte of text after the edits. And the
// first layout of a 1 MiB and 10 MiB value. Measured with the fixed-advance
// call-log painter. Goals: under 1 ms per keystroke at 64 KiB and under
// 16 ms at 1 MiB; a 10 MiB value laid out in under 2 s; the cache within
// twice the text.
#include "document/document_impl.hpp"
#include "input/pointer_state.hpp"
#include "editing/text_control_value.hpp"
#include "editing/text_selection.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "support/call_log_painter.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace orvaneui;

constexpr int kWidth = 1024, kHeight = 768;

std::string filler(std::size_t bytes, bool lines) {
    std::string text;
    text.reserve(bytes);
    const char* words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod ";
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        if (lines && text.size() % 81 == 80) {
            text += '\n';
            continue;
        }
        text += words[i % 71];
    }
    text.resize(bytes);
    return text;
}

// The textarea page laid out; the textarea's block index.
int textarea_page(Document& document, Painter& painter) {
    document.set_html("<html><body style='margin:0'><textarea id=t style='display:block;font-size:16px;"
                      "width:640px;height:600px;padding:0;border:0'></textarea></body></html>");
    document.layout(kWidth, kHeight, &painter);
    detail::DocumentImpl& doc = *orvaneui::detail::document_impl(document);
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        if (doc.blocks[i].id == "t") return int(i);
    }
    std::abort();
}

void typing(benchmark::State& state, bool lines, bool middle) {
    const auto bytes = std::size_t(state.range(0));
    test::CallLogPainter painter;
    Document document;
    const int t = textarea_page(document, painter);
    detail::DocumentImpl& doc = *orvaneui::detail::document_impl(document);
    detail::set_focus(doc, t);
    detail::set_live_text_value(doc, t, doc.blocks[std::size_t(t)], filler(bytes, lines));
    detail::move_text_caret(doc, t, doc.blocks[std::size_t(t)], middle ? bytes / 2 : bytes, false);
    document.layout(kWidth, kHeight, &painter);

    Event typed;
    typed.type = EventType::TextInput;
    typed.text = "x";
    Event backspace;
    backspace.type = EventType::KeyDown;
    backspace.key = Key::Backspace;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.dispatch(typed, painter));
        document.layout(kWidth, kHeight, &painter);
        benchmark::DoNotOptimize(document.dispatch(backspace, painter));
        document.layout(kWidth, kHeight, &painter);
    }
    if (orvaneui::detail::document_impl(document)->blocks[std::size_t(t)].control().value.size() != bytes) state.SkipWithError("the text changed");
    state.counters["per_key"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["cache_per_byte"] = double(doc.text_layout_cache.footprint_bytes()) / double(bytes);
}

// The first layout of a value set on the textarea.
void first_layout(benchmark::State& state, bool lines) {
    const auto bytes = std::size_t(state.range(0));
    const std::string value = filler(bytes, lines);
    test::CallLogPainter painter;
    for (auto _ : state) {
        state.PauseTiming();
        Document document;
        const int t = textarea_page(document, painter);
        detail::DocumentImpl& doc = *orvaneui::detail::document_impl(document);
        detail::set_live_text_value(doc, t, doc.blocks[std::size_t(t)], value);
        state.ResumeTiming();
        document.layout(kWidth, kHeight, &painter);
        state.PauseTiming();
        state.counters["cache_per_byte"] = double(doc.text_layout_cache.footprint_bytes()) / double(bytes);
        state.ResumeTiming();
    }
}

void BM_TypeAtEndOneLine(benchmark::State& s) { typing(s, false, false); }
void BM_TypeInMiddleOneLine(benchmark::State& s) { typing(s, false, true); }
void BM_TypeAtEnd80Columns(benchmark::State& s) { typing(s, true, false); }
void BM_TypeInMiddle80Columns(benchmark::State& s) { typing(s, true, true); }

#define TYPING_SIZES \
    Arg(1024)->Arg(16 * 1024)->Arg(64 * 1024)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_TypeAtEndOneLine)->TYPING_SIZES;
BENCHMARK(BM_TypeInMiddleOneLine)->TYPING_SIZES;
BENCHMARK(BM_TypeAtEnd80Columns)->TYPING_SIZES;
BENCHMARK(BM_TypeInMiddle80Columns)->TYPING_SIZES;

void BM_FirstLayoutOneLine(benchmark::State& s) { first_layout(s, false); }
void BM_FirstLayout80Columns(benchmark::State& s) { first_layout(s, true); }
BENCHMARK(BM_FirstLayoutOneLine)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLayout80Columns)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
