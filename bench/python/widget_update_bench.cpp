// WidgetRef::text writes outside a build pass, from C++: the native cost
// that bench/python/widget_update.py subtracts from the same writes made
// from Python. Argument 1: the View records into a RemotePatchQueue (as the
// Python figure does when the module binds the queue); 0: the writes reach
// no sink.
#include "orvaneui/remote_patch.hpp"
#include "orvaneui/view.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orvaneui;

constexpr int kWrites = 10000;

void BM_WidgetRefTextWrites(benchmark::State& state) {
    const bool queued = state.range(0) != 0;
    View view(ViewTheme::Tavrin);
    RemotePatchQueue queue;
    view.begin(queued ? &queue : nullptr);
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
BENCHMARK(BM_WidgetRefTextWrites)->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();
