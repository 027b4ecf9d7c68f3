// Style sheet parsing through lexbor with our property table, and property
// lookup by name (which allocates nothing: a length switch and a static
// hash probe).
#include "css/grammar/property_functions.hpp"

#include <benchmark/benchmark.h>

#include <lexbor/css/css.h>

#include <string>
#include <string_view>

namespace {

// Rules shaped like an application's UI style sheet, repeated with
// varying selectors and numbers up to about `bytes`.
std::string generated_stylesheet(std::size_t bytes, std::size_t* declarations) {
    // No body ends in a semicolon and no value contains one: the loop below appends the separator
    // itself and counts declarations by counting semicolons, so a new body must keep to both.
    static constexpr std::string_view kBodies[] = {
        "display: flex; flex-direction: row; align-items: center; gap: 4px 8px; "
        "padding: 2px 8px; margin: 0 auto; color: #333; background-color: #fafafa",
        "position: absolute; top: 0; left: 0; width: 100%; height: 24px; z-index: 10; "
        "border: 1px solid rgba(0, 0, 0, 0.2); border-radius: 4px; box-shadow: 0 1px 2px #0003",
        "font-family: Inter, \"Segoe UI\", sans-serif; font-size: 13px; font-weight: 500; "
        "line-height: 1.4; text-align: left; white-space: nowrap; text-overflow: ellipsis",
        "background: linear-gradient(to right, #fff 0%, #eee 100%); opacity: 0.9; "
        "transform: translate(2px, 3px) scale(1.05); transition-duration: 0.2s",
        "flex: 1 1 0; min-width: 0; max-height: 50vh; overflow-y: auto; "
        "border-color: hsl(210 20% 80%) transparent; --accent: #3b82f6",
    };
    std::string css;
    // The loop stops only once the size has reached `bytes`, so the last rule can run past it; the
    // extra 512 bytes hold that rule without a reallocation.
    css.reserve(bytes + 512);
    std::size_t count = 0;
    for (std::size_t i = 0; css.size() < bytes; ++i) {
        std::string_view body = kBodies[i % std::size(kBodies)];
        css += ".panel-";
        css += std::to_string(i);
        css += " > .row:hover, #item-";
        css += std::to_string(i * 7);
        css += " { ";
        css += body;
        css += "; margin-top: ";
        css += std::to_string(i % 17);
        css += "px }\n";
        // A body with n semicolons holds n + 1 declarations, and the appended margin-top is one
        // more, hence the 2 added below. The last body has 5 semicolons and 6 declarations, so its
        // rule counts 5 + 2 = 7.
        for (char c : body) count += c == ';' ? 1 : 0;
        count += 2;
    }
    *declarations = count;
    return css;
}

void BM_ParseStylesheet(benchmark::State& state) {
    std::size_t declarations = 0;
    // The text is built once, before the timed loop, and is at least 1 MiB long.
    const std::string css = generated_stylesheet(1 << 20, &declarations);
    lxb_css_parser_t* parser = lxb_css_parser_create();
    lxb_css_parser_init(parser, nullptr);
    // The selector state set up here is reused by every iteration and is destroyed before the
    // parser it belongs to.
    lxb_css_parser_selectors_init(parser);
    for (auto _ : state) {
        // Each iteration parses into a memory pool of its own, so creating and freeing the pool is
        // part of the measured time and sheets do not pile up.
        lxb_css_memory_t* memory = lxb_css_memory_create();
        lxb_css_memory_init(memory, 1024);
        lxb_css_stylesheet_t* sst = lxb_css_stylesheet_create(memory);
        lxb_status_t status = lxb_css_stylesheet_parse(
            sst, parser, reinterpret_cast<const lxb_char_t*>(css.data()), css.size());
        benchmark::DoNotOptimize(status);
        // Passing true destroys the memory pool together with the sheet, which is why the pool has
        // no destroy call of its own.
        lxb_css_stylesheet_destroy(sst, true);
    }
    lxb_css_parser_selectors_destroy(parser);
    lxb_css_parser_destroy(parser, true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * css.size()));
    // The count is per sheet; the flag multiplies it by the iterations and divides by the elapsed
    // time.
    state.counters["declarations/s"] = benchmark::Counter(
        static_cast<double>(declarations), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ParseStylesheet)->Unit(benchmark::kMillisecond);

void BM_PropertyByName(benchmark::State& state) {
    // Besides plain property names the list has one in mixed case, one unknown and one custom, so
    // lookups that miss the exact spelling are timed as well.
    static constexpr std::string_view kNames[] = {
        "margin",    "padding-left", "Background-Color", "transform", "animation-play-state",
        "box-shadow", "font",        "z-index",          "not-a-property", "--custom",
    };
    for (auto _ : state) {
        for (std::string_view name : kNames) {
            const lxb_css_entry_data_t* row = lxb_css_property_by_name(
                reinterpret_cast<const lxb_char_t*>(name.data()), name.size());
            benchmark::DoNotOptimize(row);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * std::size(kNames)));
}
BENCHMARK(BM_PropertyByName);

} // namespace

BENCHMARK_MAIN();
