// What a View pass costs: a first pass that creates everything, an unchanged
// pass (which must send nothing) and a pass that changes one text (exactly
// one mutation), into a sink that only counts and into the document's own
// sink. The tree is containers of 100 keyed paragraphs with two attributes
// each; 10,000 nodes for the goals, 1,000 and 100,000 for the scaling.
// Then the output: the served HTML document of a widget tree and the JSON
// of a remote pass's patches. And a settings form of 1,000 Tavrin fields
// mixing every control of the catalogue (menus, colour fields, combos,
// vectors, floating toolbars, form controls, foldouts, tree rows).
//
// Goals: an unchanged pass of 10,000 nodes under 2 ms and under 1/10 of the
// first pass; a one-text pass at most 1.2 x an unchanged pass; the unchanged
// pass linear from 1,000 to 100,000 nodes (ratio at most 110). The HTML of a
// 10,000-widget tree and the JSON of 100,000 patches each written at 150 MB/s
// or more, and neither growing faster than linearly from 10,000 to 100,000
// (ratio at most 11). The 1,000-field form: a first pass under 15 ms, an
// unchanged pass under 2 ms, and a pass that moves one slider sends at most
// 6 mutations. A docking workspace of 30 declared panels (10 floating, 10
// docked at the sides, 10 further tabs, toolbars on a third): a first pass
// under 2 ms, an unchanged pass under 0.5 ms with zero mutations; the
// placement provider's calls per pass are reported (they grow with the
// square of the panels). Keyed rows of a label, a button and a slider, at
// 1,000 and 10,000 rows, with the click and change handlers bound through
// the returned refs and without: a first and an unchanged pass, which the
// handlers must leave linear in the rows. And the builder of
// bench/python/builder_bench.py in C++ (1,000 keyed rows of a label, a button
// and a slider, rebuilt unchanged into a View that records remote patches),
// the native figure that the Python builder is held against there.
#include "support/recording_view_sink.hpp"

#include "orvaneui/document.hpp"
#include "orvaneui/remote_patch.hpp"
#include "orvaneui/view.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvaneui;

constexpr int kRowsPerContainer = 100;
constexpr const char* kShell = "<html><body><div id=orv-root></div></body></html>";

// Keys, texts and titles made once, so a pass measures the View alone.
struct Rows {
    explicit Rows(int containers) {
        for (int c = 0; c < containers; ++c) {
            container_keys.push_back("c" + std::to_string(c));
            for (int r = 0; r < kRowsPerContainer; ++r) {
                const std::string n = std::to_string(c) + "_" + std::to_string(r);
                keys.push_back("p" + n);
                texts.push_back("Row " + n);
                titles.push_back("t" + n);
            }
        }
    }
    std::vector<std::string> container_keys, keys, texts, titles;
};

// One pass of declarations; `changed` (when not negative) gets another text.
void build(View& view, const Rows& rows, int changed, bool flip) {
    std::size_t n = 0;
    for (const std::string& container_key : rows.container_keys) {
        View::Scope scope = view.container("list", container_key);
        for (int r = 0; r < kRowsPerContainer; ++r, ++n) {
            WidgetNode& p = view.open_node(WidgetKind::Container, "p", "row", rows.keys[n], {}, false);
            view.set_text(p, int(n) == changed && flip ? std::string_view("changed") : std::string_view(rows.texts[n]));
            view.set_attr(p, "title", rows.titles[n]);
        }
    }
}

void pass(View& view, ViewSink* sink, const Rows& rows, int changed = -1, bool flip = false) {
    view.begin(sink);
    build(view, rows, changed, flip);
    view.end();
}

int node_count(const Rows& rows) { return int(rows.keys.size() + rows.container_keys.size()); }

void BM_FirstPass(benchmark::State& state) {
    const Rows rows(int(state.range(0)));
    test::CountingViewSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<View>(ViewTheme::Tavrin);
        state.ResumeTiming();
        pass(*view, &sink, rows);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = node_count(rows);
    state.counters["mutations/pass"] = double(sink.count) / double(state.iterations());
}

// Passes over a built tree; with `one_text`, each pass flips the text of the
// middle row, which must be its only mutation.
void repeated_passes(benchmark::State& state, bool one_text) {
    const Rows rows(int(state.range(0)));
    View view(ViewTheme::Tavrin);
    test::CountingViewSink sink;
    pass(view, &sink, rows);
    sink.count = 0;
    const int changed = one_text ? int(rows.keys.size() / 2) : -1;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        pass(view, &sink, rows, changed, flip);
    }
    state.counters["nodes"] = node_count(rows);
    state.counters["mutations/pass"] = double(sink.count) / double(state.iterations());
}

void BM_UnchangedPass(benchmark::State& state) { repeated_passes(state, false); }
void BM_OneTextPass(benchmark::State& state) { repeated_passes(state, true); }

// Into the document: a pass inside one view-mutation batch, its settle
// included.
void document_pass(Document& document, View& view, const Rows& rows, int changed = -1, bool flip = false) {
    pass(view, document.begin_view_mutations(), rows, changed, flip);
    document.end_view_mutations();
}

void BM_DocumentFirstPass(benchmark::State& state) {
    const Rows rows(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>();
        document->set_html(kShell);
        auto view = std::make_unique<View>(ViewTheme::Tavrin);
        state.ResumeTiming();
        document_pass(*document, *view, rows);
        state.PauseTiming();
        view.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = node_count(rows);
}

void repeated_document_passes(benchmark::State& state, bool one_text) {
    const Rows rows(int(state.range(0)));
    Document document;
    document.set_html(kShell);
    View view(ViewTheme::Tavrin);
    document_pass(document, view, rows);
    const int changed = one_text ? int(rows.keys.size() / 2) : -1;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        document_pass(document, view, rows, changed, flip);
    }
    state.counters["nodes"] = node_count(rows);
}

void BM_DocumentUnchangedPass(benchmark::State& state) { repeated_document_passes(state, false); }
void BM_DocumentOneTextPass(benchmark::State& state) { repeated_document_passes(state, true); }

// --- output ------------------------------------------------------------------

// Cards of 100 widgets each (headings, paragraphs, texts, buttons, icon
// buttons), some texts needing escapes.
void widget_page(View& view, int widgets) {
    for (int c = 0; c * 100 < widgets; ++c) {
        View::Scope card = view.card("Card " + std::to_string(c), "wide", "card" + std::to_string(c));
        for (int w = 0; w < 100 && c * 100 + w < widgets; ++w) {
            const std::string n = std::to_string(c * 100 + w);
            switch (w % 5) {
            case 0: view.heading(3, "Section " + n); break;
            case 1: view.paragraph("Values <" + n + "> & \"quoted\" text", "lead"); break;
            case 2: view.text("Plain text " + n + " "); break;
            case 3: view.button("Button " + n, w % 2 == 0, "b" + n); break;
            default: view.icon_button("cog", "i" + n); break;
            }
        }
    }
}

// Writes over a large buffer, so the next measurement starts with caches
// and address translations that no longer hold the tree: a host writes a
// page once after a pass, not in a loop over a tree it just walked.
void evict_caches() {
    static std::vector<char> sweep(std::size_t(256) << 20, 1);
    for (std::size_t i = 0; i < sweep.size(); i += 64) sweep[i] = char(sweep[i] + 1);
    benchmark::ClobberMemory();
}

// Times `write` and reports its output's bytes per second; state.range(1)
// = 1 evicts the caches before each write (not timed).
void measure_output(benchmark::State& state, const std::function<std::string()>& write) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (state.range(1)) {
            state.PauseTiming();
            evict_caches();
            state.ResumeTiming();
        }
        std::string out = write();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
    state.counters["bytes"] = double(bytes);
}

void BM_HtmlDocument(benchmark::State& state) {
    View view(ViewTheme::Tavrin);
    view.begin(nullptr);
    widget_page(view, int(state.range(0)));
    view.end();
    measure_output(state, [&] { return view.to_html_document(); });
    state.counters["widgets"] = double(state.range(0));
}

// A first remote pass of keyed list rows records four patches each
// (creation, text, name, class); the queue is cut to the count asked.
void BM_PatchJson(benchmark::State& state) {
    const std::size_t patches = std::size_t(state.range(0));
    View view(ViewTheme::Tavrin);
    RemotePatchQueue queue;
    view.begin(&queue);
    // Each list records 3 patches and each of its rows 4.
    for (std::size_t i = 0; i <= patches / 403; ++i) {
        View::Scope list = view.element("ul", "list", "l" + std::to_string(i));
        for (int r = 0; r < 100; ++r) {
            const std::string n = std::to_string(i) + "_" + std::to_string(r);
            view.element_ref("li", "row", "r" + n).text("Row " + n + (r % 10 == 0 ? " \"a\\b\"\t" : ""));
        }
    }
    view.end();
    RemotePatchQueue sized;
    for (std::size_t i = 0; i < patches; ++i) sized.push(queue.patches()[i]);
    measure_output(state, [&] { return sized.to_json(); });
    state.counters["patches"] = double(patches);
}

// --- the widget catalogue: a 1,000-field Tavrin settings form ----------------

// Keys and labels made once; the builder only passes views of them.
struct Form {
    explicit Form(int count) {
        for (int i = 0; i < count; ++i) {
            keys.push_back("f" + std::to_string(i));
            labels.push_back("Field " + std::to_string(i));
        }
        for (int g = 0; g * 50 < count; ++g) groups.push_back("Group " + std::to_string(g));
    }
    std::vector<std::string> keys, labels, groups;
    const std::vector<std::string> options{"Low", "Medium", "High"};
    const std::vector<std::string> swatches{"#ef6b6b", "#4ed18a", "#4d9fff", "#f2b14a"};
    const std::vector<std::string> channels{"X", "Y", "Z"};
    const std::vector<double> values{1, 2, 3};
};

// One pass of the form; the slider of field `slider` stands at `value`.
void settings_form(View& v, const Form& form, int slider, double value) {
    {
        View::Scope bar = v.menu_bar("menubar");
        v.menu_brand("Settings", "cog");
        v.menu_button("File", [](View& m) {
            m.menu_item("Open", "folder-open", "Ctrl+O", "open");
            m.menu_item("Save", "save", "Ctrl+S", "save");
            m.menu_separator();
            m.submenu("Recent", [](View& r) { r.menu_item("a.cfg", "", "", "recent-a"); }, "timeline", "recent");
        }, "file");
        v.menu_spacer();
        v.menu_meta("1,000 fields");
    }
    {
        View::Scope tools = v.floating_toolbar({true, true, "parent", {}}, "tools");
        v.icon_button("move", "move");
        v.icon_button("rotate", "rotate");
    }
    View::Scope panel = v.panel("settings");
    const int count = int(form.keys.size());
    for (int g = 0; g * 50 < count; ++g) {
        View::Scope group = v.foldout(form.groups[std::size_t(g)], g % 2 == 0, form.groups[std::size_t(g)]);
        for (int i = g * 50; i < std::min(count, g * 50 + 50); ++i) {
            const std::string_view key = form.keys[std::size_t(i)];
            const std::string_view label = form.labels[std::size_t(i)];
            switch (i % 16) {
            case 0: v.checkbox(label, i % 3 == 0, key); break;
            case 1: v.toggle(label, i % 3 == 1, key); break;
            case 2: v.input(label, "text value", "text", key); break;
            case 3: v.input(label, "0.25", "number", key); break;
            case 4: v.password(label, "secret", key); break;
            case 5: v.textarea(label, "Some notes", 3, key); break;
            case 6: v.dropdown(label, form.options, "Medium", key); break;
            case 7: v.button_group(label, form.options, "High", key); break;
            case 8: v.slider(label, i == slider ? value : 0.5, 0, 1, key); break;
            case 9: v.knob(label, 0.25, -1, 1, true, key); break;
            case 10: v.colorfield(label, "#4d9fff", key); break;
            case 11: v.color_field(label, "#ef6b6b", form.swatches, key); break;
            case 12: v.combo(label, 0.5, 0.01, key); break;
            case 13: v.vec(label, form.channels, form.values, key); break;
            case 14: {
                View::Scope outline = v.tree(key);
                v.tree_row(label, true, 0, "row");
                v.tree_row(label, false, 1, "child");
                break;
            }
            default: v.input(label, "#ff8a3a", "color", key); break;
            }
        }
    }
}

constexpr int kFormFields = 1000;
constexpr int kMovedSlider = 504; // a slider (504 % 16 == 8)

void BM_FormFirstPass(benchmark::State& state) {
    const Form form(kFormFields);
    test::CountingViewSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<View>(ViewTheme::Tavrin);
        state.ResumeTiming();
        view->begin(&sink);
        settings_form(*view, form, kMovedSlider, 0.5);
        view->end();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["fields"] = kFormFields;
    state.counters["mutations/pass"] = double(sink.count) / double(state.iterations());
}

// Passes over the built form; with `move_slider`, each pass moves one
// slider, which must send at most 6 mutations.
void repeated_form_passes(benchmark::State& state, bool move_slider) {
    const Form form(kFormFields);
    View view(ViewTheme::Tavrin);
    test::CountingViewSink sink;
    view.begin(&sink);
    settings_form(view, form, kMovedSlider, 0.5);
    view.end();
    sink.count = 0;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        view.begin(&sink);
        settings_form(view, form, kMovedSlider, move_slider && flip ? 0.75 : 0.5);
        view.end();
    }
    state.counters["fields"] = kFormFields;
    state.counters["mutations/pass"] = double(sink.count) / double(state.iterations());
}

void BM_FormUnchangedPass(benchmark::State& state) { repeated_form_passes(state, false); }
void BM_FormSliderPass(benchmark::State& state) { repeated_form_passes(state, true); }

// Ten panels of each kind: floating, docked at one of the four sides
// (every other one against the previous side panel), and tabs of the side
// panels; every third panel has a toolbar.
void dock_workspace(View& view) {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 30; ++i) out.push_back("panel" + std::to_string(i));
        return out;
    }();
    const View::Build content = [](View& v) { v.paragraph("content", {}, "p"); };
    const View::Build tools = [](View& v) { v.icon_button("cog", "cog"); };
    view.document_view("ws", [&](View& v) {
        v.document(content);
        std::vector<DockHandle> side;
        for (int i = 0; i < 30; ++i) {
            DockLocation where;
            if (i < 10) {
                where = DockLocation::floating(DockCorner(i % 4), {20 * i, 10 * i}, {240, 180});
            } else if (i < 20) {
                where = DockLocation::docked(Dock(i % 4));
                if (i % 2 == 1) where.in(side.back());
            } else {
                where = DockLocation::tab().in(side[std::size_t(i - 20)]);
            }
            DockHandle h = v.dockpanel(ids[std::size_t(i)], where, content, "box", ids[std::size_t(i)]);
            if (i % 3 == 0) h.toolbar(tools);
            if (i >= 10 && i < 20) side.push_back(h);
        }
    });
}

struct DockPass {
    View view{ViewTheme::Tavrin};
    long long placement_calls = 0;
    DockPass() {
        view.set_dock_placement_provider([this](std::string_view) {
            ++placement_calls;
            return DockPlacement{};
        });
    }
};

void BM_DockFirstPass(benchmark::State& state) {
    test::CountingViewSink sink;
    long long calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pass = std::make_unique<DockPass>();
        state.ResumeTiming();
        pass->view.begin(&sink);
        dock_workspace(pass->view);
        pass->view.end();
        state.PauseTiming();
        calls += pass->placement_calls;
        pass.reset();
        state.ResumeTiming();
    }
    state.counters["mutations/pass"] = double(sink.count) / double(state.iterations());
    state.counters["placement calls/pass"] = double(calls) / double(state.iterations());
}

void BM_DockUnchangedPass(benchmark::State& state) {
    DockPass pass;
    test::CountingViewSink sink;
    pass.view.begin(&sink);
    dock_workspace(pass.view);
    pass.view.end();
    sink.count = 0;
    pass.placement_calls = 0;
    for (auto _ : state) {
        pass.view.begin(&sink);
        dock_workspace(pass.view);
        pass.view.end();
    }
    state.counters["mutations/pass"] = double(sink.count) / double(state.iterations());
    state.counters["placement calls/pass"] = double(pass.placement_calls) / double(state.iterations());
}

// The rows of bench/python/builder_bench.py, keys and texts made once.
struct KeyedRows {
    explicit KeyedRows(int rows) {
        for (int i = 0; i < rows; ++i) {
            const std::string n = std::to_string(i);
            labels.push_back("Row " + n);
            label_keys.push_back("label-" + n);
            button_keys.push_back("button-" + n);
            slider_keys.push_back("slider-" + n);
        }
    }
    std::vector<std::string> labels, label_keys, button_keys, slider_keys;
};

void keyed_rows(View& view, const KeyedRows& rows) {
    for (std::size_t i = 0; i < rows.labels.size(); ++i) {
        view.paragraph(rows.labels[i], {}, rows.label_keys[i]);
        view.button("Run", false, rows.button_keys[i]);
        view.slider("Level", 0.5, 0.0, 1.0, rows.slider_keys[i]);
    }
}

void BM_KeyedRowsUnchangedPass(benchmark::State& state) {
    const KeyedRows rows(1000);
    View view(ViewTheme::Tavrin);
    RemotePatchQueue queue;
    view.begin(&queue);
    keyed_rows(view, rows);
    view.end();
    queue.clear();
    for (auto _ : state) {
        view.begin(&queue);
        keyed_rows(view, rows);
        view.end();
    }
    if (!queue.empty()) state.SkipWithError("an unchanged pass sent patches");
    state.SetItemsProcessed(state.iterations() * 3 * 1000);
}

// --- rows with handlers ------------------------------------------------------

// Keyed rows as an application writes them: a container holding a label, a
// button and a slider, with (`bound`) the button's click and the slider's
// change bound through the refs the calls return. Every bind resolves its
// ref during the pass, which must not cost a search of the tree each.
struct BoundRows {
    explicit BoundRows(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            row_keys.push_back("row-" + n);
            labels.push_back("Channel " + n);
            label_keys.push_back("label-" + n);
            solo_keys.push_back("solo-" + n);
            level_keys.push_back("level-" + n);
            levels.push_back(double(i % 100) / 100.0);
        }
    }
    std::vector<std::string> row_keys, labels, label_keys, solo_keys, level_keys;
    std::vector<double> levels;
    int clicks = 0;
};

void bound_rows(View& v, BoundRows& rows, bool bound) {
    View::Scope list = v.panel("rows");
    for (std::size_t i = 0; i < rows.row_keys.size(); ++i) {
        View::Scope row = v.container("row", rows.row_keys[i]);
        v.paragraph(rows.labels[i], "", rows.label_keys[i]);
        WidgetRef solo = v.button("Solo", false, rows.solo_keys[i]);
        WidgetRef level = v.slider("Level", rows.levels[i], 0, 1, rows.level_keys[i]);
        if (!bound) continue;
        solo.on_click([&rows] { ++rows.clicks; });
        level.on_change([&rows, i](std::string_view) { rows.levels[i] = 0; });
    }
}

// One pass, kept out of line so that callgrind can count the passes alone
// (the unchanged form's setup pass does not go through it):
//   valgrind --tool=callgrind --toggle-collect='*bound_rows_pass*'
//     bench/view_bench --benchmark_filter=BM_BoundRowsUnchangedPass/10000/1
// then the Ir total divided by the calls of bound_rows_pass.
[[gnu::noinline]] void bound_rows_pass(View& view, ViewSink* sink, BoundRows& rows, bool bound) {
    view.begin(sink);
    bound_rows(view, rows, bound);
    view.end();
}

void label_bound(benchmark::State& state, int count, bool bound) {
    state.SetLabel(bound ? "handlers" : "no handlers");
    state.counters["rows"] = count;
}

void BM_BoundRowsFirstPass(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool bound = state.range(1) != 0;
    BoundRows rows(count);
    test::CountingViewSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<View>(ViewTheme::Tavrin);
        state.ResumeTiming();
        bound_rows_pass(*view, &sink, rows, bound);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    label_bound(state, count, bound);
}

void BM_BoundRowsUnchangedPass(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool bound = state.range(1) != 0;
    BoundRows rows(count);
    View view(ViewTheme::Tavrin);
    test::CountingViewSink sink;
    view.begin(&sink);
    bound_rows(view, rows, bound);
    view.end();
    sink.count = 0;
    for (auto _ : state) bound_rows_pass(view, &sink, rows, bound);
    label_bound(state, count, bound);
    state.counters["mutations/pass"] = double(sink.count) / double(state.iterations());
}

// Containers of 100 rows: 10 (1,000 rows), 100 (10,000), 1,000 (100,000).
BENCHMARK(BM_FirstPass)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnchangedPass)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneTextPass)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DocumentFirstPass)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DocumentUnchangedPass)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DocumentOneTextPass)->Arg(100)->Unit(benchmark::kMicrosecond);
// Warm (the same tree written again and again) and cold.
BENCHMARK(BM_HtmlDocument)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatchJson)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormFirstPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormUnchangedPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormSliderPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DockFirstPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DockUnchangedPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedRowsUnchangedPass)->Unit(benchmark::kMicrosecond);
// 1,000 and 10,000 rows, with handlers (1) and without (0).
BENCHMARK(BM_BoundRowsFirstPass)->ArgsProduct({{1000, 10000}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoundRowsUnchangedPass)->ArgsProduct({{1000, 10000}, {1, 0}})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
