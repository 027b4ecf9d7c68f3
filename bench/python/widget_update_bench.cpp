// WidgetRef::text writes outside a build pass, from C++: the native cost
// that bench/python/widget_update.py subtracts from the same writes made
// from Python, on a View that records into a RemotePatchQueue.
#include "orvaneui/remote_patch.hpp"
#include "orvaneui/view.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orvaneui;

constexpr int kWrites = 10000;

void BM_WidgetRefTextWrites(benchmark::State& state) {
    View view(ViewTheme::Tavrin);
    RemotePatchQueue queue;
    view.begin(&queue);
    WidgetRef ref = view.paragraph("p", {}, "p");
    view.end();
    const std::string texts[2] = {"a", "b"}; // every write changes the text
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) ref.text(texts[i & 1]);
        state.PauseTiming();
        queue.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_WidgetRefTextWrites);

} // namespace

BENCHMARK_MAIN();
