// An embedding host's loop over the offscreen GL context (Mesa's software
// renderer) with examples/settings.html shown through a Ui at 1280 x 800:
// needs_update on an idle frame, dispatch of a MouseMove with ten click
// handlers registered, and render of an unchanged frame (ending with
// glFinish, so the GPU work is in the time). Then the click-selector phase
// alone, ten handlers over a ten-deep hover chain, and a whole left release
// over ten nested elements with the same handlers.
//
// Goals: needs_update on an idle frame <= 1 us; the click-selector phase
// <= 2 us for ten handlers over a ten-deep hover chain.
#include "app/shell/ui_click_selector.hpp"
#include "orvaneui/ui.hpp"
#include "gpu/gl_api.hpp"
#include "support/framebuffer_object.hpp"
#include "support/gl_window.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvaneui;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kHandlers = 10;
constexpr int kDepth = 10;

// Ten click handlers under selector lists of the settings page: some match
// the field the pointer is over, most do not.
constexpr const char* kSettingsSelectors[kHandlers] = {
    "#name", ".tile", "button", ".primary, .danger", "li", ".nav", ".card", "h2, .hint", ".badge", "input",
};

// The host: its GL context, a Ui initialised on it with the page loaded, and
// the framebuffer it renders into; one frame rendered.
struct Host {
    Ui ui;
    std::unique_ptr<test::FramebufferObject> fbo;
    FrameTarget target;

    explicit Host(const std::string& page_path) {
        if (!test::gl_window()) return;
        GpuContext context;
        context.color_format = 1; // RGBA8
        context.depth_format = 4; // depth-stencil
        InitDesc desc;
        desc.gpu = &context;
        ui.init(desc);
        if (!ui.renderer().ready() || !ui.load(page_path)) return;
        fbo = std::make_unique<test::FramebufferObject>(kWidth, kHeight);
        target.width = kWidth;
        target.height = kHeight;
        target.gl_framebuffer = fbo->id();
        ui.render(target);
        glFinish();
    }
    bool ok() const { return fbo != nullptr; }
};

std::string settings_path() { return ORVANEUI_EXAMPLES_DIR "/settings.html"; }

Event move_to(Point at) {
    Event e;
    e.type = EventType::MouseMove;
    e.pos = at;
    return e;
}

void BM_NeedsUpdateIdle(benchmark::State& state) {
    Host host(settings_path());
    if (!host.ok()) return state.SkipWithError("no GL 3.3 context or no settings page");
    if (host.ui.needs_update()) return state.SkipWithError("the frame after a render is not idle");
    for (auto _ : state) benchmark::DoNotOptimize(host.ui.needs_update());
}
BENCHMARK(BM_NeedsUpdateIdle);

// Back and forth by one pixel over the display name field: the hover stays.
void BM_DispatchMouseMove(benchmark::State& state) {
    Host host(settings_path());
    if (!host.ok()) return state.SkipWithError("no GL 3.3 context or no settings page");
    for (const char* selectors : kSettingsSelectors) host.ui.on_click(selectors, [] {});
    const Rect field = host.ui.document().find_element_rect("#name");
    const Event moves[2] = {move_to({field.x + 10, field.y + 5}), move_to({field.x + 11, field.y + 5})};
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(host.ui.dispatch(moves[i++ & 1]));
}
BENCHMARK(BM_DispatchMouseMove);

void BM_RenderUnchanged(benchmark::State& state) {
    Host host(settings_path());
    if (!host.ok()) return state.SkipWithError("no GL 3.3 context or no settings page");
    for (auto _ : state) {
        host.ui.render(host.target);
        glFinish();
    }
    state.counters["layer_redraws"] = benchmark::Counter(host.ui.renderer().stats().rast, benchmark::Counter::kDefaults);
}
BENCHMARK(BM_RenderUnchanged)->Unit(benchmark::kMicrosecond);

// Ten nested divs, deepest first, each with an id and three classes.
std::vector<Document::HoverInfo> ten_deep_chain() {
    std::vector<Document::HoverInfo> chain;
    for (int level = kDepth - 1; level >= 0; --level) {
        Document::HoverInfo element;
        element.valid = true;
        element.tag = "div";
        element.elem_id = "d" + std::to_string(level);
        element.classes = {"level", "l" + std::to_string(level), "box"};
        chain.push_back(std::move(element));
    }
    return chain;
}

// Ten handlers of two selectors each: with range(0) 1 each matches only the
// outermost element (every walk goes the whole chain and every handler is
// chosen), with 0 none matches.
std::vector<detail::UiClickHandler> ten_handlers(bool outermost) {
    std::vector<detail::UiClickHandler> handlers;
    for (int k = 0; k < kHandlers; ++k) {
        const std::string list = "#missing" + std::to_string(k) + ", " + (outermost ? ".l0" : ".none");
        handlers.push_back({list, detail::parse_click_selectors(list), [] {}});
    }
    return handlers;
}

void BM_ClickSelectorPhase(benchmark::State& state) {
    const std::vector<Document::HoverInfo> chain = ten_deep_chain();
    const std::vector<detail::UiClickHandler> handlers = ten_handlers(state.range(0) != 0);
    for (auto _ : state) {
        std::vector<std::function<void()>> chosen;
        detail::choose_click_handlers(handlers, chain, chosen);
        benchmark::DoNotOptimize(chosen.data());
    }
    state.SetLabel(state.range(0) ? "each matches the outermost" : "none matches");
}
BENCHMARK(BM_ClickSelectorPhase)->Arg(1)->Arg(0);

// A whole left release: the document's dispatch, the hover chain taken, the
// click phase and the ten chosen functions.
void BM_DispatchLeftRelease(benchmark::State& state) {
    std::string html = "<style>div{padding:2px}</style>";
    for (int level = 0; level < kDepth; ++level)
        html += "<div id=d" + std::to_string(level) + " class='level l" + std::to_string(level) + " box'>";
    html += "x";
    for (int level = 0; level < kDepth; ++level) html += "</div>";
    Ui ui;
    ui.html(html);
    ui.document().layout(kWidth, kHeight, nullptr);
    int clicks = 0;
    for (int k = 0; k < kHandlers; ++k) ui.on_click("#missing" + std::to_string(k) + ", .l0", [&] { ++clicks; });
    const Rect deepest = ui.document().find_element_rect("#d9");
    Event release = move_to({deepest.x + 2, deepest.y + 2});
    ui.dispatch(release);
    release.type = EventType::MouseUp;
    for (auto _ : state) benchmark::DoNotOptimize(ui.dispatch(release));
    if (clicks == 0) state.SkipWithError("no handler ran");
    state.counters["hover_chain"] = double(ui.hovered_info_chain().size());
}
BENCHMARK(BM_DispatchLeftRelease);

} // namespace

BENCHMARK_MAIN();
