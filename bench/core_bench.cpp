// Memory front against plain malloc/free, and the cost of a log call that
// prints nothing.
#include "orvaneui/log.hpp"
#include "orvaneui/memory.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_Malloc(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::malloc(size);
        // Handing the pointer to DoNotOptimize makes it count as used; without it the compiler may
        // remove the malloc and free pair and time an empty loop.
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_Malloc)->Arg(16)->Arg(64)->Arg(256);

void BM_MemAllocate(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        void* p = orvaneui::mem::allocate(size, 8);
        benchmark::DoNotOptimize(p);
        orvaneui::mem::deallocate(p);
    }
}
BENCHMARK(BM_MemAllocate)->Arg(16)->Arg(64)->Arg(256);

// A batch of live blocks, closer to how a parser uses the heap.
template <bool Front>
void BM_Batch(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    void* blocks[64];
    for (auto _ : state) {
        // All 64 blocks are live before the first is freed, and they go back in the order they
        // were taken, so within a batch the allocator cannot keep reusing one block as it can in
        // the single-block loops.
        for (auto& b : blocks) b = Front ? orvaneui::mem::allocate(size, 16) : std::malloc(size);
        benchmark::DoNotOptimize(blocks);
        for (auto& b : blocks) Front ? orvaneui::mem::deallocate(b) : std::free(b);
    }
    // One item is one allocate and free pair, 64 per iteration, so the item rate compares directly
    // with the single-block loops.
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_Batch<false>)->Name("BM_MallocBatch64")->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Batch<true>)->Name("BM_MemBatch64")->Arg(16)->Arg(64)->Arg(256);

void BM_LogSuppressed(benchmark::State& state) {
    for (auto _ : state) orvaneui::log(orvaneui::LogLevel::Debug, "frame settled");
}
BENCHMARK(BM_LogSuppressed);

} // namespace

BENCHMARK_MAIN();
