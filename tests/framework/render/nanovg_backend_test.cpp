/*
 * Checks the NanoVG backend by drawing through the public NanoVG calls, or through the backend's
 * own callbacks where those calls do not reach, and reading pixels back. The fixture owns one
 * context, and its frame helper wraps a drawing body in a pass and a NanoVG frame. Path
 * coordinates equal framebuffer pixels there, so expected edges can be read straight from the
 * shapes. Other tests follow image ownership, the number of pipelines, the growth of the vertex
 * buffer and a creation that fails.
 */
#include "orvaneui/nanovg_backend.hpp"

#include "support/gl_fixture.hpp"

#include <nanovg.h>

#include <cmath>
#include <functional>

namespace orvaneui::test {
namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

class NanovgTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        // Stencil strokes are needed by the self-overlap test; without that flag the crossing of a
        // translucent stroke would blend twice.
        vg = nvgCreateSokol(NVSG_ANTIALIAS | NVSG_STENCIL_STROKES);
        ASSERT_NE(vg, nullptr);
    }
    void TearDown() override {
        // The context holds gpu resources, so it goes before the base class tears down. A test
        // that replaces the context must leave the new one in vg for this call.
        nvgDeleteSokol(vg);
        GpuTest::TearDown();
    }

    // One frame on the default framebuffer, cleared white.
    void frame(const std::function<void()>& body) {
        begin_default_pass(kWhite);
        // A pixel ratio of 1 makes one path unit one framebuffer pixel.
        nvgBeginFrame(vg, kFramebufferWidth, kFramebufferHeight, 1.0f);
        body();
        // NanoVG queues its draws and hands them to the backend here, so this has to come before
        // the pass ends.
        nvgEndFrame(vg);
        gpu::end_pass();
        gpu::commit();
    }

    // Begins a new path, so a path that was being built is lost; scissor and blend state stay as
    // the caller set them.
    void fill_rect(float x, float y, float w, float h, NVGcolor c) {
        nvgBeginPath(vg);
        nvgRect(vg, x, y, w, h);
        nvgFillColor(vg, c);
        nvgFill(vg);
    }

    NVGcontext* vg = nullptr;
};

TEST_F(NanovgTest, ConvexFillLandsWhereNanovgPutsIt) {
    // The rectangle covers x 0 to 31 and y 0 to 15. Exact colours on both sides of the edge show
    // that antialiasing does not soften edges on whole pixels.
    frame([&] { fill_rect(0, 0, 32, 16, nvgRGBA(255, 0, 0, 255)); });
    EXPECT_EQ(framebuffer_at(0, 0), kRed);
    EXPECT_EQ(framebuffer_at(31, 15), kRed);
    EXPECT_EQ(framebuffer_at(32, 0), kWhite);
    EXPECT_EQ(framebuffer_at(0, 16), kWhite);
}

// Concave outlines and holes go through the stencil: the notch of the U and
// the hole of the ring stay background.
TEST_F(NanovgTest, ConcaveFillsAndHolesUseTheStencil) {
    frame([&] {
        nvgBeginPath(vg);
        // A U cut from the square (10, 10) to (90, 90), with a notch over x 30 to 70 and y 10 to
        // 50.
        nvgMoveTo(vg, 10, 10);
        nvgLineTo(vg, 30, 10);
        nvgLineTo(vg, 30, 50);
        nvgLineTo(vg, 70, 50);
        nvgLineTo(vg, 70, 10);
        nvgLineTo(vg, 90, 10);
        nvgLineTo(vg, 90, 90);
        nvgLineTo(vg, 10, 90);
        nvgClosePath(vg);
        nvgFillColor(vg, nvgRGBA(0, 0, 255, 255));
        nvgFill(vg);

        nvgBeginPath(vg);
        nvgRect(vg, 120, 120, 100, 100);
        nvgRect(vg, 140, 140, 60, 60);
        // The winding applies to the subpath added last, so this must directly follow the inner
        // rectangle.
        nvgPathWinding(vg, NVG_HOLE);
        nvgFillColor(vg, nvgRGBA(255, 0, 0, 255));
        nvgFill(vg);
    });
    EXPECT_EQ(framebuffer_at(20, 20), kBlue);
    EXPECT_EQ(framebuffer_at(50, 70), kBlue);
    EXPECT_EQ(framebuffer_at(50, 30), kWhite); // the notch
    EXPECT_EQ(framebuffer_at(125, 125), kRed);
    EXPECT_EQ(framebuffer_at(170, 170), kWhite); // the hole
    // Every later fill starts from a clean stencil.
    frame([&] { fill_rect(0, 0, 256, 256, nvgRGBA(0, 0, 255, 255)); });
    // The old notch and hole are read again because leftover stencil values would show up at
    // exactly these points.
    EXPECT_EQ(framebuffer_at(50, 30), kBlue);
    EXPECT_EQ(framebuffer_at(170, 170), kBlue);
}

// With stencil strokes a translucent stroke covers its own crossing once.
TEST_F(NanovgTest, StencilStrokeBlendsSelfOverlapOnce) {
    frame([&] {
        nvgBeginPath(vg);
        // The line runs right along y = 100, up to y = 60, back left to x = 110 and then down,
        // crossing its own first segment at (110, 100).
        nvgMoveTo(vg, 20, 100);
        nvgLineTo(vg, 200, 100);
        nvgLineTo(vg, 200, 60);
        nvgLineTo(vg, 110, 60);
        nvgLineTo(vg, 110, 200);
        nvgStrokeColor(vg, nvgRGBA(0, 0, 0, 128));
        nvgStrokeWidth(vg, 10);
        nvgStroke(vg);
    });
    Rgba single = framebuffer_at(60, 100);
    // Black at alpha 128 over white leaves 255 - 128 = 127. Blended twice, the crossing would drop
    // to about 63.
    EXPECT_TRUE(near(single, Rgba{127, 127, 127, 255})) << single;
    EXPECT_EQ(framebuffer_at(110, 100), single); // the crossing
    // A width of 10 covers y 95 to 105 around the line, so y = 90 is clear of it.
    EXPECT_EQ(framebuffer_at(60, 90), kWhite);
}

TEST_F(NanovgTest, RoundedRectsAndGradients) {
    frame([&] {
        nvgBeginPath(vg);
        // The corner's circle is centred on (30, 30) with radius 20. Pixel (12, 12) lies about 25
        // away and is cut off, while (60, 12) is under the straight part of the top edge.
        nvgRoundedRect(vg, 10, 10, 100, 60, 20);
        nvgFillColor(vg, nvgRGBA(255, 0, 0, 255));
        nvgFill(vg);
        nvgBeginPath(vg);
        nvgRect(vg, 0, 100, 256, 20);
        nvgFillPaint(vg, nvgLinearGradient(vg, 0, 0, 256, 0, nvgRGBA(0, 0, 0, 255), nvgRGBA(255, 255, 255, 255)));
        nvgFill(vg);
    });
    EXPECT_EQ(framebuffer_at(12, 12), kWhite); // cut corner
    EXPECT_EQ(framebuffer_at(30, 30), kRed);
    EXPECT_EQ(framebuffer_at(60, 12), kRed);
    Rgba left = framebuffer_at(10, 110), mid = framebuffer_at(128, 110), right = framebuffer_at(245, 110);
    // The ramp gains about one level per pixel over 256 pixels, so x = 10 gives roughly 10 and x =
    // 245 roughly 245; the limits leave room for rounding.
    EXPECT_LT(left.r, 20);
    EXPECT_NEAR(mid.r, 128, 3);
    EXPECT_GT(right.r, 235);
}

TEST_F(NanovgTest, ScissorClipsFills) {
    frame([&] {
        // Set inside the frame because nvgBeginFrame resets the drawing state. It lets through x
        // 50 to 69 and y 50 to 59.
        nvgScissor(vg, 50, 50, 20, 10);
        fill_rect(0, 0, 256, 256, nvgRGBA(255, 0, 0, 255));
    });
    EXPECT_EQ(framebuffer_at(50, 50), kRed);
    EXPECT_EQ(framebuffer_at(69, 59), kRed);
    EXPECT_EQ(framebuffer_at(70, 55), kWhite);
    EXPECT_EQ(framebuffer_at(55, 60), kWhite);
}

// Updates copy whole rows of the CPU copy, whatever x and width say.
TEST_F(NanovgTest, TextureUpdatesCopyWholeRows) {
    std::vector<unsigned char> px(64 * 32 * 4, 0);
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255; // opaque black
    // Nearest filtering keeps row 9 and row 10 from mixing, so the checks at the border can be
    // exact.
    int img = nvgCreateImageRGBA(vg, 64, 32, NVG_IMAGE_NEAREST, px.data());
    std::vector<unsigned char> red(px.size());
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 1] = 0, red[i + 2] = 0, red[i + 3] = 255;
    // The public update call replaces the whole image, so a partial update has to go through the
    // backend's callback.
    NVGparams* params = nvgInternalParams(vg);
    // Asks for x 8 to 11 of rows 10 to 19. The pixels read below are at x = 0 and x = 63, outside
    // that span, and turn red because the rows are copied at full width.
    ASSERT_EQ(params->renderUpdateTexture(params->userPtr, img, 8, 10, 4, 10, red.data()), 1);
    // An image id the backend does not know is answered with 0.
    EXPECT_EQ(params->renderUpdateTexture(params->userPtr, 9999, 0, 0, 1, 1, red.data()), 0);
    frame([&] {
        nvgBeginPath(vg);
        nvgRect(vg, 0, 0, 64, 32);
        nvgFillPaint(vg, nvgImagePattern(vg, 0, 0, 64, 32, 0, img, 1));
        nvgFill(vg);
    });
    EXPECT_EQ(framebuffer_at(0, 10), kRed);
    EXPECT_EQ(framebuffer_at(63, 19), kRed);
    EXPECT_EQ(framebuffer_at(0, 9), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(framebuffer_at(63, 20), (Rgba{0, 0, 0, 255}));
}

// An alpha texture as an image fill replicates its value; as triangles (text)
// it goes through the coverage curve: 0.5 becomes 0.5^0.75 for black paint
// and 0.5^(1/2.2) for white paint.
TEST_F(NanovgTest, AlphaTexturesAsImageAndAsGlyphs) {
    std::vector<unsigned char> half(16 * 16, 128);
    NVGparams* params = nvgInternalParams(vg);
    // The public creation calls make RGBA images, so the alpha texture is made through the
    // callback.
    int img = params->renderCreateTexture(params->userPtr, NVG_TEXTURE_ALPHA, 16, 16, 0, half.data());
    ASSERT_GT(img, 0);
    auto glyph_quad = [&](float x, NVGcolor colour) {
        NVGpaint paint;
        nvgTransformIdentity(paint.xform);
        paint.extent[0] = paint.extent[1] = 0;
        paint.radius = 0;
        paint.feather = 1;
        // With equal inner and outer colours the gradient part of the paint has no effect, which
        // leaves a plain colour.
        paint.innerColor = paint.outerColor = colour;
        paint.image = img;
        NVGscissor scissor;
        nvgTransformIdentity(scissor.xform);
        // A negative extent is how NanoVG marks a scissor that is switched off.
        scissor.extent[0] = scissor.extent[1] = -1;
        NVGvertex v[6] = {{x, 0, 0, 0}, {x + 16, 0, 1, 0}, {x, 16, 0, 1},
                          {x + 16, 0, 1, 0}, {x + 16, 16, 1, 1}, {x, 16, 0, 1}};
        // Source-over for premultiplied colours, the factors NanoVG uses by default.
        NVGcompositeOperationState op{NVG_ONE, NVG_ONE_MINUS_SRC_ALPHA, NVG_ONE, NVG_ONE_MINUS_SRC_ALPHA};
        params->renderTriangles(params->userPtr, &paint, op, &scissor, v, 6, 1.0f);
    };
    frame([&] {
        // The black band gives the image fill at y = 100 something to show against, while the
        // glyph quads above stay on white.
        fill_rect(0, 100, 256, 100, nvgRGBA(0, 0, 0, 255));
        glyph_quad(0, nvgRGBA(0, 0, 0, 255));
        glyph_quad(20, nvgRGBA(255, 255, 255, 255)); // on white: invisible
        glyph_quad(40, nvgRGBA(255, 0, 0, 255));
        nvgBeginPath(vg);
        nvgRect(vg, 0, 100, 16, 16);
        nvgFillPaint(vg, nvgImagePattern(vg, 0, 100, 16, 16, 0, img, 1));
        nvgFill(vg);
    });
    float black_cov = std::pow(128 / 255.0f, 0.75f);
    // 128 / 255 is about 0.502, and raised to 0.75 about 0.596, so black paint leaves 255 * 0.404,
    // or roughly 103.
    EXPECT_NEAR(framebuffer_at(8, 8).r, 255 * (1 - black_cov), 2);
    EXPECT_EQ(framebuffer_at(28, 8), kWhite);
    // Replicated into all four channels: premultiplied white at 50 % over black.
    EXPECT_NEAR(framebuffer_at(8, 108).r, 128, 2);
    EXPECT_EQ(framebuffer_at(8, 108).r, framebuffer_at(8, 108).b);
}

TEST_F(NanovgTest, WhiteGlyphCoverageIsBoosted) {
    std::vector<unsigned char> half(16 * 16, 128);
    NVGparams* params = nvgInternalParams(vg);
    int img = params->renderCreateTexture(params->userPtr, NVG_TEXTURE_ALPHA, 16, 16, 0, half.data());
    frame([&] {
        // White glyphs need a dark ground; on the white clear colour their coverage could not be
        // measured.
        fill_rect(0, 0, 256, 256, nvgRGBA(0, 0, 0, 255));
        NVGpaint paint = nvgImagePattern(vg, 0, 0, 16, 16, 0, img, 1);
        paint.innerColor = nvgRGBA(255, 255, 255, 255);
        NVGscissor scissor;
        nvgTransformIdentity(scissor.xform);
        scissor.extent[0] = scissor.extent[1] = -1;
        NVGvertex v[6] = {{0, 0, 0, 0}, {16, 0, 1, 0}, {0, 16, 0, 1}, {16, 0, 1, 0}, {16, 16, 1, 1}, {0, 16, 0, 1}};
        NVGcompositeOperationState op{NVG_ONE, NVG_ONE_MINUS_SRC_ALPHA, NVG_ONE, NVG_ONE_MINUS_SRC_ALPHA};
        params->renderTriangles(params->userPtr, &paint, op, &scissor, v, 6, 1.0f);
    });
    // 0.502 raised to 1 / 2.2 is about 0.731, so the pixel reads about 186, where coverage used as
    // it is would leave 128.
    EXPECT_NEAR(framebuffer_at(8, 8).r, 255 * std::pow(128 / 255.0f, 1 / 2.2f), 2);
}

// What a pass renders into an offscreen image is stored bottom-up; wrapped
// with the flip flag it draws the right way up again.
TEST_F(NanovgTest, OffscreenFrameWrappedWithFlipDrawsUpright) {
    gpu::ImageDesc cd;
    cd.width = 128;
    cd.height = 128;
    cd.usage = gpu::ImageUsage::ColorAttachment;
    gpu::Image color = gpu::make_image(cd);
    gpu::ImageDesc dd = cd;
    dd.format = gpu::PixelFormat::DepthStencil;
    dd.usage = gpu::ImageUsage::DepthStencilAttachment;
    gpu::Image depth = gpu::make_image(dd);
    gpu::PassDesc pass;
    pass.action.clear_color[0] = pass.action.clear_color[1] = pass.action.clear_color[2] = 1;
    pass.color_attachment = gpu::make_view({gpu::ViewKind::ColorAttachment, color, nullptr});
    pass.depth_stencil_attachment = gpu::make_view({gpu::ViewKind::DepthStencilAttachment, depth, nullptr});
    gpu::begin_pass(pass);
    // The frame size is that of the offscreen image, not of the framebuffer, or shapes would be
    // scaled wrongly.
    nvgBeginFrame(vg, 128, 128, 1);
    fill_rect(0, 0, 32, 32, nvgRGBA(255, 0, 0, 255));
    nvgBeginPath(vg); // concave: needs the offscreen stencil
    nvgRect(vg, 64, 64, 64, 64);
    nvgRect(vg, 80, 80, 32, 32);
    nvgPathWinding(vg, NVG_HOLE);
    nvgFillColor(vg, nvgRGBA(0, 0, 255, 255));
    nvgFill(vg);
    nvgEndFrame(vg);
    gpu::end_pass();
    std::vector<Rgba> rows = read_image_rows(color);
    // Row 127 is the last one stored and holds the top line of the frame, where the red square is;
    // element 0 is the bottom-left corner.
    EXPECT_EQ(rows[127 * 128 + 0], kRed);
    EXPECT_EQ(rows[0], kWhite);

    // With the no-delete flag the wrapper borrows the image, so deleting the wrapper leaves the
    // image itself to the test.
    int wrapped = nvsgCreateImageFromHandle(vg, color.id, 0, 128, 128, NVG_IMAGE_FLIPY | NVSG_IMAGE_NODELETE);
    ASSERT_GT(wrapped, 0);
    EXPECT_EQ(nvsgImageHandle(vg, wrapped), color.id);
    frame([&] {
        nvgBeginPath(vg);
        nvgRect(vg, 0, 0, 128, 128);
        nvgFillPaint(vg, nvgImagePattern(vg, 0, 0, 128, 128, 0, wrapped, 1));
        nvgFill(vg);
    });
    // Red at the top and white at (5, 120) hold only if the flip is applied; without it the two
    // would change places.
    EXPECT_EQ(framebuffer_at(5, 5), kRed);
    EXPECT_EQ(framebuffer_at(5, 120), kWhite);
    EXPECT_EQ(framebuffer_at(70, 70), kBlue);
    EXPECT_EQ(framebuffer_at(96, 96), kWhite);
}

TEST_F(NanovgTest, WrappedImagesKeepTheirGpuImageWithNoDelete) {
    gpu::ImageDesc d;
    d.width = 8;
    d.height = 8;
    d.usage = gpu::ImageUsage::Dynamic;
    gpu::Image kept = gpu::make_image(d);
    gpu::Image given = gpu::make_image(d);
    gpu::Sampler smp = gpu::make_sampler({});
    // One image is wrapped with the no-delete flag and its own sampler, the other without either,
    // so deleting both shows what each wrapper owns.
    int a = nvsgCreateImageFromHandle(vg, kept.id, smp.id, 8, 8, NVSG_IMAGE_NODELETE);
    int b = nvsgCreateImageFromHandle(vg, given.id, 0, 8, 8, 0);
    int w = 0, h = 0;
    nvgImageSize(vg, a, &w, &h);
    EXPECT_EQ(w, 8);
    nvgDeleteImage(vg, a);
    nvgDeleteImage(vg, b);
    EXPECT_EQ(gpu::query_image_state(kept), gpu::ResourceState::Valid);
    // The flag protects the image alone: the sampler passed along with it is destroyed with the
    // wrapper.
    EXPECT_EQ(gpu::query_sampler_state(smp), gpu::ResourceState::Invalid);
    EXPECT_EQ(gpu::query_image_state(given), gpu::ResourceState::Invalid);
    // A deleted wrapper and the id 0 both answer with handle 0, so a caller can test for that
    // value.
    EXPECT_EQ(nvsgImageHandle(vg, a), 0u);
    EXPECT_EQ(nvsgImageHandle(vg, 0), 0u);
}

// 70 blend states: at most 64 pipelines stay alive, every state still draws,
// and a repeated frame makes no new pipeline.
TEST_F(NanovgTest, PipelineCacheIsReusedAndBounded) {
    const int factors[] = {NVG_ZERO, NVG_ONE, NVG_SRC_COLOR, NVG_ONE_MINUS_SRC_COLOR, NVG_DST_COLOR,
                           NVG_ONE_MINUS_DST_COLOR, NVG_SRC_ALPHA, NVG_ONE_MINUS_SRC_ALPHA, NVG_DST_ALPHA};
    auto scene = [&] {
        int n = 0;
        for (int s : factors)
            for (int d : factors) {
                // Nine factors give 81 pairs, cut off at 70. The break leaves just the inner loop,
                // but n stays at 70, so the remaining outer rounds draw nothing.
                if (n == 70) break;
                nvgGlobalCompositeBlendFuncSeparate(vg, s, d, NVG_ONE, NVG_ZERO);
                // Tiles of 16 x 16 pixels, 16 to a row. The last, n = 69, starts at (80, 64), well
                // away from the blue square.
                fill_rect(float(n % 16) * 16, float(n / 16) * 16, 16, 16, nvgRGBA(255, 0, 0, 255));
                ++n;
            }
        // Last one with plain source-over: must still be drawn.
        nvgGlobalCompositeOperation(vg, NVG_SOURCE_OVER);
        fill_rect(200, 200, 20, 20, nvgRGBA(0, 0, 255, 255));
    };
    // Pipelines may already exist before the first frame, so the limit is checked on the increase.
    std::uint64_t alive_before = gpu::stats().pipelines_alive;
    frame(scene);
    EXPECT_LE(gpu::stats().pipelines_alive - alive_before, 64u);
    EXPECT_EQ(framebuffer_at(210, 210), kBlue);
    // The many states may have pushed the plain pipeline out of the cache. This frame brings it
    // back, so the count taken after it must hold through an identical frame.
    frame([&] { fill_rect(0, 0, 10, 10, nvgRGBA(255, 0, 0, 255)); });
    std::uint64_t made = gpu::stats().pipelines_made;
    frame([&] { fill_rect(0, 0, 10, 10, nvgRGBA(255, 0, 0, 255)); });
    EXPECT_EQ(gpu::stats().pipelines_made, made);
}

TEST_F(NanovgTest, VertexBufferGrowsForBigFrames) {
    frame([&] {
        // About 200,000 vertices: more than the first buffer's 65,536.
        for (int i = 0; i < 2000; ++i) {
            nvgBeginPath(vg);
            // Centres lie on a grid of 50 columns and 40 rows, 5 pixels apart. The lowest circles
            // end at y = 195 + 40 = 235, so none touches the red square.
            nvgCircle(vg, float(i % 50) * 5, float(i / 50) * 5, 40);
            nvgFillColor(vg, nvgRGBA(0, 0, 255, 8));
            nvgFill(vg);
        }
        // Drawn last, so its vertices come after those of the 2000 circles and are lost if the
        // buffer does not grow far enough.
        fill_rect(250, 250, 6, 6, nvgRGBA(255, 0, 0, 255));
    });
    EXPECT_EQ(framebuffer_at(252, 252), kRed);
    EXPECT_EQ(gpu::stats().skipped_draws, 0u);
}

// A backend whose GPU objects cannot be made reports failure instead of
// handing out a context that cannot draw.
TEST_F(NanovgTest, CreateFailsWhenTheVertexBufferCannotBeMade) {
    // The context's resources live in the layer, so it has to be deleted before the layer is shut
    // down.
    nvgDeleteSokol(vg);
    // Cleared at once, so that an ASSERT failing further down does not leave TearDown with a
    // dangling pointer.
    vg = nullptr;
    gpu::shutdown();
    gpu::Desc desc;
    desc.buffer_pool_size = 1;
    ASSERT_TRUE(gpu::setup(desc));
    // Takes the single buffer slot, which leaves the backend none for its vertex buffer.
    gpu::Buffer hog = gpu::make_buffer({16, gpu::BufferUsage::Stream, nullptr, 0, nullptr});
    ASSERT_NE(hog.id, 0u);
    EXPECT_EQ(nvgCreateSokol(NVSG_ANTIALIAS), nullptr);
    gpu::destroy_buffer(hog);
    // With the slot free again creation works, and the new context stays in vg for TearDown to
    // delete.
    vg = nvgCreateSokol(NVSG_ANTIALIAS);
    EXPECT_NE(vg, nullptr);
}

} // namespace
} // namespace orvaneui::test
