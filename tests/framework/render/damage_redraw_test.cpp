// A frame that redraws only the damaged part of the root layer shows exactly
// the pixels of a full redraw: one renderer follows a page through a sequence
// of changes (visible, below the viewport, scrolled, resized) while a fresh
// renderer draws a twin page whole at every step, and the two framebuffers
// are compared pixel for pixel.
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/image_handle.hpp"
#include "orvaneui/painter.hpp"
#include "orvaneui/renderer.hpp"

#include "support/gl_fixture.hpp"
#include "support/renderer_probe.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

// Rows with text, borders, radii and shadows; a scroller; a rotated badge; a
// list with markers; and a box far below the viewport.
constexpr const char* kPageHtml = R"(<style>
body { margin: 0; background: #f4f4f8; color: #223; font-size: 13px; }
.row { margin: 2px 6px; padding: 2px 6px; border: 1px solid #99a; border-radius: 5px; }
.hot { background: #ffb347; box-shadow: 0 2px 4px rgba(0,0,0,.4); }
.cold { color: #0a6; }
#scroller { height: 70px; overflow: auto; margin: 4px 6px; border: 1px solid #446; }
#scroller div { height: 18px; border-bottom: 1px solid #ccd; }
#badge { position: absolute; left: 180px; top: 12px; width: 40px; height: 16px; background: #36c;
         transform: rotate(12deg); color: white; }
#far { position: absolute; left: 10px; top: 900px; width: 60px; height: 30px; background: #c33; }
li { margin-left: 24px; }
</style><body>
<div class=row id=r1>First row</div>
<div class=row id=r2>Second row with words</div>
<div class=row id=r3><span id=t3>Third</span> row</div>
<div id=scroller><div>a</div><div>b</div><div>c</div><div>d</div><div>e</div><div>f</div><div>g</div></div>
<ul><li id=l1>one</li><li id=l2>two</li></ul>
<div id=badge>new</div>
<div id=far></div>
</body>)";

struct Step {
    const char* name;
    std::function<void(Document&)> change;
    int width;            // target width in pixels
    int expect_partial;   // -1: either way
    bool expect_no_raster;
};

class DamageRedrawTest : public GpuTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        followed.init_gl();
        whole.init_gl();
        ASSERT_TRUE(followed.ready() && whole.ready());
        page.set_html(kPageHtml);
        twin.set_html(kPageHtml);
    }
    void TearDown() override {
        followed.shutdown();
        whole.shutdown();
        GpuTest::TearDown();
    }

    // The page's frame, then the twin's with its layer marked stale so that
    // it is redrawn whole; both read back. Both renderers see the same
    // history, so they lay their pages out alike.
    void frames(int width, std::vector<Rgba>& partial, std::vector<Rgba>& full) {
        FrameTarget t;
        t.width = width;
        t.height = kFramebufferHeight;
        t.dpr = GetParam();
        t.clear = 1;
        followed.render_to(page, t);
        partial = framebuffer(0, 0, width, kFramebufferHeight);
        probe::record_of(whole)->layer.valid = false;
        whole.render_to(twin, t);
        full = framebuffer(0, 0, width, kFramebufferHeight);
    }

    static void expect_same_pixels(const std::vector<Rgba>& partial, const std::vector<Rgba>& full, int width) {
        ASSERT_EQ(partial.size(), full.size());
        int differing = 0, first = -1;
        for (std::size_t i = 0; i < partial.size(); ++i) {
            if (partial[i] == full[i]) continue;
            if (first < 0) first = int(i);
            ++differing;
        }
        if (differing == 0) return;
        ADD_FAILURE() << differing << " pixels differ, the first at x " << first % width << " y " << first / width
                      << ": " << partial[std::size_t(first)] << " against " << full[std::size_t(first)];
    }

    static void wheel(Document& d, int x, int y, float dy) {
        Event e;
        e.type = EventType::MouseWheel;
        e.pos = Point{x, y};
        e.wheel_dy = dy;
        d.dispatch(e);
    }

    Renderer followed, whole;
    Document page, twin;
};

TEST_P(DamageRedrawTest, PartialRedrawsShowWhatAFullRedrawShows) {
    const int sx = 40, sy = 100; // inside the scroller at both scales
    const int w = kFramebufferWidth, narrow = kFramebufferWidth - 56;
    const std::vector<Step> steps = {
        {"first frame", [](Document&) {}, w, 0, false},
        {"visible background added", [](Document& d) { d.set_attribute_by_id("r2", "class", "row hot"); }, w, 1,
         false},
        {"visible text colour", [](Document& d) { d.set_attribute_by_id("r1", "class", "row cold"); }, w, 1, false},
        {"list item colour", [](Document& d) { d.set_attribute_by_id("l2", "class", "cold"); }, w, 1, false},
        {"below the viewport", [](Document& d) { d.set_attribute_by_id("far", "style", "background:#3c3"); }, w, -1,
         true},
        {"scrolled", [sx, sy](Document& d) { wheel(d, sx, sy, -1.0f); }, w, 1, false},
        {"background removed", [](Document& d) { d.set_attribute_by_id("r2", "class", "row"); }, w, 1, false},
        {"text changed", [](Document& d) { d.set_text_by_id("t3", "Third, longer now"); }, w, -1, false},
        {"a background added and a colour changed far below it",
         [](Document& d) {
             d.set_attribute_by_id("r1", "class", "row hot");
             d.set_attribute_by_id("l2", "class", "");
         },
         w, 1, false},
        {"resized", [](Document&) {}, narrow, -1, false},
        {"settled after the resize", [](Document&) {}, narrow, -1, false},
        {"changed after the resize", [](Document& d) { d.set_attribute_by_id("r3", "class", "row hot"); }, narrow,
         1, false},
        {"scrolled back", [sx, sy](Document& d) { wheel(d, sx, sy, 1.0f); }, narrow, 1, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(page);
        step.change(twin);
        std::vector<Rgba> partial, full;
        frames(step.width, partial, full);
        const RenderStats& s = followed.stats();
        if (step.expect_partial >= 0) {
            EXPECT_EQ(s.partial, step.expect_partial);
        }
        if (step.expect_no_raster) {
            EXPECT_EQ(s.rast, 0) << "a change off screen draws nothing";
            EXPECT_EQ(s.redrawn_area, 0u);
        }
        if (s.rast != 0) {
            // What was drawn again, never more than the layer.
            const int lw = int(float(step.width) / GetParam() + 0.5f);
            const int lh = int(float(kFramebufferHeight) / GetParam() + 0.5f);
            EXPECT_GT(s.redrawn_area, 0u);
            EXPECT_LE(std::int64_t(s.redrawn_area), std::int64_t(lw) * lh);
        }
        expect_same_pixels(partial, full, step.width);
    }
}

// Content that moves, on the left: two clipped columns side by side (the
// first one's rows move when one of them grows; the second one's rows stay
// while its clip grows with the row) above rows that reach past the bottom
// of the viewport and move out of it and back. On the right, which no move
// reaches: a scroller whose rows move inside its clip.
constexpr const char* kMovePageHtml = R"(<style>
body { margin: 0; background: #eef; color: #223; font-size: 13px; display: flex; align-items: flex-start; }
.left { width: 120px; } .right { width: 120px; margin-left: 8px; }
.cols { display: flex; gap: 4px; margin: 4px; }
.col { flex: 1; overflow: hidden; border: 1px solid #778; background: linear-gradient(#fff, #ccd); }
.row { margin: 2px; padding: 1px 3px; border: 1px solid #99a; border-radius: 4px; }
.big { padding: 9px 3px; background: #ffb347; }
#scroller { height: 60px; overflow: auto; margin: 4px; border: 1px solid #446; }
#scroller div { height: 16px; border-bottom: 1px solid #ccd; }
#scroller .tall { height: 30px; background: #9cf; }
.low { height: 20px; margin: 4px; background: #6a6; border-radius: 3px; }
</style><body><div class=left>
<div class=cols>
  <div class=col><div class=row id=a1>a1</div><div class=row id=a2>a2</div><div class=row>a3</div></div>
  <div class=col><div class=row>b1</div><div class=row>b2</div></div>
</div>
<div class=low>1</div><div class=low>2</div><div class=low>3</div><div class=low>4</div>
<div class=low>5</div><div class=low>6</div><div class=low>7</div><div class=low>8</div>
</div><div class=right>
<div id=scroller><div id=s1>1</div><div>2</div><div>3</div><div>4</div><div>5</div><div>6</div></div>
<div class=low>r</div>
</div></body>)";

TEST_P(DamageRedrawTest, MovedContentRedrawsWhereItWasAndIsAndShowsWhatAFullRedrawShows) {
    page.set_html(kMovePageHtml);
    twin.set_html(kMovePageHtml);
    const int w = kFramebufferWidth;
    const int sx = 150, sy = 30; // inside the scroller at both scales
    // Where the redraw stays at scale 1: on the left half (x below 128),
    // on the right one, or anywhere.
    enum class Side { Any, Left, Right };
    struct MoveStep {
        const char* name;
        std::function<void(Document&)> change;
        int expect_partial;
        Side side;
    };
    const std::vector<MoveStep> steps = {
        {"first frame", [](Document&) {}, 0, Side::Any},
        {"left row grows: rows below move, some out of view",
         [](Document& d) { d.set_attribute_by_id("a1", "class", "row big"); }, 1, Side::Left},
        {"second left row grows too", [](Document& d) { d.set_attribute_by_id("a2", "class", "row big"); }, 1,
         Side::Left},
        {"scroller row grows: rows move inside the clip",
         [](Document& d) { d.set_attribute_by_id("s1", "class", "tall"); }, 1, Side::Right},
        {"scrolled", [sx, sy](Document& d) { wheel(d, sx, sy, -1.0f); }, 1, Side::Right},
        {"scroller row shrinks while scrolled", [](Document& d) { d.set_attribute_by_id("s1", "class", ""); }, 1,
         Side::Right},
        {"left rows shrink: content moves back into view",
         [](Document& d) {
             d.set_attribute_by_id("a1", "class", "row");
             d.set_attribute_by_id("a2", "class", "row");
         },
         1, Side::Left},
    };
    const int lw = int(float(w) / GetParam() + 0.5f);
    const int lh = int(float(kFramebufferHeight) / GetParam() + 0.5f);
    for (const MoveStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(page);
        step.change(twin);
        std::vector<Rgba> partial, full;
        frames(w, partial, full);
        const RenderStats& s = followed.stats();
        EXPECT_EQ(s.partial, step.expect_partial);
        // The redrawn area is what was drawn: the redrawn rectangle, all of
        // the layer on a whole redraw, or some of the rectangle after a shift.
        const Rect& r = s.redrawn_rect;
        if (s.shifted_area == 0) {
            EXPECT_EQ(std::int64_t(s.redrawn_area), std::int64_t(r.w) * r.h);
        } else {
            EXPECT_LE(std::int64_t(s.redrawn_area), std::int64_t(r.w) * r.h);
        }
        EXPECT_EQ(s.redrawn_pct_x100, std::uint32_t(std::int64_t(s.redrawn_area) * 10000 / (std::int64_t(lw) * lh)));
        if (s.partial == 0) {
            EXPECT_TRUE(r.x == 0 && r.y == 0 && r.w == lw && r.h == lh) << "a whole redraw redraws the layer";
        } else {
            EXPECT_GT(s.redrawn_area, 0u);
        }
        if (GetParam() == 1.0f && step.side == Side::Left) {
            EXPECT_LE(r.x + r.w, 128) << "a move on the left redraws the left: " << r.x << " " << r.w;
        }
        if (GetParam() == 1.0f && step.side == Side::Right) {
            EXPECT_GE(r.x, 120) << "a move on the right redraws the right: " << r.x << " " << r.w;
        }
        expect_same_pixels(partial, full, w);
    }
}

// Content that only moves by whole pixels: a block on top whose height
// changes pushes the rows below down or pulls them up, the last ones in and
// out of the bottom of the viewport; on the right, a scroller whose rows
// move inside its clip, drawn first so that rows leaving the viewport do not
// shift what the diff pairs there. Square boxes, borders, shadows, text.
constexpr const char* kShiftPageHtml = R"(<style>
body { margin: 0; background: #f6f6fa; color: #223; font-size: 13px; }
.left { position: absolute; left: 0; top: 0; width: 150px; }
#top { height: 10px; background: #36c; }
.row { margin: 2px 4px; padding: 1px 3px; height: 16px; border-bottom: 1px solid #99a; }
.lit { background: #ffe9a8; }
.cold { color: #0a6; }
.framed { box-shadow: inset 0 0 0 1px #4f8cff; }
#scroller { position: absolute; left: 160px; top: 8px; width: 80px; height: 90px; overflow: auto;
            background: #fff; }
#scroller div { height: 14px; margin: 2px; background: #dde; }
#scroller .tall { height: 23px; }
</style><body>
<div id=scroller><div id=s1>a</div><div>b</div><div>c</div><div>d</div><div>e</div><div>f</div><div>g</div>
<div>h</div></div><div class=left><div id=top></div>
<div class=row>one</div><div class="row lit">two</div><div class="row framed">three</div><div class=row id=r4>four</div>
<div class=row>five</div><div class="row lit">six</div><div class=row>seven</div><div class="row framed">eight</div>
<div class=row>nine</div><div class=row>ten</div><div class="row lit">eleven</div><div class=row>twelve</div>
</div></body>)";

// The same at a whole scale besides, where moves are whole pixels.
class ShiftRedrawTest : public DamageRedrawTest {
protected:
    // The page's cell c1 ("cell") grows to "cell wide" and shrinks back:
    // each frame shows what a full redraw shows, and at scale 1 what lies
    // below moves with the pixels (`what_moves` says what).
    void grow_and_shrink_cell_c1(const char* html, const char* what_moves) {
        page.set_html(html);
        twin.set_html(html);
        const auto cell = [](const char* cls) {
            return [cls](Document& d) { d.set_attribute_by_id("c1", "class", cls); };
        };
        const std::vector<std::pair<const char*, std::function<void(Document&)>>> steps = {
            {"first frame", [](Document&) {}},
            {"a cell's padding grows", cell("cell wide")},
            {"its padding shrinks", cell("cell")},
        };
        for (std::size_t k = 0; k < steps.size(); ++k) {
            SCOPED_TRACE(steps[k].first);
            steps[k].second(page);
            steps[k].second(twin);
            std::vector<Rgba> partial, full;
            frames(kFramebufferWidth, partial, full);
            const RenderStats& s = followed.stats();
            if (k > 0 && GetParam() == 1.0f) {
                EXPECT_GT(s.shifted_area, 0u) << what_moves << " move with the pixels";
                EXPECT_LT(s.redrawn_area, s.shifted_area);
            }
            expect_same_pixels(partial, full, kFramebufferWidth);
        }
    }
};

TEST_P(ShiftRedrawTest, ShiftedContentShowsWhatAFullRedrawShows) {
    page.set_html(kShiftPageHtml);
    twin.set_html(kShiftPageHtml);
    const int w = kFramebufferWidth;
    const auto height = [](int px) {
        return [px](Document& d) { d.set_attribute_by_id("top", "style", "height:" + std::to_string(px) + "px"); };
    };
    enum class Shift { No, Yes, Either };
    struct ShiftStep {
        const char* name;
        std::function<void(Document&)> change;
        Shift shift; // whether the layer's pixels move at scale 1
    };
    const std::vector<ShiftStep> steps = {
        {"first frame", [](Document&) {}, Shift::No},
        {"rows move down 6 px, the last ones out of view", height(16), Shift::Yes},
        {"rows move up 6 px, rows come into view", height(10), Shift::Yes},
        {"rows move down 60 px", height(70), Shift::Yes},
        {"rows move up 58 px", height(12), Shift::Yes},
        {"rows move down 3 px", height(15), Shift::Yes},
        {"rows move up 3 px", height(12), Shift::Yes},
        {"rows move while one changes colour",
         [](Document& d) {
             d.set_attribute_by_id("top", "style", "height:20px");
             d.set_attribute_by_id("r4", "class", "row cold");
         },
         Shift::Yes},
        {"a row in the scroller grows", [](Document& d) { d.set_attribute_by_id("s1", "class", "tall"); },
         Shift::Either},
        {"the scroller scrolls", [](Document& d) { wheel(d, 200, 50, -1.0f); }, Shift::Either},
        {"rows move up off the top",
         [](Document& d) { d.set_attribute_by_id("top", "style", "height:1px;margin-bottom:-20px"); }, Shift::Yes},
    };
    // At 1.5 the painter's rounding depends on the position, and 3 px are
    // 4.5 device pixels: everything is redrawn there. At 2 the viewport
    // shows fewer rows, and rows leaving it unpair the diff's commands for
    // the bigger moves: some steps move pixels there.
    const float scale = GetParam();
    int shifted_steps = 0;
    const int lw = int(float(w) / GetParam() + 0.5f);
    const int lh = int(float(kFramebufferHeight) / GetParam() + 0.5f);
    for (const ShiftStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(page);
        step.change(twin);
        std::vector<Rgba> partial, full;
        frames(w, partial, full);
        const RenderStats& s = followed.stats();
        const Shift expected = scale == 1.0f ? step.shift : scale == 2.0f ? Shift::Either : Shift::No;
        if (expected != Shift::Either) {
            EXPECT_EQ(s.shifted_area > 0, expected == Shift::Yes);
        }
        if (s.shifted_area > 0) {
            ++shifted_steps;
            // Moved, not redrawn: what was redrawn is less than what moved
            // and never all of the layer.
            EXPECT_EQ(s.partial, 1);
            EXPECT_LT(s.redrawn_area, s.shifted_area);
            EXPECT_LE(std::int64_t(s.redrawn_area), std::int64_t(s.redrawn_rect.w) * s.redrawn_rect.h);
            EXPECT_EQ(s.redrawn_pct_x100,
                      std::uint32_t(std::int64_t(s.redrawn_area) * 10000 / (std::int64_t(lw) * lh)));
        }
        expect_same_pixels(partial, full, w);
    }
    if (scale == 2.0f) {
        EXPECT_GE(shifted_steps, 2);
    }
}

// Bordered sections of flex rows of cells with rounded corners, small blurred
// shadows, a rounded ring and one cell with a gradient: a cell's padding
// grows and shrinks, moving the rows and sections below it while its section
// grows and shrinks.
constexpr const char* kStyledCellsHtml = R"(<style>
body { margin: 0; background: #f4f5f8; color: #223; font-size: 11px; }
section { margin: 4px; padding: 3px; border: 1px solid #c8ccd6; background: #fbfbfd; }
.row { display: flex; column-gap: 4px; margin: 3px 0; }
.cell { flex: 1; padding: 2px 4px; border: 1px solid #b8bfcc; border-radius: 4px; background: #fff;
        box-shadow: 0 1px 3px rgba(0,0,0,.3); }
.cell.g { background: linear-gradient(#ffffff, #dde3ee); }
.cell.wide { padding: 7px 4px; }
.cell.hot { background: #ffe9a8; }
p { margin: 2px 0; height: 14px; }
</style><body><section>
<div class=row><div class=cell id=c1>one</div><div class='cell g'>two</div></div>
<p>a line of text</p><p>another line</p>
</section><section>
<div class=row><div class=cell id=c5>three</div></div>
<p>more text below</p><p>and more</p><p>and more</p>
</section><section><p>text in a third section</p><p>its second line</p><p>and a third</p><p>a fourth</p>
<p>a fifth</p><p>a sixth</p><p>a seventh</p></section></body>)";

TEST_P(ShiftRedrawTest, RoundedShadowedCellsMoveAndShowWhatAFullRedrawShows) {
    page.set_html(kStyledCellsHtml);
    twin.set_html(kStyledCellsHtml);
    const auto cell = [](const char* id, const char* cls) {
        return [id, cls](Document& d) { d.set_attribute_by_id(id, "class", cls); };
    };
    struct CellStep {
        const char* name;
        std::function<void(Document&)> change;
        bool shifts; // at scale 1 (else either way)
    };
    const std::vector<CellStep> steps = {
        {"first frame", [](Document&) {}, false},
        {"a cell's padding grows", cell("c1", "cell wide"), true},
        {"its colour changes", cell("c1", "cell wide hot"), false},
        {"its padding shrinks", cell("c1", "cell hot"), true},
        // Not settled here: the second section's lone row.
        {"a cell lower down grows", cell("c5", "cell wide"), false},
        {"both shrink", [](Document& d) {
             d.set_attribute_by_id("c1", "class", "cell");
             d.set_attribute_by_id("c5", "class", "cell");
         }, true},
    };
    for (const CellStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(page);
        step.change(twin);
        std::vector<Rgba> partial, full;
        frames(kFramebufferWidth, partial, full);
        const RenderStats& s = followed.stats();
        if (GetParam() == 1.0f && step.shifts) {
            EXPECT_GT(s.shifted_area, 0u) << "rounded, shadowed cells move with the pixels";
            EXPECT_LT(s.redrawn_area, s.shifted_area);
        }
        expect_same_pixels(partial, full, kFramebufferWidth);
    }
}

// Cells with vertical and level gradients, square and rounded, and a panel
// with a shadow too wide for a blur texture (drawn as a gradient), below a
// cell whose padding changes: they move with the layer's pixels.
constexpr const char* kGradientCellsHtml = R"(<style>
body { margin: 0; background: #f4f5f8; color: #223; font-size: 11px; }
.row { display: flex; column-gap: 4px; margin: 3px 4px; }
.cell { flex: 1; padding: 2px 4px; border: 1px solid #b8bfcc; background: linear-gradient(#ffffff, #d8e0ee); }
.cell.r { border-radius: 4px; }
.cell.l { background: linear-gradient(to right, #fff6e0, #e0c890); }
.cell.wide { padding: 7px 4px; }
#panel { margin: 12px 8px; height: 40px; background: #fff; box-shadow: 0 2px 6px rgba(0,0,0,.35); }
</style><body>
<div class=row><div class=cell id=c1>one</div><div class='cell r'>two</div></div>
<div class=row><div class='cell r'>three</div><div class='cell l'>four</div><div class='cell l r'>five</div></div>
<div id=panel>a wide panel</div>
<div class=row><div class=cell>six</div><div class='cell r'>seven</div></div>
<div class=row><div class='cell l'>eight</div></div><div class=row><div class=cell>nine</div></div>
<div class=row><div class=cell>ten</div><div class='cell l'>eleven</div></div>
<div class=row><div class=cell>twelve</div></div><div class=row><div class='cell l'>thirteen</div></div></body>)";

TEST_P(ShiftRedrawTest, GradientCellsAndWideShadowsMoveAndShowWhatAFullRedrawShows) {
    grow_and_shrink_cell_c1(kGradientCellsHtml, "gradients and the wide shadow");
}

// Sections with thick translucent borders, translucent backgrounds and
// square shadows offset and spread, around a cell whose padding changes:
// the section around it grows and shrinks with the move, the others move.
constexpr const char* kGrowingSectionsHtml = R"(<style>
body { margin: 0; background: #eef0f4; color: #223; font-size: 11px; }
section { margin: 6px 5px; padding: 3px; border: 3px solid rgba(30,40,90,.6); background: rgba(255,240,200,.7);
          box-shadow: 2px 3px 0 1px rgba(0,0,0,.35); }
.cell { padding: 2px 4px; background: #fff; }
.cell.wide { padding: 7px 4px; }
p { margin: 2px 0; height: 14px; }
</style><body><section><div class=cell id=c1>one</div><p>a line of text</p><p>another line</p></section>
<section><p>a second section</p><p>its second line</p></section>
<section><p>a third</p></section></body>)";

TEST_P(ShiftRedrawTest, ASectionGrowingWithTheMoveShowsWhatAFullRedrawShows) {
    grow_and_shrink_cell_c1(kGrowingSectionsHtml, "the sections below");
}

// Rows where one is added or taken away (no clip around them, so nothing
// but what they draw tells the two lists apart), a box that moves, a colour
// change among the rows that move, and a custom-painted image whose pixels
// change under an equal list (a paint-dirty frame).
constexpr const char* kPairPageHtml = R"(<style>
body { margin: 0; background: #f6f6fa; color: #223; font-size: 13px; }
.list { position: absolute; left: 0; top: 0; width: 150px; }
.row { margin: 2px 4px; padding: 1px 3px; height: 16px; border-bottom: 1px solid #99a; }
.lit { background: #ffe9a8; }
.cold { color: #0a6; }
.off { display: none; }
#box { position: absolute; left: 170px; top: 20px; width: 30px; height: 20px; background: #36c; }
#pic { position: absolute; left: 170px; top: 120px; width: 16px; height: 16px; }
</style><body><div class=list>
<div class=row>one</div><div class="row lit off" id=added>added</div><div class="row lit">two</div>
<div class=row id=r3>three</div><div class=row>four</div><div class="row lit">five</div><div class=row>six</div>
<div class=row>seven</div><div class="row lit">eight</div><div class=row>nine</div><div class=row>ten</div>
</div><div id=box></div><div id=pic data-orv-paint=pic></div></body>)";

TEST_P(ShiftRedrawTest, ChangesAmongMovedContentRedrawOnlyTheirOwnArea) {
    page.set_html(kPairPageHtml);
    twin.set_html(kPairPageHtml);
    // Each renderer draws its own image; both change alike.
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    ImageHandle own = followed.create_image_rgba(4, 4, pixels);
    ImageHandle twins = whole.create_image_rgba(4, 4, pixels);
    ASSERT_TRUE(own.is_valid() && twins.is_valid());
    page.set_custom_paint("pic", [&own](Painter& p, const Rect& r) { p.draw_image_handle(own, r, Rect{0, 0, 4, 4}); });
    twin.set_custom_paint("pic",
                          [&twins](Painter& p, const Rect& r) { p.draw_image_handle(twins, r, Rect{0, 0, 4, 4}); });
    const auto repaint = [&](Document& d) {
        std::vector<std::uint8_t> blue(pixels.size(), 255);
        for (std::size_t i = 0; i < blue.size(); i += 4) blue[i] = 40, blue[i + 1] = 60;
        ASSERT_TRUE((&d == &page ? own : twins).update(blue));
        EXPECT_TRUE(d.request_custom_repaint("pic"));
    };
    struct PairStep {
        const char* name;
        std::function<void(Document&)> change;
        // At scale 1: a whole redraw (-1), or the logical pixels moved and
        // redrawn.
        std::int64_t shifted, redrawn;
    };
    const std::vector<PairStep> steps = {
        {"first frame", [](Document&) {}, -1, -1},
        {"a row added above the others", [](Document& d) { d.set_attribute_by_id("added", "class", "row lit"); },
         30200, 16799},
        {"the row taken away again", [](Document& d) { d.set_attribute_by_id("added", "class", "row lit off"); },
         30200, 21980},
        // Moving costs more than redrawing old and new places here.
        {"the box moves", [](Document& d) { d.set_attribute_by_id("box", "style", "left:176px;top:26px"); }, 0,
         1824},
        {"a row added while one below changes colour",
         [](Document& d) {
             d.set_attribute_by_id("added", "class", "row lit");
             d.set_attribute_by_id("r3", "class", "row cold");
         },
         23858, 16799},
        {"the image changes under an equal list", repaint, 0, 576},
        {"the image changes while the rows move",
         [&repaint](Document& d) {
             d.set_attribute_by_id("added", "class", "row lit off");
             repaint(d);
         },
         30200, 22380},
    };
    const float scale = GetParam();
    for (const PairStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(page);
        step.change(twin);
        std::vector<Rgba> partial, full;
        frames(kFramebufferWidth, partial, full);
        const RenderStats& s = followed.stats();
        if (scale == 1.0f) {
            EXPECT_EQ(s.partial, step.shifted >= 0 ? 1 : 0);
            if (step.shifted >= 0) {
                EXPECT_EQ(s.shifted_area, std::uint32_t(step.shifted));
                EXPECT_EQ(s.redrawn_area, std::uint32_t(step.redrawn));
            }
        }
        expect_same_pixels(partial, full, kFramebufferWidth);
    }
}

// A custom-painted image inside a scrolled box changes its pixels under an
// equal list: the redraw finds it where it shows, not where it would sit
// unscrolled.
TEST_P(DamageRedrawTest, ACustomRepaintRedrawsWhereTheElementShows) {
    const char* html = R"(<style>
body { margin: 0; background: #f6f6fa; }
#scroller { position: absolute; left: 10px; top: 10px; width: 100px; height: 60px; overflow: auto; }
#scroller div { height: 30px; }
#pic { width: 40px; height: 20px; }
</style><body><div id=scroller><div></div><div></div><div id=pic data-orv-paint=pic></div><div></div>
<div></div></div></body>)";
    page.set_html(html);
    twin.set_html(html);
    std::vector<std::uint8_t> white(4 * 4 * 4, 255), blue(4 * 4 * 4, 255);
    for (std::size_t i = 0; i < blue.size(); i += 4) blue[i] = 40, blue[i + 1] = 60;
    ImageHandle own = followed.create_image_rgba(4, 4, white);
    ImageHandle twins = whole.create_image_rgba(4, 4, white);
    ASSERT_TRUE(own.is_valid() && twins.is_valid());
    page.set_custom_paint("pic", [&own](Painter& p, const Rect& r) { p.draw_image_handle(own, r, Rect{0, 0, 4, 4}); });
    twin.set_custom_paint("pic",
                          [&twins](Painter& p, const Rect& r) { p.draw_image_handle(twins, r, Rect{0, 0, 4, 4}); });
    std::vector<Rgba> partial, full;
    frames(kFramebufferWidth, partial, full);
    wheel(page, 40, 30, -1.0f);
    wheel(twin, 40, 30, -1.0f);
    frames(kFramebufferWidth, partial, full);
    ASSERT_TRUE(own.update(blue));
    ASSERT_TRUE(twins.update(blue));
    EXPECT_TRUE(page.request_custom_repaint("pic"));
    EXPECT_TRUE(twin.request_custom_repaint("pic"));
    frames(kFramebufferWidth, partial, full);
    const RenderStats& s = followed.stats();
    EXPECT_EQ(s.paint_dirty, 1);
    EXPECT_EQ(s.partial, 1) << "an equal list redraws only the element";
    expect_same_pixels(partial, full, kFramebufferWidth);
}

INSTANTIATE_TEST_SUITE_P(Scales, DamageRedrawTest, ::testing::Values(1.0f, 1.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "Dpr" + std::to_string(int(info.param * 100));
                         });

INSTANTIATE_TEST_SUITE_P(Scales, ShiftRedrawTest, ::testing::Values(1.0f, 1.5f, 2.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "Dpr" + std::to_string(int(info.param * 100));
                         });

} // namespace
} // namespace orvaneui::test
