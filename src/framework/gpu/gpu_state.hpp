// Internal state of the GPU layer: resource pools with generation-checked ids,
// the records behind each handle, and the GL state cache of the open pass.
#pragma once

#include "gpu/gl_api.hpp"
#include "gpu/gpu.hpp"

#include <cstdint>
#include <new>

namespace orvaneui::gpu::detail {

// --- pools -------------------------------------------------------------------
// An id is (generation << 16) | (slot index + 1); generations skip 0, so a
// stale id never matches a reused slot until 65,535 reuses later.

constexpr std::uint32_t kSlotMask = 0xFFFF;

void* mem_alloc(std::size_t size);
void mem_free(void* ptr);

template <class T>
class Pool {
public:
    bool init(int size) {
        if (size < 1 || size > int(kSlotMask)) return false;
        slots_ = static_cast<T*>(mem_alloc(sizeof(T) * std::size_t(size)));
        free_ = static_cast<int*>(mem_alloc(sizeof(int) * std::size_t(size)));
        gens_ = static_cast<std::uint16_t*>(mem_alloc(sizeof(std::uint16_t) * std::size_t(size)));
        if (!slots_ || !free_ || !gens_) { release(); return false; }
        size_ = size;
        for (int i = 0; i < size; ++i) {
            new (&slots_[i]) T();
            gens_[i] = 0;
            free_[i] = size - 1 - i; // pop gives the lowest index first
        }
        free_count_ = size;
        return true;
    }
    void release() {
        if (slots_) for (int i = 0; i < size_; ++i) slots_[i].~T();
        mem_free(slots_);
        mem_free(free_);
        mem_free(gens_);
        slots_ = nullptr; free_ = nullptr; gens_ = nullptr;
        size_ = 0; free_count_ = 0;
    }
    // A fresh record in state Alloc, or null when the pool is exhausted.
    T* alloc() {
        if (free_count_ == 0) return nullptr;
        int index = free_[--free_count_];
        std::uint16_t gen = std::uint16_t(gens_[index] + 1);
        if (gen == 0) gen = 1;
        gens_[index] = gen;
        T* rec = &slots_[index];
        *rec = T();
        rec->id = (std::uint32_t(gen) << 16) | std::uint32_t(index + 1);
        rec->state = ResourceState::Alloc;
        return rec;
    }
    void free(T* rec) {
        int index = int(rec->id & kSlotMask) - 1;
        *rec = T();
        free_[free_count_++] = index;
    }
    T* lookup(std::uint32_t id) const {
        if (id == 0 || !slots_) return nullptr;
        int index = int(id & kSlotMask) - 1;
        if (index < 0 || index >= size_) return nullptr;
        T* rec = &slots_[index];
        return rec->id == id ? rec : nullptr;
    }
    template <class F>
    void for_each_live(F&& f) {
        for (int i = 0; i < size_; ++i)
            if (slots_[i].id != 0) f(slots_[i]);
    }

private:
    T* slots_ = nullptr;
    int* free_ = nullptr;
    std::uint16_t* gens_ = nullptr;
    int size_ = 0;
    int free_count_ = 0;
};

// --- records -----------------------------------------------------------------

struct BufferRec {
    std::uint32_t id = 0;
    ResourceState state = ResourceState::Initial;
    GLuint gl = 0;
    std::size_t size = 0;
    BufferUsage usage = BufferUsage::Immutable;
    std::size_t append_pos = 0;
    bool overflow = false;
};

struct ImageRec {
    std::uint32_t id = 0;
    ResourceState state = ResourceState::Initial;
    GLuint gl = 0;
    bool owns_gl = true;
    int width = 0;
    int height = 0;
    int mip_levels = 1;
    PixelFormat format = PixelFormat::RGBA8;
    ImageUsage usage = ImageUsage::Immutable;
    std::size_t bytes = 0; // first level, of an image made here; 0 for a wrapped one
};

struct ViewRec {
    std::uint32_t id = 0;
    ResourceState state = ResourceState::Initial;
    ViewKind kind = ViewKind::Texture;
    Image image;
    GLuint fbo = 0;             // colour attachment views: framebuffer made on first pass
    std::uint32_t fbo_depth_view = 0;
};

struct SamplerRec {
    std::uint32_t id = 0;
    ResourceState state = ResourceState::Initial;
    GLuint gl = 0;
};

struct ShaderRec {
    std::uint32_t id = 0;
    ResourceState state = ResourceState::Initial;
    GLuint program = 0;
    std::uint32_t block_size[kMaxUniformBlocks] = {};
    GLint block_location[kMaxUniformBlocks] = {};
    bool texture_used[kMaxTextureBindings] = {};
};

struct PipelineRec {
    std::uint32_t id = 0;
    ResourceState state = ResourceState::Initial;
    Shader shader;
    PipelineDesc desc;
    std::uint64_t layout_key = 0; // stride and attributes: equal keys share vertex setup
};

// --- GL state cache ------------------------------------------------------------
// Valid only inside a pass; begin_pass forgets it because other GL code may
// have run between passes.

struct GlCache {
    std::uint32_t pipeline = 0;
    GLuint program = 0;
    GLuint array_buffer = 0;
    std::uint64_t vertex_key = 0;      // layout key of the attribute pointers set
    GLuint vertex_buffer = 0;
    int vertex_offset = -1;
    GLuint textures[kMaxTextureBindings] = {};
    GLuint samplers[kMaxTextureBindings] = {};
    int active_unit = -1;
    int blend_on = -1;
    std::uint32_t blend_key = 0xFFFFFFFF;
    int stencil_on = -1;
    std::uint64_t stencil_key = ~0ull;
    int depth_on = -1;
    std::uint32_t depth_key = 0xFFFFFFFF;
    int color_mask = -1;
    int cull_on = -1;
};

struct State {
    bool valid = false;
    Desc desc;
    GLint max_texture_size = 0;
    GLuint vao = 0;
    Pool<BufferRec> buffers;
    Pool<ImageRec> images;
    Pool<ViewRec> views;
    Pool<SamplerRec> samplers;
    Pool<ShaderRec> shaders;
    Pool<PipelineRec> pipelines;
    bool in_pass = false;
    bool pass_valid = false;
    int pass_width = 0;
    int pass_height = 0;
    int viewport_width = 0; // the last viewport applied in the pass
    int viewport_height = 0;
    GLuint pass_fbo = 0;
    bool pipeline_ok = false;  // the applied pipeline can draw
    bool bindings_ok = false;  // bindings applied since that pipeline are complete
    PipelineRec* current = nullptr;
    GlCache cache;
    FrameStats stats;
};

State& state();
void report(LogLevel level, const char* message);
void report_labelled(LogLevel level, const char* what, const char* label, const char* detail);

// GL tokens of the layer's enums.
GLenum gl_compare(CompareFunc f);
GLenum gl_stencil_op(StencilOp op);
GLenum gl_blend_factor(BlendFactor f);
GLenum gl_blend_op(BlendOp op);

int vertex_components_of(VertexFormat f);

// Binds through the cache so the pass state stays known.
void bind_array_buffer(GLuint gl);
void bind_texture_unit(int unit, GLuint texture);

} // namespace orvaneui::gpu::detail
