// Live heap bytes per element of the generated page (100,000 elements) after
// loading it and after its first layout, split by the records that hold them.
// Goals: at most 3 KiB per element after load and 4 KiB after load and
// layout; on the page of flex rows of text cells, at most 5 KiB after load
// and layout. Live bytes are the allocator's (glibc's count of bytes handed out,
// chunk headers included), not resident pages; the split counts each record's
// own bytes, and "rest" is what no named record accounts for. Of lexbor's
// share, load.style_nodes is its per-element trees of matched declarations
// (their nodes' bytes), which elements matching alike could share.
#include "document/document_impl.hpp"
#include "generated_page.hpp"
#include "layout/kept_yoga_tree.hpp"
#include "layout/layout_run.hpp"
#include "load_memory.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/memory.hpp"

#include <benchmark/benchmark.h>

#include <lexbor/html/interfaces/document.h>
#include <lexbor/style/dom/interfaces/document.h>

#include <malloc.h>

#include <memory>
#include <string>

namespace {

using orvaneui::bench::generated_page;

double live_heap() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

void element_memory(benchmark::State& state, std::string (*page)(int)) {
    const int elements = static_cast<int>(state.range(0));
    const double n = elements;
    const std::string html = page(elements);
    for (auto _ : state) {
        const double heap_before = live_heap();
        const auto counted_before = orvaneui::mem::stats().live_bytes;
        auto document = std::make_unique<orvaneui::Document>();
        orvaneui::detail::DocumentImpl& doc = *orvaneui::detail::document_impl(*document);
        doc.viewport_width = 800;
        doc.viewport_height = 600;
        document->set_html(html);
        const double loaded = live_heap() - heap_before;
        const orvaneui::bench::LoadSplit split = orvaneui::bench::load_split(doc, counted_before);
        state.counters["load/element"] = loaded / n;
        orvaneui::bench::report_load_split(state, split, n, "load.", "");
        state.counters["load.rest"] = (loaded - split.total()) / n;
        lexbor_dobject_t* style_nodes = lxb_dom_interface_document(doc.html_document)->css->styles->nodes;
        state.counters["load.style_nodes"] = double(lexbor_dobject_allocated(style_nodes) * style_nodes->struct_size) / n;

        document->layout(800, 600, nullptr);
        const double laid_out = live_heap() - heap_before;
        const double layout = laid_out - loaded;
        const orvaneui::detail::KeptYogaTree::MemorySplit tree = doc.layout_tree->memory_split();
        const orvaneui::detail::LayoutRun& run = *doc.layout_run;
        const double styles = double(run.styles.bytes());
        const double inputs = double(run.inputs.capacity() * sizeof(orvaneui::detail::BlockLayoutInput));
        state.counters["laid_out/element"] = laid_out / n;
        state.counters["layout/element"] = layout / n;
        state.counters["layout.yoga_nodes"] = double(tree.yoga_nodes) / n;
        state.counters["layout.tree_entries"] = double(tree.entries) / n;
        state.counters["layout.descriptions"] = double(tree.descriptions) / n;
        state.counters["layout.measure_data"] = double(tree.measure_data) / n;
        state.counters["layout.tree_slots"] = double(tree.slots) / n;
        state.counters["layout.tree_reads"] = double(tree.reads) / n;
        state.counters["layout.tree_other"] = double(tree.other) / n;
        state.counters["layout.work_styles"] = styles / n;
        state.counters["layout.inputs"] = inputs / n;
        state.counters["layout.rest"] = (layout - double(tree.total()) - styles - inputs) / n;
        state.counters["blocks"] = double(doc.blocks.size());
        state.counters["yoga_nodes"] = double(doc.layout_tree->node_count());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}

void BM_ElementMemory(benchmark::State& state) { element_memory(state, generated_page); }
BENCHMARK(BM_ElementMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_ElementMemoryTextCells(benchmark::State& state) { element_memory(state, orvaneui::bench::text_cell_page); }
BENCHMARK(BM_ElementMemoryTextCells)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
