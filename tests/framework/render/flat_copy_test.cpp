// A cleared whole target takes the root layer by copy from the flat image
// (the layer composited over the clear colour), or from the layer itself
// when the page fills it with an opaque colour: its bytes must be those of
// the layer blended over a target holding the clear colour. One renderer
// draws into a cleared target, the other into a target painted with the
// clear colour and not cleared, which blends as before; through visible
// changes, moves, unchanged frames and clear-colour changes the two are
// compared byte for byte.
#include "orvaneui/document.hpp"
#include "orvaneui/renderer.hpp"

#include "support/renderer_fixture.hpp"
#include "support/renderer_probe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

// No page background, so the clear colour shows through translucent boxes,
// text, antialiased radii and a faded group; a cover over the whole page
// takes a tint.
constexpr const char* kPageHtml = R"(<style>
body { margin: 0; background: transparent; color: rgba(20, 40, 200, .8); font-size: 13px; }
.row { margin: 3px 6px; padding: 2px 6px; border: 1px solid rgba(0,0,0,.5); border-radius: 6px;
       background: rgba(255, 200, 0, .35); }
.hot { background: rgba(200, 0, 60, .6); }
#faded { opacity: .5; background: #0a8; width: 80px; height: 20px; border-radius: 9px; }
#far { position: absolute; top: 600px; width: 30px; height: 30px; background: #c33; }
#cover { position: absolute; left: 0; top: 0; width: 400px; height: 300px; }
#cover.tint { background: rgba(0, 0, 255, .2); }
</style><body>
<div class=row id=r1>First row</div>
<div class=row id=r2>Second row</div>
<div id=faded>faded</div>
<div id=far></div>
<div id=cover></div>
</body>)";

// The same over an opaque page background that covers the viewport.
constexpr const char* kOpaquePageHtml = R"(<style>
body { margin: 0; min-height: 400px; background: #f4f5f8; color: rgba(20, 40, 200, .8); font-size: 13px; }
.row { margin: 3px 6px; padding: 2px 6px; border: 1px solid rgba(0,0,0,.5); border-radius: 6px;
       background: rgba(255, 200, 0, .35); box-shadow: 0 1px 3px rgba(0,0,0,.3); }
.hot { background: rgba(200, 0, 60, .6); }
.wide { padding: 7px 6px; }
#faded { opacity: .5; background: #0a8; width: 80px; height: 20px; border-radius: 9px; }
</style><body>
<div class=row id=r1>First row</div>
<div class=row id=r2>Second row</div>
<div class=row id=r3>Third row</div>
<div id=faded>faded</div>
</body>)";

constexpr int kWidth = 320, kHeight = 240;

class FlatCopyTest : public GpuTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        copied.init_gl();
        blended.init_gl();
        ASSERT_TRUE(copied.ready() && blended.ready());
        page.set_html(kPageHtml);
        twin.set_html(kPageHtml);
        cleared = std::make_unique<TargetFramebuffer>(kWidth, kHeight);
        painted = std::make_unique<TargetFramebuffer>(kWidth, kHeight);
    }
    void TearDown() override {
        cleared.reset();
        painted.reset();
        copied.shutdown();
        blended.shutdown();
        GpuTest::TearDown();
    }

    void set_clear_color(Color c) {
        copied.set_clear_color(c);
        blended.set_clear_color(c);
    }

    // Both frames, read back: the copied one from a cleared target, the
    // blended one from a target painted with the clear colour beforehand.
    void frames(std::vector<Rgba>& copy, std::vector<Rgba>& blend) {
        FrameTarget ct = cleared->target();
        ct.dpr = GetParam();
        copied.render_to(page, ct);
        copy = cleared->read();
        const Color c = blended.clear_color();
        glBindFramebuffer(GL_FRAMEBUFFER, painted_fbo());
        glDisable(GL_SCISSOR_TEST);
        glClearColor(float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, float(c.a) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        FrameTarget t = painted->target();
        t.dpr = GetParam();
        t.clear = 0;
        blended.render_to(twin, t);
        blend = painted->read();
    }
    GLuint painted_fbo() const { return painted->target().gl_framebuffer; }

    // Makes the change in both documents and renders both frames over the
    // clear colour; the number of pixels that differ, with the copied frame
    // in `copy`.
    int differing_after(const std::function<void(Document&)>& change, Color clear, std::vector<Rgba>& copy) {
        change(page);
        change(twin);
        set_clear_color(clear);
        std::vector<Rgba> blend;
        frames(copy, blend);
        EXPECT_EQ(copy.size(), blend.size());
        int differing = 0;
        for (std::size_t i = 0; i < std::min(copy.size(), blend.size()); ++i) differing += copy[i] == blend[i] ? 0 : 1;
        return differing;
    }

    Renderer copied, blended;
    Document page, twin;
    // Made once the GL context is there.
    std::unique_ptr<TargetFramebuffer> cleared, painted;
};

TEST_P(FlatCopyTest, CopiedFramesMatchTheBlendedCompositeByteForByte) {
    struct Step {
        const char* name;
        std::function<void(Document&)> change;
        int copied; // 1: the frame was copied; 0: blended (the layer changed too much); -1: either
        Color clear{30, 30, 46, 255};
    };
    const Color other{200, 220, 240, 255}, translucent{90, 10, 10, 128};
    const std::vector<Step> steps = {
        {"first frame", [](Document&) {}, 0},
        {"unchanged", [](Document&) {}, 1},
        {"visible background", [](Document& d) { d.set_attribute_by_id("r2", "class", "row hot"); }, 1},
        {"visible text", [](Document& d) { d.set_text_by_id("r1", "First row, longer"); }, -1},
        {"below the viewport", [](Document& d) { d.set_attribute_by_id("far", "style", "background:#3c3"); }, 1},
        {"most of the page", [](Document& d) { d.set_attribute_by_id("cover", "class", "tint"); }, 0},
        {"unchanged after it", [](Document&) {}, 1},
        {"other clear colour", [](Document&) {}, 1, other},
        {"translucent clear colour", [](Document&) {}, 1, translucent},
        {"changed over it", [](Document& d) { d.set_attribute_by_id("r2", "class", "row"); }, 1, translucent},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::vector<Rgba> copy;
        EXPECT_EQ(differing_after(step.change, step.clear, copy), 0);
        if (step.copied >= 0) {
            EXPECT_EQ(probe::record_of(copied)->layer.flat_valid, step.copied == 1) << "the frame was copied";
        }
        EXPECT_FALSE(probe::record_of(blended)->layer.flat_valid) << "the painted target was blended";
        int page_pixels = 0;
        const Rgba clear{step.clear.r, step.clear.g, step.clear.b, step.clear.a};
        for (const Rgba& px : copy) page_pixels += px == clear ? 0 : 1;
        EXPECT_GT(page_pixels, 1000) << "the page shows";
    }
}

// Over an opaque page the layer is copied as it is and no flat image is
// kept, where its edges fall between whole pixels (at 1.5 the viewport's 213
// logical pixels end inside one: the flat image copies then).
TEST_P(FlatCopyTest, AnOpaqueLayerIsCopiedAsItIs) {
    page.set_html(kOpaquePageHtml);
    twin.set_html(kOpaquePageHtml);
    const bool whole_pixels = GetParam() == 1.0f;
    struct Step {
        const char* name;
        std::function<void(Document&)> change;
        Color clear{30, 30, 46, 255};
        bool opaque = true;
    };
    const Color translucent{90, 10, 10, 128};
    const std::vector<Step> steps = {
        {"first frame", [](Document&) {}},
        {"unchanged", [](Document&) {}},
        {"visible background", [](Document& d) { d.set_attribute_by_id("r2", "class", "row hot"); }},
        {"a row grows, the rest move", [](Document& d) { d.set_attribute_by_id("r1", "class", "row wide"); }},
        {"visible text", [](Document& d) { d.set_text_by_id("r3", "Third row, longer"); }},
        {"translucent clear colour", [](Document&) {}, translucent},
        {"the row shrinks back", [](Document& d) { d.set_attribute_by_id("r1", "class", "row"); }, translucent},
        {"a see-through page", [](Document& d) { d.set_html(kPageHtml); }, {30, 30, 46, 255}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::vector<Rgba> copy;
        EXPECT_EQ(differing_after(step.change, step.clear, copy), 0);
        if (whole_pixels && step.opaque) {
            EXPECT_EQ(probe::record_of(copied)->layer.flat.id, 0u) << "no flat image";
        }
    }
    FrameTarget t = cleared->target();
    t.dpr = GetParam();
    copied.render_to(page, t); // unchanged: the flat image again
    EXPECT_TRUE(probe::record_of(copied)->layer.flat_valid);
}

// A target whose colour a copy cannot reproduce (here half floats) is
// cleared and blended as before, and the frame is still the page's.
TEST_P(FlatCopyTest, TargetsThatCannotTakeACopyAreBlended) {
    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA16F, kWidth, kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    FrameTarget t = cleared->target();
    t.dpr = GetParam();
    t.gl_framebuffer = fbo;
    copied.render_to(page, t);
    EXPECT_FALSE(probe::record_of(copied)->layer.flat_valid);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const std::vector<Rgba> wide = read_pixels(0, 0, kWidth, kHeight, kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);

    t.gl_framebuffer = cleared->target().gl_framebuffer;
    copied.render_to(page, t); // unchanged: the copy this time
    copied.render_to(page, t);
    EXPECT_TRUE(probe::record_of(copied)->layer.flat_valid);
    const std::vector<Rgba> narrow = cleared->read();
    int far_apart = 0, first = -1;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (near(wide[i], narrow[i], 1)) continue;
        if (first < 0) first = int(i);
        ++far_apart;
    }
    EXPECT_EQ(far_apart, 0) << "first at " << first % kWidth << ", " << first / kWidth << ": "
                            << (first < 0 ? Rgba{} : wide[std::size_t(first)]) << " against "
                            << (first < 0 ? Rgba{} : narrow[std::size_t(first)]);
}

INSTANTIATE_TEST_SUITE_P(Scales, FlatCopyTest, ::testing::Values(1.0f, 1.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "Dpr" + std::to_string(int(info.param * 100));
                         });

} // namespace
} // namespace orvaneui::test
