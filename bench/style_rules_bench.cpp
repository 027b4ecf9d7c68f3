// The own rule passes: reading extension and generated-content rules from a
// large sheet, and applying the extension rules to every block of a list.
#include "css/cascade/extension_rules.hpp"
#include "css/cascade/generated_content_rules.hpp"
#include "document/document_impl.hpp"
#include "document/extension_rule_fills.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace orvaneui;

// Each i adds a rule with extension properties and one with generated content, so make_sheet(100)
// holds 201 rules with :root, and each extractor is also fed the other's kind. The first rule has
// two selectors and declares three grid tracks, two from repeat(2, 1fr) and one of 120px.
std::string make_sheet(int rules) {
    std::string css = ":root { --mono: Menlo }\n";
    for (int i = 0; i < rules; ++i) {
        const std::string n = std::to_string(i);
        css += ".panel-" + n + " > li.item-" + n + ", #x" + n + " span { font-family: var(--mono); cursor: pointer;"
               " grid-template-columns: repeat(2, 1fr) 120px }\n";
        css += "ul.list-" + n + " li + li::before { content: \"\\203a\"; color: #888; padding-left: 4px }\n";
    }
    return css;
}

void BM_ExtractExtensionRules(benchmark::State& state) {
    const std::string css = make_sheet(int(state.range(0)));
    for (auto _ : state) {
        // A new vector each time keeps rules from piling up across iterations; its growth is part
        // of the time.
        std::vector<ExtensionRule> rules;
        detail::extract_extension_rules(css, rules);
        benchmark::DoNotOptimize(rules.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(css.size()));
}
BENCHMARK(BM_ExtractExtensionRules)->Arg(100)->Arg(1000);

void BM_ExtractGeneratedContentRules(benchmark::State& state) {
    const std::string css = make_sheet(int(state.range(0)));
    for (auto _ : state) {
        std::vector<GeneratedContentRule> rules;
        detail::extract_generated_content_rules(nullptr, nullptr, css, rules);
        benchmark::DoNotOptimize(rules.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(css.size()));
}
BENCHMARK(BM_ExtractGeneratedContentRules)->Arg(100)->Arg(1000);

// 1,000 blocks nested ten deep under each other in runs, against N rules.
void BM_ApplyExtensionRules(benchmark::State& state) {
    detail::DocumentImpl doc;
    detail::extract_extension_rules(make_sheet(int(state.range(0))), doc.styles.extension_rules);
    for (int i = 0; i < 1000; ++i) {
        Block b;
        // Every tenth block starts a new chain and the last of each chain is its li: block 9 is an
        // li under block 8, and block 10 has no parent. The parent is an index into doc.blocks, so
        // the blocks have to be pushed in this order.
        b.tag = i % 10 == 9 ? "li" : "ul";
        b.classes = {"item-" + std::to_string(i % 97), "panel-" + std::to_string(i % 89)};
        b.parent = i % 10 == 0 ? -1 : i - 1;
        doc.blocks.push_back(std::move(b));
    }
    for (auto _ : state) {
        for (const Block& b : doc.blocks) {
            // The outputs are fresh for each block, so nothing filled in for one carries over to
            // the next.
            detail::ResolvedStyle style;
            detail::GridTrackHint tracks[detail::kMaxGridTracks] = {};
            std::uint8_t count = 0;
            detail::apply_font_family_fills(doc, b.tag, b.id, b.classes, b.parent, 0, style, &tracks, &count);
            benchmark::DoNotOptimize(count);
        }
    }
    // The 1000 is the number of blocks built above; the two have to change together to keep the
    // item rate right.
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}
BENCHMARK(BM_ApplyExtensionRules)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
