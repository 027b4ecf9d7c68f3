// Text drawn by the NanoVG painter on the GPU: glyph pixels land where the
// font metrics say, in the colour asked for, and CJK text draws through the
// fallback faces.
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"

#include "orvaneui/nanovg_backend.hpp"
#include "support/gl_fixture.hpp"

#include <algorithm>
#include <functional>

namespace orvaneui::test {
namespace {

using detail::NanoVGPainter;

constexpr Rgba kWhite{255, 255, 255, 255};

class TextPixelsTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        vg = nvgCreateSokol(NVSG_ANTIALIAS | NVSG_STENCIL_STROKES);
        ASSERT_NE(vg, nullptr);
        ASSERT_EQ(detail::register_default_font(vg), "sans");
        painter = std::make_unique<NanoVGPainter>(vg);
    }
    void TearDown() override {
        painter.reset();
        nvgDeleteSokol(vg);
        GpuTest::TearDown();
    }
    std::vector<Rgba> frame(const std::function<void(NanoVGPainter&)>& body) {
        begin_default_pass(kWhite);
        painter->begin_frame(kFramebufferWidth, kFramebufferHeight, 1.0f);
        body(*painter);
        painter->end_frame();
        gpu::end_pass();
        gpu::commit();
        return framebuffer(0, 0, kFramebufferWidth, kFramebufferHeight);
    }

    // Bounding box of the pixels darker than mid grey (x0, y0 inclusive;
    // x1, y1 exclusive), and how many there are.
    struct Ink {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
    };
    static Ink ink(const std::vector<Rgba>& f) {
        Ink k;
        for (int y = 0; y < kFramebufferHeight; ++y) {
            for (int x = 0; x < kFramebufferWidth; ++x) {
                const Rgba c = f[std::size_t(y) * kFramebufferWidth + std::size_t(x)];
                if (c.r + c.g + c.b >= 3 * 128) continue;
                k.x0 = std::min(k.x0, x);
                k.y0 = std::min(k.y0, y);
                k.x1 = std::max(k.x1, x + 1);
                k.y1 = std::max(k.y1, y + 1);
                ++k.count;
            }
        }
        return k;
    }

    NVGcontext* vg = nullptr;
    std::unique_ptr<NanoVGPainter> painter;
};

// "H" at 32 px drawn with its line box's top-left at (20, 30): the ascender
// (1900 of the 2400 units from Roboto's ascent to its descent) puts the
// baseline 25.3 px down, and the cap height (1456 of 2048 units per em) ends
// the glyph 22.75 px above that.
TEST_F(TextPixelsTest, GlyphInkSitsWhereTheMetricsSay) {
    const std::uint32_t font = painter->resolve_font("sans-serif", 32, 400, false);
    ASSERT_NE(font, 0u);
    const FontMetrics m = painter->font_metrics(font);
    EXPECT_EQ(m.ascender, 25.0f);
    EXPECT_EQ(m.descender, 7.0f);
    EXPECT_EQ(m.line_height, 32.0f);
    const int width = painter->measure_text(font, "H");
    const Ink k = ink(frame([&](NanoVGPainter& p) { p.draw_text(font, {20, 30}, "H", Color{0, 0, 0, 255}); }));
    const float baseline = 30 + 32.0f * 1900 / 2400;
    EXPECT_NEAR(k.y1, baseline, 1.0);
    EXPECT_NEAR(k.y0, baseline - 32.0f * 1456 / 2048, 1.0);
    EXPECT_GE(k.x0, 20);
    EXPECT_LE(k.x1, 20 + width);
    EXPECT_GT(k.x1 - k.x0, width / 2);
}

TEST_F(TextPixelsTest, TextTakesItsColour) {
    const std::uint32_t font = painter->resolve_font("sans", 40, 700, false);
    const auto f = frame([&](NanoVGPainter& p) { p.draw_text(font, {10, 10}, "I", Color{200, 0, 40, 255}); });
    // The middle of the bold stem is fully covered.
    const Ink k = ink(f);
    ASSERT_GT(k.count, 0);
    const Rgba mid = f[std::size_t((k.y0 + k.y1) / 2) * kFramebufferWidth + std::size_t((k.x0 + k.x1) / 2)];
    EXPECT_TRUE(near(mid, Rgba{200, 0, 40, 255})) << mid;
}

// A taller line box moves the first baseline down by half the extra height:
// at 20 px the rounded ascent plus descent is 20, so a factor of 2 adds 10.
TEST_F(TextPixelsTest, BoxLineHeightCentresTheBaseline) {
    const std::uint32_t font = painter->resolve_font("sans", 20, 400, false);
    auto draw = [&](float factor) {
        return ink(frame([&](NanoVGPainter& p) {
            p.draw_text_box(font, "Ex", Color{0, 0, 0, 255}, TextAlign::Left, 10, 10, 300, factor, 0);
        }));
    };
    const Ink natural = draw(0), tall = draw(2);
    EXPECT_EQ(tall.y0 - natural.y0, 10);
    EXPECT_EQ(tall.y1 - natural.y1, 10);
    EXPECT_EQ(tall.x0, natural.x0);
    EXPECT_EQ(painter->measure_text_box(font, "Ex", 300, 2, 0).height, 40);
}

TEST_F(TextPixelsTest, CjkTextDrawsThroughTheFallbackFaces) {
    const std::uint32_t font = painter->resolve_font("sans", 32, 400, false);
    const Ink k = ink(frame([&](NanoVGPainter& p) { p.draw_text(font, {10, 10}, "\xE6\xBC\xA2", Color{0, 0, 0, 255}); }));
    EXPECT_FALSE(painter->fonts().cjk_fallback_faces().empty());
    EXPECT_GT(k.count, 100); // a many-stroke ideograph
    EXPECT_GE(k.x0, 10);
    EXPECT_LE(k.x1, 10 + 32);
}

} // namespace
} // namespace orvaneui::test
