// A Ui on the host's GL context: init starts the renderer on it, render draws
// into the host's framebuffer object or the pass it has open, and a frame is
// due again only when something changed.
#include "support/framebuffer_object.hpp"
#include "support/gl_fixture.hpp"
#include "support/ui_probe.hpp"

#include "orvaneui/imm_runtime.hpp"
#include "orvaneui/ui.hpp"
#include "gpu/gpu.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui::test {
namespace {

constexpr int W = kFramebufferWidth;
constexpr int H = kFramebufferHeight;
// 240 is the 0xf0 of the page's background, and the two colours below are those of the box without
// and with its class, so pixels can be compared exactly.
constexpr Rgba kPage{240, 240, 240, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};

// The box covers x from 10 to 50 and y from 10 to 40, so the tests read (20, 20) for the box and
// (200, 200) for the page behind it.
constexpr const char* kPageHtml = R"(<style>
body { margin: 0; background: #f0f0f0; }
#box { position: absolute; left: 10px; top: 10px; width: 40px; height: 30px; background: #0000ff; }
#box.hot { background: #ff0000; }
</style><body><div id=box></div></body>)";

// The GPU layer is the Ui's to set up: the fixture's own goes first.
class UiOnGl : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before the GPU layer is touched.
        if (HasFatalFailure()) return;
        gpu::shutdown();
        context.backend = kGpuBackendOpenGL33;
        context.color_format = 1; // RGBA8
        context.depth_format = 4; // depth-stencil
        // The description holds a pointer, so the context is a member of the fixture and outlives
        // the Ui objects local to the tests.
        desc.gpu = &context;
    }

    FrameTarget target_of(const FramebufferObject& fbo) const {
        FrameTarget target;
        target.width = W;
        target.height = H;
        target.gl_framebuffer = fbo.id();
        return target;
    }
    // Binds the object just for the read and then returns to framebuffer 0, so a read leaves no
    // host object bound for the code that follows.
    Rgba pixel_of(const FramebufferObject& fbo, int x, int y) const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
        const Rgba pixel = read_pixels(x, y, 1, 1, H)[0];
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixel;
    }

    GpuContext context;
    InitDesc desc;
};

TEST_F(UiOnGl, AFrameIsDueOnlyUntilRenderedAndAgainAfterAChange) {
    Ui ui;
    ui.init(desc);
    ASSERT_TRUE(ui.renderer().ready());
    EXPECT_TRUE(gpu::is_valid());
    ui.html(kPageHtml);
    FramebufferObject fbo(W, H);
    EXPECT_TRUE(ui.needs_update());
    ui.render(target_of(fbo));
    EXPECT_EQ(ui.render_epoch(), 1u);
    EXPECT_EQ(pixel_of(fbo, 20, 20), kBlue);
    EXPECT_EQ(pixel_of(fbo, 200, 200), kPage);
    // Asked several times, because the question itself must not make a frame due.
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(ui.needs_update()) << frame;

    ASSERT_TRUE(ui.set_attr("box", "class", "hot"));
    EXPECT_TRUE(ui.needs_update());
    ui.render(target_of(fbo));
    EXPECT_EQ(ui.render_epoch(), 2u);
    // An edit by id is not new html: the render epoch goes from 1 to 2 while the html epoch stays
    // at 1.
    EXPECT_EQ(ui.html_epoch(), 1u);
    EXPECT_EQ(pixel_of(fbo, 20, 20), kRed);
    EXPECT_FALSE(ui.needs_update());
}

TEST_F(UiOnGl, RenderRunsTheDirtyViewFirst) {
    Ui ui;
    ui.init(desc);
    ASSERT_TRUE(ui.renderer().ready());
    ui.css("body{margin:0;background:#f0f0f0}");
    // The view reads this by reference, so changing it shows nothing until the view runs again;
    // invalidate is what asks for that run.
    bool on = false;
    ui.mount([&] {
        detail::ImmRuntime& rt = *detail::imm_active_runtime();
        rt.set_attr(rt.open_element("div", 1), "style",
                    on ? "width:50px;height:50px;background:#ff0000" : "width:50px;height:50px;background:#0000ff");
        rt.close_element();
    });
    FramebufferObject fbo(W, H);
    // No one has run the view yet, so a blue pixel means that render ran it before drawing.
    ui.render(target_of(fbo));
    EXPECT_EQ(pixel_of(fbo, 25, 25), kBlue);
    EXPECT_FALSE(ui.needs_update());
    on = true;
    ui.invalidate();
    EXPECT_TRUE(ui.needs_update());
    ui.render(target_of(fbo));
    EXPECT_EQ(pixel_of(fbo, 25, 25), kRed);
    EXPECT_FALSE(ui.needs_update());
}

TEST_F(UiOnGl, RenderDrawsIntoTheHostsOpenPass) {
    Ui ui;
    ui.init(desc);
    ASSERT_TRUE(ui.renderer().ready());
    ui.html(kPageHtml);
    // Green is neither the page's colour nor the box's, so the pixels read below must come from
    // the Ui and not from the clear.
    begin_default_pass({0, 255, 0, 255});
    // Called between the host's begin and end: this overload gets a size and a scale but no
    // target, and leaves the pass open for the host to end.
    ui.render(W, H, 1.0f);
    gpu::end_pass();
    EXPECT_EQ(framebuffer_at(20, 20), kBlue);
    EXPECT_EQ(framebuffer_at(200, 200), kPage);
    EXPECT_EQ(ui.render_epoch(), 1u);
    EXPECT_FALSE(ui.needs_update());
}

TEST_F(UiOnGl, TheUiShutsDownTheGpuLayerItStarted) {
    {
        // The inner scope ends the Ui while the fixture and its GL context still live, so the
        // check after it sees the effect of the Ui's destructor alone.
        Ui ui;
        ui.init(desc);
        ASSERT_TRUE(ui.renderer().ready());
    }
    EXPECT_FALSE(gpu::is_valid());
}

} // namespace
} // namespace orvaneui::test
