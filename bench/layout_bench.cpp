// Document::layout of the generated pages of the load benchmark (1,000 /
// 10,000 / 50,000 elements: rows of flex containers with 300 rules), of a
// page nested 1,000 / 10,000 levels deep, and the relayout after one class
// change. Goals: the 10,000-element page under 25 ms on one core, cost
// linear in the element count, the nested page linear in its depth.
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The same 300 rules as the load benchmark.
std::string generated_stylesheet() {
    std::string css = ":root{--gap:4px;--accent:#4f8cff}\n";
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 5) {
        case 0: css += ".c" + n + "{padding:calc(var(--gap) * 2);color:#" + std::to_string(100 + i % 800) + "}\n"; break;
        case 1: css += "#e" + n + "{margin:" + std::to_string(i % 9) + "px 2px;border:1px solid var(--accent)}\n"; break;
        case 2: css += ".row .c" + n + "{display:flex;gap:4px 8px}\n"; break;
        case 3: css += "main > .c" + n + " span{font-weight:600;background:rgba(0,0,0,.2)}\n"; break;
        default: css += ".c" + n + ":hover{color:var(--accent)}\n"; break;
        }
    }
    return css + ".row{display:flex;column-gap:6px}\n.wide{padding:3px}\n";
}

// Sections of rows of four cells (div, label, span, input).
std::string generated_page(int elements) {
    std::string html = "<style>" + generated_stylesheet() + "</style><main class=panel>";
    for (int i = 0; i < elements / 4; ++i) {
        const std::string n = std::to_string(i);
        if (i % 25 == 0) html += i == 0 ? "<section>" : "</section><section>";
        html += "<div class='row c" + std::to_string(i % 300) + "' id=e" + std::to_string(i % 600) + "><label>Setting " +
                n + "</label><span class=c" + std::to_string((i * 7) % 300) + ">v" + n + "</span><input value=" + n +
                "></div>";
    }
    return html + "</section></main>";
}

std::string nested_page(int depth) {
    std::string html;
    for (int i = 0; i < depth; ++i) html += "<div style='padding-left:1px'>";
    html += "<p>leaf</p>";
    for (int i = 0; i < depth; ++i) html += "</div>";
    return html;
}

void report(benchmark::State& state, const orvaneui::Document& document, int elements) {
    state.counters["us/element"] = benchmark::Counter(
        double(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["blocks"] = double(document.impl->blocks.size());
}

void BM_Layout(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    orvaneui::Document document;
    document.set_html(generated_page(elements));
    document.layout(1024, 768, nullptr);
    for (auto _ : state) {
        document.layout(1024, 768, nullptr);
        benchmark::DoNotOptimize(document.impl->blocks.data());
    }
    report(state, document, elements);
}
BENCHMARK(BM_Layout)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_LayoutNested(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    orvaneui::Document document;
    document.set_html(nested_page(depth));
    document.layout(1024, 768, nullptr);
    for (auto _ : state) {
        document.layout(1024, 768, nullptr);
        benchmark::DoNotOptimize(document.impl->blocks.data());
    }
    report(state, document, depth);
}
BENCHMARK(BM_LayoutNested)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One class changed on one row, then the layout that the change asks for.
void BM_RelayoutAfterClassChange(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    orvaneui::Document document;
    document.set_html(generated_page(elements));
    document.layout(1024, 768, nullptr);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        document.set_attribute_by_id("e7", "class", wide ? "row c7 wide" : "row c7");
        document.layout(1024, 768, nullptr);
        benchmark::DoNotOptimize(document.impl->blocks.data());
    }
    report(state, document, elements);
}
BENCHMARK(BM_RelayoutAfterClassChange)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
