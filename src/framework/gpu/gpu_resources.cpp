// GPU layer resources: buffers, images, views, samplers, shaders and
// pipelines, with their state queries.
#include "gpu/gpu_state.hpp"

#include <cstring>
#include <string>

namespace orvaneui::gpu {

using namespace detail;

namespace {

// GL can hold several error flags at once, so this reads until none is left. Creation code calls
// it twice: first to drop errors left by earlier calls, then to learn whether its own calls
// failed.
bool drain_gl_errors() {
    bool any = false;
    while (glGetError() != GL_NO_ERROR) any = true;
    return any;
}

GLenum gl_buffer_usage(BufferUsage u) {
    switch (u) {
    case BufferUsage::Immutable: return GL_STATIC_DRAW;
    case BufferUsage::Dynamic: return GL_DYNAMIC_DRAW;
    case BufferUsage::Stream: return GL_STREAM_DRAW;
    }
    return GL_STATIC_DRAW;
}

// All zeros means that there is no GL format; make_image tests internal for that. texel_bytes is
// the size of one pixel in client memory, from which the expected data size is worked out.
struct TexFormat {
    GLenum internal = 0, format = 0, type = 0;
    int texel_bytes = 0;
};

TexFormat tex_format(PixelFormat f) {
    switch (f) {
    case PixelFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1};
    case PixelFormat::RGBA8: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
    // Storage is the same as for RGBA8. Only the channel order read from client memory differs,
    // and GL swaps it during the upload.
    case PixelFormat::BGRA8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4};
    case PixelFormat::Depth: return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4};
    case PixelFormat::DepthStencil: return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4};
    case PixelFormat::None: break;
    }
    return {};
}

GLint gl_wrap(Wrap w) {
    switch (w) {
    case Wrap::Repeat: return GL_REPEAT;
    case Wrap::ClampToEdge: return GL_CLAMP_TO_EDGE;
    case Wrap::MirroredRepeat: return GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

// Returns 0 on failure, with the compiler log in error, cut to fit the buffer; on success error is
// left alone. The source must be null-terminated because no length is passed.
GLuint compile_stage(GLenum kind, const char* source, std::string& error) {
    GLuint sh = glCreateShader(kind);
    glShaderSource(sh, 1, &source, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetShaderInfoLog(sh, sizeof(buf) - 1, nullptr, buf);
        error = buf;
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

// Zero marks an unused attribute slot, which is how make_pipeline finds out whether a layout has
// any attribute.
int vertex_components(VertexFormat f) {
    switch (f) {
    case VertexFormat::Float2: return 2;
    case VertexFormat::Float3: return 3;
    case VertexFormat::Float4: return 4;
    case VertexFormat::Invalid: break;
    }
    return 0;
}

// Folds the stride and then each attribute slot, unused ones included, into one number. An
// attribute at offset 8 contributes its format in the upper 32 bits and 8 in the lower; the
// multiplication before each step makes slot order count.
std::uint64_t layout_key_of(const PipelineDesc& d) {
    std::uint64_t key = std::uint64_t(std::uint32_t(d.vertex_stride));
    for (const VertexAttrDesc& a : d.attrs)
        key = key * 1099511628211ull ^ (std::uint64_t(a.format) << 32 | std::uint32_t(a.offset));
    return key | 1; // never 0, which the cache uses for "nothing set"
}

} // namespace

// --- buffers -------------------------------------------------------------------

Buffer make_buffer(const BufferDesc& desc) {
    // An empty handle comes back only when the layer is not set up or the pool is full. Later
    // failures return a real handle whose record is Failed, so the caller can query it and must
    // still destroy it to free the slot.
    State& s = state();
    if (!s.valid) return {};
    BufferRec* b = s.buffers.alloc();
    if (!b) { report_labelled(LogLevel::Error, "buffer pool exhausted", desc.label, nullptr); return {}; }
    // A size of 0 means the size of the data: 48 bytes of data make a 48-byte buffer. With size 64
    // and the same data, the last 16 bytes stay undefined.
    std::size_t size = desc.size ? desc.size : desc.data_size;
    b->size = size;
    b->usage = desc.usage;
    // Immutable needs its data now because update_buffer and append_buffer refuse such buffers
    // later.
    if (size == 0 || (desc.usage == BufferUsage::Immutable && !desc.data) || desc.data_size > size) {
        report_labelled(LogLevel::Error, "invalid buffer description", desc.label, nullptr);
        b->state = ResourceState::Failed;
        return Buffer{b->id};
    }
    drain_gl_errors();
    glGenBuffers(1, &b->gl);
    bind_array_buffer(b->gl);
    // The full size is allocated without data, because the initial data may be shorter and
    // glBufferData would read size bytes from it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size), nullptr, gl_buffer_usage(desc.usage));
    if (desc.data && desc.data_size) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(desc.data_size), desc.data);
    if (drain_gl_errors()) {
        report_labelled(LogLevel::Error, "buffer creation failed", desc.label, nullptr);
        // The GL name stays in the record, so destroy_buffer still deletes it.
        b->state = ResourceState::Failed;
    } else {
        b->state = ResourceState::Valid;
    }
    return Buffer{b->id};
}

void destroy_buffer(Buffer buf) {
    State& s = state();
    BufferRec* b = s.buffers.lookup(buf.id);
    if (!b) return;
    if (b->gl) {
        // GL may hand the deleted name to the next buffer. If the cache kept it, bind_array_buffer
        // would take the new buffer for bound and skip the bind.
        if (s.cache.array_buffer == b->gl) s.cache.array_buffer = 0;
        if (s.cache.vertex_buffer == b->gl) { s.cache.vertex_buffer = 0; s.cache.vertex_key = 0; }
        glDeleteBuffers(1, &b->gl);
    }
    s.buffers.free(b);
}

// Writes from offset 0. Data shorter than the buffer is accepted, but the bytes after it become
// undefined, since the old storage is dropped.
void update_buffer(Buffer buf, const void* data, std::size_t size) {
    BufferRec* b = state().buffers.lookup(buf.id);
    if (!b || b->state != ResourceState::Valid || !data) return;
    if (b->usage == BufferUsage::Immutable || size > b->size) {
        report(LogLevel::Error, "gpu: update_buffer on an immutable buffer or with too much data");
        return;
    }
    bind_array_buffer(b->gl);
    // Orphan first: draws still reading the old content keep it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b->size), nullptr, gl_buffer_usage(b->usage));
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(size), data);
}

// Uses the same rounding and comparison as append_buffer. With 96 of 100 bytes used, 5 more round
// up to 8 and 104 overflows, while 4 fit exactly. An unknown handle gives false.
bool query_buffer_will_overflow(Buffer buf, std::size_t size) {
    BufferRec* b = state().buffers.lookup(buf.id);
    if (!b) return false;
    return b->append_pos + ((size + 3) & ~std::size_t(3)) > b->size;
}

bool query_buffer_overflow(Buffer buf) {
    BufferRec* b = state().buffers.lookup(buf.id);
    return b && b->overflow;
}

// Returns the byte offset of the written data. Failure returns 0, which is also the offset of a
// first append; query_buffer_overflow tells whether room ran out.
int append_buffer(Buffer buf, const void* data, std::size_t size) {
    BufferRec* b = state().buffers.lookup(buf.id);
    if (!b || b->state != ResourceState::Valid || b->usage == BufferUsage::Immutable) return 0;
    // Rounding up to 4 keeps the returned offsets aligned: 10 bytes at position 0 move the
    // position to 12, where the next append starts. The 2 padding bytes are not written.
    std::size_t padded = (size + 3) & ~std::size_t(3);
    if (b->append_pos + padded > b->size) {
        // The position does not move, so a smaller append can still succeed after a refused one;
        // that success does not clear the flag.
        b->overflow = true;
        report(LogLevel::Error, "gpu: append_buffer overflow");
        return 0;
    }
    std::size_t offset = b->append_pos;
    bind_array_buffer(b->gl);
    // The storage is kept across frames: orphaning it would make the driver
    // allocate (and zero) the whole buffer again every frame. A plain
    // sub-data write is ordered after the draws that still read the range.
    if (size) glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(size), data);
    b->append_pos = offset + padded;
    return int(offset);
}

// --- images ------------------------------------------------------------------

Image make_image(const ImageDesc& desc) {
    State& s = state();
    if (!s.valid) return {};
    ImageRec* img = s.images.alloc();
    if (!img) { report_labelled(LogLevel::Error, "image pool exhausted", desc.label, nullptr); return {}; }
    // The description is recorded before it is checked, so a failed image still reports its
    // requested width and height.
    img->width = desc.width;
    img->height = desc.height;
    img->format = desc.format;
    img->usage = desc.usage;
    img->mip_levels = desc.mip_levels < 1 ? 1 : desc.mip_levels;
    TexFormat tf = tex_format(desc.format);
    bool depth = desc.format == PixelFormat::Depth || desc.format == PixelFormat::DepthStencil;
    // The format must be known, both sides must lie between 1 and the GL limit, multisampling is
    // refused, and a depth format must come with the depth-stencil usage and the other way round.
    bool ok = tf.internal != 0 && desc.width > 0 && desc.height > 0 && desc.width <= s.max_texture_size &&
              desc.height <= s.max_texture_size && desc.sample_count <= 1 &&
              (depth == (desc.usage == ImageUsage::DepthStencilAttachment));
    // Negative sides count as 0, since converting them to size_t would give huge values. A 256 by
    // 128 RGBA8 image comes to 256 * 128 * 4 = 131072 bytes, and initial data must match that
    // exactly.
    std::size_t bytes = std::size_t(desc.width > 0 ? desc.width : 0) * std::size_t(desc.height > 0 ? desc.height : 0) *
                        std::size_t(tf.texel_bytes);
    if (ok && desc.data && desc.data_size != bytes) ok = false;
    if (!ok) {
        report_labelled(LogLevel::Error, "invalid image description", desc.label, nullptr);
        img->state = ResourceState::Failed;
        return Image{img->id};
    }
    // A texture passed in stays the caller's property: owns_gl keeps destroy_image from deleting
    // it, and bytes stays 0, which keeps it out of the image statistics.
    if (desc.gl_texture) {
        img->gl = desc.gl_texture;
        img->owns_gl = false;
        img->state = ResourceState::Valid;
        return Image{img->id};
    }
    drain_gl_errors();
    glGenTextures(1, &img->gl);
    bind_texture_unit(0, img->gl);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Limits the texture to the levels allocated below; one level gives a maximum of 0. GL's
    // default maximum is far higher and would count the absent levels when a mipmapping filter is
    // used.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, img->mip_levels - 1);
    // Rows are tightly packed. With GL's default alignment of 4, a 5-pixel R8 row would be read as
    // 8 bytes, running past the end of the data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    int w = desc.width, h = desc.height;
    // Each level halves the one before, rounding down but not below 1: 5x3, 2x1, 1x1. Only level 0
    // receives data; the others are storage with undefined content.
    for (int level = 0; level < img->mip_levels; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GLint(tf.internal), w, h, 0, tf.format, tf.type,
                     level == 0 ? desc.data : nullptr);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    if (drain_gl_errors()) {
        report_labelled(LogLevel::Error, "image creation failed", desc.label, nullptr);
        img->state = ResourceState::Failed;
    } else {
        img->state = ResourceState::Valid;
        // Nonzero bytes mark an image that was counted here. destroy_image relies on this to take
        // back exactly what was added, and nothing for failed or wrapped images.
        img->bytes = bytes;
        ++s.stats.images_alive;
        s.stats.image_bytes += bytes;
    }
    return Image{img->id};
}

void destroy_image(Image image) {
    State& s = state();
    ImageRec* img = s.images.lookup(image.id);
    if (!img) return;
    if (img->gl) {
        // The texture may be cached on several units, so all are searched. A stale entry would
        // hide a needed bind once GL reuses the name.
        for (int u = 0; u < kMaxTextureBindings; ++u)
            if (s.cache.textures[u] == img->gl) s.cache.textures[u] = 0;
        if (img->owns_gl) glDeleteTextures(1, &img->gl);
    }
    if (img->bytes) {
        --s.stats.images_alive;
        s.stats.image_bytes -= img->bytes;
    }
    s.images.free(img);
}

// Replaces the whole of level 0 and leaves other levels alone. The size must equal the full level,
// so partial updates are refused.
void update_image(Image image, const void* data, std::size_t size) {
    State& s = state();
    ImageRec* img = s.images.lookup(image.id);
    if (!img || img->state != ResourceState::Valid || !data) return;
    TexFormat tf = tex_format(img->format);
    if ((img->usage != ImageUsage::Dynamic && img->usage != ImageUsage::Stream) ||
        size != std::size_t(img->width) * std::size_t(img->height) * std::size_t(tf.texel_bytes)) {
        report(LogLevel::Error, "gpu: update_image on a non-dynamic image or with the wrong size");
        return;
    }
    // This also makes unit 0 active, which the upload needs because it writes to the texture bound
    // on the active unit.
    bind_texture_unit(0, img->gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img->width, img->height, tf.format, tf.type, data);
    ++s.stats.uploads;
}

int image_width(Image image) {
    ImageRec* img = state().images.lookup(image.id);
    return img ? img->width : 0;
}

int image_height(Image image) {
    ImageRec* img = state().images.lookup(image.id);
    return img ? img->height : 0;
}

// Unlike the size queries, this gives 0 for a failed image too, even if its record holds a GL
// name.
unsigned gl_texture_of(Image image) {
    ImageRec* img = state().images.lookup(image.id);
    return img && img->state == ResourceState::Valid ? img->gl : 0;
}

// --- views -------------------------------------------------------------------

View make_view(const ViewDesc& desc) {
    State& s = state();
    if (!s.valid) return {};
    ViewRec* v = s.views.alloc();
    if (!v) { report_labelled(LogLevel::Error, "view pool exhausted", desc.label, nullptr); return {}; }
    v->kind = desc.kind;
    // The view keeps a handle, not a pointer, and does not keep the image alive. Once the image is
    // destroyed, looking up this handle finds nothing.
    v->image = desc.image;
    ImageRec* img = s.images.lookup(desc.image.id);
    bool ok = img && img->state == ResourceState::Valid;
    // Attachment views need an image of the matching usage. Texture views take anything except
    // depth-stencil images, so a colour attachment can be rendered to and then sampled.
    if (ok && desc.kind == ViewKind::ColorAttachment) ok = img->usage == ImageUsage::ColorAttachment;
    if (ok && desc.kind == ViewKind::DepthStencilAttachment) ok = img->usage == ImageUsage::DepthStencilAttachment;
    if (ok && desc.kind == ViewKind::Texture) ok = img->usage != ImageUsage::DepthStencilAttachment;
    if (!ok) report_labelled(LogLevel::Error, "view of a missing or unsuitable image", desc.label, nullptr);
    v->state = ok ? ResourceState::Valid : ResourceState::Failed;
    return View{v->id};
}

void destroy_view(View view) {
    State& s = state();
    ViewRec* v = s.views.lookup(view.id);
    if (!v) return;
    if (v->fbo) glDeleteFramebuffers(1, &v->fbo);
    // A framebuffer that still holds the depth image keeps its storage alive
    // after the image is deleted: detach it there.
    if (v->kind == ViewKind::DepthStencilAttachment) {
        GLint bound = 0;
        // Read after the deletion above: if that framebuffer was bound, GL has already fallen back
        // to 0, so the restore below does not bind a deleted name.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        s.views.for_each_live([&](ViewRec& c) {
            if (c.fbo == 0 || c.fbo_depth_view != view.id) return;
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.fbo);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
            c.fbo_depth_view = 0;
        });
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(bound));
    }
    s.views.free(v);
}

// --- samplers ----------------------------------------------------------------

Sampler make_sampler(const SamplerDesc& desc) {
    State& s = state();
    if (!s.valid) return {};
    SamplerRec* r = s.samplers.alloc();
    if (!r) { report_labelled(LogLevel::Error, "sampler pool exhausted", desc.label, nullptr); return {}; }
    // A bound sampler object overrides the texture's own filter and wrap settings, which is why
    // make_image sets none.
    glGenSamplers(1, &r->gl);
    // Mipmaps are never generated, so the mipmap filter has nothing to choose
    // between and minification filters level 0 alone.
    glSamplerParameteri(r->gl, GL_TEXTURE_MIN_FILTER, desc.min_filter == Filter::Linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(r->gl, GL_TEXTURE_MAG_FILTER, desc.mag_filter == Filter::Linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(r->gl, GL_TEXTURE_WRAP_S, gl_wrap(desc.wrap_u));
    glSamplerParameteri(r->gl, GL_TEXTURE_WRAP_T, gl_wrap(desc.wrap_v));
    r->state = ResourceState::Valid;
    return Sampler{r->id};
}

void destroy_sampler(Sampler smp) {
    State& s = state();
    SamplerRec* r = s.samplers.lookup(smp.id);
    if (!r) return;
    // One sampler can serve several units, so each cached unit is checked before the name is
    // released for reuse.
    for (int u = 0; u < kMaxTextureBindings; ++u)
        if (s.cache.samplers[u] == r->gl) s.cache.samplers[u] = 0;
    glDeleteSamplers(1, &r->gl);
    s.samplers.free(r);
}

// --- shaders -----------------------------------------------------------------

Shader make_shader(const ShaderDesc& desc) {
    State& s = state();
    if (!s.valid) return {};
    ShaderRec* r = s.shaders.alloc();
    if (!r) { report_labelled(LogLevel::Error, "shader pool exhausted", desc.label, nullptr); return {}; }
    // Failed is set up front so that each early return below leaves the record in the right state;
    // only the end of the function changes it to Valid.
    r->state = ResourceState::Failed;
    if (!desc.vertex_source || !desc.fragment_source) {
        report_labelled(LogLevel::Error, "shader without source", desc.label, nullptr);
        return Shader{r->id};
    }
    std::string error;
    GLuint vs = compile_stage(GL_VERTEX_SHADER, desc.vertex_source, error);
    // The fragment stage is compiled only after the vertex stage succeeds, so error holds the log
    // of the first stage that failed.
    GLuint fs = vs ? compile_stage(GL_FRAGMENT_SHADER, desc.fragment_source, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        report_labelled(LogLevel::Error, "shader compilation failed", desc.label, error.c_str());
        return Shader{r->id};
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Attribute locations take effect at link time, so they must be bound before glLinkProgram.
    // Slot i of the names becomes location i.
    for (int i = 0; i < kMaxVertexAttributes; ++i)
        if (desc.attribute_names[i]) glBindAttribLocation(prog, GLuint(i), desc.attribute_names[i]);
    glLinkProgram(prog);
    // Detached, the stages go now: an attached stage keeps its compiled form
    // (megabytes of IR on Mesa) for as long as the program lives.
    glDetachShader(prog, vs);
    glDetachShader(prog, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetProgramInfoLog(prog, sizeof(buf) - 1, nullptr, buf);
        glDeleteProgram(prog);
        report_labelled(LogLevel::Error, "shader link failed", desc.label, buf);
        return Shader{r->id};
    }
    r->program = prog;
    for (int i = 0; i < kMaxUniformBlocks; ++i) {
        const UniformBlockDesc& ub = desc.uniform_blocks[i];
        r->block_size[i] = ub.size;
        // GL ignores uniform writes to location -1, so an absent block, or one whose name the
        // linker dropped, is harmless to upload to.
        r->block_location[i] = -1;
        if (ub.size == 0) continue;
        // 16 bytes is one vec4. A block of 64 bytes passes, while 72 leaves a remainder of 8 and
        // fails the whole shader.
        if (ub.size % 16 != 0 || !ub.glsl_name) {
            report_labelled(LogLevel::Error, "uniform block size must be a multiple of 16", desc.label, nullptr);
            glDeleteProgram(prog);
            r->program = 0;
            return Shader{r->id};
        }
        r->block_location[i] = glGetUniformLocation(prog, ub.glsl_name);
    }
    // glUniform1i writes to the program in use, so this one must be current first. The cache is
    // told, and its pipeline is forgotten because that pipeline's program may no longer be the
    // current one.
    glUseProgram(prog);
    s.cache.program = prog;
    s.cache.pipeline = 0;
    for (int i = 0; i < kMaxTextureBindings; ++i) {
        if (!desc.textures[i].glsl_name) continue;
        GLint loc = glGetUniformLocation(prog, desc.textures[i].glsl_name);
        // Texture slot i reads from texture unit i for the life of the program, so this is set
        // once here.
        if (loc >= 0) glUniform1i(loc, i);
        // A named slot counts as used even when the linker removed its sampler.
        r->texture_used[i] = true;
    }
    r->state = ResourceState::Valid;
    return Shader{r->id};
}

void destroy_shader(Shader shd) {
    State& s = state();
    ShaderRec* r = s.shaders.lookup(shd.id);
    if (!r) return;
    if (r->program) {
        // The pipeline entry goes too, because an entry left there would claim that its program is
        // still in use.
        if (s.cache.program == r->program) { s.cache.program = 0; s.cache.pipeline = 0; }
        glDeleteProgram(r->program);
    }
    s.shaders.free(r);
}

// --- pipelines ---------------------------------------------------------------

Pipeline make_pipeline(const PipelineDesc& desc) {
    State& s = state();
    if (!s.valid) return {};
    PipelineRec* p = s.pipelines.alloc();
    if (!p) { report_labelled(LogLevel::Error, "pipeline pool exhausted", desc.label, nullptr); return {}; }
    // Counted before validation, so failed pipelines are included; destroy_pipeline takes them off
    // the live count in the same way.
    ++s.stats.pipelines_made;
    ++s.stats.pipelines_alive;
    p->shader = desc.shader;
    // No GL object is made: a pipeline is a checked copy of its description. The label is cleared
    // because its string belongs to the caller and may not outlive this call.
    p->desc = desc;
    p->desc.label = nullptr;
    p->layout_key = layout_key_of(desc);
    ShaderRec* shd = s.shaders.lookup(desc.shader.id);
    bool ok = shd && shd->state == ResourceState::Valid && desc.vertex_stride > 0;
    if (ok) {
        bool any = false;
        // At least one slot must hold a real format; gaps between used slots are allowed.
        for (const VertexAttrDesc& a : desc.attrs) any = any || vertex_components(a.format) > 0;
        ok = any;
    }
    if (!ok) report_labelled(LogLevel::Error, "pipeline with an invalid shader or vertex layout", desc.label, nullptr);
    p->state = ok ? ResourceState::Valid : ResourceState::Failed;
    return Pipeline{p->id};
}

void destroy_pipeline(Pipeline pip) {
    State& s = state();
    PipelineRec* p = s.pipelines.lookup(pip.id);
    if (!p) return;
    // current points straight into the pool, and the slot may soon hold another pipeline, so it
    // must be dropped before the record is freed.
    if (s.current == p) { s.current = nullptr; s.pipeline_ok = false; }
    if (s.cache.pipeline == p->id) s.cache.pipeline = 0;
    --s.stats.pipelines_alive;
    s.pipelines.free(p);
}

// --- queries -----------------------------------------------------------------

template <class Rec>
static ResourceState state_of(const Pool<Rec>& pool, std::uint32_t id) {
    // Invalid covers empty handles, destroyed resources and a layer that is not set up, since the
    // lookup finds no record in each case. Failed means that the record exists but creation did
    // not succeed.
    Rec* r = pool.lookup(id);
    return r ? r->state : ResourceState::Invalid;
}

ResourceState query_buffer_state(Buffer b) { return state_of(state().buffers, b.id); }
ResourceState query_image_state(Image i) { return state_of(state().images, i.id); }
ResourceState query_view_state(View v) { return state_of(state().views, v.id); }
ResourceState query_sampler_state(Sampler s) { return state_of(state().samplers, s.id); }
ResourceState query_shader_state(Shader s) { return state_of(state().shaders, s.id); }
ResourceState query_pipeline_state(Pipeline p) { return state_of(state().pipelines, p.id); }

namespace detail {
// Gives code outside this source file access to the helper in the unnamed namespace.
int vertex_components_of(VertexFormat f) { return vertex_components(f); }
} // namespace detail

} // namespace orvaneui::gpu
