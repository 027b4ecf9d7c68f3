// Instruction counts of the hot paths on the generated 1,000-element page,
// for valgrind's callgrind: each run repeats one operation and switches
// instrumentation on around the operation only, so a structural change can be
// compared by instructions rather than by a noisy clock. Public API only, so
// the same driver measures an old and a new tree.
//
//   valgrind --tool=callgrind --instr-atstart=no bench/instruction_count <op>
//
// <op>: load (set_html on a loaded document), layout (the layout after a
// class change; layout-10k the same on the 10,000-element page; either with
// -measured, text measured through the default font), class (a class change
// by id), text (a text change by id), press (a mouse down and up on a row's
// label), draw (recording one frame); tavrin and tavrin-ua (set_html of the
// 200-widget Tavrin page with the bundle installed, and with the user-agent
// sheet only). The total of "Ir" divided by the
// printed repeat count is the figure per operation. tree and tree-layout
// collapse or expand the root of a 10,000-row tree (the row bench's page),
// the second with the layout after each toggle. unchanged-10k and
// unchanged-10k-basis: a layout with nothing changed on the 10,000-element
// page whose row cells take flex-grow:1, or flex:1 1 0 (a given basis).
// strings-1k and strings-1m: a View pass of a string list of 1,000 or
// 1,000,000 names that did not change, scrolled to row 10 of a 480 px view.
#include "generated_page.hpp"
#include "tavrin_widget_page.hpp"
#include "tree_page.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/tavrin.hpp"
#include "orvaneui/view.hpp"
#include "controls/row_controls.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "paint/display_list_builder.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/null_nanovg.hpp"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace orvaneui;

constexpr int kRepeats = 20;
constexpr int kWidth = 1024, kHeight = 768;

std::string page(int elements = 1000) {
    return orvaneui::bench::generated_page(elements) + "<p id=status>ready</p>";
}

Event mouse(EventType type, Point p) {
    Event e;
    e.type = type;
    e.pos = p;
    return e;
}

// Runs `before` uninstrumented and `op` instrumented, kRepeats times after
// two warm-up rounds.
template <class Before, class Op>
void measure(Before before, Op op) {
    for (int i = 0; i < kRepeats + 2; ++i) {
        before(i);
        if (i >= 2) CALLGRIND_START_INSTRUMENTATION;
        op(i);
        if (i >= 2) CALLGRIND_STOP_INSTRUMENTATION;
    }
    std::printf("repeats %d\n", kRepeats);
}

// An unchanged string list pass, built without a sink.
int string_list_passes(std::size_t rows) {
    std::vector<std::string> names;
    names.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) names.push_back("file-" + std::to_string(i) + ".txt");
    View view(ViewTheme::Tavrin);
    view.set_scroll_provider([](std::string_view, Axis) { return View::ScrollGeometry{240, 480.0, true}; });
    View::StringListOptions options;
    measure([](int) {},
            [&](int) {
                view.begin(nullptr);
                view.virtual_list("files", names, options);
                view.end();
            });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* op = argc > 1 ? argv[1] : "";
    if (!std::strcmp(op, "strings-1k")) return string_list_passes(1000);
    if (!std::strcmp(op, "strings-1m")) return string_list_passes(1000000);
    const bool tavrin = !std::strcmp(op, "tavrin"), tavrin_ua = !std::strcmp(op, "tavrin-ua");
    const bool tree = !std::strcmp(op, "tree"), tree_layout = !std::strcmp(op, "tree-layout");
    const bool measured = !std::strcmp(op, "layout-10k-measured") || !std::strcmp(op, "layout-measured");
    const bool layout_10k = !std::strcmp(op, "layout-10k") || !std::strcmp(op, "layout-10k-measured");
    const bool unchanged = !std::strcmp(op, "unchanged-10k") || !std::strcmp(op, "unchanged-10k-basis");
    const char* cells = !std::strcmp(op, "unchanged-10k-basis") ? "<style>.row>*{flex:1 1 0}</style>"
                                                                 : "<style>.row>*{flex-grow:1}</style>";
    const std::string html = tavrin || tavrin_ua        ? bench::tavrin_widget_page()
                             : tree || tree_layout      ? bench::tree_page(10000)
                             : unchanged                ? cells + page(10000)
                                                        : page(layout_10k ? 10000 : 1000);
    Document document;
    if (tree || tree_layout) document.attach_script(DocumentScript::UiControls);
    if (tavrin) orvaneui::tavrin::apply(document);
    document.set_html(html);
    document.layout(kWidth, kHeight, nullptr);
    auto nothing = [](int) {};
    auto relayout = [&](int) { document.layout(kWidth, kHeight, nullptr); };

    if (!std::strcmp(op, "load") || tavrin || tavrin_ua) {
        measure(nothing, [&](int) { document.set_html(html); });
    } else if (measured) {
        orvaneui::test::NullNanoVG vg;
        (void)orvaneui::detail::register_default_font(vg.get());
        orvaneui::detail::NanoVGPainter painter{vg.get()};
        document.layout(kWidth, kHeight, &painter);
        measure([&](int i) { document.set_attribute_by_id("e3", "class", i % 2 ? "row wide" : "row"); },
                [&](int) { document.layout(kWidth, kHeight, &painter); });
    } else if (!std::strcmp(op, "layout") || layout_10k) {
        measure([&](int i) { document.set_attribute_by_id("e3", "class", i % 2 ? "row wide" : "row"); },
                [&](int) { document.layout(kWidth, kHeight, nullptr); });
    } else if (unchanged) {
        measure(nothing, relayout);
    } else if (!std::strcmp(op, "class")) {
        measure(relayout, [&](int i) { document.set_attribute_by_id("e3", "class", i % 2 ? "row c3" : "row c8"); });
    } else if (!std::strcmp(op, "text")) {
        measure(relayout, [&](int i) { document.set_text_by_id("status", i % 2 ? "ready" : "busy"); });
    } else if (!std::strcmp(op, "press")) {
        const Rect a = document.find_element_rect("#e3"), b = document.find_element_rect("#e4");
        measure(nothing, [&](int i) {
            const Rect r = i % 2 ? a : b;
            const Point p{r.x + 4, r.y + r.h / 2};
            document.dispatch(mouse(EventType::MouseDown, p));
            document.dispatch(mouse(EventType::MouseUp, p));
        });
    } else if (tree || tree_layout) {
        detail::DocumentImpl& doc = *detail::document_impl(document);
        measure(nothing, [&](int) {
            const int chevron = detail::block_index_for_exact_element(doc, detail::find_dom_element_by_id(doc, "root"));
            detail::toggle_tvr_tree_chevron_control(doc, chevron);
            if (tree_layout) document.layout(kWidth, kHeight, nullptr);
            doc.widget_changes.clear();
            (void)document.take_dirty_rects();
        });
    } else if (!std::strcmp(op, "draw")) {
        detail::DisplayListBuilder builder;
        measure(nothing, [&](int) {
            builder.begin_frame(kWidth, kHeight, 1);
            document.draw(builder);
            builder.end_frame();
        });
    } else {
        std::fprintf(stderr, "usage: instruction_count load|layout|strings-1k|strings-1m|layout-measured|layout-10k|layout-10k-measured|unchanged-10k|unchanged-10k-basis|class|text|press|draw|tavrin|tavrin-ua|tree|tree-layout\n");
        return 2;
    }
    return 0;
}
