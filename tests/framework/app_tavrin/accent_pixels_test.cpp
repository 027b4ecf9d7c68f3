// The accent preset read back as GL pixels: a primary button of a Tavrin
// page, rendered by the renderer on the offscreen context, is filled with
// the accent that the document's data-tvr-accent selects.
#include "support/tavrin_page.hpp"
#include "support/gl_fixture.hpp"

#include <orvaneui/document.hpp>
#include <orvaneui/renderer.hpp>
#include <orvaneui/tavrin.hpp>

#include <gtest/gtest.h>

namespace orvaneui::test {
namespace {

class AccentPixels : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        renderer.init_gl();
        ASSERT_TRUE(renderer.ready());
    }
    void TearDown() override {
        renderer.shutdown();
        GpuTest::TearDown();
    }

    // The colour inside the primary button's left padding, clear of its
    // border and its label.
    Rgba button_fill(std::string_view body_attributes) {
        Document document;
        tavrin::apply(document);
        document.set_html(tavrin_page(kPrimaryButton, "compact", body_attributes));
        FrameTarget target;
        target.width = kFramebufferWidth;
        target.height = kFramebufferHeight;
        renderer.render_to(document, target);
        const Rect button = document.find_element_rect("save");
        EXPECT_GT(button.w, 8);
        return framebuffer_at(button.x + 4, button.y + button.h / 2);
    }

    Renderer renderer;
};

TEST_F(AccentPixels, PresetRecoloursThePrimaryButton) {
    struct Case {
        const char* attributes;
        Rgba accent;
    };
    const Case cases[] = {
        {"", {0x4d, 0x9f, 0xff, 255}},
        {"data-orv-accent=\"cyan\" data-tvr-accent=\"cyan\"", {0x00, 0xb8, 0xd4, 255}},
        {"data-orv-accent=\"orange\" data-tvr-accent=\"orange\"", {0xff, 0x8a, 0x3a, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const Rgba fill = button_fill(c.attributes);
        EXPECT_TRUE(near(fill, c.accent)) << fill;
    }
}

} // namespace
} // namespace orvaneui::test
