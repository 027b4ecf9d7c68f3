// The renderer on a real GL context: frames into the default framebuffer and
// into viewports, the retained layer and its composite, the direct path while
// resizing, the overlay, lifecycle and image handles, read back as pixels.
#include "orvaneui/document.hpp"
#include "orvaneui/log.hpp"
#include "orvaneui/painter.hpp"
#include "orvaneui/renderer.hpp"
#include "render/renderer_state.hpp"

#include "support/framebuffer_object.hpp"
#include "support/gl_fixture.hpp"
#include "support/renderer_probe.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

namespace orvaneui::test {
namespace {

// The expected numbers below, such as a 256 x 256 layer or a cut width of 56, are worked out for a
// 256 x 256 framebuffer, so they change with its size.
constexpr int W = kFramebufferWidth;
constexpr int H = kFramebufferHeight;

// Equals #f0f0f0, the background in the page below (0xf0 is 240). Opaque flat fills are compared
// exactly, without a tolerance.
constexpr Rgba kPage{240, 240, 240, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

// A page of two boxes on a light background; #b changes colour with a class.
constexpr const char* kPageHtml = R"(<style>
body { margin: 0; background: #f0f0f0; }
.box { position: absolute; width: 40px; height: 30px; background: #0000ff; }
#a { left: 10px; top: 10px; }
#b { left: 100px; top: 60px; }
#b.hot { background: #ff0000; }
</style><body><div class=box id=a></div><div class=box id=b></div></body>)";

// Log records of one test.
struct LogCapture {
    std::vector<std::string> lines;
    // The handler keeps a pointer to this object, so a capture must stay where it was built until
    // it is destroyed. Copying one would leave the handler writing to the first object's lines.
    LogCapture() {
        set_log_handler([this](const LogRecord& r) { lines.emplace_back(r.text); });
    }
    // Puts back an empty handler, not whichever one was set before, so captures do not nest.
    ~LogCapture() { set_log_handler({}); }
    // Matches a whole record, not a part of one: a test has to spell out the full message, prefix
    // and punctuation included.
    bool saw(std::string_view text) const {
        for (const std::string& l : lines)
            if (l == text) return true;
        return false;
    }
};

// Leaves the viewport, framebuffer, clear and overlay fields at their defaults, which draw over
// the whole default framebuffer. Tests then change just the fields they are about.
FrameTarget whole_target(int w = W, int h = H, float dpr = 1.0f) {
    FrameTarget t;
    t.width = w;
    t.height = h;
    t.dpr = dpr;
    return t;
}

// Gives each test an initialised renderer and the two-box page, on top of the GPU layer that
// GpuTest brings up. Nothing is rendered yet, so the first frame() of a test is also the
// renderer's first.
class RendererTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only. Without this check
        // the renderer would be initialised without the context it needs.
        if (HasFatalFailure()) return;
        renderer.init_gl();
        ASSERT_TRUE(renderer.ready());
        document.set_html(kPageHtml);
    }
    void TearDown() override {
        // Reverse order of SetUp: the renderer gives back its GPU objects before the fixture below
        // it is torn down.
        renderer.shutdown();
        GpuTest::TearDown();
    }

    // Fills the default framebuffer with one colour outside any renderer pass.
    void paint_framebuffer(Rgba c) {
        // The empty pass does nothing but clear. Tests use it between frames so that a pixel of
        // the page can only come from the next frame, and a pixel of this colour proves that the
        // frame left it alone.
        begin_default_pass(c);
        gpu::end_pass();
    }

    // Returns a reference to the renderer's own statistics, not a snapshot. A later frame changes
    // what it reads, so values to be compared across frames must be copied or checked first.
    const RenderStats& frame(const FrameTarget& t) {
        renderer.render_to(document, t);
        return renderer.stats();
    }

    Renderer renderer;
    Document document;
};

// --- frames ----------------------------------------------------------------

TEST_F(RendererTest, FirstFrameRecordsRedrawsTheLayerAndComposites) {
    const RenderStats& s = frame(whole_target());
    // #a covers x 10 to 49 and y 10 to 39, #b covers x 100 to 139 and y 60 to 89. The points (20,
    // 20) and (110, 70) used throughout lie inside them, (5, 5) and (200, 200) on bare page.
    EXPECT_EQ(framebuffer_at(20, 20), kBlue);
    EXPECT_EQ(framebuffer_at(110, 70), kBlue);
    EXPECT_EQ(framebuffer_at(5, 5), kPage);
    EXPECT_EQ(framebuffer_at(200, 200), kPage);
    EXPECT_EQ(s.frames, 1u);
    EXPECT_EQ(s.frames_recorded, 1u);
    EXPECT_EQ(s.lists_changed, 1u);
    EXPECT_EQ(s.layer_redraws, 1u);
    EXPECT_EQ(s.frames_replayed, 1u);
    EXPECT_EQ(s.composites, 1u);
    EXPECT_EQ(s.pipeline_composites, 1u);
    // The counters above add up over the renderer's life; rec, dl, rast, direct and reused
    // describe the latest frame and go back to 0 when a frame skips that step.
    EXPECT_EQ(s.rec, 1);
    EXPECT_EQ(s.dl, 1);
    EXPECT_EQ(s.rast, 1);
    EXPECT_EQ(s.direct, 1) << "composited through the pipeline";
    EXPECT_EQ(s.reused, 0);
    EXPECT_EQ(s.layer_allocated, 1);
    EXPECT_EQ(s.viewport_changed, 1);
    EXPECT_EQ(s.layout_needed, 1);
    EXPECT_EQ(s.layer_width, 256u);
    EXPECT_EQ(s.layer_height, 256u);
    EXPECT_EQ(s.target_width, 256u);
    EXPECT_EQ(s.target_height, 256u);
    EXPECT_GT(s.ops_cached, 0u);
    EXPECT_EQ(s.partial, 0);
    EXPECT_EQ(s.ops_culled_total, 0u);
}

// The layer is 256-aligned and larger than the viewport: only its top-left
// region shows, upright, inside the viewport; the rest of the target keeps
// what it had.
TEST_F(RendererTest, ExplicitViewportShowsTheTopLeftOfTheLayerInPlace) {
    // Green is not a page colour, so any green left afterwards is a pixel the renderer did not
    // touch.
    paint_framebuffer(kGreen);
    FrameTarget t = whole_target();
    t.viewport_x = 64;
    t.viewport_y = 32;
    t.viewport_w = 160;
    t.viewport_h = 120;
    const RenderStats& s = frame(t);
    EXPECT_EQ(framebuffer_at(64 + 20, 32 + 20), kBlue);
    EXPECT_EQ(framebuffer_at(64 + 5, 32 + 5), kPage);
    EXPECT_EQ(framebuffer_at(64 + 110, 32 + 70), kBlue);
    // The viewport covers x 64 to 223 and y 32 to 151. This is its last pixel, and the four green
    // checks below sit just outside each edge, so an error of one pixel in placement or size
    // shows.
    EXPECT_EQ(framebuffer_at(64 + 159, 32 + 119), kPage);
    EXPECT_EQ(framebuffer_at(63, 40), kGreen) << "left of the viewport";
    EXPECT_EQ(framebuffer_at(100, 31), kGreen) << "above it";
    EXPECT_EQ(framebuffer_at(64 + 160, 40), kGreen) << "right of it";
    EXPECT_EQ(framebuffer_at(100, 32 + 120), kGreen) << "below it";
    EXPECT_EQ(s.layer_width, 256u);
    EXPECT_EQ(s.layer_height, 256u);
    EXPECT_EQ(s.target_width, 160u);
    EXPECT_EQ(s.target_height, 120u);
    // u and v are the used share of the layer: 160 of 256 columns is 0.625 and 120 of 256 rows is
    // 0.46875. Sampling up to 1 would squeeze the whole layer into the viewport.
    EXPECT_FLOAT_EQ(probe::record_of(renderer)->composite.u, 160.0f / 256.0f);
    EXPECT_FLOAT_EQ(probe::record_of(renderer)->composite.v, 120.0f / 256.0f);
}

TEST_F(RendererTest, UnchangedFrameCompositesTheLayerWithoutRedrawing) {
    frame(whole_target());
    // Wipes the first frame from the target, so the blue read below has to come from a new
    // composite and not from leftover pixels.
    paint_framebuffer(kGreen);
    const RenderStats& s = frame(whole_target());
    EXPECT_EQ(framebuffer_at(20, 20), kBlue) << "the layer still holds the frame";
    EXPECT_EQ(framebuffer_at(200, 200), kPage);
    EXPECT_EQ(s.frames, 2u);
    // The totals for recording, replay and layer redraw stay at 1 from the first frame; only
    // frames and composites advance to 2.
    EXPECT_EQ(s.frames_recorded, 1u);
    EXPECT_EQ(s.frames_replayed, 1u);
    EXPECT_EQ(s.layer_redraws, 1u);
    EXPECT_EQ(s.composites, 2u);
    EXPECT_EQ(s.rec, 0);
    EXPECT_EQ(s.rast, 0);
    EXPECT_EQ(s.reused, 1);
    EXPECT_EQ(s.direct, 1);
    EXPECT_EQ(s.layer_allocated, 0);
    EXPECT_EQ(s.viewport_changed, 0);
    EXPECT_EQ(s.dirty_rects, 0u);
    EXPECT_EQ(s.dirty_area, 0u);
}

// Recorded again but equal by hash: no diff, still no layer redraw.
TEST_F(RendererTest, EqualRecordingIsRecognisedByItsHash) {
    frame(whole_target());
    // Restyled and dirtied, but it draws the same.
    ASSERT_TRUE(document.set_attribute_by_id("a", "style", "background:#0000ff"));
    // Writing the attribute forces a new recording even though the colour is the one the
    // stylesheet already gave, so rec is 1 while dl, the flag for a changed list, stays 0.
    const RenderStats& s = frame(whole_target());
    EXPECT_EQ(s.rec, 1);
    EXPECT_EQ(s.dl, 0);
    EXPECT_EQ(s.lists_unchanged, 1u);
    EXPECT_EQ(s.ops_changed, 0u) << "no diff ran";
    // 255 is what the field holds when no changed operation was found.
    EXPECT_EQ(s.first_changed_op, 255);
    EXPECT_EQ(s.rast, s.paint_dirty) << "only a paint-dirty document redraws an equal list";
    EXPECT_EQ(framebuffer_at(20, 20), kBlue);
}

TEST_F(RendererTest, ClassChangeRedrawsAndTheDamageCoversOnlyThatBox) {
    frame(whole_target());
    // The attribute is replaced whole, so "box" has to be repeated; with "hot" alone the element
    // would lose its size and position and the damage would be different.
    ASSERT_TRUE(document.set_attribute_by_id("b", "class", "box hot"));
    const RenderStats& s = frame(whole_target());
    EXPECT_EQ(framebuffer_at(110, 70), kRed);
    EXPECT_EQ(framebuffer_at(20, 20), kBlue);
    EXPECT_EQ(s.rec, 1);
    EXPECT_EQ(s.dl, 1);
    EXPECT_EQ(s.rast, 1);
    EXPECT_EQ(s.direct, 1) << "a layer frame composited by the pipeline";
    EXPECT_EQ(s.layer_redraws, 2u);
    // Only the colour differs, so the diff finds a single fill, and its old and new rectangles are
    // both the box itself.
    EXPECT_EQ(s.ops_changed, 1u);
    EXPECT_EQ(s.first_changed_op, std::uint8_t(detail::DisplayOp::FillRect));
    const Rect box{100, 60, 40, 30};
    EXPECT_EQ(s.first_changed_old.x, box.x);
    EXPECT_EQ(s.first_changed_old.y, box.y);
    EXPECT_EQ(s.first_changed_new.w, box.w);
    EXPECT_EQ(s.first_changed_new.h, box.h);
    // The damage is the box widened by a few pixels, nothing near #a.
    EXPECT_GE(s.dirty_area, std::uint32_t(box.w * box.h));
    // The bounds are 40 * 30 = 1200 and 56 * 46 = 2576 pixels, which lets the damage grow by at
    // most 8 pixels on each side.
    EXPECT_LE(s.dirty_area, std::uint32_t((box.w + 16) * (box.h + 16)));
    // Hundredths of a percent with integer division: an area of 1200 gives 12000000 / 65536 = 183,
    // that is 1.83 %.
    EXPECT_EQ(s.dirty_pct_x100, s.dirty_area * 10000u / (W * H));
}

// Resizing: the new size damages everything, so the frame goes straight to
// the target and the layer waits; the next unchanged frame redraws it.
TEST_F(RendererTest, ResizeTakesTheDirectPathThenTheLayerCatchesUp) {
    // A full-width gradient changes whole with the width (a plain fill would
    // damage only the strip it gained).
    document.set_html("<style>body{margin:0}#bg{height:256px;background:linear-gradient(90deg,#f0f0f0,#f0f0f0)}"
                      ".box{position:absolute;left:100px;top:60px;width:40px;height:30px;background:#00f}</style>"
                      "<body><div id=bg></div><div class=box></div></body>");
    // Targets as tall as the framebuffer: GL counts rows from the bottom.
    frame(whole_target(200, H));
    // The first frame was 200 wide. After this wipe, columns 0 to 219 must be drawn by the next
    // frame and those from 220 on must stay green.
    paint_framebuffer(kGreen);
    const RenderStats& s = frame(whole_target(220, H));
    EXPECT_EQ(s.viewport_changed, 1);
    // 8000 means 80.00 % of the target. The gradient is as wide and as tall as the target, so
    // changing its width damages nearly everything.
    EXPECT_GE(s.dirty_pct_x100, 8000u);
    EXPECT_EQ(s.direct, 1);
    EXPECT_EQ(s.rast, 0);
    EXPECT_EQ(s.reused, 0);
    EXPECT_EQ(s.composites, 1u) << "no composite this frame";
    // Two replays in all: the first frame's into the layer, this one's straight into the target.
    EXPECT_EQ(s.frames_replayed, 2u);
    // The layer still holds the 200-wide frame, so it must be marked stale; otherwise the next
    // unchanged frame would composite old content.
    EXPECT_FALSE(probe::record_of(renderer)->layer.valid);
    EXPECT_EQ(framebuffer_at(110, 70), kBlue);
    EXPECT_EQ(framebuffer_at(215, 205), kPage);
    EXPECT_EQ(framebuffer_at(225, 205), kGreen) << "outside the new target";

    // Refers to the same statistics object as s, so every check on s has to come before this call.
    const RenderStats& next = frame(whole_target(220, H));
    EXPECT_EQ(next.rec, 0);
    // Nothing was recorded, yet the layer is redrawn from the retained list: an invalid layer is
    // enough reason by itself.
    EXPECT_EQ(next.rast, 1) << "the layer was not valid";
    EXPECT_EQ(next.reused, 0);
    EXPECT_EQ(next.composites, 2u);
    EXPECT_EQ(next.layer_allocated, 0) << "256 still holds 220 x 256";
    EXPECT_EQ(next.target_width, 220u);
    EXPECT_TRUE(probe::record_of(renderer)->layer.valid);
    EXPECT_EQ(framebuffer_at(110, 70), kBlue);
}

TEST_F(RendererTest, LayerCapacityGrowsInSteps256AndNeverShrinks) {
    FrameTarget t = whole_target();
    t.viewport_x = 0;
    t.viewport_y = 0;
    t.viewport_w = 100;
    t.viewport_h = 30;
    frame(t);
    EXPECT_EQ(renderer.stats().layer_width, 256u);
    EXPECT_EQ(renderer.stats().layer_height, 256u);
    // A copy, because the record's layer may be changed by the following frames and the id has to
    // be compared with the earlier one.
    const detail::RootLayer before = probe::record_of(renderer)->layer;
    t.viewport_w = 256;
    t.viewport_h = 256;
    frame(t);
    EXPECT_EQ(renderer.stats().layer_allocated, 0);
    // The same image id shows that the layer was reused, not destroyed and made again at the same
    // size. The first 100 x 30 viewport already rounded up to 256 x 256, so there is room for this
    // one.
    EXPECT_EQ(probe::record_of(renderer)->layer.color.id, before.color.id) << "kept";
    t.viewport_w = 50;
    frame(t);
    EXPECT_EQ(renderer.stats().layer_width, 256u) << "never shrinks";
    EXPECT_EQ(renderer.stats().target_width, 50u);
    // Only the sampled share follows the smaller viewport. The layer keeps its 256 columns, so u
    // drops to 50 / 256.
    EXPECT_FLOAT_EQ(probe::record_of(renderer)->composite.u, 50.0f / 256.0f);
}

// A 1000 x 700 viewport gives a 1024 x 768 layer, shown with u = 1000/1024,
// v = 700/768 (rendered into a framebuffer object of that size, not
// cleared, so that the layer is blended rather than copied).
TEST_F(RendererTest, FirstLayerIsRoundedUpTo256) {
    FramebufferObject fbo(1000, 700);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
    FrameTarget t = whole_target(1000, 700);
    t.gl_framebuffer = fbo.id();
    t.clear = 0;
    const RenderStats& s = frame(t);
    EXPECT_EQ(s.direct, 1);
    EXPECT_EQ(s.rast, 1);
    // Each side goes up to the next multiple of 256 by itself: 1000 to 4 * 256 and 700 to 3 * 256.
    EXPECT_EQ(s.layer_width, 1024u);
    EXPECT_EQ(s.layer_height, 768u);
    EXPECT_FLOAT_EQ(probe::record_of(renderer)->composite.u, 1000.0f / 1024.0f);
    EXPECT_FLOAT_EQ(probe::record_of(renderer)->composite.v, 700.0f / 768.0f);
    // Binds the object again before reading, since rendering the frame may have left another
    // framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
    // The last argument is the height of the framebuffer being read. The y coordinates of the
    // tests count from the top while GL counts from the bottom, so it must match the bound object.
    EXPECT_EQ(read_pixels(110, 70, 1, 1, 700)[0], kBlue);
    EXPECT_EQ(read_pixels(990, 690, 1, 1, 700)[0], kPage);
    // Later reads expect the default framebuffer, and the object goes away at the end of this
    // scope.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Premultiplied blending: a half-transparent page over the clear colour.
TEST_F(RendererTest, TranslucentContentBlendsOverTheClearColour) {
    document.set_html("<style>body{margin:0;background:transparent}div{height:256px;"
                      "background:rgba(255,0,0,0.5)}</style><body><div></div></body>");
    renderer.set_clear_color(Color{0, 0, 200, 255});
    frame(whole_target());
    // Half of red 255 is about 128, and half of the clear colour's blue 200 shows through as 100.
    // If alpha were applied twice, red would be near 64. The tolerance of 3 covers rounding in
    // 8-bit blending.
    EXPECT_TRUE(near(framebuffer_at(50, 50), Rgba{128, 0, 100, 255}, 3)) << framebuffer_at(50, 50);
}

// At scale 2 the document is laid out at half the pixels and drawn sharp.
TEST_F(RendererTest, DpiScaleLaysOutInCssPixels) {
    const RenderStats& s = frame(whole_target(W, H, 2.0f));
    // 256 device pixels at scale 2 are 128 CSS pixels. The points below are CSS positions times 2,
    // for example (110, 70) read at (220, 140).
    EXPECT_EQ(document.content_size().width, 128);
    EXPECT_EQ(framebuffer_at(2 * 20, 2 * 20), kBlue);
    EXPECT_EQ(framebuffer_at(2 * 110, 2 * 70), kBlue);
    EXPECT_EQ(framebuffer_at(2 * 60, 2 * 20), kPage);
    // The layer is measured in device pixels, not in the 128 CSS pixels of the layout; that is
    // what keeps the drawing sharp.
    EXPECT_EQ(s.layer_width, 256u);
}

// --- viewport clamping -----------------------------------------------------

TEST_F(RendererTest, ViewportClampCases) {
    struct Case {
        int x, y, w, h;
        bool drawn;
        std::uint32_t width, height;
    };
    // In the first case the height of -1 discards the whole viewport, its x of 10 and width of
    // 5000 too: cutting at the edge would have given 246. In the second, 256 - 200 leaves 56
    // columns. In the third the origin moves to 0 but the size stays 100, it is not reduced by the
    // 20 and 5 that were outside.
    const Case cases[] = {
        {10, 0, 5000, -1, true, 256, 256},  // a non-positive size means the whole target
        {200, 0, 200, 100, true, 56, 100},  // cut at the right edge
        {-20, -5, 100, 100, true, 100, 100}, // negative origin clamps to 0
        {256, 0, 10, 10, false, 0, 0},      // starts at the edge: nothing
        {0, 300, 10, 10, false, 0, 0},      // below the target: nothing
    };
    for (const Case& c : cases) {
        // A new renderer for each case, so that frames is exactly 0 or 1 and an undrawn case still
        // shows the initial target size of 0 x 0.
        Renderer fresh;
        fresh.init_gl();
        Document doc;
        doc.set_html(kPageHtml);
        FrameTarget t = whole_target();
        t.viewport_x = c.x;
        t.viewport_y = c.y;
        t.viewport_w = c.w;
        t.viewport_h = c.h;
        fresh.render_to(doc, t);
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.w << "," << c.h);
        EXPECT_EQ(fresh.stats().frames, c.drawn ? 1u : 0u);
        EXPECT_EQ(fresh.stats().target_width, c.width);
        EXPECT_EQ(fresh.stats().target_height, c.height);
        fresh.shutdown();
    }
}

TEST_F(RendererTest, EmptyTargetRendersNothingAndKeepsTheStats) {
    frame(whole_target());
    // Copied, since the checks below compare it with the live statistics after two more calls.
    const RenderStats before = renderer.stats();
    const std::uint64_t draws = gpu::stats().draws;
    frame(whole_target(0, 100));
    frame(whole_target(100, -1));
    EXPECT_EQ(renderer.stats().frames, before.frames);
    EXPECT_EQ(renderer.stats().composites, before.composites);
    // Still the flag from the real frame: an empty target returns before even the per-frame values
    // are reset.
    EXPECT_EQ(renderer.stats().rec, before.rec);
    EXPECT_EQ(gpu::stats().draws, draws);
}

// Needs no fixture, because these helpers are plain arithmetic on rectangles and sizes.
TEST(RendererFrameSteps, DirtyRectsWidenAndClamp) {
    struct Case {
        Rect in;
        int by, w, h;
        Rect out;
    };
    // The widened edges are cut to the target and then turned back into a size: x 1, width 10, by
    // 2 gives -1 to 13, cut to 0 to 13. A rectangle wholly outside becomes empty. One of zero size
    // is widened like any other, so the last case grows to 8 x 8.
    const Case cases[] = {
        {{5, 5, 10, 10}, 2, 100, 100, {3, 3, 14, 14}},
        {{1, 0, 10, 10}, 2, 100, 100, {0, 0, 13, 12}},
        {{95, 95, 10, 10}, 2, 100, 100, {93, 93, 7, 7}},
        {{-50, -50, 10, 10}, 2, 100, 100, {}},
        {{200, 10, 10, 10}, 4, 100, 100, {}},
        {{10, 10, 0, 0}, 4, 100, 100, {6, 6, 8, 8}},
    };
    for (const Case& c : cases) {
        const Rect r = detail::widen_and_clamp(c.in, c.by, c.w, c.h);
        EXPECT_EQ(r.x, c.out.x);
        EXPECT_EQ(r.y, c.out.y);
        EXPECT_EQ(r.w, c.out.w);
        EXPECT_EQ(r.h, c.out.h);
    }
    // Union first, widen after, as damage is used here. Widening each rectangle first would turn
    // the empty one at (30, 30) into a real 4 x 4 one and stretch the union to it.
    const Rect two[] = {{5, 5, 10, 10}, {30, 30, 0, 0}};
    const Rect u = detail::union_of_dirty_rects(two);
    EXPECT_EQ((std::array{u.x, u.y, u.w, u.h}), (std::array{5, 5, 10, 10})) << "empty rectangles are ignored";
    const Rect w = detail::widen_and_clamp(u, 2, 100, 100);
    EXPECT_EQ((std::array{w.x, w.y, w.w, w.h}), (std::array{3, 3, 14, 14}));
    // A zero or negative side makes a rectangle empty. The two that remain span x 1 to 12 and y 2
    // to 12, which gives width 11 and height 10.
    const Rect empty_first[] = {{0, 0, 0, 5}, {40, 40, -3, 2}, {1, 2, 3, 4}, {10, 10, 2, 2}};
    const Rect v = detail::union_of_dirty_rects(empty_first);
    EXPECT_EQ((std::array{v.x, v.y, v.w, v.h}), (std::array{1, 2, 11, 10})) << "an empty union takes the next one";
    // 1001 / 2 is 500.5 and becomes 501, so the layout does not fall short of the last device
    // pixel. A scale that is zero or negative counts as 1.
    EXPECT_EQ(detail::logical_extent(1001, 2.0f), 501);
    EXPECT_EQ(detail::logical_extent(1000, 0.0f), 1000);
    EXPECT_EQ(detail::logical_extent(1000, -3.0f), 1000);
}

// --- lifecycle -------------------------------------------------------------

TEST(RendererFormats, CodesMapToLayerFormats) {
    using PF = gpu::PixelFormat;
    struct Case {
        std::uint32_t code;
        PF color, depth;
    };
    // Codes 1 to 4 name the same format whether asked for as colour or as depth, even where it
    // does not suit the role. Code 0 and the unlisted 5 fall back to the default pair, BGRA8 and
    // DepthStencil.
    const Case cases[] = {
        {0, PF::BGRA8, PF::DepthStencil}, {1, PF::RGBA8, PF::RGBA8},         {2, PF::BGRA8, PF::BGRA8},
        {3, PF::Depth, PF::Depth},        {4, PF::DepthStencil, PF::DepthStencil}, {5, PF::BGRA8, PF::DepthStencil},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail::color_format_for_code(c.code), c.color) << c.code;
        EXPECT_EQ(detail::depth_format_for_code(c.code), c.depth) << c.code;
    }
}

// Holds no renderer of its own: each test decides when to initialise and shut down, and in what
// state the GPU layer is at that moment.
class RendererLifecycle : public GpuTest {};

TEST_F(RendererLifecycle, EmbeddedInitRefusesOtherBackends) {
    constexpr const char* kMessage = "[orvaneui] init_embedded: GpuContext backend does not match the backend "
                                     "OrvaneUI was compiled for; rebuild with the matching ORVANEUI_BACKEND.";
    for (std::uint32_t backend : {0u, 1u, 3u}) {
        // Declared inside the loop, so each backend has to produce the message by itself.
        LogCapture log;
        Renderer r;
        GpuContext context;
        context.backend = backend;
        // An unchanged pipeline count shows that the refusal comes before any GPU object is made.
        const std::uint64_t made = gpu::stats().pipelines_made;
        r.init_embedded(context, nullptr);
        EXPECT_FALSE(r.ready()) << backend;
        EXPECT_TRUE(log.saw(kMessage)) << backend;
        EXPECT_TRUE(gpu::is_valid()) << "the host's GPU layer is untouched";
        EXPECT_EQ(gpu::stats().pipelines_made, made);
    }
}

// Host allocator hooks that count. They are static because the hooks are plain function pointers;
// the object comes back through the user pointer and must outlive the renderer.
struct CountingAllocator {
    int allocs = 0, frees = 0;
    static void* alloc(std::size_t size, std::size_t align, void* user) {
        ++static_cast<CountingAllocator*>(user)->allocs;
        EXPECT_EQ(align, 16u);
        // aligned_alloc expects a size that is a multiple of the alignment, so it is rounded up:
        // 20 bytes become 35 / 16 * 16 = 32.
        return std::aligned_alloc(16, (size + 15) / 16 * 16);
    }
    static void release(void* p, void* user) {
        // Freeing null is allowed but matches no allocation, so counting it would upset the
        // comparison of allocs with frees.
        if (p) ++static_cast<CountingAllocator*>(user)->frees;
        std::free(p);
    }
};

TEST_F(RendererLifecycle, EmbeddedInitOwnsTheGpuLayerAndShutsItDown) {
    // Takes down the fixture's GPU layer, so that the embedded init has to set one up and
    // therefore owns it.
    gpu::shutdown();
    CountingAllocator counts;
    Allocator hooks;
    hooks.alloc = CountingAllocator::alloc;
    hooks.free = CountingAllocator::release;
    hooks.user = &counts;
    GpuContext context;
    context.backend = kGpuBackendOpenGL33;
    context.color_format = 1;
    context.depth_format = 4;
    // A negative sample count must not keep the renderer from becoming ready.
    context.sample_count = -3;
    {
        Renderer r;
        r.init_embedded(context, &hooks);
        ASSERT_TRUE(r.ready());
        EXPECT_TRUE(gpu::is_valid());
        EXPECT_EQ(probe::record_of(r)->color_format, gpu::PixelFormat::RGBA8);
        EXPECT_EQ(probe::record_of(r)->depth_format, gpu::PixelFormat::DepthStencil);
        EXPECT_TRUE(probe::record_of(r)->has_allocator);
        EXPECT_GT(counts.allocs, 0) << "the GPU layer allocates through the host";
        r.init_embedded(context, &hooks); // ready: nothing happens
        EXPECT_TRUE(r.ready());
        Document doc;
        doc.set_html(kPageHtml);
        r.render_to(doc, whole_target());
        EXPECT_EQ(framebuffer_at(20, 20), kBlue);
        r.shutdown();
        EXPECT_FALSE(r.ready());
        EXPECT_FALSE(gpu::is_valid()) << "it set the layer up, so it shut it down";
    }
    // Compared after the block, when the renderer is destroyed too: each block taken through the
    // host's hook has been given back through it.
    EXPECT_EQ(counts.allocs, counts.frees);

    // An allocator without a free function is not installed.
    Allocator half;
    // With only half a pair, memory taken from the host could not be returned to it, so both hooks
    // are left out and init still succeeds.
    half.alloc = CountingAllocator::alloc;
    half.user = &counts;
    Renderer r;
    r.init_embedded(context, &half);
    ASSERT_TRUE(r.ready());
    EXPECT_FALSE(probe::record_of(r)->has_allocator);
    r.shutdown();
}

TEST_F(RendererLifecycle, InitGlOnAHostLayerLeavesTheLayerToTheHost) {
    Renderer r;
    r.init_gl();
    ASSERT_TRUE(r.ready());
    // Kept to compare after the second init; a different pointer would mean that the context had
    // been made again.
    NVGcontext* vg = probe::record_of(r)->vg;
    r.init_gl();
    EXPECT_EQ(probe::record_of(r)->vg, vg) << "a second init does nothing";
    r.shutdown();
    EXPECT_FALSE(r.ready());
    // The layer was already running when init_gl was called, so shutdown releases the renderer's
    // own objects and leaves the layer up. The embedded test above shows the opposite case.
    EXPECT_TRUE(gpu::is_valid());
}

// The fixture's TearDown depends on this: it calls shutdown even when a test has already shut its
// renderer down.
TEST_F(RendererLifecycle, ShutdownTwiceAndOnANeverInitialisedRendererIsHarmless) {
    Renderer never;
    never.shutdown();
    never.shutdown();
    EXPECT_FALSE(never.ready());
    Renderer r;
    r.init_gl();
    r.shutdown();
    r.shutdown();
    EXPECT_FALSE(r.ready());
}

TEST_F(RendererLifecycle, ShutdownAndInitAgainRendersTheSameFrame) {
    Renderer r;
    r.init_gl();
    Document doc;
    doc.set_html(kPageHtml);
    r.render_to(doc, whole_target());
    EXPECT_EQ(framebuffer_at(110, 70), kBlue);
    r.shutdown();
    // Shutdown drops what lives on the GPU, the layer and the composite pipeline. Statistics and
    // the retained list are ordinary memory and stay.
    EXPECT_EQ(probe::record_of(r)->layer.color.id, 0u);
    EXPECT_FALSE(probe::record_of(r)->composite.ready);
    EXPECT_EQ(r.stats().frames, 1u) << "stats survive shutdown";
    EXPECT_TRUE(probe::record_of(r)->has_retained) << "so does the retained list";

    begin_default_pass({0, 255, 0, 255});
    gpu::end_pass();
    // Changes the page while the renderer is down, so the red pixel proves that the frame after
    // the new init was recorded afresh and is not the old list.
    ASSERT_TRUE(doc.set_attribute_by_id("b", "class", "box hot"));
    r.render_to(doc, whole_target()); // not ready: render_to initialises again
    ASSERT_TRUE(r.ready());
    EXPECT_EQ(framebuffer_at(110, 70), kRed);
    EXPECT_EQ(framebuffer_at(20, 20), kBlue);
    EXPECT_EQ(r.stats().layer_allocated, 1);
    r.shutdown();
}

TEST_F(RendererLifecycle, WithoutAGpuLayerRenderingSaysSoAndDrawsNothing) {
    gpu::shutdown();
    LogCapture log;
    Renderer r;
    Document doc;
    doc.set_html(kPageHtml);
    // The renderer tries to initialise itself here, and making the NanoVG context fails without a
    // GPU layer.
    r.render(doc, 100, 100, 1.0f);
    EXPECT_FALSE(r.ready());
    EXPECT_TRUE(log.saw("[orvaneui] nvgCreateSokol failed"));
    EXPECT_EQ(r.stats().frames, 0u);
    // Emptied so that the next message can only come from render_to.
    log.lines.clear();
    r.render_to(doc, whole_target());
    EXPECT_TRUE(log.saw("[orvaneui] render_to: renderer is not initialized; ensure sokol_gfx is set up or call "
                        "Ui::init() with a GpuContext."));
    EXPECT_EQ(r.stats().frames, 0u);
}

// render draws straight into the pass the caller opened.
TEST_F(RendererLifecycle, RenderDrawsIntoTheCallersPass) {
    Renderer r;
    r.init_gl();
    Document doc;
    doc.set_html(kPageHtml);
    // Unlike render_to, render opens no pass, so the caller must begin one before it and end it
    // after.
    begin_default_pass({0, 255, 0, 255});
    r.render(doc, W, H, 1.0f);
    gpu::end_pass();
    EXPECT_EQ(framebuffer_at(20, 20), kBlue);
    EXPECT_EQ(framebuffer_at(200, 200), kPage);
    EXPECT_EQ(r.stats().frames_replayed, 1u);
    EXPECT_EQ(r.stats().composites, 0u);
    // No layer was made: the list was replayed once, directly into this pass.
    EXPECT_EQ(probe::record_of(r)->layer.color.id, 0u);
    r.shutdown();
}

// --- overlay ---------------------------------------------------------------

class RendererOverlay : public RendererTest {
protected:
    // The base SetUp loads the two-box page; it is replaced by plain white so that the dark
    // overlay panel stands out at any corner.
    void SetUp() override {
        RendererTest::SetUp();
        document.set_html("<style>body{margin:0;background:#ffffff}</style><body></body>");
    }
};

// Scale 2 on a 1000 x 800 target: logical 500 x 400, the panel at (160, 10),
// that is pixels (320, 20) to (980, 284).
TEST_F(RendererOverlay, TopRightAtScale2) {
    FramebufferObject fbo(1000, 800);
    // Bound here and again after the frame, because the reads below go to whichever framebuffer is
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
    FrameTarget t = whole_target(1000, 800, 2.0f);
    t.gl_framebuffer = fbo.id();
    t.overlay_text = "frame 16.7 ms";
    const float samples[] = {4, 8, 60};
    t.overlay_samples = samples;
    t.overlay_corner = DebugOverlayCorner::TopRight;
    frame(t);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
    auto at = [](int x, int y) { return read_pixels(x, y, 1, 1, 800)[0]; };
    const Rgba white{255, 255, 255, 255};
    EXPECT_EQ(at(310, 100), white) << "left of the panel";
    EXPECT_EQ(at(990, 100), white) << "right of it";
    EXPECT_EQ(at(600, 295), white) << "below it";
    // Only darkness is asked for, not an exact colour. On the white page any point outside the
    // panel reads 255.
    EXPECT_LT(at(330, 150).r, 80) << "inside the panel";
    EXPECT_LT(at(970, 30).r, 80);
    EXPECT_EQ(at(100, 100), white) << "the rest of the frame";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(renderer.stats().ops_cached, probe::record_of(renderer)->retained.commands.size())
        << "the overlay never enters the display list";
}

TEST_F(RendererOverlay, CornersAndEmptyText) {
    struct Case {
        DebugOverlayCorner corner;
        int x, y; // a pixel inside the panel
        int ox, oy; // a pixel outside it
    };
    // 256 x 256 at scale 1: right = max(256 - 340, 10) = 10, bottom = max(256 - 142, 10) = 114.
    const Case cases[] = {
        {DebugOverlayCorner::TopLeft, 12, 12, 5, 5},
        {DebugOverlayCorner::BottomLeft, 12, 116, 12, 100},
        {DebugOverlayCorner::BottomRight, 12, 116, 12, 100},
        {DebugOverlayCorner(7), 2, 2, 2, 140}, // unknown corner: the origin
    };
    // One renderer and one unchanged document serve all corners, so each frame also shows that the
    // previous panel is gone: the top-left panel covers (12, 100), which must be white again for
    // the bottom-left case.
    for (const Case& c : cases) {
        FrameTarget t = whole_target();
        t.overlay_text = "overlay";
        t.overlay_corner = c.corner;
        frame(t);
        // Printed as a number, since one case uses a value outside the enumeration.
        SCOPED_TRACE(int(c.corner));
        EXPECT_LT(framebuffer_at(c.x, c.y).r, 80);
        EXPECT_EQ(framebuffer_at(c.ox, c.oy), (Rgba{255, 255, 255, 255}));
    }
    FrameTarget t = whole_target();
    const float samples[] = {10, 20};
    t.overlay_samples = samples;
    frame(t); // no text: no panel, even with samples
    EXPECT_EQ(framebuffer_at(12, 12), (Rgba{255, 255, 255, 255}));
}

// --- images and input ------------------------------------------------------

TEST_F(RendererTest, ImagesMadeBeforeTheFirstFrameDrawAndReleaseOnOtherThreads) {
    // 4 x 4 texels of 4 bytes. Only green and alpha are set, which makes an opaque green.
    std::vector<std::uint8_t> green(4 * 4 * 4);
    for (std::size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 255;
        green[i + 3] = 255;
    }
    ImageHandle image = renderer.create_image_rgba(4, 4, green);
    ASSERT_TRUE(image.is_valid());
    document.set_html("<style>body{margin:0;background:#f0f0f0}#c{width:64px;height:64px;margin:20px}</style>"
                      "<body><div id=c data-orv-paint=pic></div></body>");
    // The callback holds image by reference and runs when the document is recorded, so it must be
    // removed before the handle is moved away.
    document.set_custom_paint("pic", [&](Painter& p, const Rect& r) { p.draw_image_handle(image, r, Rect{0, 0, 4, 4}); });
    frame(whole_target());
    EXPECT_EQ(framebuffer_at(50, 50), kGreen);
    EXPECT_EQ(framebuffer_at(5, 5), kPage);

    const std::uint32_t id = image.backend_id();
    ASSERT_NE(id, 0u);
    // Clears the callback first: the next statement but one moves image out, and a recording after
    // that would draw an empty handle.
    document.set_custom_paint("pic", {});
    document.request_custom_repaint("pic");
    // Moving the handle into the thread makes the worker drop it. Joining at once ensures that the
    // release has happened before the next frame.
    std::thread([moved = std::move(image)]() mutable { moved.reset(); }).join();
    // The retained list still holds a copy; the next recording drops it.
    ASSERT_TRUE(document.set_attribute_by_id("c", "style", "background:#0000ff"));
    frame(whole_target());
    EXPECT_EQ(framebuffer_at(50, 50), kBlue);
    EXPECT_EQ(probe::record_of(renderer)->retained.images.size(), 0u);

    ImageHandle second = renderer.create_image_rgba(4, 4, green);
    ASSERT_TRUE(second.is_valid());
    // Shuts down while a handle is still held; the handle has to become invalid by itself, since
    // nobody resets it.
    renderer.shutdown();
    EXPECT_FALSE(second.is_valid()) << "handles never outlive shutdown";
    EXPECT_EQ(second.backend_id(), 0u);
    renderer.init_gl();
    EXPECT_FALSE(second.is_valid()) << "nor come back after init";
}

TEST_F(RendererTest, ImagesReleasedOnAWorkerAreDeletedOnTheOwnerThread) {
    std::vector<std::uint8_t> px(2 * 2 * 4, 200);
    ImageHandle image = renderer.create_image_rgba(2, 2, px);
    ImageHandle copy = image;
    ASSERT_TRUE(image.is_valid());
    // Read while the handle is valid, because reset drops the lease it comes from.
    const std::uint32_t slot = image.lease()->slot;
    std::thread([&] {
        image.reset();
        // The image is released with its last handle, so both copies have to go before the slot
        // can become pending.
        copy.reset();
    }).join();
    // The GL context belongs to the owner's thread, so the worker can only queue the slot; the
    // texture is deleted later by the owner.
    EXPECT_TRUE(probe::record_of(renderer)->images->slot_pending(slot));
    ImageHandle next = renderer.create_image_rgba(2, 2, px);
    EXPECT_FALSE(probe::record_of(renderer)->images->slot_pending(slot)) << "flushed by the owner's next create";
    EXPECT_TRUE(next.is_valid());
    // The flush runs before the new image picks its slot, so the freed slot is used again at once.
    EXPECT_EQ(next.lease()->slot, slot);
}

// The body's background fills the page below its content too; a live write
// of it, by style or by class, shows there in the next frame.
TEST_F(RendererTest, ABodyBackgroundWrittenLiveFillsThePage) {
    for (const auto& [name, value] : {std::pair{"style", "background: #00f"}, std::pair{"class", "blue"}}) {
        SCOPED_TRACE(name);
        // Loaded afresh for each round, otherwise the blue from the style round would still be
        // there in the class round.
        document.set_html("<style>body{margin:0;background:#f0f0f0}.blue{background:#00f}</style><p>x</p>");
        frame(whole_target());
        // Far below the single paragraph, so this pixel belongs to the page and not to the body's
        // content.
        EXPECT_EQ(framebuffer_at(100, 200), kPage);
        ASSERT_TRUE(document.set_body_attribute(name, value));
        frame(whole_target());
        EXPECT_EQ(framebuffer_at(100, 200), kBlue);
        EXPECT_EQ(framebuffer_at(5, 5), kBlue);
    }
}

TEST_F(RendererTest, DispatchAndCaretPassThroughToTheDocument) {
    document.set_html("<style>body{margin:0}#a{width:50px;height:50px;background:#00f}#a:hover{background:#f00}"
                      "</style><body><div id=a></div></body>");
    frame(whole_target());
    EXPECT_EQ(framebuffer_at(20, 20), kBlue);
    Event move;
    move.type = EventType::MouseMove;
    move.pos = {20, 20};
    // The pointer enters #a and its :hover rule applies, so a redraw is requested. Dispatch itself
    // draws nothing; the red appears with the next frame.
    EXPECT_TRUE(renderer.dispatch(document, move).redraw_requested);
    EXPECT_EQ(document.hovered_info().elem_id, "a");
    frame(whole_target());
    EXPECT_EQ(framebuffer_at(20, 20), kRed);
    const Rect caret = renderer.caret_rect(document);
    EXPECT_EQ(caret.w, 0) << "no text control has focus";
}

} // namespace
} // namespace orvaneui::test

namespace orvaneui::test {
namespace {

// Without the layer's texture view the layer is blended (the target is not
// cleared) through NanoVG, which must flip what the pass stored bottom-up.
TEST_F(RendererTest, FallbackCompositeThroughNanovgShowsTheLayerUpright) {
    frame(whole_target());
    // Copied before the second frame, so an unchanged count can show that the pipeline was not
    // used.
    const std::uint64_t pipelined = renderer.stats().pipeline_composites;
    gpu::destroy_view(probe::record_of(renderer)->layer.texture_view);
    // Replaced by an empty view after destroying it, so that the renderer sees that there is none
    // and does not use or destroy the old id.
    probe::record_of(renderer)->layer.texture_view = gpu::View{};
    paint_framebuffer(kGreen);
    // Makes the frame redraw the layer too, so the fallback has to show new content in the right
    // place. If it were upside down, (20, 20) would show the page near the bottom instead of #a.
    ASSERT_TRUE(document.set_attribute_by_id("b", "class", "box hot"));
    FrameTarget kept = whole_target();
    kept.clear = 0;
    const RenderStats& s = frame(kept);
    EXPECT_EQ(framebuffer_at(20, 20), kBlue);
    EXPECT_EQ(framebuffer_at(110, 70), kRed);
    EXPECT_EQ(framebuffer_at(200, 200), kPage);
    EXPECT_EQ(s.pipeline_composites, pipelined);
    EXPECT_EQ(s.composites, 2u);
    // direct is 1 for a composite through the pipeline and 0 for one through NanoVG, although
    // composites counts both.
    EXPECT_EQ(s.direct, 0) << "NanoVG composited it";
    EXPECT_EQ(s.rast, 1);
    EXPECT_EQ(s.reused, 0);
}

// A depth format no layer can be made with: every frame goes straight to the
// target, and the frame is still right.
TEST_F(RendererLifecycle, WithoutARootLayerFramesGoStraightToTheTarget) {
    LogCapture log;
    GpuContext context;
    // Code 1 gives RGBA8 for depth as well, as the format table test shows. Init accepts it, and
    // the problem only appears when the layer is made.
    context.depth_format = 1; // RGBA8, accepted without complaint
    Renderer r;
    r.init_embedded(context, nullptr);
    ASSERT_TRUE(r.ready());
    Document doc;
    doc.set_html(kPageHtml);
    r.render_to(doc, whole_target());
    // The document has not changed, but with no layer to hold the first frame the list must be
    // replayed again.
    r.render_to(doc, whole_target());
    EXPECT_EQ(framebuffer_at(110, 70), kBlue);
    EXPECT_EQ(framebuffer_at(200, 200), kPage);
    EXPECT_EQ(r.stats().composites, 0u);
    EXPECT_EQ(r.stats().frames_replayed, 2u) << "each frame replayed into the target";
    EXPECT_EQ(r.stats().rast, 0);
    // The resize frame, which also goes straight to the target, reports 1 here; a frame that has
    // no layer at all reports 0.
    EXPECT_EQ(r.stats().direct, 0);
    EXPECT_EQ(probe::record_of(r)->layer.color.id, 0u) << "nothing of a failed layer is kept";
    r.shutdown();
}

} // namespace
} // namespace orvaneui::test
