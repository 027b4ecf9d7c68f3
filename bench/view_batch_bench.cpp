// View-mutation batches on a loaded 10,000-element page: 1,000 attribute
// changes spread over the page, and the creation of a 1,000-node subtree.
// Each batch settles once; reported per operation.
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/view_sink.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Measures batches of changes sent to a document between begin_view_mutations and
// end_view_mutations, both calls inside the timed part. The benchmarks build their WidgetNode
// records themselves and pass them to the sink by reference, together with a parent and an index
// on creation. One benchmark keeps its nodes and flips their class; the other creates a subtree
// and removes it again untimed, so that every iteration starts from the same page.
constexpr int kRows = 5000; // two elements each

std::string page() {
    std::string html = "<style>.row{padding:2px}.row.on{padding:4px;color:#4f8cff}.cell{margin:1px}</style>"
                       "<div id=orv-root>";
    for (int i = 0; i < kRows; ++i) html += "<div class=row><span class=cell>v</span></div>";
    return html + "</div>";
}

// Pads the id to 16 hexadecimal digits: 255 gives orv-00000000000000ff. That is 20 characters and
// the terminator, within the buffer of 32.
std::string dom_id(std::uint64_t id) {
    char text[32];
    std::snprintf(text, sizeof text, "orv-%016llx", static_cast<unsigned long long>(id));
    return text;
}

orvaneui::WidgetNode node(std::uint64_t id, std::string tag, std::vector<orvaneui::WidgetNode::Attribute> attrs) {
    orvaneui::WidgetNode n;
    n.id = id;
    n.tag = std::move(tag);
    n.dom_id = dom_id(id);
    n.attrs = std::move(attrs);
    return n;
}

void BM_AttributeBatch(benchmark::State& state) {
    orvaneui::Document document;
    document.set_html(page());
    // A thousand view nodes made among the rows, every tenth row.
    std::vector<orvaneui::WidgetNode> nodes;
    orvaneui::ViewSink* sink = document.begin_view_mutations();
    for (int i = 0; i < 1000; ++i) {
        nodes.push_back(node(std::uint64_t(i + 1), "div", {{"class", "row"}}));
        sink->create_element(nodes.back(), nullptr, std::uint64_t(i) * 10);
    }
    document.end_view_mutations();

    bool on = false;
    for (auto _ : state) {
        // The nodes were created with class row, so the first iteration sets row on and each later
        // one the other value; no batch repeats the value already set. The two classes differ in
        // padding and colour.
        on = !on;
        sink = document.begin_view_mutations();
        for (const auto& n : nodes) sink->set_attribute(n, "class", on ? "row on" : "row");
        document.end_view_mutations();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(nodes.size()));
}
BENCHMARK(BM_AttributeBatch)->Unit(benchmark::kMillisecond);

void BM_CreateSubtreeBatch(benchmark::State& state) {
    orvaneui::Document document;
    document.set_html(page());
    // A panel of 100 groups of 9 cells with their texts: 1,000 nodes.
    orvaneui::WidgetNode panel = node(1, "section", {{"class", "panel"}});
    // Id 1 belongs to the panel.
    std::uint64_t next = 2;
    for (int g = 0; g < 100; ++g) {
        orvaneui::WidgetNode group = node(next++, "div", {{"class", "row"}});
        for (int c = 0; c < 9; ++c) group.children.push_back(node(next++, "span", {{"class", "cell"}}));
        panel.children.push_back(std::move(group));
    }
    for (auto _ : state) {
        orvaneui::ViewSink* sink = document.begin_view_mutations();
        sink->create_element(panel, nullptr, 0);
        for (std::size_t g = 0; g < panel.children.size(); ++g) {
            const auto& group = panel.children[g];
            // Parents are created before their children. The addresses passed stay valid because
            // the panel's vectors no longer grow once the loop starts.
            sink->create_element(group, &panel, g);
            for (std::size_t c = 0; c < group.children.size(); ++c) sink->create_element(group.children[c], &group, c);
        }
        document.end_view_mutations();

        // The removal and its settle are kept out of the time, and the next iteration can create
        // the same ids again.
        state.PauseTiming();
        sink = document.begin_view_mutations();
        sink->remove(panel);
        document.end_view_mutations();
        state.ResumeTiming();
    }
    // next ends at 1002, so 1001 items are counted per iteration: the panel, 100 groups and 900
    // cells.
    state.SetItemsProcessed(state.iterations() * std::int64_t(next - 1));
}
BENCHMARK(BM_CreateSubtreeBatch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
