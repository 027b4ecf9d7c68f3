// Typing into a textarea through Document::dispatch, including the relayout
// of the control with its line layout: one character at the end or in the
// middle of 1 KiB, 16 KiB and 64 KiB of text, as one line and as 80-column
// lines. Each iteration types one character and deletes it again (two
// keystrokes); the "per_key" counter is the time per keystroke. Measured
// with the fixed-advance call-log painter. Goal: under 1 ms per keystroke
// at 64 KiB, growing at most linearly.
#include "document/document_impl.hpp"
#include "interaction/pointer_state.hpp"
#include "interaction/text_control_value.hpp"
#include "interaction/text_selection.hpp"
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

void typing(benchmark::State& state, bool lines, bool middle) {
    const auto bytes = std::size_t(state.range(0));
    test::CallLogPainter painter;
    Document document;
    document.set_html("<html><body style='margin:0'><textarea id=t style='display:block;font-size:16px;"
                      "width:640px;height:600px;padding:0;border:0'></textarea></body></html>");
    document.layout(kWidth, kHeight, &painter);
    detail::DocumentImpl& doc = *document.impl;
    int t = -1;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        if (doc.blocks[i].id == "t") t = int(i);
    }
    if (t < 0) std::abort();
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
    if (document.impl->blocks[std::size_t(t)].control().value.size() != bytes) state.SkipWithError("the text changed");
    state.counters["per_key"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TypeAtEndOneLine(benchmark::State& s) { typing(s, false, false); }
void BM_TypeInMiddleOneLine(benchmark::State& s) { typing(s, false, true); }
void BM_TypeAtEnd80Columns(benchmark::State& s) { typing(s, true, false); }
void BM_TypeInMiddle80Columns(benchmark::State& s) { typing(s, true, true); }

#define TYPING_SIZES Arg(1024)->Arg(16 * 1024)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_TypeAtEndOneLine)->TYPING_SIZES;
BENCHMARK(BM_TypeInMiddleOneLine)->TYPING_SIZES;
BENCHMARK(BM_TypeAtEnd80Columns)->TYPING_SIZES;
BENCHMARK(BM_TypeInMiddle80Columns)->TYPING_SIZES;

} // namespace

BENCHMARK_MAIN();
