// Resolving every element of a generated 10,000-element document against a
// 300-rule stylesheet (classes, ids, descendant selectors, var() and calc()),
// with an empty cache and with a full one. Counters: time per element, and
// lexbor's style memory per element as mem::stats counts it.
#include "css/cascade/style_resolver.hpp"

#include "orvaneui/memory.hpp"

#include <benchmark/benchmark.h>

#include <lexbor/css/css.h>
#include <lexbor/html/html.h>
#include <lexbor/style/dom/interfaces/element.h>
#include <lexbor/style/html/interfaces/document.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvaneui::detail::ResolvedStyle;

// With 11 rows of 8 cells a section holds 1 + 11 * 9 = 100 elements, and 100 sections make 10,000.
// The id rules' targets and the indexes that styles_look_right checks are worked out from this
// shape, so a changed count moves them.
constexpr int kSections = 100;
constexpr int kRowsPerSection = 11;
constexpr int kCellsPerRow = 8;
// Per section: the section, its rows and their cells.
constexpr int kElementsPerSection = 1 + kRowsPerSection * (1 + kCellsPerRow);
constexpr int kClasses = 100;

// Ids are handed out in document order: e0 is the first section, e1 its first row, e2 to e9 that
// row's cells, and section s starts at id 100 * s. BenchDocument collects in the same order, so
// e97 is found at styles()[97].
std::string generated_html() {
    std::string html = "<html><head></head><body>";
    int id = 0;
    for (int s = 0; s < kSections; ++s) {
        html += "<div class=\"section s" + std::to_string(s % 10) + "\" id=\"e" + std::to_string(id++) + "\">";
        for (int r = 0; r < kRowsPerSection; ++r) {
            html += "<div class=\"row c" + std::to_string((s + r) % kClasses) + "\" id=\"e" +
                    std::to_string(id++) + "\">";
            for (int c = 0; c < kCellsPerRow; ++c) {
                const int n = id++;
                html += "<span class=\"cell c" + std::to_string((s * 7 + r * 3 + c) % kClasses) +
                        "\" id=\"e" + std::to_string(n) + "\"";
                // Only cells can get the inline style: e20 is the first cell of the third row and
                // has it, while e10 is a row and goes without.
                if (n % 10 == 0) html += " style=\"margin-left: var(--gap); padding: 1px 2px\"";
                html += ">x</span>";
            }
            html += "</div>";
        }
        html += "</div>";
    }
    html += "</body></html>";
    return html;
}

// 100 class rules, 100 id rules and 100 descendant rules.
std::string generated_stylesheet() {
    // The custom properties are set on the sections alone, so rows and cells have to inherit them
    // before their var() can resolve. This rule, 100 class rules, 99 id rules and 100 descendant
    // rules add up to 300.
    std::string css =
        ".section{--gap:4px; --accent:#336699; --w:20px; display:flex; padding:var(--gap)}\n";
    for (int i = 0; i < kClasses; ++i) {
        const std::string n = std::to_string(i);
        css += ".c" + n + "{margin:" + std::to_string(i % 7) + "px; color:#" +
               (i % 2 ? "1f2328" : "0366d6") + "; font-size:" + std::to_string(12 + i % 6) +
               "px; line-height:1.4; border:1px solid #ddd}\n";
    }
    for (int i = 0; i < 99; ++i) {
        // The stride of 97 spreads the targets without hitting one twice: the last, 98 * 97 =
        // 9506, is still below 10,000.
        const int target = i * 97 % (kSections * kElementsPerSection);
        css += "#e" + std::to_string(target) + "{width:calc(var(--w) * 2); color:var(--accent);" +
               " padding-left:" + std::to_string(i % 9) + "px}\n";
    }
    for (int i = 0; i < kClasses; ++i) {
        // Rule i wants class ci inside a section whose number ends in the same digit as i, so .s6
        // .c6 leaves a c6 cell of section 0 alone.
        css += ".s" + std::to_string(i % 10) + " .c" + std::to_string(i) +
               "{height:1.5em; border-radius:3px; margin-top:var(--gap, 2px); opacity:0.95}\n";
    }
    return css;
}

class BenchDocument {
public:
    // The order serves the measurement: the hooks come first so that mem::stats sees lexbor's
    // allocations, then the parsed tree, and only then the styles. The CSS init has to precede the
    // sheet, which is parsed with the document's own CSS parser.
    BenchDocument() {
        orvaneui::mem::install_lexbor_hooks();
        doc_ = lxb_html_document_create();
        lxb_html_document_css_init(doc_, true);
        const std::string html = generated_html();
        lxb_html_document_parse(doc_, reinterpret_cast<const lxb_char_t*>(html.data()), html.size());
        collect(lxb_dom_interface_node(lxb_html_document_body_element(doc_)), -1);

        // Taken once the tree stands, so style_bytes_ covers the sheet, its attachment and the
        // inline styles but not the DOM.
        const std::uint64_t before = orvaneui::mem::stats().live_bytes;
        const std::string css = generated_stylesheet();
        lxb_css_stylesheet_t* sheet = lxb_css_stylesheet_create(nullptr);
        lxb_css_stylesheet_parse(sheet, lxb_dom_interface_document(doc_)->css->parser,
                                 reinterpret_cast<const lxb_char_t*>(css.data()), css.size());
        lxb_html_document_stylesheet_attach(doc_, sheet);
        for (lxb_dom_element_t* el : elements_) {
            size_t len = 0;
            const lxb_char_t* style =
                lxb_dom_element_get_attribute(el, reinterpret_cast<const lxb_char_t*>("style"), 5, &len);
            if (style != nullptr && len > 0) lxb_dom_element_style_parse(el, style, len);
        }
        style_bytes_ = orvaneui::mem::stats().live_bytes - before;
        resolver_ = orvaneui::detail::make_lexbor_resolver(doc_, 1280, 800);
        styles_.resize(elements_.size());
    }

    ~BenchDocument() {
        // The resolver was made from doc_, so it goes while the document still exists; left to the
        // member's own destructor, it would go after doc_ is freed.
        resolver_.reset();
        lxb_html_document_stylesheet_destroy_all(doc_, true);
        lxb_html_document_css_destroy(doc_);
        lxb_html_document_destroy(doc_);
    }

    // Parents come before their children, so each finds its parent's style.
    void resolve_all() {
        const ResolvedStyle root;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            // styles_ got its full size in the constructor, so this reference stays valid while
            // styles_[i] is assigned. Sections have parent -1 and inherit from the default style.
            const ResolvedStyle& parent = parents_[i] < 0 ? root : styles_[std::size_t(parents_[i])];
            styles_[i] = resolver_->resolve(elements_[i], parent);
        }
    }

    orvaneui::detail::StyleResolver& resolver() { return *resolver_; }
    std::size_t size() const { return elements_.size(); }
    std::uint64_t lexbor_style_bytes() const { return style_bytes_; }
    const std::vector<ResolvedStyle>& styles() const { return styles_; }

private:
    // Walks depth first and adds a node before its children, skipping text nodes. elements_ and
    // parents_ grow in step, so the entry for e2 has parent index 1; the body itself is not
    // collected.
    void collect(lxb_dom_node_t* node, int parent) {
        for (lxb_dom_node_t* n = node->first_child; n != nullptr; n = n->next) {
            if (n->type != LXB_DOM_NODE_TYPE_ELEMENT) continue;
            elements_.push_back(lxb_dom_interface_element(n));
            parents_.push_back(parent);
            collect(n, int(elements_.size()) - 1);
        }
    }

    lxb_html_document_t* doc_ = nullptr;
    std::unique_ptr<orvaneui::detail::StyleResolver> resolver_;
    std::vector<lxb_dom_element_t*> elements_;
    std::vector<int> parents_;
    std::vector<ResolvedStyle> styles_;
    std::uint64_t style_bytes_ = 0;
};

// Built on the first call, then shared by both benchmarks and by any rerun the library makes to
// settle its iteration count. Each benchmark therefore has to bring the resolver's cache into the
// state it needs.
BenchDocument& bench_document() {
    static BenchDocument doc;
    return doc;
}

void set_counters(benchmark::State& state, const BenchDocument& doc) {
    // The rate flag multiplies n by the iterations and divides by the time, and kInvert turns that
    // over: a pass of 6.14 ms over 10,000 elements shows as 614 ns.
    const double n = double(doc.size());
    state.counters["elements"] = n;
    // Seconds per element, printed with its SI prefix ("614n" is 0.614 us).
    state.counters["time_per_element"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["lexbor_style_bytes_per_element"] = double(doc.lexbor_style_bytes()) / n;
}

// The rules reach the elements: an id rule with calc(var()) and a cell
// with the section's custom properties.
bool styles_look_right(const BenchDocument& doc) {
    // The id rule for i = 1 hits e97: --w of 20px doubled gives 40, and --accent beats the colour
    // from its class c35. For e20, the inline var(--gap) of 4px beats the 6px margin from c6.
    const ResolvedStyle& id_target = doc.styles()[97];
    const ResolvedStyle& cell = doc.styles()[20];
    return id_target.computed.width == 40 && id_target.animated.color == 0x336699ffu &&
           cell.computed.margin_left == 4 && cell.custom_properties != nullptr;
}

void BM_ResolveCold(benchmark::State& state) {
    BenchDocument& doc = bench_document();
    const std::uint64_t before = orvaneui::mem::stats().live_bytes;
    for (auto _ : state) {
        // Clearing is part of the cold time; without it, only the first pass would start from an
        // empty cache.
        doc.resolver().clear_cache();
        doc.resolve_all();
        benchmark::ClobberMemory();
    }
    // Checked after the loop, because styles_ holds only defaults until a pass has run.
    if (!styles_look_right(doc)) state.SkipWithError("styles did not resolve as expected");
    set_counters(state, doc);
    // Whatever lexbor memory the resolver keeps across a whole pass.
    state.counters["resolve_lexbor_bytes_per_element"] =
        double(orvaneui::mem::stats().live_bytes - before) / double(doc.size());
}
BENCHMARK(BM_ResolveCold)->Unit(benchmark::kMillisecond);

void BM_ResolveWarm(benchmark::State& state) {
    BenchDocument& doc = bench_document();
    doc.resolver().clear_cache();
    // This untimed pass fills the cache, so the first timed pass is already a warm one.
    doc.resolve_all();
    for (auto _ : state) {
        doc.resolve_all();
        benchmark::ClobberMemory();
    }
    set_counters(state, doc);
}
BENCHMARK(BM_ResolveWarm)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
