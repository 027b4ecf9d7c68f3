/*
 * Drives the gpu layer directly and checks the pixels, resource states and counters that come
 * back. The drawing tests share one helper that builds a shader, a pipeline and a vertex buffer,
 * and one that draws with them. The draw helper needs a pass that is already open, so a pixel test
 * builds its resources, begins a pass, draws, ends the pass and then reads back. Two tests shut
 * the layer down and set it up again with other limits or hooks, and they leave it set up when
 * they finish.
 */
#include "support/gl_fixture.hpp"

#include <array>

namespace orvaneui::test {
namespace {

// A solid-colour pipeline over clip-space float2 positions.
struct SolidPipeline {
    // Kept beside the pipeline so that a test can build a second pipeline on the same shader after
    // the first one is destroyed.
    gpu::Shader shader;
    gpu::Pipeline pipeline;
    // Holds eight vertices: 0 to 3 span the whole target and 4 to 7 its top-left quarter, so the
    // first vertex of a draw picks the shape.
    gpu::Buffer quad;
};

// Positions pass through unchanged, so x runs from -1 at the left to 1 at the right, and y = 1 is
// the top of the frame.
constexpr const char* kVs = R"(#version 330 core
in vec2 pos;
void main() { gl_Position = vec4(pos, 0.0, 1.0); }
)";
// The name and the 16 bytes of this uniform must agree with the block declared in make_solid,
// since draw_solid uploads the colour through slot 0.
constexpr const char* kFs = R"(#version 330 core
uniform vec4 color[1];
out vec4 outColor;
void main() { outColor = color[0]; }
)";

// Works in dependency order: the pipeline description takes the shader's id, so the shader has to
// exist first.
SolidPipeline make_solid() {
    SolidPipeline s;
    gpu::ShaderDesc sd;
    sd.vertex_source = kVs;
    sd.fragment_source = kFs;
    sd.attribute_names[0] = "pos";
    sd.uniform_blocks[0] = {gpu::ShaderStage::Fragment, 16, "color"};
    s.shader = gpu::make_shader(sd);
    gpu::PipelineDesc pd;
    pd.shader = s.shader;
    // A vertex is two 4-byte floats and nothing more, hence a stride of 8 and an attribute at
    // offset 0.
    pd.vertex_stride = 8;
    pd.attrs[0] = {gpu::VertexFormat::Float2, 0};
    // A strip turns four vertices into two triangles, which is why each group in the array runs
    // bottom-left, bottom-right, top-left, top-right.
    pd.primitive = gpu::PrimitiveType::TriangleStrip;
    s.pipeline = gpu::make_pipeline(pd);
    // The whole target as a strip, and the top-left quarter after it.
    const float verts[] = {-1, -1, 1, -1, -1, 1, 1, 1, -1, 0, 0, 0, -1, 1, 0, 1};
    // An immutable buffer takes its contents at creation; made without data it ends up Failed, as
    // the append test checks.
    s.quad = gpu::make_buffer({sizeof(verts), gpu::BufferUsage::Immutable, verts, sizeof(verts), "quad"});
    return s;
}

// Call it inside a pass, with first_vertex 0 for the whole target or 4 for the quarter. The
// bindings have to follow the pipeline: a draw that comes straight after apply_pipeline is
// skipped, even if bindings were set earlier in the pass.
void draw_solid(const SolidPipeline& s, std::array<float, 4> color, int first_vertex) {
    gpu::apply_pipeline(s.pipeline);
    gpu::Bindings b;
    b.vertex_buffer = s.quad;
    gpu::apply_bindings(b);
    gpu::apply_uniforms(0, color.data(), 16);
    gpu::draw(first_vertex, 4, 1);
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// Clip x from -1 to 0 covers pixels 0 to 127 of the 256 across, and clip y from 0 to 1 covers the
// upper half. So (127, 127) is the last red pixel on the diagonal and x = 128 is already
// background.
TEST_F(GpuTest, RedQuarterTopLeftInTheDefaultFramebuffer) {
    SolidPipeline s = make_solid();
    begin_default_pass();
    draw_solid(s, {1, 0, 0, 1}, 4);
    gpu::end_pass();
    gpu::commit();
    EXPECT_EQ(framebuffer_at(10, 10), kRed);
    EXPECT_EQ(framebuffer_at(127, 127), kRed);
    EXPECT_EQ(framebuffer_at(128, 10), kBlack);
    EXPECT_EQ(framebuffer_at(10, 200), kBlack);
}

// Offscreen images hold what a pass drew bottom-up: the top-left quarter of
// the frame lands in the last rows of the texture.
TEST_F(GpuTest, OffscreenImageStoresTheFrameBottomUp) {
    SolidPipeline s = make_solid();
    gpu::ImageDesc cd;
    cd.width = 64;
    cd.height = 32;
    cd.usage = gpu::ImageUsage::ColorAttachment;
    gpu::Image color = gpu::make_image(cd);
    // Starting from the colour description gives both attachments the same 64 x 32 size; just the
    // format and usage change.
    gpu::ImageDesc dd = cd;
    dd.format = gpu::PixelFormat::DepthStencil;
    dd.usage = gpu::ImageUsage::DepthStencilAttachment;
    gpu::Image depth = gpu::make_image(dd);
    gpu::PassDesc pass;
    // The clear alpha is left at its default. The black checks compare alpha 255 as well, so that
    // default has to be 1.
    pass.action.clear_color[0] = 0;
    pass.action.clear_color[1] = 0;
    pass.action.clear_color[2] = 0;
    pass.color_attachment = gpu::make_view({gpu::ViewKind::ColorAttachment, color, nullptr});
    pass.depth_stencil_attachment = gpu::make_view({gpu::ViewKind::DepthStencilAttachment, depth, nullptr});
    gpu::begin_pass(pass);
    draw_solid(s, {1, 0, 0, 1}, 4);
    gpu::end_pass();
    gpu::commit();
    std::vector<Rgba> rows = read_image_rows(color);
    // Pixel (x, row) sits at row * 64 + x. The quarter is 32 x 16 pixels, so it fills x 0 to 31 of
    // rows 16 to 31, and (31, 16) is its inner corner.
    auto at = [&](int x, int row) { return rows[std::size_t(row) * 64 + std::size_t(x)]; };
    EXPECT_EQ(at(0, 31), kRed);   // frame top-left
    EXPECT_EQ(at(31, 16), kRed);
    EXPECT_EQ(at(0, 0), kBlack);  // frame bottom-left
    EXPECT_EQ(at(40, 31), kBlack);
}

TEST_F(GpuTest, ViewportAndScissorTakeTheTopLeftOrigin) {
    SolidPipeline s = make_solid();
    begin_default_pass();
    // The quad covers the whole target, so the scissor alone shapes the green area: x from 10 to
    // 10 + 30 - 1 = 39 and y from 20 to 20 + 5 - 1 = 24, counted from the top.
    gpu::apply_scissor_rect(10, 20, 30, 5, true);
    draw_solid(s, {0, 1, 0, 1}, 0);
    // A scissor stays in force for later draws. Left at x 10 to 39, it would cut away the blue
    // quad, which starts at x = 200.
    gpu::apply_scissor_rect(0, 0, 256, 256, true);
    // 200 + 56 = 256 reaches the right edge, and 40 rows from the top end at y = 39, which makes
    // (255, 39) the last blue pixel.
    gpu::apply_viewport(200, 0, 56, 40, true); // the whole quad into the top-right corner
    draw_solid(s, {0, 0, 1, 1}, 0);
    gpu::end_pass();
    Rgba green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_EQ(framebuffer_at(10, 20), green);
    EXPECT_EQ(framebuffer_at(39, 24), green);
    EXPECT_EQ(framebuffer_at(10, 25), kBlack);
    EXPECT_EQ(framebuffer_at(9, 20), kBlack);
    EXPECT_EQ(framebuffer_at(200, 0), blue);
    EXPECT_EQ(framebuffer_at(255, 39), blue);
    EXPECT_EQ(framebuffer_at(199, 0), kBlack);
    EXPECT_EQ(framebuffer_at(255, 40), kBlack);
}

TEST_F(GpuTest, DestroyedAndFailedResourcesSkipDrawsAndGoStale) {
    SolidPipeline s = make_solid();
    EXPECT_EQ(gpu::query_pipeline_state(s.pipeline), gpu::ResourceState::Valid);
    gpu::destroy_pipeline(s.pipeline);
    EXPECT_EQ(gpu::query_pipeline_state(s.pipeline), gpu::ResourceState::Invalid);
    // The slot is reused under a new generation: the old id stays dead.
    gpu::PipelineDesc pd;
    pd.shader = s.shader;
    pd.vertex_stride = 8;
    pd.attrs[0] = {gpu::VertexFormat::Float2, 0};
    gpu::Pipeline again = gpu::make_pipeline(pd);
    // The low 16 bits of an id name the slot. They match here while the full ids differ, and that
    // difference is what lets the layer tell a stale id from a live one.
    EXPECT_EQ(again.id & 0xFFFF, s.pipeline.id & 0xFFFF);
    EXPECT_NE(again.id, s.pipeline.id);
    EXPECT_EQ(gpu::query_pipeline_state(s.pipeline), gpu::ResourceState::Invalid);

    gpu::ShaderDesc bad;
    bad.vertex_source = kVs;
    // An undeclared identifier makes the fragment stage fail to compile, while the vertex stage is
    // the working one from above.
    bad.fragment_source = "#version 330 core\nvoid main() { nonsense; }\n";
    bad.label = "broken";
    gpu::Shader broken = gpu::make_shader(bad);
    EXPECT_EQ(gpu::query_shader_state(broken), gpu::ResourceState::Failed);
    // This has to be an ASSERT, because back() on an empty container is undefined.
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("'broken'"), std::string::npos);
    // Failure carries over: a pipeline built on a failed shader still gets an id to pass around,
    // but its state is Failed.
    pd.shader = broken;
    gpu::Pipeline on_broken = gpu::make_pipeline(pd);
    EXPECT_EQ(gpu::query_pipeline_state(on_broken), gpu::ResourceState::Failed);

    // The counter runs on across passes, so the test compares against its value from just before
    // the three draws.
    std::uint64_t skipped = gpu::stats().skipped_draws;
    begin_default_pass();
    draw_solid(SolidPipeline{s.shader, s.pipeline, s.quad}, {1, 1, 1, 1}, 0); // destroyed
    draw_solid(SolidPipeline{broken, on_broken, s.quad}, {1, 1, 1, 1}, 0);   // failed
    // This pipeline is valid, so the missing bindings are the sole reason for the third skip. It
    // also shows that the bindings set by draw_solid above do not carry over.
    gpu::apply_pipeline(again);
    gpu::draw(0, 4, 1); // no bindings since the pipeline was applied
    gpu::end_pass();
    EXPECT_EQ(gpu::stats().skipped_draws, skipped + 3);
    EXPECT_EQ(framebuffer_at(128, 128), kBlack);
}

TEST_F(GpuTest, ALinkedShaderKeepsNoCompiledStages) {
    SolidPipeline s = make_solid();
    ASSERT_EQ(gpu::query_shader_state(s.shader), gpu::ResourceState::Valid);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program); // make_shader leaves its program bound
    ASSERT_NE(program, 0);
    // Starts at -1 because a GL query that fails leaves its output untouched, and a 0 here would
    // then pass by accident.
    GLint attached = -1;
    glGetProgramiv(GLuint(program), GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 0) << "an attached stage keeps its compiled form alive with the program";
}

TEST_F(GpuTest, ExhaustedPoolGivesIdZero) {
    // Pool sizes are given to setup, so the layer the fixture started has to be shut down before a
    // smaller pool can be asked for.
    gpu::shutdown();
    gpu::Desc desc;
    desc.sampler_pool_size = 2;
    ASSERT_TRUE(gpu::setup(desc));
    gpu::Sampler a = gpu::make_sampler({});
    gpu::Sampler b = gpu::make_sampler({});
    EXPECT_NE(a.id, 0u);
    EXPECT_NE(b.id, 0u);
    // With both slots taken, the third sampler comes back with id 0 instead of a Failed resource
    // in a slot.
    EXPECT_EQ(gpu::make_sampler({}).id, 0u);
    // Giving one slot back is enough for the next sampler to succeed, so exhaustion is not a
    // lasting state.
    gpu::destroy_sampler(a);
    EXPECT_NE(gpu::make_sampler({}).id, 0u);
}

TEST_F(GpuTest, AppendReturnsOffsetsUntilOverflowAndRestartsAtCommit) {
    gpu::Buffer buf = gpu::make_buffer({64, gpu::BufferUsage::Stream, nullptr, 0, nullptr});
    // Six floats are 24 bytes, the largest size appended below, so no append reads past the array.
    float data[6] = {};
    EXPECT_EQ(gpu::append_buffer(buf, data, 24), 0);
    EXPECT_EQ(gpu::append_buffer(buf, data, 10), 24); // padded to 12
    EXPECT_EQ(gpu::append_buffer(buf, data, 24), 36);
    // The appends so far use 24 + 12 + 24 = 60 of the 64 bytes. Four remain, so 8 more would
    // overflow and 4 just fit.
    EXPECT_TRUE(gpu::query_buffer_will_overflow(buf, 8));
    EXPECT_FALSE(gpu::query_buffer_will_overflow(buf, 4));
    // Eight bytes do not fit in the last four. The append raises the buffer's overflow flag, and
    // the flag holds until commit clears it and moves the write position back to 0.
    gpu::append_buffer(buf, data, 8);
    EXPECT_TRUE(gpu::query_buffer_overflow(buf));
    gpu::commit();
    EXPECT_FALSE(gpu::query_buffer_overflow(buf));
    EXPECT_EQ(gpu::append_buffer(buf, data, 24), 0);
    gpu::Buffer fixed = gpu::make_buffer({16, gpu::BufferUsage::Immutable, data, 16, nullptr});
    EXPECT_EQ(gpu::query_buffer_state(fixed), gpu::ResourceState::Valid);
    gpu::Buffer no_data = gpu::make_buffer({16, gpu::BufferUsage::Immutable, nullptr, 0, nullptr});
    EXPECT_EQ(gpu::query_buffer_state(no_data), gpu::ResourceState::Failed);
}

TEST_F(GpuTest, ImageUpdatesReplaceTheWholeImageAndCheckTheSize) {
    gpu::ImageDesc d;
    d.width = 4;
    d.height = 2;
    d.usage = gpu::ImageUsage::Dynamic;
    gpu::Image img = gpu::make_image(d);
    ASSERT_EQ(gpu::query_image_state(img), gpu::ResourceState::Valid);
    std::vector<Rgba> px(8, Rgba{1, 2, 3, 4});
    // Element 5 is x = 1 in row 1, as 1 * 4 + 1 = 5. One odd pixel off the centre would expose
    // swapped rows or shifted columns.
    px[5] = Rgba{9, 8, 7, 6};
    gpu::update_image(img, px.data(), 32);
    EXPECT_EQ(read_image_rows(img), px);
    std::vector<Rgba> other(8, Rgba{50, 50, 50, 50});
    // The image needs 4 * 2 * 4 = 32 bytes. One byte less and the update is dropped whole, leaving
    // the earlier pixels in place.
    gpu::update_image(img, other.data(), 31);
    EXPECT_EQ(read_image_rows(img), px);

    gpu::ImageDesc alpha = d;
    alpha.format = gpu::PixelFormat::R8;
    alpha.usage = gpu::ImageUsage::Immutable;
    unsigned char bytes[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    alpha.data = bytes;
    alpha.data_size = 8;
    EXPECT_EQ(gpu::query_image_state(gpu::make_image(alpha)), gpu::ResourceState::Valid);
    // One byte per pixel makes 8 bytes for R8. Unlike a short update, which leaves the image
    // valid, short initial data makes the creation itself fail.
    alpha.data_size = 7;
    EXPECT_EQ(gpu::query_image_state(gpu::make_image(alpha)), gpu::ResourceState::Failed);
    gpu::ImageDesc huge = d;
    huge.width = 1 << 20;
    EXPECT_EQ(gpu::query_image_state(gpu::make_image(huge)), gpu::ResourceState::Failed);
}

// An offscreen 64 x 32 image whose top-left quarter (as a pass sees it) is
// red on green.
gpu::View quartered_image(const SolidPipeline& s) {
    gpu::ImageDesc cd;
    cd.width = 64;
    cd.height = 32;
    cd.usage = gpu::ImageUsage::ColorAttachment;
    gpu::Image color = gpu::make_image(cd);
    gpu::PassDesc pass;
    pass.action.clear_color[0] = 0;
    // Green tells the copied image apart from the black framebuffer around it, as well as from its
    // own red quarter.
    pass.action.clear_color[1] = 1;
    pass.action.clear_color[2] = 0;
    pass.action.clear_color[3] = 1;
    pass.color_attachment = gpu::make_view({gpu::ViewKind::ColorAttachment, color, nullptr});
    // The pass is opened and closed in here, so call this before beginning a pass of your own.
    gpu::begin_pass(pass);
    draw_solid(s, {1, 0, 0, 1}, 4);
    gpu::end_pass();
    // Just the view is handed back; the image behind it is left alive, because copies read from it
    // later.
    return pass.color_attachment;
}

// The copy lands upright at its top-left destination, past a scissor that
// would cut it; rectangles off either surface, views that are no colour
// attachment and calls outside a pass copy nothing.
TEST_F(GpuTest, CopyToPassCopiesPixelForPixelPastTheScissor) {
    SolidPipeline s = make_solid();
    const gpu::View image = quartered_image(s);
    const Rgba green{0, 255, 0, 255};
    EXPECT_FALSE(gpu::copy_to_pass(image, 0, 0, 40, 20, 100, 50)) << "outside a pass";
    begin_default_pass();
    // This scissor ends at (7, 7), far from the destination at (100, 50), so a copy that obeyed it
    // would leave nothing to see there.
    gpu::apply_scissor_rect(0, 0, 8, 8, true);
    // Takes 40 x 20 pixels from the image's top-left: the 32 x 16 red quarter plus 8 green columns
    // and 4 green rows. Red therefore lands on x 100 to 131 and y 50 to 65, and green reaches
    // (139, 69).
    EXPECT_TRUE(gpu::copy_to_pass(image, 0, 0, 40, 20, 100, 50));
    struct Rejected {
        const char* why;
        gpu::View view;
        int sx, sy, w, h, dx, dy;
    };
    const gpu::View texture = gpu::make_view({gpu::ViewKind::Texture, gpu::Image{}, nullptr});
    // The bounds are missed narrowly where possible: 30 + 40 = 70 runs past the 64-pixel width,
    // and a start of height - 19 with 20 rows ends one row below the target.
    const Rejected rejected[] = {
        {"source past the right", image, 30, 0, 40, 20, 0, 0},
        {"source above the top", image, 0, -1, 40, 20, 0, 0},
        {"destination past the bottom", image, 0, 0, 40, 20, 0, kFramebufferHeight - 19},
        {"destination left of the target", image, 0, 0, 40, 20, -1, 0},
        {"empty", image, 0, 0, 0, 20, 0, 0},
        {"no colour attachment", texture, 0, 0, 4, 4, 0, 0},
        {"no view", gpu::View{}, 0, 0, 4, 4, 0, 0},
    };
    for (const Rejected& r : rejected)
        EXPECT_FALSE(gpu::copy_to_pass(r.view, r.sx, r.sy, r.w, r.h, r.dx, r.dy)) << r.why;
    draw_solid(s, {0, 0, 1, 1}, 0); // the pass goes on, scissored as before
    gpu::end_pass();
    const Rgba blue{0, 0, 255, 255};
    EXPECT_EQ(framebuffer_at(100, 50), kRed);
    EXPECT_EQ(framebuffer_at(131, 65), kRed);
    EXPECT_EQ(framebuffer_at(132, 50), green) << "right of the red quarter";
    EXPECT_EQ(framebuffer_at(100, 66), green) << "below it";
    EXPECT_EQ(framebuffer_at(139, 69), green);
    EXPECT_EQ(framebuffer_at(140, 50), kBlack) << "right of the copy";
    EXPECT_EQ(framebuffer_at(100, 70), kBlack) << "below it";
    EXPECT_EQ(framebuffer_at(99, 50), kBlack);
    // Blue stops at (7, 7), so the copy that ignored the scissor also left it in force for the
    // draws after it.
    EXPECT_EQ(framebuffer_at(7, 7), blue);
    EXPECT_EQ(framebuffer_at(8, 8), kBlack);
}

// A framebuffer object with one colour renderbuffer of the format and
// sample count, deleted with it.
struct ColourTarget {
    GLuint fbo = 0, colour = 0;
    // Leaves the default framebuffer bound, so a caller that wants this one has to bind it again.
    ColourTarget(GLenum format, int samples) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        // A sample count of 0 gives ordinary single-sampled storage, so one call serves both kinds
        // of target.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, 16, 16);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The object owns both GL names and needs a current context when it goes, so keep it as a
    // local and do not copy it.
    ~ColourTarget() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &colour);
    }
};

// Only a copy into single-sampled 8-bit unsigned normalized channels gives
// the bytes a draw would.
TEST_F(GpuTest, OnlySingleSampledEightBitTargetsTakeACopy) {
    struct Case {
        const char* name;
        GLenum format;
        int samples;
        bool takes;
    };
    // RGB8 passes without an alpha channel, but RG8 fails although its channels are 8 bits wide.
    // RGBA8UI has the right width too and fails because its values are integers.
    const Case cases[] = {
        {"RGBA8", GL_RGBA8, 0, true},          {"RGB8", GL_RGB8, 0, true},
        {"RGBA8 x4", GL_RGBA8, 4, false},      {"RGBA16F", GL_RGBA16F, 0, false},
        {"RGB10_A2", GL_RGB10_A2, 0, false},   {"RGBA16", GL_RGBA16, 0, false},
        {"RGBA8 integer", GL_RGBA8UI, 0, false}, {"RG8", GL_RG8, 0, false},
    };
    for (const Case& c : cases) {
        ColourTarget target(c.format, c.samples);
        EXPECT_EQ(gpu::framebuffer_takes_copy(target.fbo), c.takes) << c.name;
    }
    // RGBA8 without multisampling is accepted above, so the missing draw buffer is what turns the
    // answer here. The draw buffer belongs to the bound framebuffer, hence the bind before
    // glDrawBuffer.
    ColourTarget silent(GL_RGBA8, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, silent.fbo);
    glDrawBuffer(GL_NONE);
    EXPECT_FALSE(gpu::framebuffer_takes_copy(silent.fbo)) << "no draw buffer";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    begin_default_pass();
    EXPECT_FALSE(gpu::framebuffer_takes_copy(0)) << "inside a pass";
    gpu::end_pass();
}

TEST_F(GpuTest, AllocatorHooksCarryTheBookkeeping) {
    gpu::shutdown();
    // Static locals can be used in a lambda without a capture, which keeps both hooks captureless.
    static int allocs = 0, frees = 0;
    // Statics keep their values when the test is repeated in one process, so they are zeroed for
    // each run.
    allocs = frees = 0;
    gpu::Desc desc;
    desc.allocator.alloc = [](std::size_t size, void*) { ++allocs; return std::malloc(size); };
    desc.allocator.free = [](void* p, void*) { ++frees; std::free(p); };
    ASSERT_TRUE(gpu::setup(desc));
    EXPECT_GT(allocs, 0);
    gpu::shutdown();
    // The counts are compared after shutdown, when each block taken through the alloc hook must
    // have gone back through the free hook.
    EXPECT_EQ(frees, allocs);
    ASSERT_TRUE(gpu::setup(gpu::Desc{}));
}

} // namespace
} // namespace orvaneui::test
