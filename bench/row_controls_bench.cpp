// The row controls on long lists: collapsing and expanding the root of a
// tree of 1,000 / 10,000 rows (every other row hidden or shown, each chevron
// marked), and a shift-range selection over a list of 1,000 / 10,000 rows
// that flips between all rows and one (every row's aria-selected changes).
// Documents are laid out once without a painter. Goal: under 10 ms per
// operation at 10,000 rows, linear in the rows.
#include "tree_page.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "controls/row_controls.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orvaneui;

using bench::kRowStyle;
using bench::tree_page;

std::string list_page(int rows) {
    std::string html = std::string(kRowStyle) + "<div id=list data-tvr-select=multi data-orv-name=list>";
    for (int i = 0; i < rows; ++i) {
        html += "<div class=tvr-list__item data-tvr-value=v" + std::to_string(i) + ">row</div>";
    }
    return html + "</div>";
}

void report(benchmark::State& state) {
    state.counters["rows"] = double(state.range(0));
}

// The rows really hide: `.tvr-tree [hidden]` outranks the row's display, as
// the theme's `.tvr [hidden]` does. Arg 1 lays the page out after each toggle.
void BM_TreeRootCollapseExpand(benchmark::State& state) {
    Document document;
    document.attach_script(DocumentScript::UiControls);
    document.set_html(tree_page(int(state.range(0))));
    document.layout(1024, 768, nullptr);
    detail::DocumentImpl& doc = *orvaneui::detail::document_impl(document);
    const bool laid_out = state.range(1) != 0;
    for (auto _ : state) {
        const int chevron = detail::block_index_for_exact_element(doc, detail::find_dom_element_by_id(doc, "root"));
        if (!detail::toggle_tvr_tree_chevron_control(doc, chevron)) state.SkipWithError("nothing toggled");
        if (laid_out) document.layout(1024, 768, nullptr);
        doc.widget_changes.clear();
        benchmark::DoNotOptimize(document.take_dirty_rects());
    }
    report(state);
}
BENCHMARK(BM_TreeRootCollapseExpand)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_RangeSelection(benchmark::State& state) {
    const int rows = int(state.range(0));
    Document document;
    document.attach_script(DocumentScript::UiControls);
    document.set_html(list_page(rows));
    document.layout(1024, 768, nullptr);
    detail::DocumentImpl& doc = *orvaneui::detail::document_impl(document);
    lxb_dom_element_t* list = detail::find_dom_element_by_id(doc, "list");
    std::vector<lxb_dom_element_t*> items;
    detail::collect_select_rows(list, items);
    Event press;
    press.type = EventType::MouseDown;
    detail::update_tvr_select_control(doc, list, items.front(), press);
    press.shift = true;
    bool to_last = true;
    for (auto _ : state) {
        if (!detail::update_tvr_select_control(doc, list, to_last ? items.back() : items.front(), press)) {
            state.SkipWithError("nothing changed");
        }
        to_last = !to_last;
        doc.widget_changes.clear();
        benchmark::DoNotOptimize(document.take_dirty_rects());
    }
    report(state);
}
BENCHMARK(BM_RangeSelection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
