// Renderer::render_to on the offscreen GL context (Mesa's software renderer)
// at 1280 x 800, for the 10,000-element generated page and a 200-row list
// page: the first frame, an unchanged frame, a frame after one class change,
// and a resize frame. Each frame ends with glFinish so that the GPU work is in
// the time. The counters are the frame's RenderStats stage times, averaged.
//
// Goals: an unchanged frame costs under 10% of a first frame; after one class
// change our CPU work (record, hash, diff: dl_us) stays under 5 ms at 10,000
// elements. On the 10,000-element page, a frame after a colour change of one
// visible row costs at most 19.5 ms of process CPU (GL raster threads
// included), and one after a colour change below the viewport under 1 ms.
// On the generated page of 1,000, 10,000 and 100,000 elements, the frame after
// one visible cell's padding changes (moving every row below it) should cost
// at most twice the process CPU of the frame after that cell's colour changes.
// On pages of bordered sections of rows of cells with rounded corners,
// gradients or blurred shadows (styled_cells_page.hpp) the same holds at 1,000
// and 10,000 elements, and three times at 100,000.
#include "generated_page.hpp"
#include "styled_cells_page.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/renderer.hpp"
#include "gpu/gl_api.hpp"
#include "gpu/gpu.hpp"
#include "support/framebuffer_object.hpp"
#include "support/gl_window.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace orvaneui;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

std::string list_page(int rows) {
    std::string html = "<style>body{margin:0;background:#101218;color:#ddd}"
                       "ul{list-style:none;margin:12px;padding:0;border:1px solid #2a2f3d;border-radius:6px}"
                       "li{display:flex;gap:8px;padding:4px 10px;border-bottom:1px solid #2a2f3d}"
                       "li.sel{background:#1d3250}.dot{width:8px;height:8px;border-radius:4px;background:#4f8cff}"
                       ".name{flex:1}.tag{padding:0 6px;border-radius:6px;background:#2a2f3d}</style><ul>";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        html += "<li id=r" + n + "><span class=dot></span><span class=name>Row " + n + "</span><span class=tag>" +
                n + "</span></li>";
    }
    return html + "</ul>";
}

// Page, GPU layer and a framebuffer object of the frame's size.
struct Scene {
    Document document;
    std::unique_ptr<test::FramebufferObject> fbo;
    std::string toggle_id;
    std::string class_off, class_on;
    std::string below_id; // a row far below the viewport

    // Page 0: the 10,000-element page; 1: the 200-row list; 1000 and up: the
    // generated page of that many elements, or with a `look`, the styled
    // cells page.
    explicit Scene(int page, int look = -1) {
        if (!test::gl_window() || !(gpu::is_valid() || gpu::setup(gpu::Desc{}))) return;
        if (look >= 0) {
            document.set_html(bench::styled_cells_page(page, bench::CellLook(look)));
            toggle_id = "c2b"; // the middle cell of the third row
            class_off = "cell";
        } else if (page >= 1000) {
            document.set_html(bench::generated_page(page) + "<style>.hot{background:#2a4d7a}</style>");
            toggle_id = "e7";
            class_off = "row c7";
        } else if (page == 0) {
            // .hot changes nothing but the background.
            document.set_html(bench::generated_page(10000) + "<style>.hot{background:#2a4d7a}</style>");
            toggle_id = "e7";
            below_id = "e500";
            class_off = "row c7";
            class_on = "row c7 c5"; // padding and colour: the row lays out again
        } else {
            document.set_html(list_page(200));
            toggle_id = "r7";
            class_on = "sel"; // background only
        }
        fbo = std::make_unique<test::FramebufferObject>(kWidth, kHeight);
    }
    bool ok() const { return fbo != nullptr; }

    FrameTarget target(int w = kWidth, int h = kHeight) const {
        FrameTarget t;
        t.width = w;
        t.height = h;
        t.gl_framebuffer = fbo->id();
        return t;
    }
};

// Sums of the stage times over the timed frames.
struct StageTotals {
    double layout = 0, dl = 0, rast = 0, comp = 0, prep = 0;
    int direct = 0, rast_frames = 0;
    double partial = 0, culled = 0, area = 0, redrawn = 0, cached = 0, shifted = 0;
    void add(const RenderStats& s) {
        shifted += s.shifted_area;
        layout += s.layout_us;
        dl += s.dl_us;
        rast += s.rast_us;
        comp += s.comp_us;
        prep += s.prep_us;
        direct += s.direct && !s.rast && !s.reused ? 1 : 0; // direct-path frames
        rast_frames += s.rast;
        partial += s.partial;
        culled += s.ops_culled;
        area += s.dirty_area;
        redrawn += s.redrawn_area;
        cached += s.ops_cached;
    }
    void report(benchmark::State& state) const {
        const auto avg = benchmark::Counter::kAvgIterations;
        state.counters["layout_us"] = benchmark::Counter(layout, avg);
        state.counters["record_hash_diff_us"] = benchmark::Counter(dl, avg);
        state.counters["prep_us"] = benchmark::Counter(prep, avg);
        state.counters["raster_us"] = benchmark::Counter(rast, avg);
        state.counters["composite_us"] = benchmark::Counter(comp, avg);
        state.counters["direct_frames"] = benchmark::Counter(direct, avg);
        state.counters["layer_redraws"] = benchmark::Counter(rast_frames, avg);
        state.counters["partial_redraws"] = benchmark::Counter(partial, avg);
        state.counters["ops_culled"] = benchmark::Counter(culled, avg);
        state.counters["ops_cached"] = benchmark::Counter(cached, avg);
        state.counters["damage_area"] = benchmark::Counter(area, avg);
        state.counters["redrawn_area"] = benchmark::Counter(redrawn, avg);
    }
};

void frame(Renderer& r, Scene& scene, const FrameTarget& t, StageTotals& totals) {
    r.render_to(scene.document, t);
    glFinish();
    totals.add(r.stats());
}

// A new renderer on a laid-out document: layout, record, layer, full redraw
// and composite. Making the renderer (NanoVG context, fonts) is not timed.
void BM_FirstFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    if (!scene.ok()) return state.SkipWithError("no GL 3.3 context");
    StageTotals totals;
    for (auto _ : state) {
        state.PauseTiming();
        auto r = std::make_unique<Renderer>();
        r->init_gl();
        state.ResumeTiming();
        frame(*r, scene, scene.target(), totals);
        state.PauseTiming();
        r.reset();
        state.ResumeTiming();
    }
    totals.report(state);
}

// A renderer warmed by one untimed frame, then one timed frame per
// iteration; `step` changes the scene and gives the frame's target.
template <class Step>
void run_frames(benchmark::State& state, Step step, int look = -1) {
    Scene scene(int(state.range(0)), look);
    if (!scene.ok()) return state.SkipWithError("no GL 3.3 context");
    Renderer r;
    r.init_gl();
    StageTotals warm;
    frame(r, scene, scene.target(), warm);
    StageTotals totals;
    for (auto _ : state) frame(r, scene, step(scene), totals);
    totals.report(state);
    state.counters["shifted_area"] = benchmark::Counter(totals.shifted, benchmark::Counter::kAvgIterations);
}

void BM_UnchangedFrame(benchmark::State& state) {
    run_frames(state, [](Scene& scene) { return scene.target(); });
}

void BM_ClassChangeFrame(benchmark::State& state) {
    bool on = false;
    run_frames(state, [&on](Scene& scene) {
        on = !on;
        scene.document.set_attribute_by_id(scene.toggle_id, "class", on ? scene.class_on : scene.class_off);
        return scene.target();
    });
}

// Background only, no layout: the changed row is visible (toggle_id) or
// far below the viewport (below_id). Only the 10,000-element page.
void colour_frames(benchmark::State& state, bool below) {
    bool on = false;
    run_frames(state, [&on, below](Scene& scene) {
        on = !on;
        const std::string& id = below ? scene.below_id : scene.toggle_id;
        const std::string base = "row c" + std::to_string(std::stoi(id.substr(1)) % 300); // the page's row classes
        scene.document.set_attribute_by_id(id, "class", on ? base + " hot" : base);
        return scene.target();
    });
}

void BM_VisibleColourFrame(benchmark::State& state) { colour_frames(state, false); }

// One visible cell (row e7) changed on and off: `on_class` joins its classes.
void cell_frames(benchmark::State& state, const char* on_class, int look = -1) {
    bool on = false;
    run_frames(
        state,
        [&on, on_class](Scene& scene) {
            on = !on;
            scene.document.set_attribute_by_id(scene.toggle_id, "class",
                                               on ? scene.class_off + " " + on_class : scene.class_off);
            return scene.target();
        },
        look);
}

// The same cell's background, and its padding, which moves every row below
// it: the frame after the move should cost at most twice the colour's.
void BM_CellColourFrame(benchmark::State& state) { cell_frames(state, "hot"); }
void BM_CellGeometryFrame(benchmark::State& state) { cell_frames(state, "wide"); }
void BM_BelowViewportColourFrame(benchmark::State& state) { colour_frames(state, true); }

// The styled cells pages: arg 0 the elements, arg 1 the CellLook.
void BM_StyledCellColourFrame(benchmark::State& state) { cell_frames(state, "hot", int(state.range(1))); }
void BM_StyledCellGeometryFrame(benchmark::State& state) { cell_frames(state, "wide", int(state.range(1))); }

// Alternating sizes: every frame lays out again and goes down the direct path
// when most of it changed.
void BM_ResizeFrame(benchmark::State& state) {
    bool small = false;
    run_frames(state, [&small](Scene& scene) {
        small = !small;
        return small ? scene.target(kWidth - 40, kHeight) : scene.target();
    });
}

// Arg 0: the 10,000-element page; 1: the 200-row list.
BENCHMARK(BM_FirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnchangedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClassChangeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VisibleColourFrame)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BelowViewportColourFrame)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CellColourFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CellGeometryFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
void styled_args(benchmark::internal::Benchmark* b) {
    for (int elements : {1000, 10000, 100000})
        for (int look = 0; look < 4; ++look) b->Args({elements, look});
}
BENCHMARK(BM_StyledCellColourFrame)->Apply(styled_args)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_StyledCellGeometryFrame)->Apply(styled_args)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ResizeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
