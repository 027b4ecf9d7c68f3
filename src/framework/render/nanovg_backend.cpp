// NanoVG's render callbacks on the GPU layer: texture records with CPU
// copies, call recording, the pipeline cache and the flush that turns the
// recorded calls into draws in the open pass.
#include "orvaneui/nanovg_backend.hpp"

#include "gpu/gpu.hpp"
#include "paint/nanovg_rounded_box.hpp"
#include "render/nanovg_shader.hpp"

#include <nanovg.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace orvaneui::detail {
namespace {

// The vertex buffer starts with this many vertices. An NVGvertex is four floats, 16 bytes, so the
// first buffer holds 65536 * 16 = 1048576 bytes; ensure_vertex_room at least doubles it when a
// flush does not fit.
constexpr int kInitialVertexCapacity = 65536;
constexpr int kRetiredBuffers = 4;
constexpr int kPipelineCacheSize = 64;
// Blocks are addressed as plain floats by index, and convert_paint writes up to index 43, so the
// byte size shared with the shader must cover at least 44 floats.
constexpr int kFragFloats = kNanovgFragBytes / 4;

enum class CallType : int { Fill = 1, ConvexFill = 2, Stroke = 3, Triangles = 4, Clear = 5 };

// Pipeline modes: fixed states per kind of draw.
enum class Mode : int {
    ConvexFill = 0,  // triangles, no stencil
    Fringe = 1,      // strip, no stencil: fringes and simple strokes
    FillStencil = 2, // triangles into the stencil only
    AAFringe = 3,    // strip where stencil == 0
    FillCover = 4,   // strip where stencil != 0, clearing it
    StrokeBody = 5,  // strip where stencil == 0, incrementing
    StrokeClear = 6, // strip into the stencil only, clearing
    Triangles = 7,
};

// The table of these records is grown with realloc, so the type must stay trivially copyable, and
// a pointer to a record holds only until the next alloc_texture. Code that keeps a texture for
// longer keeps its id and looks it up again.
struct TextureRec {
    int id = 0; // 0 = free record
    gpu::Image image;
    gpu::View view;
    gpu::Sampler sampler; // 0 = the default sampler
    int width = 0, height = 0;
    int type = 0; // NVG_TEXTURE_ALPHA or NVG_TEXTURE_RGBA
    int flags = 0;
    bool owns_image = true;
    // Set when the CPU copy is newer than the GPU image. Creating and updating a texture only set
    // this flag; render_flush does the upload and clears it, so several updates between two
    // flushes cost one upload.
    bool dirty = false;
    unsigned char* pixels = nullptr; // CPU copy; none for wrapped images
};

// One recorded draw. Its offsets index the backend's shared arrays rather than point into them,
// since those arrays may move as later calls make them grow. They count from the start of the
// current flush, as reset_counts empties the arrays afterwards.
struct Call {
    CallType type;
    int image;
    int path_offset, path_count;
    int triangle_offset, triangle_count;
    int uniform_offset; // in blocks
    gpu::BlendFactor src_rgb, dst_rgb, src_alpha, dst_alpha;
    int scissor[4]; // pass pixels, origin top left; width < 0: the pass's own
};

// Ranges in the vertex array: the fill as a list of separate triangles, the stroke or fringe as
// one strip. A count of zero means the path has no such part, and draw_range then draws nothing.
struct PathRec {
    int fill_offset, fill_count;
    int stroke_offset, stroke_count;
};

struct Frag {
    float v[kFragFloats];
};

// Holds all that may differ between two pipelines. A state that make_mode_pipeline comes to take
// from elsewhere must be added here and to the comparison, or a cached pipeline would be handed
// out for a draw that needs another.
struct PipelineKey {
    int mode;
    NanovgShaderForm form;
    gpu::BlendFactor f[4];
    bool operator==(const PipelineKey& o) const {
        return mode == o.mode && form == o.form && f[0] == o.f[0] && f[1] == o.f[1] && f[2] == o.f[2] &&
               f[3] == o.f[3];
    }
};

struct CachedPipeline {
    PipelineKey key;
    gpu::Pipeline pipeline;
    std::uint64_t last_used;
};

// A growable array of trivially copyable records; growth may fail.
template <class T>
struct Array {
    T* data = nullptr;
    int count = 0;
    int capacity = 0;
    // Makes room for `needed` more records without changing count; on failure the old block and
    // its contents stay valid. Half the old capacity is added on top of the need: with a minimum
    // of 128, the first record gives 128 places, and the 129th gives 129 + 64 = 193. The new
    // places are uninitialised, so callers must write each record in full.
    bool reserve_for(int needed, int minimum) {
        if (count + needed <= capacity) return true;
        int want = (count + needed > minimum ? count + needed : minimum) + capacity / 2;
        T* grown = static_cast<T*>(std::realloc(data, sizeof(T) * std::size_t(want)));
        if (!grown) return false;
        data = grown;
        capacity = want;
        return true;
    }
    // There is no destructor that does this: render_delete must release each array itself.
    void release() {
        std::free(data);
        *this = Array();
    }
};

struct Backend {
    // The general, stencil-only and stencil-stroke forms are made with the
    // backend; the paint forms when first drawn with (id 0 until then).
    gpu::Shader shaders[kNanovgShaderForms];
    gpu::Buffer vertex_buffer;
    int vertex_capacity = 0;
    int append_position = 0; // bytes appended since the last viewport call
    // Vertex buffers replaced by larger ones, kept alive for a while; retired_index is the slot to
    // be overwritten next, which holds the oldest buffer once the ring is full.
    gpu::Buffer retired[kRetiredBuffers];
    int retired_index = 0;
    gpu::Sampler default_sampler;
    TextureRec* textures = nullptr;
    int texture_count = 0, texture_capacity = 0, texture_counter = 0;
    int dummy_texture = 0;
    CachedPipeline pipelines[kPipelineCacheSize];
    int pipeline_count = 0;
    std::uint64_t pipeline_clock = 0;
    float view_width = 0, view_height = 0;
    // Taken from the actual viewport by render_viewport and read by convert_paint for rounded
    // boxes, so a frame's viewport must be set before its paints are recorded.
    float pixel_scale[2] = {1, 1}; // device pixels per view unit, across and down
    int flags = 0;
    bool edge_antialias = false;
    Array<Call> calls;
    Array<PathRec> paths;
    Array<NVGvertex> verts;
    Array<Frag> uniforms;
    int vertex_offset = 0;
    int current_mode = -1;
    int scissor[4] = {0, 0, -1, -1}; // given to the frame's later calls (nvsgClearRect)
};

// --- textures ----------------------------------------------------------------

TextureRec* find_texture(Backend* b, int id) {
    // Free records carry id 0, so without this test a lookup of "no image" would return the first
    // free record instead of null.
    if (id == 0) return nullptr;
    for (int i = 0; i < b->texture_count; ++i)
        if (b->textures[i].id == id) return &b->textures[i];
    return nullptr;
}

// Hands out a free record, or a new one at the end of the table. The caller must fill it in, or
// reset it to give it back.
TextureRec* alloc_texture(Backend* b) {
    TextureRec* tex = nullptr;
    for (int i = 0; i < b->texture_count; ++i)
        if (b->textures[i].id == 0) { tex = &b->textures[i]; break; }
    if (!tex) {
        if (b->texture_count + 1 > b->texture_capacity) {
            // An empty table grows to 3 + 0 + 1 = 4 records; a full one of 4 grows to 4 + 2 + 1 =
            // 7.
            int cap = (b->texture_count > 3 ? b->texture_count : 3) + b->texture_capacity / 2 + 1;
            auto* grown = static_cast<TextureRec*>(std::realloc(b->textures, sizeof(TextureRec) * std::size_t(cap)));
            if (!grown) return nullptr;
            b->textures = grown;
            b->texture_capacity = cap;
        }
        tex = &b->textures[b->texture_count++];
    }
    *tex = TextureRec();
    // Ids come from a counter and not from the slot, so an id kept after its texture was deleted
    // does not match the texture that later takes over the same slot.
    tex->id = ++b->texture_counter;
    return tex;
}

// The view and the sampler go with the record in either case, so a sampler handed to
// nvsgCreateImageFromHandle belongs to the backend from then on; only the image can stay with its
// creator. Resetting the record sets its id to 0, which marks the slot as free.
void release_texture(TextureRec* tex) {
    gpu::destroy_view(tex->view);
    if (tex->owns_image) gpu::destroy_image(tex->image);
    gpu::destroy_sampler(tex->sampler);
    std::free(tex->pixels);
    *tex = TextureRec();
}

int render_create_texture(void* uptr, int type, int w, int h, int image_flags, const unsigned char* data) {
    auto* b = static_cast<Backend*>(uptr);
    if (w <= 0 || h <= 0) return 0;
    TextureRec* tex = alloc_texture(b);
    if (!tex) return 0;
    std::size_t texel = type == NVG_TEXTURE_RGBA ? 4 : 1;
    // The factors are widened before multiplying, so that a large texture does not overflow int.
    // An RGBA texture of 512 by 256 takes 512 * 256 * 4 = 524288 bytes, an alpha one a quarter of
    // that.
    std::size_t bytes = std::size_t(w) * std::size_t(h) * texel;
    // Without data the texture starts zeroed, since the whole copy is uploaded at the first flush
    // and uninitialised memory would show.
    tex->pixels = static_cast<unsigned char*>(data ? std::malloc(bytes) : std::calloc(bytes, 1));
    if (!tex->pixels) {
        *tex = TextureRec();
        return 0;
    }
    if (data) std::memcpy(tex->pixels, data, bytes);
    tex->width = w;
    tex->height = h;
    tex->type = type;
    tex->flags = image_flags;
    tex->owns_image = true;
    gpu::ImageDesc id;
    id.width = w;
    id.height = h;
    id.format = type == NVG_TEXTURE_RGBA ? gpu::PixelFormat::RGBA8 : gpu::PixelFormat::R8;
    id.usage = gpu::ImageUsage::Dynamic;
    id.label = "nanovg_sokol_texture";
    tex->image = gpu::make_image(id);
    // The image is made without contents; this flag makes the next flush that has calls upload the
    // CPU copy.
    tex->dirty = true;
    tex->view = gpu::make_view({gpu::ViewKind::Texture, tex->image, "nanovg_sokol_texview"});
    gpu::SamplerDesc sd;
    gpu::Filter filter = (image_flags & NVG_IMAGE_NEAREST) ? gpu::Filter::Nearest : gpu::Filter::Linear;
    sd.min_filter = filter;
    sd.mag_filter = filter;
    sd.mipmap_filter = (image_flags & NVG_IMAGE_GENERATE_MIPMAPS) ? filter : gpu::Filter::Nearest;
    sd.wrap_u = (image_flags & NVG_IMAGE_REPEATX) ? gpu::Wrap::Repeat : gpu::Wrap::ClampToEdge;
    sd.wrap_v = (image_flags & NVG_IMAGE_REPEATY) ? gpu::Wrap::Repeat : gpu::Wrap::ClampToEdge;
    tex->sampler = gpu::make_sampler(sd);
    return tex->id;
}

int render_delete_texture(void* uptr, int image) {
    TextureRec* tex = find_texture(static_cast<Backend*>(uptr), image);
    if (!tex) return 0;
    release_texture(tex);
    return 1;
}

// Copies whole rows: x and w are ignored, the data is addressed with the
// texture's full row length.
int render_update_texture(void* uptr, int image, int, int y, int, int h, const unsigned char* data) {
    TextureRec* tex = find_texture(static_cast<Backend*>(uptr), image);
    // A wrapped image has no CPU copy to update, so it is refused here like an unknown id.
    if (!tex || !tex->pixels || !data) return 0;
    // Rows outside the texture are cut off: y = -2 with h = 5 becomes y = 0 with h = 3, and in a
    // texture 10 rows high y = 8 with h = 5 keeps 2 rows. If no row is left the update counts as
    // done.
    if (y < 0) { h += y; y = 0; }
    if (y + h > tex->height) h = tex->height - y;
    if (h <= 0) return 1;
    std::size_t row = std::size_t(tex->width) * (tex->type == NVG_TEXTURE_RGBA ? 4 : 1);
    std::memcpy(tex->pixels + row * std::size_t(y), data + row * std::size_t(y), row * std::size_t(h));
    tex->dirty = true;
    return 1;
}

int render_get_texture_size(void* uptr, int image, int* w, int* h) {
    TextureRec* tex = find_texture(static_cast<Backend*>(uptr), image);
    if (!tex) return 0;
    *w = tex->width;
    *h = tex->height;
    return 1;
}

// --- pipelines ---------------------------------------------------------------

// A gradient block of one colour under no scissor: its scissor matrix is
// zero and its extent and scale one (convert_paint), so the mask is 1.
bool one_colour_unscissored(const float* f) {
    // Written as a negated equality so that a NaN colour counts as different and goes to the
    // gradient form.
    for (int i = 0; i < 4; ++i)
        if (!(f[24 + i] == f[28 + i])) return false;
    // A block with a scissor fails here whatever its transform, as xform_to_columns puts a 1 at
    // float 10. The ones tested below are those convert_paint writes when there is no scissor, so
    // the two places must change together.
    for (int i = 0; i < 12; ++i)
        if (f[i] != 0.0f) return false;
    return f[32] == 1.0f && f[33] == 1.0f && f[34] == 1.0f && f[35] == 1.0f;
}

// The shader form that draws a block in a mode. Only a stencil stroke's
// body discards (its block's threshold); every other block's threshold is
// below zero.
NanovgShaderForm form_for(Mode mode, const Frag& block) {
    // The mode is asked before the block's type because these passes write no colour: whatever
    // paint the block holds, the cheapest form will do. StrokeClear relies on this, as it is drawn
    // with an ordinary paint block.
    if (mode == Mode::FillStencil || mode == Mode::StrokeClear) return NanovgShaderForm::StencilOnly;
    if (mode == Mode::StrokeBody) return NanovgShaderForm::Full;
    const float* f = block.v;
    const float type = f[43];
    // Comparing floats for equality is sound here: both sides are the same small enum value
    // converted the same way.
    if (type == float(NanovgShaderType::Gradient))
        return one_colour_unscissored(f) ? NanovgShaderForm::Colour : NanovgShaderForm::Gradient;
    if (type == float(NanovgShaderType::Triangles)) return NanovgShaderForm::Triangles;
    if (type == float(NanovgShaderType::RoundedBox)) return NanovgShaderForm::RoundedBox;
    return NanovgShaderForm::Plain;
}

bool shader_made(gpu::Shader shader) { return gpu::query_shader_state(shader) == gpu::ResourceState::Valid; }

// The form's shader, made on first use; the general form, which draws the
// same bytes, stands in for a paint form that cannot be made. A rounded box
// has no stand-in: without its form its draws are skipped.
gpu::Shader shader_for(Backend* b, NanovgShaderForm form) {
    gpu::Shader& shader = b->shaders[int(form)];
    // The result is stored through the reference, so later pipelines of this form share one
    // shader. When the general form stands in, the pipeline is still cached under the form that
    // was asked for.
    if (shader.id == 0) shader = make_nanovg_shader(form);
    if (shader_made(shader) || form == NanovgShaderForm::RoundedBox) return shader;
    return b->shaders[int(NanovgShaderForm::Plain)];
}

// Turns a key into a pipeline. The stencil modes work in sequences that start from a stencil of
// zero and must leave it at zero, since the next fill or stroke tests against it.
gpu::Pipeline make_mode_pipeline(Backend* b, const PipelineKey& key) {
    gpu::PipelineDesc d;
    d.shader = shader_for(b, key.form);
    d.vertex_stride = sizeof(NVGvertex);
    // The two attributes are the halves of an NVGvertex: x and y at byte 0, u and v at byte 8.
    d.attrs[0] = {gpu::VertexFormat::Float2, 0};
    d.attrs[1] = {gpu::VertexFormat::Float2, 8};
    d.depth = {gpu::PixelFormat::DepthStencil, gpu::CompareFunc::Always, false};
    d.color.blend = {true, key.f[0], key.f[1], gpu::BlendOp::Add, key.f[2], key.f[3], gpu::BlendOp::Add};
    d.label = "nanovg_sokol_pipeline";
    auto both = [&](gpu::CompareFunc cmp, gpu::StencilOp fail, gpu::StencilOp depth_fail, gpu::StencilOp pass) {
        d.stencil.enabled = true;
        d.stencil.front = {cmp, fail, depth_fail, pass};
        d.stencil.back = {cmp, fail, depth_fail, pass};
    };
    using C = gpu::CompareFunc;
    using S = gpu::StencilOp;
    switch (Mode(key.mode)) {
    case Mode::ConvexFill:
    case Mode::Triangles: d.primitive = gpu::PrimitiveType::Triangles; break;
    case Mode::Fringe: d.primitive = gpu::PrimitiveType::TriangleStrip; break;
    case Mode::FillStencil:
        d.primitive = gpu::PrimitiveType::Triangles;
        d.color.write_mask = 0;
        // Front faces count up and back faces down, which gives the nonzero winding rule: two
        // overlapping shapes of the same direction leave 2 and are filled, while a hole wound the
        // other way leaves 1 - 1 = 0. Wrapping matters because a back face may come first: 0 goes
        // to 255 and the front face brings it back to 0, where clamping would leave 1.
        both(C::Always, S::Keep, S::Keep, S::IncrWrap);
        d.stencil.back.pass_op = S::DecrWrap;
        break;
    case Mode::AAFringe:
        d.primitive = gpu::PrimitiveType::TriangleStrip;
        both(C::Equal, S::Keep, S::Keep, S::Keep);
        break;
    case Mode::FillCover:
        d.primitive = gpu::PrimitiveType::TriangleStrip;
        // Each outcome writes zero, so the covering quad paints the marked pixels and resets the
        // stencil in the same pass.
        both(C::NotEqual, S::Zero, S::Zero, S::Zero);
        break;
    case Mode::StrokeBody:
        d.primitive = gpu::PrimitiveType::TriangleStrip;
        // The first triangle to reach a pixel raises its stencil to 1, and later ones fail the
        // test, so a translucent stroke that crosses itself is blended once per pixel.
        both(C::Equal, S::Keep, S::Keep, S::IncrClamp);
        break;
    case Mode::StrokeClear:
        d.primitive = gpu::PrimitiveType::TriangleStrip;
        d.color.write_mask = 0;
        both(C::Always, S::Zero, S::Zero, S::Zero);
        break;
    }
    return gpu::make_pipeline(d);
}

// Cached per (mode, form, blend); a full cache gives up its least recently
// used pipeline so that the number of live pipelines stays bounded.
void apply_mode(Backend* b, Mode mode, NanovgShaderForm form, const Call& call) {
    PipelineKey key{int(mode), form, {call.src_rgb, call.dst_rgb, call.src_alpha, call.dst_alpha}};
    // A use counter rather than a time: each call of apply_mode gets a higher number, so the
    // smallest last_used belongs to the pipeline unused for longest.
    ++b->pipeline_clock;
    CachedPipeline* hit = nullptr;
    for (int i = 0; i < b->pipeline_count; ++i)
        if (b->pipelines[i].key == key) { hit = &b->pipelines[i]; break; }
    if (!hit) {
        if (b->pipeline_count == kPipelineCacheSize) {
            int oldest = 0;
            for (int i = 1; i < b->pipeline_count; ++i)
                if (b->pipelines[i].last_used < b->pipelines[oldest].last_used) oldest = i;
            gpu::destroy_pipeline(b->pipelines[oldest].pipeline);
            // The last entry moves into the freed slot, so the entries in use stay contiguous.
            // Their order carries no meaning, and the count drops to 63 before the new pipeline is
            // added.
            b->pipelines[oldest] = b->pipelines[--b->pipeline_count];
        }
        hit = &b->pipelines[b->pipeline_count++];
        hit->key = key;
        hit->pipeline = make_mode_pipeline(b, key);
    }
    hit->last_used = b->pipeline_clock;
    gpu::apply_pipeline(hit->pipeline);
    // The view size is set with every pipeline applied, so a cached pipeline does not depend on
    // the size that was current when it was made.
    float view[4] = {b->view_width, b->view_height, 0, 0};
    gpu::apply_uniforms(0, view, sizeof(view));
    b->current_mode = int(mode);
}

gpu::BlendFactor blend_factor(int factor) {
    switch (factor) {
    case NVG_ZERO: return gpu::BlendFactor::Zero;
    case NVG_ONE: return gpu::BlendFactor::One;
    case NVG_SRC_COLOR: return gpu::BlendFactor::SrcColor;
    case NVG_ONE_MINUS_SRC_COLOR: return gpu::BlendFactor::OneMinusSrcColor;
    case NVG_DST_COLOR: return gpu::BlendFactor::DstColor;
    case NVG_ONE_MINUS_DST_COLOR: return gpu::BlendFactor::OneMinusDstColor;
    case NVG_SRC_ALPHA: return gpu::BlendFactor::SrcAlpha;
    case NVG_ONE_MINUS_SRC_ALPHA: return gpu::BlendFactor::OneMinusSrcAlpha;
    case NVG_DST_ALPHA: return gpu::BlendFactor::DstAlpha;
    case NVG_ONE_MINUS_DST_ALPHA: return gpu::BlendFactor::OneMinusDstAlpha;
    case NVG_SRC_ALPHA_SATURATE: return gpu::BlendFactor::SrcAlphaSaturated;
    default: return gpu::BlendFactor::One;
    }
}

// --- create, viewport, cancel ------------------------------------------------

void render_delete(void* uptr);

int render_create(void* uptr) {
    auto* b = static_cast<Backend*>(uptr);
    constexpr NanovgShaderForm kMadeFirst[] = {NanovgShaderForm::Plain, NanovgShaderForm::StencilOnly,
                                               NanovgShaderForm::Full};
    for (const NanovgShaderForm form : kMadeFirst) b->shaders[int(form)] = make_nanovg_shader(form);
    b->vertex_capacity = kInitialVertexCapacity;
    b->vertex_buffer = gpu::make_buffer({std::size_t(b->vertex_capacity) * sizeof(NVGvertex), gpu::BufferUsage::Stream,
                                         nullptr, 0, "nanovg_sokol_verts"});
    gpu::SamplerDesc sd;
    sd.min_filter = gpu::Filter::Linear;
    sd.mag_filter = gpu::Filter::Linear;
    sd.wrap_u = gpu::Wrap::ClampToEdge;
    sd.wrap_v = gpu::Wrap::ClampToEdge;
    b->default_sampler = gpu::make_sampler(sd);
    const unsigned char zero = 0;
    // Bound wherever a call has no image of its own, so that the shader's texture slot is filled
    // in every draw. It is an ordinary record and is released with the others.
    b->dummy_texture = render_create_texture(b, NVG_TEXTURE_ALPHA, 1, 1, 0, &zero);
    b->current_mode = -1;
    // A backend that cannot draw must not report ready: NanoVG then fails
    // its creation and calls render_delete.
    TextureRec* dummy = find_texture(b, b->dummy_texture);
    bool ok = gpu::query_buffer_state(b->vertex_buffer) == gpu::ResourceState::Valid &&
              gpu::query_sampler_state(b->default_sampler) == gpu::ResourceState::Valid && dummy &&
              gpu::query_image_state(dummy->image) == gpu::ResourceState::Valid &&
              gpu::query_view_state(dummy->view) == gpu::ResourceState::Valid;
    for (const NanovgShaderForm form : kMadeFirst) ok = ok && shader_made(b->shaders[int(form)]);
    return ok ? 1 : 0;
}

void render_viewport(void* uptr, float width, float height, float device_pixel_ratio) {
    auto* b = static_cast<Backend*>(uptr);
    b->view_width = width;
    b->view_height = height;
    // The view maps onto the viewport whole, so a view whose size at the
    // ratio is not whole pixels is drawn a hair larger or smaller.
    int vw = 0, vh = 0;
    gpu::viewport_size(vw, vh);
    const float ratio = device_pixel_ratio > 0 ? device_pixel_ratio : 1;
    // The true scale can differ from the ratio: a view 333 units wide on a viewport of 500 pixels
    // has a scale of about 1.5015, not 1.5. The ratio serves only when either size is unknown or
    // zero.
    b->pixel_scale[0] = vw > 0 && width > 0 ? float(vw) / width : ratio;
    b->pixel_scale[1] = vh > 0 && height > 0 ? float(vh) / height : ratio;
    b->append_position = 0;
    // A negative width means no scissor of our own. This ends the hold of the previous frame's
    // nvsgClearRect; neither a flush nor a cancel does so.
    b->scissor[2] = -1;
}

// Only the counts go back to zero. The memory is kept, so once the arrays have grown to a frame's
// size the following frames allocate nothing.
void reset_counts(Backend* b) {
    b->calls.count = 0;
    b->paths.count = 0;
    b->verts.count = 0;
    b->uniforms.count = 0;
}

void render_cancel(void* uptr) { reset_counts(static_cast<Backend*>(uptr)); }

// --- paint conversion ----------------------------------------------------------

void xform_to_columns(float* dst, const float* t) {
    const float m[12] = {t[0], t[1], 0, 0, t[2], t[3], 0, 0, t[4], t[5], 1, 0};
    std::memcpy(dst, m, sizeof(m));
}

void premul(float* dst, NVGcolor c) {
    dst[0] = c.r * c.a;
    dst[1] = c.g * c.a;
    dst[2] = c.b * c.a;
    dst[3] = c.a;
}

// Layout of a block, in floats: 0-11 scissor matrix, 12-23 paint matrix,
// 24 inner colour, 28 outer colour, 32 scissor extent and scale, 36 extent,
// radius, feather, 40 stroke multiplier, threshold, texture type, shader type.
bool convert_paint(Backend* b, Frag* frag, const NVGpaint* paint, const NVGscissor* scissor, float width,
                   float fringe, float stroke_threshold) {
    float* f = frag->v;
    // Clearing first matters, since several branches write only the floats they need: the zero
    // scissor matrix of an unscissored block, for one, comes from here.
    std::memset(f, 0, sizeof(Frag));
    premul(f + 24, paint->innerColor);
    premul(f + 28, paint->outerColor);
    // NanoVG marks the absence of a scissor with an extent of -1; an empty scissor has an extent
    // of 0 and must still clip, hence a limit between the two.
    if (scissor->extent[0] < -0.5f || scissor->extent[1] < -0.5f) {
        f[32] = 1; f[33] = 1; f[34] = 1; f[35] = 1;
    } else {
        float inv[6];
        nvgTransformInverse(inv, scissor->xform);
        xform_to_columns(f, inv);
        const float* x = scissor->xform;
        f[32] = scissor->extent[0];
        f[33] = scissor->extent[1];
        // The scissor's scale on each axis divided by the fringe width, which makes its soft edge
        // one fringe wide: an unscaled scissor with a fringe of 0.5 gets 2.
        f[34] = std::sqrt(x[0] * x[0] + x[2] * x[2]) / fringe;
        f[35] = std::sqrt(x[1] * x[1] + x[3] * x[3]) / fringe;
    }
    f[36] = paint->extent[0];
    f[37] = paint->extent[1];
    // Half of the width plus one fringe, measured in fringes. Fills pass the fringe itself as the
    // width and get 1; a stroke of width 3 with a fringe of 1 gets (1.5 + 0.5) / 1 = 2.
    f[40] = (width * 0.5f + fringe * 0.5f) / fringe;
    f[41] = stroke_threshold;
    float inv[6];
    if (paint->image != 0) {
        TextureRec* tex = find_texture(b, paint->image);
        if (!tex) return false;
        // nvgTransformMultiply applies its first argument first, so the chain reads: move up by
        // half the height, mirror, move back, then the paint's own transform. For an image 40
        // high, a y of 10 becomes -30 + ... = 40 - 10 = 30, and the result is inverted like any
        // other paint.
        if (tex->flags & NVG_IMAGE_FLIPY) {
            float m1[6], m2[6];
            nvgTransformTranslate(m1, 0.0f, paint->extent[1] * 0.5f);
            nvgTransformMultiply(m1, paint->xform);
            nvgTransformScale(m2, 1.0f, -1.0f);
            nvgTransformMultiply(m2, m1);
            nvgTransformTranslate(m1, 0.0f, -paint->extent[1] * 0.5f);
            nvgTransformMultiply(m1, m2);
            nvgTransformInverse(inv, m1);
        } else {
            nvgTransformInverse(inv, paint->xform);
        }
        f[43] = float(NanovgShaderType::Image);
        // Tells the shader how to read a texel: 0 for colours already multiplied by alpha, 1 for
        // colours it must multiply itself, 2 for a single alpha channel.
        if (tex->type == NVG_TEXTURE_RGBA) f[42] = (tex->flags & NVG_IMAGE_PREMULTIPLIED) ? 0.0f : 1.0f;
        else f[42] = 2.0f;
    } else if (const float hole = rounded_box_hole(*paint); hole >= 0) {
        // The scissor matrix's unused fourth rows hold the hole and the
        // pixel scale; the feather is one device pixel.
        f[43] = float(NanovgShaderType::RoundedBox);
        f[38] = paint->radius;
        // One device pixel in view units, taken from the mean of the two scales: at a scale of 2
        // both ways it is 2 / 4 = 0.5. The paint's own feather is not used here.
        f[39] = 2.0f / (b->pixel_scale[0] + b->pixel_scale[1]);
        f[3] = hole;
        f[7] = b->pixel_scale[0];
        f[11] = b->pixel_scale[1];
        nvgTransformInverse(inv, paint->xform);
    } else {
        f[43] = float(NanovgShaderType::Gradient);
        f[38] = paint->radius;
        f[39] = paint->feather;
        nvgTransformInverse(inv, paint->xform);
    }
    xform_to_columns(f + 12, inv);
    return true;
}

// --- call recording ------------------------------------------------------------

Call* new_call(Backend* b, CallType type, const NVGpaint* paint, NVGcompositeOperationState op) {
    if (!b->calls.reserve_for(1, 128)) return nullptr;
    Call* c = &b->calls.data[b->calls.count++];
    *c = Call{};
    c->type = type;
    c->image = paint->image;
    c->src_rgb = blend_factor(op.srcRGB);
    c->dst_rgb = blend_factor(op.dstRGB);
    c->src_alpha = blend_factor(op.srcAlpha);
    c->dst_alpha = blend_factor(op.dstAlpha);
    std::memcpy(c->scissor, b->scissor, sizeof c->scissor);
    return c;
}

// Reserves everything a call needs up front so that a failed growth drops the
// call as a whole.
bool reserve(Backend* b, int npaths, int nverts, int nblocks) {
    // The three arrays may grow here and move, so pointers into them may be taken only afterwards;
    // from then on the caller's appends cannot fail.
    return b->paths.reserve_for(npaths, 128) && b->verts.reserve_for(nverts, 4096) &&
           b->uniforms.reserve_for(nblocks, 128);
}

// A polygon of n points makes n - 2 triangles: 5 points give 9 vertices. Fewer than 3 points
// enclose nothing.
int fan_vertex_count(int n) { return n > 2 ? (n - 2) * 3 : 0; }

void render_fill(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                 const float* bounds, const NVGpath* paths, int npaths) {
    auto* b = static_cast<Backend*>(uptr);
    Call* call = new_call(b, CallType::Fill, paint, op);
    if (!call) return;
    // A single convex path cannot overlap itself or have holes, so it is drawn directly with one
    // block. Anything else needs the stencil, a covering quad of 4 vertices and a second block.
    bool convex = npaths == 1 && paths[0].convex;
    if (convex) call->type = CallType::ConvexFill;
    int nverts = convex ? 0 : 4;
    for (int i = 0; i < npaths; ++i) nverts += fan_vertex_count(paths[i].nfill) + paths[i].nstroke;
    int nblocks = convex ? 1 : 2;
    if (!reserve(b, npaths, nverts, nblocks)) { --b->calls.count; return; }
    call->path_offset = b->paths.count;
    call->path_count = npaths;
    for (int i = 0; i < npaths; ++i) {
        const NVGpath& p = paths[i];
        PathRec& rec = b->paths.data[b->paths.count++];
        // The reserved memory holds old data, and a path without a fill or fringe writes no range
        // below, so the counts must be zeroed first.
        rec = PathRec{};
        int fan = fan_vertex_count(p.nfill);
        if (fan > 0) {
            rec.fill_offset = b->verts.count;
            rec.fill_count = fan;
            NVGvertex* dst = b->verts.data + b->verts.count;
            // The fan is written out as separate triangles around point 0: points 0 to 3 give 0 1
            // 2 and 0 2 3. Paths can then share one vertex buffer and a plain triangle list.
            for (int k = 1; k + 1 < p.nfill; ++k) {
                *dst++ = p.fill[0];
                *dst++ = p.fill[k];
                *dst++ = p.fill[k + 1];
            }
            b->verts.count += fan;
        }
        if (p.nstroke > 0) {
            rec.stroke_offset = b->verts.count;
            rec.stroke_count = p.nstroke;
            std::memcpy(b->verts.data + b->verts.count, p.stroke, sizeof(NVGvertex) * std::size_t(p.nstroke));
            b->verts.count += p.nstroke;
        }
    }
    call->uniform_offset = b->uniforms.count;
    if (!convex) {
        call->triangle_offset = b->verts.count;
        call->triangle_count = 4;
        NVGvertex* q = b->verts.data + b->verts.count;
        // The bounding box as a strip of four corners. Texture coordinates of 0.5 and 1 are the
        // middle of a stroke to NanoVG, so the quad has full coverage and no soft edge.
        q[0] = {bounds[2], bounds[3], 0.5f, 1.0f};
        q[1] = {bounds[2], bounds[1], 0.5f, 1.0f};
        q[2] = {bounds[0], bounds[3], 0.5f, 1.0f};
        q[3] = {bounds[0], bounds[1], 0.5f, 1.0f};
        b->verts.count += 4;
        // The stencil block comes first and the paint block second; flush_fill counts on this
        // order when it picks blocks 0 and 1.
        Frag* stencil = &b->uniforms.data[b->uniforms.count++];
        std::memset(stencil, 0, sizeof(Frag));
        stencil->v[41] = -1.0f;
        stencil->v[43] = float(NanovgShaderType::StencilOnly);
    }
    Frag* frag = &b->uniforms.data[b->uniforms.count++];
    convert_paint(b, frag, paint, scissor, fringe, fringe, -1.0f);
}

void render_stroke(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                   float stroke_width, const NVGpath* paths, int npaths) {
    auto* b = static_cast<Backend*>(uptr);
    Call* call = new_call(b, CallType::Stroke, paint, op);
    if (!call) return;
    int nverts = 0;
    for (int i = 0; i < npaths; ++i) nverts += paths[i].nstroke;
    // The flag decides here how many blocks are written and in flush_stroke how many are read. It
    // is fixed when the context is created, so the two agree.
    bool stencil_strokes = (b->flags & NVSG_STENCIL_STROKES) != 0;
    if (!reserve(b, npaths, nverts, stencil_strokes ? 2 : 1)) { --b->calls.count; return; }
    call->path_offset = b->paths.count;
    call->path_count = npaths;
    for (int i = 0; i < npaths; ++i) {
        const NVGpath& p = paths[i];
        PathRec& rec = b->paths.data[b->paths.count++];
        rec = PathRec{};
        if (p.nstroke > 0) {
            rec.stroke_offset = b->verts.count;
            rec.stroke_count = p.nstroke;
            std::memcpy(b->verts.data + b->verts.count, p.stroke, sizeof(NVGvertex) * std::size_t(p.nstroke));
            b->verts.count += p.nstroke;
        }
    }
    call->uniform_offset = b->uniforms.count;
    Frag* first = &b->uniforms.data[b->uniforms.count++];
    convert_paint(b, first, paint, scissor, stroke_width, fringe, -1.0f);
    if (stencil_strokes) {
        Frag* second = &b->uniforms.data[b->uniforms.count++];
        // The second block differs only in its threshold, 1 - 0.5 / 255, about 0.998: with it the
        // shader drops pixels that are not fully covered. The body pass thus leaves the soft edge
        // to the first block.
        convert_paint(b, second, paint, scissor, stroke_width, fringe, 1.0f - 0.5f / 255.0f);
    }
}

void render_triangles(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor,
                      const NVGvertex* verts, int nverts, float fringe) {
    auto* b = static_cast<Backend*>(uptr);
    Call* call = new_call(b, CallType::Triangles, paint, op);
    if (!call) return;
    if (!reserve(b, 0, nverts, 1)) { --b->calls.count; return; }
    call->triangle_offset = b->verts.count;
    call->triangle_count = nverts;
    std::memcpy(b->verts.data + b->verts.count, verts, sizeof(NVGvertex) * std::size_t(nverts));
    b->verts.count += nverts;
    call->uniform_offset = b->uniforms.count;
    Frag* frag = &b->uniforms.data[b->uniforms.count++];
    convert_paint(b, frag, paint, scissor, 1.0f, fringe, -1.0f);
    // Must follow convert_paint, which has set the type from the paint. The texture type and
    // matrices it wrote are kept; only the way the shader uses them changes.
    frag->v[43] = float(NanovgShaderType::Triangles);
}

// --- flush ---------------------------------------------------------------------

void bind_call(Backend* b, const Call& call) {
    TextureRec* tex = find_texture(b, call.image);
    // Reached when the call has no image and also when its texture was deleted between recording
    // and flush.
    if (!tex) tex = find_texture(b, b->dummy_texture);
    gpu::Bindings bind;
    bind.vertex_buffer = b->vertex_buffer;
    // With the flush's own byte offset bound here, the vertex numbers in calls and paths can count
    // from zero in each flush.
    bind.vertex_buffer_offset = b->vertex_offset;
    if (tex) {
        bind.views[0] = tex->view;
        bind.samplers[0] = tex->sampler.id ? tex->sampler : b->default_sampler;
    }
    gpu::apply_bindings(bind);
}

void apply_block(Backend* b, const Call& call, int block) {
    gpu::apply_uniforms(1, &b->uniforms.data[call.uniform_offset + block], sizeof(Frag));
}

void draw_range(int first, int count) {
    if (count > 0) gpu::draw(first, count, 1);
}

void draw_paths(Backend* b, const Call& call, bool fill) {
    for (int i = 0; i < call.path_count; ++i) {
        const PathRec& p = b->paths.data[call.path_offset + i];
        if (fill) draw_range(p.fill_offset, p.fill_count);
        else draw_range(p.stroke_offset, p.stroke_count);
    }
}

// Applies a mode with the call's bindings and one of its uniform blocks.
void use(Backend* b, Mode mode, const Call& call, int block) {
    apply_mode(b, mode, form_for(mode, b->uniforms.data[call.uniform_offset + block]), call);
    bind_call(b, call);
    apply_block(b, call, block);
}

void flush_fill(Backend* b, const Call& call) {
    Call stencil_call = call;
    stencil_call.image = 0; // the stencil pass draws with the dummy texture
    use(b, Mode::FillStencil, stencil_call, 0);
    draw_paths(b, call, true);
    // The fringe must come before the cover. It draws only where the stencil is zero, outside the
    // shape; after the cover had zeroed the stencil, it would also blend over the inside.
    if (b->edge_antialias) {
        use(b, Mode::AAFringe, call, 1);
        draw_paths(b, call, false);
    }
    use(b, Mode::FillCover, call, 1);
    draw_range(call.triangle_offset, call.triangle_count);
}

void flush_convex_fill(Backend* b, const Call& call) {
    use(b, Mode::ConvexFill, call, 0);
    draw_paths(b, call, true);
    // Looks for a fringe first, so that a fill without one does not cost a change of pipeline.
    bool fringes = false;
    for (int i = 0; i < call.path_count; ++i) fringes = fringes || b->paths.data[call.path_offset + i].stroke_count > 0;
    if (fringes) {
        use(b, Mode::Fringe, call, 0);
        draw_paths(b, call, false);
    }
}

void flush_stroke(Backend* b, const Call& call) {
    if (b->flags & NVSG_STENCIL_STROKES) {
        // The solid body marks its pixels in the stencil, the soft edge then fills in only around
        // them, and the last pass zeroes the marks. In another order the edge would blend over the
        // body, or the marks would disturb the next call.
        use(b, Mode::StrokeBody, call, 1);
        draw_paths(b, call, false);
        use(b, Mode::AAFringe, call, 0);
        draw_paths(b, call, false);
        use(b, Mode::StrokeClear, call, 0);
        draw_paths(b, call, false);
    } else {
        use(b, Mode::Fringe, call, 0);
        draw_paths(b, call, false);
    }
}

// Grows the vertex buffer when this flush's vertices do not fit after what
// was appended before. Replaced buffers stay alive in a ring of four, since
// draws recorded earlier in the frame may still read them.
bool ensure_vertex_room(Backend* b, std::size_t bytes) {
    // Room is needed for what was appended earlier as well as for this flush. The GPU layer is
    // asked too, since append_position starts again from zero at each viewport call.
    bool fits = std::size_t(b->vertex_capacity) * sizeof(NVGvertex) >= std::size_t(b->append_position) + bytes &&
                !gpu::query_buffer_will_overflow(b->vertex_buffer, bytes);
    if (fits) return true;
    int needed = int(bytes / sizeof(NVGvertex));
    // Only this flush has to fit, as the new buffer starts empty. From 65536 vertices, a flush of
    // 300000 passes 131072 and 262144 and ends at 524288.
    int cap = b->vertex_capacity * 2;
    while (cap < needed) cap *= 2;
    gpu::Buffer grown = gpu::make_buffer(
        {std::size_t(cap) * sizeof(NVGvertex), gpu::BufferUsage::Stream, nullptr, 0, "nanovg_sokol_verts"});
    // On failure the old buffer stays in place and the caller drops this flush; a later, smaller
    // one can still be drawn.
    if (gpu::query_buffer_state(grown) != gpu::ResourceState::Valid) {
        gpu::destroy_buffer(grown);
        return false;
    }
    // The slot's previous buffer has seen four replacements since it was retired, and is destroyed
    // only now. During the first four growths the slot is still empty.
    gpu::destroy_buffer(b->retired[b->retired_index]);
    b->retired[b->retired_index] = b->vertex_buffer;
    b->retired_index = (b->retired_index + 1) % kRetiredBuffers;
    b->vertex_buffer = grown;
    b->vertex_capacity = cap;
    b->append_position = 0;
    return true;
}

void render_flush(void* uptr) {
    auto* b = static_cast<Backend*>(uptr);
    // Textures are not uploaded without calls; they stay dirty until a flush that draws.
    if (b->calls.count == 0) {
        reset_counts(b);
        return;
    }
    for (int i = 0; i < b->texture_count; ++i) {
        TextureRec& t = b->textures[i];
        if (t.id == 0 || !t.dirty || !t.pixels || !t.image.id) continue;
        std::size_t bytes = std::size_t(t.width) * std::size_t(t.height) * (t.type == NVG_TEXTURE_RGBA ? 4 : 1);
        gpu::update_image(t.image, t.pixels, bytes);
        t.dirty = false;
    }
    std::size_t bytes = std::size_t(b->verts.count) * sizeof(NVGvertex);
    if (!ensure_vertex_room(b, bytes)) {
        reset_counts(b);
        return;
    }
    // All vertices go up in one append before the first draw, and the offset returned is what
    // bind_call binds for every call of this flush.
    b->vertex_offset = gpu::append_buffer(b->vertex_buffer, b->verts.data, bytes);
    b->append_position = b->vertex_offset + int(bytes);
    b->current_mode = -1;
    // Points into the recorded calls, which is sound because nothing is recorded during the loop.
    // Null means that the pass's scissor is not known here, so the first call with a scissor of
    // its own sets it.
    const int* applied = nullptr; // the scissor last set here
    const auto same = [](const int* x, const int* y) {
        return x[0] == y[0] && x[1] == y[1] && x[2] == y[2] && x[3] == y[3];
    };
    for (int i = 0; i < b->calls.count; ++i) {
        const Call& call = b->calls.data[i];
        if (call.type == CallType::Clear) {
            const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            gpu::clear_rect(call.scissor[0], call.scissor[1], call.scissor[2], call.scissor[3], true, transparent, 1.0f,
                            0);
            // Clearing leaves the scissor on its rectangle, so the calls recorded after it, which
            // carry the same rectangle, need not set it again.
            applied = call.scissor;
            continue;
        }
        if (call.scissor[2] >= 0 && (!applied || !same(applied, call.scissor))) {
            gpu::apply_scissor_rect(call.scissor[0], call.scissor[1], call.scissor[2], call.scissor[3], true);
            applied = call.scissor;
        }
        switch (call.type) {
        case CallType::Fill: flush_fill(b, call); break;
        case CallType::ConvexFill: flush_convex_fill(b, call); break;
        case CallType::Stroke: flush_stroke(b, call); break;
        case CallType::Triangles:
            use(b, Mode::Triangles, call, 0);
            draw_range(call.triangle_offset, call.triangle_count);
            break;
        case CallType::Clear: break;
        }
    }
    reset_counts(b);
}

// --- delete --------------------------------------------------------------------

void render_delete(void* uptr) {
    auto* b = static_cast<Backend*>(uptr);
    if (!b) return;
    for (int i = 0; i < b->pipeline_count; ++i) gpu::destroy_pipeline(b->pipelines[i].pipeline);
    for (gpu::Shader& shader : b->shaders) gpu::destroy_shader(shader);
    gpu::destroy_buffer(b->vertex_buffer);
    for (gpu::Buffer& r : b->retired) gpu::destroy_buffer(r);
    gpu::destroy_sampler(b->default_sampler);
    // The dummy texture goes here with the rest. Images wrapped with NVSG_IMAGE_NODELETE survive,
    // as release_texture leaves them to their owner.
    for (int i = 0; i < b->texture_count; ++i)
        if (b->textures[i].id != 0) release_texture(&b->textures[i]);
    std::free(b->textures);
    b->calls.release();
    b->paths.release();
    b->verts.release();
    b->uniforms.release();
    delete b;
}

// The user pointer is cast unchecked, so a context passed in must come from nvgCreateSokol.
Backend* backend_of(NVGcontext* ctx) {
    return ctx ? static_cast<Backend*>(nvgInternalParams(ctx)->userPtr) : nullptr;
}

} // namespace
} // namespace orvaneui::detail

using orvaneui::detail::Backend;

NVGcontext* nvgCreateSokol(int flags) {
    auto* b = new (std::nothrow) Backend();
    if (!b) return nullptr;
    b->flags = flags;
    // The same flag is given to NanoVG, which then generates the fringe vertices, and kept for
    // flush_fill, which draws them.
    b->edge_antialias = (flags & NVSG_ANTIALIAS) != 0;
    NVGparams params{};
    params.userPtr = b;
    params.edgeAntiAlias = b->edge_antialias ? 1 : 0;
    params.renderCreate = orvaneui::detail::render_create;
    params.renderCreateTexture = orvaneui::detail::render_create_texture;
    params.renderDeleteTexture = orvaneui::detail::render_delete_texture;
    params.renderUpdateTexture = orvaneui::detail::render_update_texture;
    params.renderGetTextureSize = orvaneui::detail::render_get_texture_size;
    params.renderViewport = orvaneui::detail::render_viewport;
    params.renderCancel = orvaneui::detail::render_cancel;
    params.renderFlush = orvaneui::detail::render_flush;
    params.renderFill = orvaneui::detail::render_fill;
    params.renderStroke = orvaneui::detail::render_stroke;
    params.renderTriangles = orvaneui::detail::render_triangles;
    params.renderDelete = orvaneui::detail::render_delete;
    // On failure NanoVG has already called render_delete, which freed b.
    return nvgCreateInternal(&params);
}

void nvgDeleteSokol(NVGcontext* ctx) {
    // This ends in render_delete, which frees the backend with its textures, so image ids of this
    // context mean nothing afterwards.
    if (ctx) nvgDeleteInternal(ctx);
}

// Wraps an existing image as a NanoVG texture and returns its id, or 0 on failure. No CPU copy is
// made, so flushes do not upload to it and render_update_texture refuses it. A sampler of 0
// selects the default one when the texture is bound.
int nvsgCreateImageFromHandle(NVGcontext* ctx, std::uint32_t image, std::uint32_t sampler, int width, int height,
                              int flags) {
    Backend* b = orvaneui::detail::backend_of(ctx);
    if (!b) return 0;
    orvaneui::detail::TextureRec* tex = orvaneui::detail::alloc_texture(b);
    if (!tex) return 0;
    tex->image = orvaneui::gpu::Image{image};
    tex->sampler = orvaneui::gpu::Sampler{sampler};
    tex->width = width;
    tex->height = height;
    tex->type = NVG_TEXTURE_RGBA;
    tex->flags = flags;
    tex->owns_image = (flags & NVSG_IMAGE_NODELETE) == 0;
    tex->view = orvaneui::gpu::make_view({orvaneui::gpu::ViewKind::Texture, tex->image, nullptr});
    return tex->id;
}

// Records a clear to transparent in order with the other calls; nothing is cleared until the
// flush. The rectangle, in pass pixels from the top left, also becomes the scissor of all calls
// recorded after it, until another clear or the next viewport call. An empty rectangle changes
// nothing.
void nvsgClearRect(NVGcontext* ctx, int x, int y, int width, int height) {
    Backend* b = orvaneui::detail::backend_of(ctx);
    if (!b || width <= 0 || height <= 0 || !b->calls.reserve_for(1, 128)) return;
    orvaneui::detail::Call* c = &b->calls.data[b->calls.count++];
    *c = orvaneui::detail::Call{};
    c->type = orvaneui::detail::CallType::Clear;
    const int rect[4] = {x, y, width, height};
    std::memcpy(c->scissor, rect, sizeof rect);
    std::memcpy(b->scissor, rect, sizeof rect);
}

// Gives the image's handle without giving it away: it lives as long as the texture does. Pixels
// changed since the last drawing flush are not in it yet.
std::uint32_t nvsgImageHandle(NVGcontext* ctx, int image) {
    Backend* b = orvaneui::detail::backend_of(ctx);
    if (!b) return 0;
    orvaneui::detail::TextureRec* tex = orvaneui::detail::find_texture(b, image);
    return tex ? tex->image.id : 0;
}
