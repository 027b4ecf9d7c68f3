// GPU layer set-up and shutdown, the host allocator and logger, and the GL
// tokens of the layer's enums.
#include "gpu/gpu_state.hpp"

#include "orvaneui/log.hpp"

#include <cstdlib>
#include <string>

namespace orvaneui::gpu {
namespace detail {

// The one State is built on first use and later reset by assignment, so references to it stay good
// across setup and shutdown, though its contents change.
State& state() {
    static State s;
    return s;
}

// The allocator is read from the state on each call, so memory must be freed while the same
// description is still in place. setup and shutdown order their steps around this.
void* mem_alloc(std::size_t size) {
    const Allocator& a = state().desc.allocator;
    return a.alloc ? a.alloc(size, a.user) : std::malloc(size);
}

void mem_free(void* ptr) {
    if (!ptr) return;
    const Allocator& a = state().desc.allocator;
    if (a.free) a.free(ptr, a.user);
    else std::free(ptr);
}

void report(LogLevel level, const char* message) {
    const Logger& l = state().desc.logger;
    if (l.func) l.func(level, message, l.user);
}

// Builds text such as "gpu: shader link failed 'name': log". A null label and a null or empty
// detail are left out along with their punctuation.
void report_labelled(LogLevel level, const char* what, const char* label, const char* detail) {
    std::string text = "gpu: ";
    text += what;
    if (label) { text += " '"; text += label; text += "'"; }
    if (detail && *detail) { text += ": "; text += detail; }
    report(level, text.c_str());
}

GLenum gl_compare(CompareFunc f) {
    switch (f) {
    case CompareFunc::Never: return GL_NEVER;
    case CompareFunc::Less: return GL_LESS;
    case CompareFunc::Equal: return GL_EQUAL;
    case CompareFunc::LessEqual: return GL_LEQUAL;
    case CompareFunc::Greater: return GL_GREATER;
    case CompareFunc::NotEqual: return GL_NOTEQUAL;
    case CompareFunc::GreaterEqual: return GL_GEQUAL;
    case CompareFunc::Always: return GL_ALWAYS;
    }
    // Reached only by a value outside the enum; the depth or stencil test then passes.
    return GL_ALWAYS;
}

GLenum gl_stencil_op(StencilOp op) {
    switch (op) {
    case StencilOp::Keep: return GL_KEEP;
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Replace: return GL_REPLACE;
    // GL_INCR and GL_DECR stop at the ends of the stencil range; the wrapping forms have tokens of
    // their own.
    case StencilOp::IncrClamp: return GL_INCR;
    case StencilOp::DecrClamp: return GL_DECR;
    case StencilOp::Invert: return GL_INVERT;
    case StencilOp::IncrWrap: return GL_INCR_WRAP;
    case StencilOp::DecrWrap: return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

GLenum gl_blend_factor(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturated: return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
}

GLenum gl_blend_op(BlendOp op) {
    switch (op) {
    case BlendOp::Add: return GL_FUNC_ADD;
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    }
    return GL_FUNC_ADD;
}

// Skips the GL call when the cache already holds the name. A direct glBindBuffer on this target
// elsewhere would leave the cache wrong and make later calls skip needed binds.
void bind_array_buffer(GLuint gl) {
    State& s = state();
    if (s.cache.array_buffer == gl) return;
    glBindBuffer(GL_ARRAY_BUFFER, gl);
    s.cache.array_buffer = gl;
}

// On return the unit is active even when the texture was already bound, so callers can go straight
// on to texture calls. unit indexes the cache unchecked and must be below kMaxTextureBindings.
void bind_texture_unit(int unit, GLuint texture) {
    State& s = state();
    if (s.cache.active_unit != unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        s.cache.active_unit = unit;
    }
    if (s.cache.textures[unit] != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        s.cache.textures[unit] = texture;
    }
}

} // namespace detail

using namespace detail;

void log_to_framework(LogLevel level, const char* message, void*) {
    // Levels other than Error and Warn are passed on as Info.
    orvaneui::LogLevel l = level == LogLevel::Error  ? orvaneui::LogLevel::Error
                           : level == LogLevel::Warn ? orvaneui::LogLevel::Warn
                                                     : orvaneui::LogLevel::Info;
    orvaneui::detail::log_msg(l, message);
}

bool setup(const Desc& desc) {
    State& s = state();
    // Shutting down first frees the old pools through the old allocator, before the new
    // description replaces it.
    if (s.valid) shutdown();
    s = State();
    // Stored before the checks below because report finds its logger here.
    s.desc = desc;
    // Half a pair would mix a custom allocator with malloc or free on the same block, so both
    // callbacks are dropped and the standard ones used.
    if ((desc.allocator.alloc == nullptr) != (desc.allocator.free == nullptr)) s.desc.allocator = Allocator{};
    const GLubyte* version = glGetString(GL_VERSION);
    GLint major = 0, minor = 0;
    if (version) {
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
    }
    // A null version string means that no context is current. Contexts older than 3.0 do not know
    // the version queries and leave the zeros, so they fail too; 3.2 is refused, 4.0 accepted.
    if (!version || major < 3 || (major == 3 && minor < 3)) {
        report(LogLevel::Error, "gpu: setup needs a current OpenGL 3.3 core context");
        return false;
    }
    // The chain stops at the first failure. Releasing all six pools afterwards is fine, since a
    // pool that was not initialised holds null pointers and releasing it does nothing.
    bool pools = s.buffers.init(desc.buffer_pool_size) && s.images.init(desc.image_pool_size) &&
                 s.views.init(desc.view_pool_size) && s.samplers.init(desc.sampler_pool_size) &&
                 s.shaders.init(desc.shader_pool_size) && s.pipelines.init(desc.pipeline_pool_size);
    if (!pools) {
        report(LogLevel::Error, "gpu: setup could not allocate its resource pools");
        s.buffers.release(); s.images.release(); s.views.release();
        s.samplers.release(); s.shaders.release(); s.pipelines.release();
        return false;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.max_texture_size);
    // A core context has no default vertex array, so attribute pointers and draws need this one.
    glGenVertexArrays(1, &s.vao);
    while (glGetError() != GL_NO_ERROR) {}
    // Set last, because the make functions refuse to work until it is true.
    s.valid = true;
    return true;
}

void shutdown() {
    State& s = state();
    if (!s.valid) return;
    // Destroying a record resets its slot in place, so the loops can go on while they free.
    // Pipelines go before the shaders they name, and views before their images, so that
    // framebuffers let go of depth images first.
    s.pipelines.for_each_live([](PipelineRec& p) { destroy_pipeline(Pipeline{p.id}); });
    s.shaders.for_each_live([](ShaderRec& r) { destroy_shader(Shader{r.id}); });
    s.views.for_each_live([](ViewRec& r) { destroy_view(View{r.id}); });
    s.images.for_each_live([](ImageRec& r) { destroy_image(Image{r.id}); });
    s.samplers.for_each_live([](SamplerRec& r) { destroy_sampler(Sampler{r.id}); });
    s.buffers.for_each_live([](BufferRec& r) { destroy_buffer(Buffer{r.id}); });
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    // The pools must be released before the state is reset, since mem_free still needs the
    // allocator in the description.
    s.buffers.release(); s.images.release(); s.views.release();
    s.samplers.release(); s.shaders.release(); s.pipelines.release();
    s = State();
}

bool is_valid() { return state().valid; }

FrameStats stats() { return state().stats; }

} // namespace orvaneui::gpu
