// The NanoVG shader's own forms for common paints must draw the bytes its
// general form draws: each case fills the target with a quad whose texture
// coordinates run past both ends (antialiased fringes, clamped glyph reads)
// once per form, blending off, and compares every pixel.
#include "render/nanovg_shader.hpp"

#include "support/gl_fixture.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

using detail::NanovgShaderForm;
using detail::NanovgShaderType;

using FragBlock = std::array<float, detail::kNanovgFragBytes / 4>;

// Column-major mat3 in vec4 columns at `at`: the inverse of a translation by (tx, ty).
void put_untranslate(FragBlock& f, int at, float tx, float ty) {
    f[at + 0] = 1.0f;
    f[at + 5] = 1.0f;
    f[at + 8] = -tx;
    f[at + 9] = -ty;
    f[at + 10] = 1.0f;
}

void put_colour(FragBlock& f, int at, float r, float g, float b, float a) {
    f[at + 0] = r * a;
    f[at + 1] = g * a;
    f[at + 2] = b * a;
    f[at + 3] = a;
}

// The block a paint without scissor gets; the scissor, when given, is a
// box of half size (hw, hh) centred at (cx, cy).
struct Scissor {
    float cx = 0, cy = 0, hw = 0, hh = 0;
};

FragBlock block(NanovgShaderType type, float stroke_mult, const Scissor* scissor) {
    FragBlock f{};
    if (scissor) {
        put_untranslate(f, 0, scissor->cx, scissor->cy);
        f[32] = scissor->hw;
        f[33] = scissor->hh;
        f[34] = f[35] = 1.0f;
    } else {
        f[32] = f[33] = f[34] = f[35] = 1.0f;
    }
    f[40] = stroke_mult;
    f[41] = -1.0f;
    f[43] = float(type);
    return f;
}

// One colour, as NanoVG makes it: identity paint, extent 0, feather 1.
FragBlock colour_block(float r, float g, float b, float a, float stroke_mult) {
    FragBlock f = block(NanovgShaderType::Gradient, stroke_mult, nullptr);
    put_untranslate(f, 12, 0, 0);
    put_colour(f, 24, r, g, b, a);
    put_colour(f, 28, r, g, b, a);
    f[39] = 1.0f;
    return f;
}

// A box gradient (a rounded box's soft edge, or with a wide box a linear
// ramp) centred at (cx, cy).
FragBlock gradient_block(float cx, float cy, float ex, float ey, float radius, float feather, const Scissor* scissor) {
    FragBlock f = block(NanovgShaderType::Gradient, 1.0f, scissor);
    put_untranslate(f, 12, cx, cy);
    put_colour(f, 24, 0.9f, 0.3f, 0.1f, 1.0f);
    put_colour(f, 28, 0.1f, 0.4f, 0.8f, 0.55f);
    f[36] = ex;
    f[37] = ey;
    f[38] = radius;
    f[39] = feather;
    return f;
}

FragBlock triangles_block(float texture_type, float r, float g, float b, float a, const Scissor* scissor) {
    FragBlock f = block(NanovgShaderType::Triangles, 1.0f, scissor);
    put_colour(f, 24, r, g, b, a);
    f[42] = texture_type;
    return f;
}

struct Case {
    std::string name;
    NanovgShaderForm form;
    FragBlock block;
    bool alpha_texture = true; // else RGBA
};

class NanovgShaderForms : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        const float w = float(kFramebufferWidth), h = float(kFramebufferHeight);
        // x, y, u, v: a strip over the whole target, u and v from -0.25 to 1.25.
        const float quad[] = {0, 0, -0.25f, -0.25f, w, 0, 1.25f, -0.25f, 0, h, -0.25f, 1.25f, w, h, 1.25f, 1.25f};
        vertices = gpu::make_buffer({sizeof(quad), gpu::BufferUsage::Immutable, quad, sizeof(quad), "quad"});
        std::vector<std::uint8_t> alpha(64 * 64), rgba(64 * 64 * 4);
        for (int i = 0; i < 64 * 64; ++i) {
            alpha[i] = std::uint8_t((i % 64) * 4 + (i / 64) % 4);
            for (int c = 0; c < 4; ++c) rgba[i * 4 + c] = std::uint8_t((i * (c + 3) * 7) % 256);
        }
        alpha_image = make_texture(gpu::PixelFormat::R8, alpha);
        rgba_image = make_texture(gpu::PixelFormat::RGBA8, rgba);
        gpu::SamplerDesc sd;
        sd.min_filter = sd.mag_filter = gpu::Filter::Linear;
        sd.wrap_u = sd.wrap_v = gpu::Wrap::ClampToEdge;
        sampler = gpu::make_sampler(sd);
    }

    gpu::Image make_texture(gpu::PixelFormat format, const std::vector<std::uint8_t>& texels) {
        gpu::ImageDesc d;
        d.width = d.height = 64;
        d.format = format;
        d.data = texels.data();
        d.data_size = texels.size();
        return gpu::make_image(d);
    }

    // The target's pixels after the quad is drawn with the form.
    std::vector<Rgba> draw(NanovgShaderForm form, const Case& c) {
        gpu::Shader shader = detail::make_nanovg_shader(form);
        gpu::PipelineDesc pd;
        pd.shader = shader;
        pd.vertex_stride = 16;
        pd.attrs[0] = {gpu::VertexFormat::Float2, 0};
        pd.attrs[1] = {gpu::VertexFormat::Float2, 8};
        pd.primitive = gpu::PrimitiveType::TriangleStrip;
        gpu::Pipeline pipeline = gpu::make_pipeline(pd);
        gpu::View view = gpu::make_view({gpu::ViewKind::Texture, c.alpha_texture ? alpha_image : rgba_image, nullptr});
        begin_default_pass();
        gpu::apply_pipeline(pipeline);
        gpu::Bindings b;
        b.vertex_buffer = vertices;
        b.views[0] = view;
        b.samplers[0] = sampler;
        gpu::apply_bindings(b);
        const float view_size[4] = {float(kFramebufferWidth), float(kFramebufferHeight), 0, 0};
        gpu::apply_uniforms(0, view_size, sizeof view_size);
        gpu::apply_uniforms(1, c.block.data(), sizeof(FragBlock));
        gpu::draw(0, 4, 1);
        gpu::end_pass();
        gpu::commit();
        std::vector<Rgba> pixels = framebuffer(0, 0, kFramebufferWidth, kFramebufferHeight);
        gpu::destroy_view(view);
        gpu::destroy_pipeline(pipeline);
        gpu::destroy_shader(shader);
        return pixels;
    }

    gpu::Buffer vertices;
    gpu::Image alpha_image, rgba_image;
    gpu::Sampler sampler;
};

TEST_F(NanovgShaderForms, EachFormDrawsTheBytesOfTheGeneralForm) {
    const Scissor box{128, 120, 70.5f, 40.25f};
    const Case cases[] = {
        {"opaque colour", NanovgShaderForm::Colour, colour_block(0.2f, 0.5f, 0.9f, 1.0f, 1.0f)},
        {"translucent colour", NanovgShaderForm::Colour, colour_block(0.7f, 0.13f, 0.41f, 0.37f, 1.0f)},
        {"stroke colour", NanovgShaderForm::Colour, colour_block(0.31f, 0.77f, 0.05f, 0.83f, 3.7f)},
        {"rounded box edge", NanovgShaderForm::Gradient, gradient_block(128, 128, 60, 30, 6, 8, nullptr)},
        {"linear ramp", NanovgShaderForm::Gradient, gradient_block(128, 0, 100000, 20, 0, 200, nullptr)},
        {"gradient in a scissor", NanovgShaderForm::Gradient, gradient_block(100, 140, 50, 40, 12, 3, &box)},
        {"colour in a scissor", NanovgShaderForm::Gradient, gradient_block(0, 0, 0, 0, 0, 1, &box)},
        {"dark glyphs", NanovgShaderForm::Triangles, triangles_block(2, 0.1f, 0.1f, 0.15f, 1.0f, nullptr)},
        {"light glyphs", NanovgShaderForm::Triangles, triangles_block(2, 0.95f, 0.9f, 0.8f, 0.9f, nullptr)},
        {"glyphs in a scissor", NanovgShaderForm::Triangles, triangles_block(2, 0.5f, 0.6f, 0.2f, 1.0f, &box)},
        {"premultiplied image", NanovgShaderForm::Triangles, triangles_block(0, 1, 1, 1, 0.8f, nullptr), false},
        {"straight-alpha image", NanovgShaderForm::Triangles, triangles_block(1, 0.7f, 1, 0.9f, 1, &box), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rgba> general = draw(NanovgShaderForm::Plain, c);
        const std::vector<Rgba> own = draw(c.form, c);
        ASSERT_EQ(own.size(), general.size());
        int differing = 0;
        for (std::size_t i = 0; i < own.size(); ++i) differing += own[i] == general[i] ? 0 : 1;
        EXPECT_EQ(differing, 0);
        // The case draws something that varies, not one flat colour.
        int distinct = 0;
        for (std::size_t i = 1; i < general.size(); ++i) distinct += general[i] == general[i - 1] ? 0 : 1;
        EXPECT_GT(distinct, 100);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
} // namespace orvaneui::test
