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
// by id and the read after it, which settles it), text (a text change by id), press (a mouse down and up on a row's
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
// checkbox (a click on a checkbox of the Tavrin page, laid out between
// clicks), slider (one step of a slider drag above the 1,000-element page)
// and dock-drop (a tab dropped on another pane of 50 docked panes beside the
// 1,000-element page). select-first-10k and select-first-100k: a click (press,
// release, layout) on a row of a freshly loaded multi-select list of that
// many rows, the first click, which marks every row (3 repeats, each on a
// fresh load); select-10k and select-100k: later clicks, alternating
// between two rows; plain-first-10k, plain-10k and so on: the same on a list
// of plain divs. change-padding-10k, change-text-10k and change-fixed-10k
// (or -100k): a change and the layout after it on a page that starts with a
// paragraph and a fixed-size box holding one: a class change that widens a
// row (padding), a text change of the paragraph, a text change inside the
// box.
#include "dock_page.hpp"
#include "generated_page.hpp"
#include "rows_list_page.hpp"
#include "tavrin_widget_page.hpp"
#include "tree_page.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/tavrin.hpp"
#include "orvaneui/view.hpp"
#include "controls/row_controls.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "paint/display_list_builder.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/dock_markup.hpp"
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

// Runs `before` uninstrumented and `op` instrumented, `repeats` times after
// `warmups` rounds.
template <class Before, class Op>
void measure_n(int repeats, int warmups, Before before, Op op) {
    for (int i = 0; i < repeats + warmups; ++i) {
        before(i);
        if (i >= warmups) CALLGRIND_START_INSTRUMENTATION;
        op(i);
        if (i >= warmups) CALLGRIND_STOP_INSTRUMENTATION;
    }
    std::printf("repeats %d\n", repeats);
}

template <class Before, class Op>
void measure(Before before, Op op) {
    measure_n(kRepeats, 2, before, op);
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

Event left(EventType type, Point p) {
    Event e = mouse(type, p);
    e.button = MouseButton::Left;
    return e;
}

// The centre of the first block whose attribute `name` holds `value`.
Point block_centre(Document& document, std::string_view name, std::string_view value) {
    const detail::DocumentImpl& doc = *detail::document_impl(document);
    for (const Block& b : doc.blocks) {
        for (const auto& [n, v] : b.attrs) {
            if (n != name || v != value) continue;
            const Rect& r = detail::block_rect(doc, b);
            return {r.x + r.w / 2, r.y + r.h / 2};
        }
    }
    return {-1, -1};
}

int checkbox_clicks() {
    Document document;
    document.attach_script(DocumentScript::UiControls);
    orvaneui::tavrin::apply(document);
    document.set_html(bench::tavrin_widget_page());
    document.layout(kWidth, kHeight, nullptr);
    const Point p = block_centre(document, "role", "checkbox");
    measure([&](int) { document.layout(kWidth, kHeight, nullptr); },
            [&](int) {
                document.dispatch(left(EventType::MouseDown, p));
                document.dispatch(left(EventType::MouseUp, p));
            });
    return document.take_widget_changes().empty() ? 1 : 0;
}

int slider_steps() {
    Document document;
    document.set_html("<div id=slider data-tvr-slider data-orv-name=volume min=0 max=1000 "
                      "style='width:200px;height:20px;position:relative'></div>" +
                      page());
    document.attach_script(DocumentScript::UiControls);
    document.layout(kWidth, kHeight, nullptr);
    const Rect r = document.find_element_rect("#slider");
    const int y = r.y + r.h / 2;
    document.dispatch(left(EventType::MouseDown, {r.x + 1, y}));
    int moved = 0;
    measure([&](int) { document.layout(kWidth, kHeight, nullptr); },
            [&](int i) {
                if (document.dispatch(left(EventType::MouseMove, {r.x + 3 + 2 * i, y})).redraw_requested) ++moved;
            });
    document.dispatch(left(EventType::MouseUp, {r.x + 1, y}));
    std::printf("moved %d rect %d %d %d %d\n", moved, r.x, r.y, r.w, r.h);
    return moved == kRepeats + 2 ? 0 : 1;
}


int dock_drops() {
    const std::string html = bench::fifty_panes_beside_page(1000);
    Document document;
    document.attach_script(DocumentScript::UiControls);
    int dropped = 0;
    measure(
        [&](int) {
            // Press the second tab of pane p2_5, drag it over pane p3_5.
            document.set_html(html);
            document.layout(1000, 700, nullptr);
            const Point p = block_centre(document, "data-tvr-target", "#p2_5_more-body");
            document.dispatch(left(EventType::MouseDown, p));
            document.dispatch(left(EventType::MouseMove, {p.x + 10, p.y + 10}));
            document.layout(1000, 700, nullptr);
            document.dispatch(left(EventType::MouseMove, {560, 390}));
            document.layout(1000, 700, nullptr);
        },
        [&](int) {
            if (document.dispatch(left(EventType::MouseUp, {560, 390})).layout_changed) ++dropped;
        });
    return dropped == kRepeats + 2 ? 0 : 1;
}

std::string rows_page(int rows, bool select) { return bench::rows_list_page(rows, select); }

void click_row(Document& document, int row) {
    const Point p{10, row * 20 + 10};
    document.dispatch(left(EventType::MouseDown, p));
    document.dispatch(left(EventType::MouseUp, p));
    document.layout(kWidth, kHeight, nullptr);
}

// A click (press, release, layout) on a row of a freshly loaded list (the
// first click, which marks every select row), or later clicks alternating
// between two rows.
int row_clicks(int rows, bool select, bool first) {
    const std::string html = rows_page(rows, select);
    Document document;
    document.attach_script(DocumentScript::UiControls);
    auto load = [&] {
        document.set_html(html);
        document.layout(kWidth, kHeight, nullptr);
    };
    if (first) {
        measure_n(3, 0, [&](int) { load(); }, [&](int) { click_row(document, 1); });
    } else {
        load();
        click_row(document, 2);
        measure([](int) {}, [&](int i) { click_row(document, 1 + i % 2); });
    }
    return select && document.take_widget_changes().empty() ? 1 : 0;
}

// A change and the layout after it (see the head comment).
int change_then_layout(const std::string& kind, int elements) {
    Document document;
    document.set_html("<p id=lead>text</p><div style='width:200px;height:40px;overflow:hidden'><p id=inner>text</p>"
                      "</div>" +
                      page(elements));
    document.layout(kWidth, kHeight, nullptr);
    measure([](int) {},
            [&](int i) {
                if (kind == "padding") {
                    document.set_attribute_by_id("e3", "class", i % 2 ? "row wide" : "row");
                } else if (kind == "text") {
                    document.set_text_by_id("lead", i % 2 ? "ready" : "busy for a while");
                } else {
                    document.set_text_by_id("inner", i % 2 ? "ready" : "busy for a while");
                }
                document.layout(kWidth, kHeight, nullptr);
            });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* op = argc > 1 ? argv[1] : "";
    if (!std::strcmp(op, "strings-1k")) return string_list_passes(1000);
    if (!std::strcmp(op, "strings-1m")) return string_list_passes(1000000);
    if (!std::strcmp(op, "checkbox")) return checkbox_clicks();
    if (!std::strcmp(op, "slider")) return slider_steps();
    if (!std::strcmp(op, "dock-drop")) return dock_drops();
    for (const char* kind : {"padding", "text", "fixed"}) {
        for (const int elements : {10000, 100000}) {
            if (op == "change-" + std::string(kind) + "-" + std::to_string(elements / 1000) + "k") {
                return change_then_layout(kind, elements);
            }
        }
    }
    for (const char* list : {"select", "plain"}) {
        for (const int rows : {10000, 100000}) {
            const std::string k = std::to_string(rows / 1000) + "k";
            const bool select = !std::strcmp(list, "select");
            if (op == std::string(list) + "-first-" + k) return row_clicks(rows, select, true);
            if (op == std::string(list) + "-" + k) return row_clicks(rows, select, false);
        }
    }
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

    // A class change that widens a row, settled by the read after it (a write
    // waits for the next read), so that a layout measured next lays out only.
    const auto wide_toggle = [&](int i) {
        document.set_attribute_by_id("e3", "class", i % 2 ? "row wide" : "row");
        (void)document.take_dirty_rects();
    };
    if (!std::strcmp(op, "load") || tavrin || tavrin_ua) {
        measure(nothing, [&](int) { document.set_html(html); });
    } else if (measured) {
        orvaneui::test::NullNanoVG vg;
        (void)orvaneui::detail::register_default_font(vg.get());
        orvaneui::detail::NanoVGPainter painter{vg.get()};
        document.layout(kWidth, kHeight, &painter);
        measure([&](int i) { wide_toggle(i); }, [&](int) { document.layout(kWidth, kHeight, &painter); });
    } else if (!std::strcmp(op, "layout") || layout_10k) {
        measure([&](int i) { wide_toggle(i); }, [&](int) { document.layout(kWidth, kHeight, nullptr); });
    } else if (unchanged) {
        measure(nothing, relayout);
    } else if (!std::strcmp(op, "class")) {
        measure(relayout, [&](int i) {
            document.set_attribute_by_id("e3", "class", i % 2 ? "row c3" : "row c8");
            (void)document.take_dirty_rects();
        });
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
        std::fprintf(stderr, "usage: instruction_count load|layout|strings-1k|strings-1m|layout-measured|layout-10k|layout-10k-measured|unchanged-10k|unchanged-10k-basis|class|text|press|draw|tavrin|tavrin-ua|tree|tree-layout|checkbox|slider|dock-drop|select-first-10k|select-10k|plain-first-10k|plain-10k|change-padding-10k|change-text-10k|change-fixed-10k (or -100k)\n");
        return 2;
    }
    return 0;
}
