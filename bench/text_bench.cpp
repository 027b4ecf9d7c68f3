// Text measuring on a real NanoVG context with the embedded Roboto face:
// short labels (goal: under 1 us per call) and wrapped paragraphs at 400 px
// (goal: time linear in the length).
#include "paint/font_registry.hpp"
#include "paint/nanovg_text.hpp"
#include "support/null_nanovg.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

using namespace orvaneui;

// Both benchmarks measure through one shared Fonts object, fetched before the timed loop so that
// its setup is not timed. The members initialise in declaration order, which matters: the context
// comes first, the face is registered on it, and only then is sans resolved through the registry.
struct Fonts {
    test::NullNanoVG vg;
    std::string_view registered = detail::register_default_font(vg.get());
    detail::FontRegistry registry{vg.get()};
    std::uint32_t sans = registry.resolve_font("sans-serif", 14, 400, false);
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

void BM_MeasureLabel(benchmark::State& state) {
    static constexpr std::array<std::string_view, 6> labels = {"OK", "Cancel", "File", "Open recent",
                                                               "Preferences", "Save as..."};
    Fonts& f = fonts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(detail::measure_text(f.registry, f.sans, labels[i]));
        i = (i + 1) % labels.size();
    }
}
BENCHMARK(BM_MeasureLabel);

std::string paragraph(std::size_t bytes) {
    static constexpr std::string_view words[] = {"the ", "quick ", "brown ", "fox ", "jumps ", "over ",
                                                 "a ", "lazy ", "dog; ", "typography ", "matters. "};
    std::string text;
    // The step i * 7 + 3 modulo 11 visits 0, 3, 2, 6, 1, 10, 7, 8, 4, 9 and returns to 0, so the
    // text repeats after ten words. Index 5 maps to itself and is not reached from 0.
    for (std::size_t i = 0; text.size() < bytes; i = (i * 7 + 3) % std::size(words)) text += words[i];
    // The last word can overshoot; cutting it gives the exact length that the complexity fit uses
    // as N.
    text.resize(bytes);
    return text;
}

void BM_MeasureParagraph400(benchmark::State& state) {
    Fonts& f = fonts();
    const std::string text = paragraph(std::size_t(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(detail::measure_text_box(f.registry, f.sans, text, 400, 1.4f, 0));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MeasureParagraph400)->RangeMultiplier(2)->Range(2 << 10, 40 << 10)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
