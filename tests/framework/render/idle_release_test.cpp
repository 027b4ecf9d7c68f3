// A renderer that lets go of its drawing-only images after every frame
// (Renderer::release_idle_images) draws the same bytes as one that keeps
// them, through changes, scrolls (the layer's pixels move) and unchanged
// frames; the depth-stencil and scratch images are gone after a release,
// the layer and its flat copy, where one is kept (an opaque page at a whole
// scale needs none), stay, and a frame that only shows the kept layer makes
// no depth-stencil image.
#include "orvaneui/document.hpp"
#include "orvaneui/renderer.hpp"

#include "gpu/gpu.hpp"
#include "support/renderer_fixture.hpp"
#include "support/renderer_probe.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

// Radii, borders, shadows, text, a scroller and a rotated badge: stencil
// fills and clips as well as plain quads.
constexpr const char* kPageHtml = R"(<style>
body { margin: 0; background: #f4f4f8; color: #223; font-size: 13px; }
.row { margin: 2px 6px; padding: 2px 6px; border: 1px solid #99a; border-radius: 5px; }
.hot { background: #ffb347; box-shadow: 0 2px 4px rgba(0,0,0,.4); }
#scroller { height: 70px; overflow: auto; margin: 4px 6px; border: 1px solid #446; border-radius: 6px; }
#scroller div { height: 18px; border-bottom: 1px solid #ccd; }
#badge { position: absolute; left: 180px; top: 12px; width: 40px; height: 16px; background: #36c;
         transform: rotate(12deg); color: white; border-radius: 8px; }
</style><body>
<div class=row id=r1>First row</div>
<div class=row id=r2>Second row with words</div>
<div id=scroller><div>a</div><div>b</div><div>c</div><div>d</div><div>e</div><div>f</div><div>g</div></div>
<div id=badge>new</div>
</body>)";

// The size of both target framebuffers in pixels; it stays the same at either scale, so a larger
// scale shows less of the page.
constexpr int kWidth = 320, kHeight = 240;

// Runs two renderers side by side on equal documents. One gives its images up between frames and
// the other does not, so the second one's pixels serve as the reference. The test parameter is the
// scale passed on as dpr.
class IdleReleaseTest : public GpuTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the GL work below
        // has to check for it.
        if (HasFatalFailure()) return;
        released.init_gl();
        kept.init_gl();
        ASSERT_TRUE(released.ready() && kept.ready());
        page.set_html(kPageHtml);
        twin.set_html(kPageHtml);
        released_target = std::make_unique<TargetFramebuffer>(kWidth, kHeight);
        kept_target = std::make_unique<TargetFramebuffer>(kWidth, kHeight);
    }
    void TearDown() override {
        // Fixture members are destroyed after TearDown, when the base class has already torn down.
        // Targets and renderers therefore let go of their GL objects here first.
        released_target.reset();
        kept_target.reset();
        released.shutdown();
        kept.shutdown();
        GpuTest::TearDown();
    }

    // Renders the document in its present state and reads the whole target back; the caller makes
    // its changes before the call.
    std::vector<Rgba> frame(Renderer& r, Document& d, const TargetFramebuffer& target) {
        FrameTarget t = target.target();
        t.dpr = GetParam();
        r.render_to(d, t);
        return target.read();
    }

    // Goes through normal event dispatch, so the scroller under the pointer takes the wheel: -1
    // scrolls it and +1 brings it back.
    static void wheel(Document& d, float dy) {
        Event e;
        e.type = EventType::MouseWheel;
        e.pos = Point{40, 90}; // inside the scroller at both scales
        e.wheel_dy = dy;
        d.dispatch(e);
    }

    Renderer released, kept;
    Document page, twin;
    // Held by pointer because members are constructed before SetUp has run, which is too early for
    // making framebuffers.
    std::unique_ptr<TargetFramebuffer> released_target, kept_target;
};

TEST_P(IdleReleaseTest, ReleasedImagesComeBackDrawingTheSameBytes) {
    struct Step {
        const char* name;
        // Called once per document, so a step must depend on nothing but the document it is given,
        // or the two pages drift apart.
        std::function<void(Document&)> change;
    };
    // The steps build on one another: the scroll back undoes the earlier scroll, and the unchanged
    // frames show whatever the step before left.
    const std::vector<Step> steps = {
        {"first frame", [](Document&) {}},
        {"unchanged", [](Document&) {}},
        {"visible change", [](Document& d) { d.set_attribute_by_id("r2", "class", "row hot"); }},
        {"scrolled", [](Document& d) { wheel(d, -1.0f); }},
        {"unchanged after it", [](Document&) {}},
        {"scrolled back", [](Document& d) { wheel(d, 1.0f); }},
        {"text", [](Document& d) { d.set_text_by_id("r1", "First row, longer"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(page);
        step.change(twin);
        const std::vector<Rgba> after_release = frame(released, page, *released_target);
        const std::vector<Rgba> never_released = frame(kept, twin, *kept_target);
        ASSERT_EQ(after_release.size(), never_released.size());
        int differing = 0;
        // Counts the pixels that differ, so a mismatch gives one failure with its extent rather
        // than thousands of lines.
        for (std::size_t i = 0; i < after_release.size(); ++i) differing += after_release[i] == never_released[i] ? 0 : 1;
        EXPECT_EQ(differing, 0);

        // A reference, so the checks after the release read the ids as they are by then.
        const detail::RootLayer& layer = probe::record_of(released)->layer;
        ASSERT_NE(layer.color.id, 0u);
        const std::uint64_t before = gpu::stats().image_bytes;
        // A frame that did not draw into the layer may have neither image, so the expected drop
        // counts the ones that exist: none, one or two.
        const std::uint64_t drawing_only = (layer.depth.id ? 1u : 0u) + (layer.scratch.id ? 1u : 0u);
        const std::uint32_t flat = layer.flat.id;
        released.release_idle_images();
        EXPECT_EQ(layer.depth.id, 0u);
        EXPECT_EQ(layer.scratch.id, 0u);
        EXPECT_NE(layer.color.id, 0u) << "the retained layer stays";
        EXPECT_EQ(layer.flat.id, flat) << "and its flat copy";
        // Both images are counted at four bytes per pixel of the layer's capacity; a capacity of
        // 320 x 240 would make 307,200 bytes each.
        const std::uint64_t layer_bytes = std::uint64_t(layer.capacity_width) * std::uint64_t(layer.capacity_height) * 4u;
        EXPECT_EQ(before - gpu::stats().image_bytes, drawing_only * layer_bytes);
    }
}

TEST_P(IdleReleaseTest, AFrameThatOnlyShowsTheLayerMakesNoDepthStencil) {
    frame(released, page, *released_target);
    const detail::RootLayer& layer = probe::record_of(released)->layer;
    EXPECT_NE(layer.depth.id, 0u) << "drawing the layer made it";
    // Nothing changed since the first frame, so this one shows the kept layer and gives the bytes
    // to compare with after the release.
    const std::vector<Rgba> shown = frame(released, page, *released_target);
    released.release_idle_images();
    // Counted after the release, so an image made again by the next frame would raise it.
    const std::uint64_t images = gpu::stats().images_alive;
    EXPECT_EQ(frame(released, page, *released_target), shown);
    EXPECT_EQ(layer.depth.id, 0u) << "nothing was drawn into the layer";
    EXPECT_EQ(gpu::stats().images_alive, images);
}

INSTANTIATE_TEST_SUITE_P(Scales, IdleReleaseTest, ::testing::Values(1.0f, 1.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // GoogleTest allows no dot in a test name, so the scale is written as
                             // a percentage: 1.5 becomes Dpr150.
                             return "Dpr" + std::to_string(int(info.param * 100));
                         });

} // namespace
} // namespace orvaneui::test
