// Attaching a generated author stylesheet (500 style rules, 20 @media blocks
// of which half match, 20 @keyframes and 10 @font-face rules) to a freshly
// parsed document, the way a document load does it, and the font-face scan
// alone over the same text. Counter: bytes of CSS per second.
#include "css/cascade/font_faces.hpp"
#include "css/cascade/stylesheet_collection.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "document/document_styles.hpp"

#include <benchmark/benchmark.h>

#include <lexbor/html/interfaces/document.h>
#include <lexbor/style/html/interfaces/document.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string generated_stylesheet() {
    std::string css;
    for (int i = 0; i < 500; ++i) {
        const std::string n = std::to_string(i);
        // Counting from 100000 keeps the number at six digits, so it reads as a hex colour from
        // #100000 to #100499.
        css += ".c" + n + " > span.k" + n + "{margin:" + n + "px;color:#" + std::to_string(100000 + i) +
               ";font-family:\"F" + n + "\",sans-serif}\n";
    }
    for (int i = 0; i < 20; ++i) {
        // The ranges are 50px wide and start 100px apart, from 0 to 50 up to 1900 to 1950, so at
        // most one of them holds for a given width.
        const std::string n = std::to_string(i * 100);
        css += "@media (min-width: " + n + "px) and (max-width: " + std::to_string(i * 100 + 50) +
               "px) { .m" + n + "{padding:1px} .n" + n + "{width:10px} }\n";
        css += "@keyframes k" + std::to_string(i) +
               " { from { opacity: 0 } 33%, 66% { opacity: .5 } to { opacity: 1 } }\n";
    }
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        // Weights run from 100 to 1000, and each face lists three sources: a local one and two
        // relative urls.
        css += "@font-face { font-family: \"Face " + n + "\"; font-weight: " + std::to_string(100 * (i + 1)) +
               "; src: local(x), url(fonts/f" + n + ".woff2) format(\"woff2\"), url(fonts/f" + n +
               ".ttf) format(\"truetype\") }\n";
    }
    return css;
}

void BM_AttachAuthorSheet(benchmark::State& state) {
    const std::string css = generated_stylesheet();
    // The single p has no class, so none of the sheet's class selectors match it.
    const std::string html = "<html><body><p>x</p></body></html>";
    std::unique_ptr<orvaneui::Document> previous; // torn down outside the timing
    for (auto _ : state) {
        state.PauseTiming();
        previous.reset();
        // Each iteration gets a document of its own, so that no pass starts with the styles
        // attached by the one before.
        auto doc = std::make_unique<orvaneui::Document>();
        orvaneui::detail::DocumentImpl& d = *orvaneui::detail::document_impl(*doc);
        d.html_document = lxb_html_document_create();
        lxb_html_document_css_init(d.html_document, true);
        lxb_html_document_parse(d.html_document, reinterpret_cast<const lxb_char_t*>(html.data()), html.size());
        // Set before the sheet is attached. A width of 1025 lies in the 1000 to 1050 range of i =
        // 10 and in no other @media range of the sheet.
        d.viewport_width = 1025;
        state.ResumeTiming();
        orvaneui::detail::attach_stylesheet(d, css, "css/");
        benchmark::DoNotOptimize(d.styles.keyframes.data());
        // Keeps the document alive past the timed part: the reset in the next paused stretch frees
        // it, and the last one goes when the function returns.
        previous = std::move(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(css.size()));
}
BENCHMARK(BM_AttachAuthorSheet)->Unit(benchmark::kMillisecond);

// Needs no document, only the text. The ten @font-face rules stand at its end, after the style,
// @media and @keyframes rules, and the byte rate counts the whole sheet.
void BM_ScanFontFaces(benchmark::State& state) {
    const std::string css = generated_stylesheet();
    for (auto _ : state) {
        std::vector<orvaneui::detail::FontFaceRule> rules;
        orvaneui::detail::scan_font_face_rules(css, "css/", rules);
        benchmark::DoNotOptimize(rules.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(css.size()));
}
BENCHMARK(BM_ScanFontFaces);

} // namespace

BENCHMARK_MAIN();
