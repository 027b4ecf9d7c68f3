// The GPU layer: resources, passes and draws over the OpenGL 3.3 core context
// that is current on the calling thread. One layer per process, set up once
// with `setup` and used from the thread that owns the context.
//
// Conventions the callers rely on:
// - Resource handles carry a slot index and a generation; a destroyed or
//   never-made handle is harmless to use (queries answer Invalid, draws are
//   skipped). Id 0 is never handed out.
// - A make call returns a handle even when creation failed (its state is then
//   Failed); only an exhausted pool returns id 0.
// - Viewport and scissor take the origin at the top left, as painting does.
//   Images rendered into by a pass are stored bottom-up, like every GL render
//   target: sample them with the y flip.
// - BGRA8 and RGBA8 both give GL_RGBA8 textures (GL has no BGRA render
//   format); depth-stencil images are GL_DEPTH24_STENCIL8.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvaneui::gpu {

struct Buffer { std::uint32_t id = 0; };
struct Image { std::uint32_t id = 0; };
struct View { std::uint32_t id = 0; };
struct Sampler { std::uint32_t id = 0; };
struct Shader { std::uint32_t id = 0; };
struct Pipeline { std::uint32_t id = 0; };

enum class ResourceState : std::uint8_t { Initial, Alloc, Valid, Failed, Invalid };

enum class PixelFormat : std::uint8_t { None, R8, RGBA8, BGRA8, Depth, DepthStencil };

enum class LogLevel : std::uint8_t { Info, Warn, Error };

// --- setup -------------------------------------------------------------------

// Host allocation hooks for the layer's own bookkeeping; both or neither.
struct Allocator {
    void* (*alloc)(std::size_t size, void* user) = nullptr;
    void (*free)(void* ptr, void* user) = nullptr;
    void* user = nullptr;
};

// Receives validation and creation errors. Without a function nothing is said.
struct Logger {
    void (*func)(LogLevel level, const char* message, void* user) = nullptr;
    void* user = nullptr;
};

// Formats of the default framebuffer; pipelines and passes that leave their
// formats at None take these.
struct Environment {
    PixelFormat color_format = PixelFormat::RGBA8;
    PixelFormat depth_format = PixelFormat::DepthStencil;
    int sample_count = 1;
};

struct Desc {
    int buffer_pool_size = 128;
    int image_pool_size = 128;
    int view_pool_size = 256;
    int sampler_pool_size = 64;
    int shader_pool_size = 32;
    int pipeline_pool_size = 128;
    Environment environment;
    Allocator allocator;
    Logger logger;
};

// Needs a current GL 3.3 core context. False (and not set up) without one.
bool setup(const Desc& desc);
// Destroys every live resource; the GL context stays.
void shutdown();
bool is_valid();

// Routes the layer's messages into the framework log.
void log_to_framework(LogLevel level, const char* message, void* user);

// --- buffers -----------------------------------------------------------------

enum class BufferUsage : std::uint8_t { Immutable, Dynamic, Stream };

struct BufferDesc {
    std::size_t size = 0;           // bytes; taken from data when 0
    BufferUsage usage = BufferUsage::Immutable;
    const void* data = nullptr;     // required for Immutable
    std::size_t data_size = 0;
    const char* label = nullptr;
};

Buffer make_buffer(const BufferDesc& desc);
void destroy_buffer(Buffer buf);
// Replaces the content from offset 0; Dynamic and Stream buffers only.
void update_buffer(Buffer buf, const void* data, std::size_t size);
// Appends after what this frame already appended and returns the byte offset
// of the data; the position returns to 0 at `commit`. On overflow nothing is
// written, the buffer is marked overflowed for the frame and 0 is returned.
int append_buffer(Buffer buf, const void* data, std::size_t size);
bool query_buffer_will_overflow(Buffer buf, std::size_t size);
bool query_buffer_overflow(Buffer buf);

// --- images and views --------------------------------------------------------

enum class ImageUsage : std::uint8_t { Immutable, Dynamic, Stream, ColorAttachment, DepthStencilAttachment };

struct ImageDesc {
    int width = 0;
    int height = 0;
    int mip_levels = 1;
    int sample_count = 1;          // only 1 is supported
    PixelFormat format = PixelFormat::RGBA8;
    ImageUsage usage = ImageUsage::Immutable;
    const void* data = nullptr;    // level 0, rows top to bottom, tightly packed
    std::size_t data_size = 0;
    unsigned gl_texture = 0;       // wrap an existing GL texture (not owned)
    const char* label = nullptr;
};

Image make_image(const ImageDesc& desc);
void destroy_image(Image img);
// Replaces level 0 whole; size must be width x height x texel size.
void update_image(Image img, const void* data, std::size_t size);
int image_width(Image img);
int image_height(Image img);
unsigned gl_texture_of(Image img);

enum class ViewKind : std::uint8_t { Texture, ColorAttachment, DepthStencilAttachment };

struct ViewDesc {
    ViewKind kind = ViewKind::Texture;
    Image image;
    const char* label = nullptr;
};

View make_view(const ViewDesc& desc);
void destroy_view(View view);

enum class Filter : std::uint8_t { Nearest, Linear };
enum class Wrap : std::uint8_t { Repeat, ClampToEdge, MirroredRepeat };

struct SamplerDesc {
    Filter min_filter = Filter::Nearest;
    Filter mag_filter = Filter::Nearest;
    Filter mipmap_filter = Filter::Nearest; // no effect: sampling reads level 0 only
    Wrap wrap_u = Wrap::Repeat;
    Wrap wrap_v = Wrap::Repeat;
    const char* label = nullptr;
};

Sampler make_sampler(const SamplerDesc& desc);
void destroy_sampler(Sampler smp);

// --- shaders -----------------------------------------------------------------

enum class ShaderStage : std::uint8_t { Vertex, Fragment };

constexpr int kMaxVertexAttributes = 8;
constexpr int kMaxUniformBlocks = 4;
constexpr int kMaxTextureBindings = 4;

// A uniform block is one GLSL `uniform vec4 name[size / 16]`.
struct UniformBlockDesc {
    ShaderStage stage = ShaderStage::Vertex;
    std::uint32_t size = 0;        // bytes, a multiple of 16; 0 = unused slot
    const char* glsl_name = nullptr;
};

// Texture binding n pairs view slot n with sampler slot n under one GLSL
// sampler2D name.
struct TextureBindingDesc {
    const char* glsl_name = nullptr; // null = unused slot
};

struct ShaderDesc {
    const char* vertex_source = nullptr;   // GLSL 330 core
    const char* fragment_source = nullptr;
    const char* attribute_names[kMaxVertexAttributes] = {};
    UniformBlockDesc uniform_blocks[kMaxUniformBlocks];
    TextureBindingDesc textures[kMaxTextureBindings];
    const char* label = nullptr;
};

Shader make_shader(const ShaderDesc& desc);
void destroy_shader(Shader shd);

// --- pipelines ---------------------------------------------------------------

enum class VertexFormat : std::uint8_t { Invalid, Float2, Float3, Float4 };
enum class PrimitiveType : std::uint8_t { Triangles, TriangleStrip };
enum class CompareFunc : std::uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp : std::uint8_t { Keep, Zero, Replace, IncrClamp, DecrClamp, Invert, IncrWrap, DecrWrap };
enum class BlendFactor : std::uint8_t {
    Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha,
    DstColor, OneMinusDstColor, DstAlpha, OneMinusDstAlpha, SrcAlphaSaturated,
};
enum class BlendOp : std::uint8_t { Add, Subtract, ReverseSubtract };

// Bits of a colour write mask.
enum ColorMaskBits : std::uint8_t { kMaskR = 1, kMaskG = 2, kMaskB = 4, kMaskA = 8, kMaskRGBA = 15 };

struct VertexAttrDesc {
    VertexFormat format = VertexFormat::Invalid; // Invalid = unused
    int offset = 0;
};

struct StencilFaceDesc {
    CompareFunc compare = CompareFunc::Always;
    StencilOp fail_op = StencilOp::Keep;
    StencilOp depth_fail_op = StencilOp::Keep;
    StencilOp pass_op = StencilOp::Keep;
};

struct StencilDesc {
    bool enabled = false;
    StencilFaceDesc front;
    StencilFaceDesc back;
    std::uint8_t read_mask = 0xFF;
    std::uint8_t write_mask = 0xFF;
    std::uint8_t ref = 0;
};

struct DepthDesc {
    PixelFormat format = PixelFormat::None; // None = environment's
    CompareFunc compare = CompareFunc::Always;
    bool write_enabled = false;
};

struct BlendDesc {
    bool enabled = false;
    BlendFactor src_rgb = BlendFactor::One;
    BlendFactor dst_rgb = BlendFactor::Zero;
    BlendOp op_rgb = BlendOp::Add;
    BlendFactor src_alpha = BlendFactor::One;
    BlendFactor dst_alpha = BlendFactor::Zero;
    BlendOp op_alpha = BlendOp::Add;
};

struct ColorTargetDesc {
    PixelFormat format = PixelFormat::None; // None = environment's
    std::uint8_t write_mask = kMaskRGBA;
    BlendDesc blend;
};

struct PipelineDesc {
    Shader shader;
    int vertex_stride = 0;         // one vertex buffer at slot 0
    VertexAttrDesc attrs[kMaxVertexAttributes];
    PrimitiveType primitive = PrimitiveType::Triangles;
    bool cull_back_faces = false;
    DepthDesc depth;
    StencilDesc stencil;
    ColorTargetDesc color;
    int sample_count = 0;          // 0 = environment's
    const char* label = nullptr;
};

Pipeline make_pipeline(const PipelineDesc& desc);
void destroy_pipeline(Pipeline pip);

ResourceState query_buffer_state(Buffer buf);
ResourceState query_image_state(Image img);
ResourceState query_view_state(View view);
ResourceState query_sampler_state(Sampler smp);
ResourceState query_shader_state(Shader shd);
ResourceState query_pipeline_state(Pipeline pip);

// --- passes and draws --------------------------------------------------------

enum class LoadAction : std::uint8_t { Clear, Load, DontCare };

struct PassAction {
    LoadAction color_load = LoadAction::Clear;
    float clear_color[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    LoadAction depth_load = LoadAction::Clear;
    float clear_depth = 1.0f;
    LoadAction stencil_load = LoadAction::Clear;
    std::uint8_t clear_stencil = 0;
};

// The GL framebuffer a pass draws into when it has no attachment views.
struct Swapchain {
    int width = 0;
    int height = 0;
    int sample_count = 1;
    PixelFormat color_format = PixelFormat::None;
    PixelFormat depth_format = PixelFormat::None;
    unsigned gl_framebuffer = 0;
};

struct PassDesc {
    PassAction action;
    View color_attachment;         // both 0: draw into the swapchain
    View depth_stencil_attachment;
    Swapchain swapchain;
    const char* label = nullptr;
};

// Binds the target, sets viewport and scissor to the whole of it and runs the
// load actions.
void begin_pass(const PassDesc& desc);
void apply_viewport(int x, int y, int width, int height, bool origin_top_left);
// The open pass's viewport in pixels (the whole target until one is
// applied); 0 x 0 outside a pass.
void viewport_size(int& width, int& height);
void apply_scissor_rect(int x, int y, int width, int height, bool origin_top_left);
// Inside a pass: the scissor becomes the rectangle, and colour, depth and
// stencil are cleared within it to the given values (all write masks on;
// the next pipeline applies its own again).
void clear_rect(int x, int y, int width, int height, bool origin_top_left, const float color[4], float depth,
                std::uint8_t stencil);
void apply_pipeline(Pipeline pip);
// Whether the GL framebuffer (0: the default one) can take copy_to_pass with
// the bytes a draw would leave: single-sampled, its draw buffer of 8-bit
// unsigned normalized channels (alpha 8 bits or none). Binds it for drawing.
bool framebuffer_takes_copy(unsigned gl_framebuffer);
// Inside a pass: copies a rectangle of an offscreen colour attachment into
// the pass's target pixel for pixel, top-left origins each in its own
// surface; scissor and blending do not apply. False, copying nothing, when
// the view is not a usable colour attachment or a rectangle leaves its surface.
bool copy_to_pass(View color_attachment, int src_x, int src_y, int width, int height, int dst_x, int dst_y);

struct Bindings {
    Buffer vertex_buffer;
    int vertex_buffer_offset = 0;
    View views[kMaxTextureBindings];
    Sampler samplers[kMaxTextureBindings];
};

void apply_bindings(const Bindings& bindings);
// size must equal the block's size in the applied pipeline's shader.
void apply_uniforms(int slot, const void* data, std::size_t size);
void draw(int base_element, int num_elements, int num_instances);
void end_pass();
// Ends the frame: append positions return to 0.
void commit();
// Waits until the GPU has done all work so far, so that what destroyed
// resources held is freed now (a driver keeps it while queued work uses it).
void finish();

// Counters since setup; for tests and statistics.
struct FrameStats {
    std::uint64_t draws = 0;
    std::uint64_t skipped_draws = 0;   // draws dropped for an invalid pipeline or binding
    std::uint64_t pipelines_made = 0;
    std::uint64_t pipelines_alive = 0;
    std::uint64_t uploads = 0;         // image updates
    std::uint64_t images_alive = 0;    // images made here (not wrapped) and not destroyed
    std::uint64_t image_bytes = 0;     // their first levels' bytes
};
FrameStats stats();

} // namespace orvaneui::gpu
