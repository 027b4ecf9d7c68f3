// Building the block list of a generated document with 10,000 elements in
// mixed inline and block content (paragraphs with bold runs, lists, inputs),
// through the lexbor resolver. Counter: time per element.
#include "css/cascade/style_resolver.hpp"
#include "document/block_list_builder.hpp"
#include "document/document_impl.hpp"

#include <benchmark/benchmark.h>

#include <lexbor/css/css.h>
#include <lexbor/html/html.h>
#include <lexbor/style/html/interfaces/document.h>

#include <string>

namespace {

// The product of these two, 500 * 20 = 10,000, is the divisor behind the per_element counter.
constexpr int kSections = 500;
constexpr int kElementsPerSection = 20;

std::string generated_html() {
    std::string html = "<html><body>";
    for (int s = 0; s < kSections; ++s) {
        // The class cycles through s0 to s6, so the sheet's .s3 rule reaches sections 3, 10, 17
        // and so on, 71 of the 500.
        html += "<section class=s" + std::to_string(s % 7) + "><h2>Title " + std::to_string(s) + "</h2>";
        for (int p = 0; p < 4; ++p) html += "<p>Some <b>bold</b> and <i>plain</i> words <a href=#>link</a></p>";
        html += "<ul>";
        for (int i = 0; i < 4; ++i) html += "<li>item <span>" + std::to_string(i) + "</span></li>";
        html += "</ul><input value=\"v\" placeholder=p></section>";
    }
    return html + "</body></html>";
}

// Parsing, styling and making the resolver happen once, before the loop; the timed part is the
// resets and one walk from the body.
void BM_CollectBlocks(benchmark::State& state) {
    using namespace orvaneui;
    detail::DocumentImpl doc;
    doc.html_document = lxb_html_document_create();
    // Must come before the sheet is parsed, which borrows the CSS parser this call sets up on the
    // document.
    lxb_html_document_css_init(doc.html_document, true);
    const std::string html = generated_html();
    lxb_html_document_parse(doc.html_document, reinterpret_cast<const lxb_char_t*>(html.data()), html.size());
    const std::string css = "b,i,a,span,input{display:inline} b{font-weight:bold} .s3 p{text-transform:uppercase}";
    lxb_css_stylesheet_t* sheet = lxb_css_stylesheet_create(nullptr);
    lxb_css_stylesheet_parse(sheet, lxb_dom_interface_document(doc.html_document)->css->parser,
                             reinterpret_cast<const lxb_char_t*>(css.data()), css.size());
    lxb_html_document_stylesheet_attach(doc.html_document, sheet);
    doc.styles.resolver = detail::make_lexbor_resolver(doc.html_document, 1024, 768);
    lxb_dom_node_t* body = lxb_dom_interface_node(lxb_html_document_body_element(doc.html_document));
    for (auto _ : state) {
        // Each pass starts with no blocks and no cached styles, so style resolution is paid for
        // every time and not only in the first pass.
        doc.blocks.clear();
        doc.styles.style_store.reset();
        doc.styles.resolver->clear_cache();
        detail::collect_blocks(doc, body, doc.styles.root_style, -1);
        benchmark::DoNotOptimize(doc.blocks.data());
    }
    // The count from the last pass alone, since each pass clears the list first.
    state.counters["blocks"] = double(doc.blocks.size());
    // The rate flag scales by the iterations and divides by the time, and kInvert turns that into
    // seconds per element: a 10 ms pass gives 10 ms / 10,000 = 1 us.
    state.counters["per_element"] = benchmark::Counter(double(kSections * kElementsPerSection),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    // The resolver was made over this document, so it goes before the document's stylesheets are
    // destroyed.
    doc.styles.resolver.reset();
    lxb_html_document_stylesheet_destroy_all(doc.html_document, true);
}
BENCHMARK(BM_CollectBlocks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
