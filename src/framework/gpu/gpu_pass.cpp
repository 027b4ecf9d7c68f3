// GPU layer passes and draws: render targets, viewport and scissor with the
// top-left origin, pipeline state, bindings, uniforms and draw calls.
#include "gpu/gpu_state.hpp"

namespace orvaneui::gpu {

using namespace detail;

namespace {

void set_cap(GLenum cap, bool on, int& cached) {
    // After a call the cached value is 0 or 1, so any other value in it forces the GL call.
    if (cached == int(on)) return;
    if (on) glEnable(cap);
    else glDisable(cap);
    cached = int(on);
}

void skip_pass(const char* why) {
    State& s = state();
    // Only pass_valid drops while in_pass stays set. The pass still has to be closed with
    // end_pass, state calls inside it return early, and its draws are counted as skipped.
    s.pass_valid = false;
    report(LogLevel::Error, why);
}

// The framebuffer of an offscreen pass, made once per colour view and remade
// when the depth-stencil view changes.
GLuint offscreen_framebuffer(ViewRec& color, ViewRec* depth) {
    // The colour view's image must resolve, since cimg is used without a check; both callers look
    // it up first.
    State& s = state();
    ImageRec* cimg = s.images.lookup(color.image.id);
    ImageRec* dimg = depth ? s.images.lookup(depth->image.id) : nullptr;
    std::uint32_t depth_id = depth ? depth->id : 0;
    // The framebuffer is cached in the view record and keyed by the depth view's id, with 0 for no
    // depth.
    if (color.fbo && color.fbo_depth_view == depth_id) return color.fbo;
    if (!color.fbo) glGenFramebuffers(1, &color.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, color.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cimg->gl, 0);
    GLenum attach = dimg && dimg->format == PixelFormat::Depth ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
    // Clears the depth and stencil points together before attaching. Without this, going from a
    // depth-stencil image to a depth-only one would leave the old stencil attached.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    if (dimg) glFramebufferTexture2D(GL_FRAMEBUFFER, attach, GL_TEXTURE_2D, dimg->gl, 0);
    color.fbo_depth_view = depth_id;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &color.fbo);
        // Forgetting the deleted name makes the next call build the framebuffer again instead of
        // returning a dead one.
        color.fbo = 0;
        color.fbo_depth_view = 0;
        return 0;
    }
    return color.fbo;
}

} // namespace

void begin_pass(const PassDesc& desc) {
    State& s = state();
    if (!s.valid) return;
    if (s.in_pass) report(LogLevel::Error, "gpu: begin_pass inside a pass");
    s.in_pass = true;
    s.pass_valid = true;
    s.current = nullptr;
    s.pipeline_ok = false;
    s.bindings_ok = false;
    // Drops what the previous pass recorded, so GL state changed between passes is not mistaken
    // for state that is already set.
    s.cache = GlCache();
    int width = 0, height = 0;
    GLuint fbo = 0;
    // Either attachment selects the offscreen path, but that path requires a colour view, so a
    // depth-stencil view alone skips the pass.
    if (desc.color_attachment.id || desc.depth_stencil_attachment.id) {
        ViewRec* color = s.views.lookup(desc.color_attachment.id);
        ViewRec* depth = desc.depth_stencil_attachment.id ? s.views.lookup(desc.depth_stencil_attachment.id) : nullptr;
        ImageRec* cimg = color ? s.images.lookup(color->image.id) : nullptr;
        bool ok = color && color->state == ResourceState::Valid && color->kind == ViewKind::ColorAttachment &&
                  cimg && cimg->state == ResourceState::Valid;
        if (ok && desc.depth_stencil_attachment.id) {
            ImageRec* dimg = depth ? s.images.lookup(depth->image.id) : nullptr;
            // The depth image must match the colour image's size exactly, because viewport and
            // scissor are taken from the colour image alone.
            ok = depth && depth->state == ResourceState::Valid && depth->kind == ViewKind::DepthStencilAttachment &&
                 dimg && dimg->state == ResourceState::Valid && dimg->width == cimg->width &&
                 dimg->height == cimg->height;
        }
        if (!ok) { skip_pass("gpu: begin_pass with a missing or unsuitable attachment"); return; }
        fbo = offscreen_framebuffer(*color, depth);
        if (!fbo) { skip_pass("gpu: begin_pass could not complete the framebuffer"); return; }
        width = cimg->width;
        height = cimg->height;
    } else {
        width = desc.swapchain.width;
        height = desc.swapchain.height;
        fbo = desc.swapchain.gl_framebuffer;
        if (width < 1 || height < 1) { skip_pass("gpu: begin_pass on an empty swapchain"); return; }
    }
    // The height is kept because every top-left rectangle in the pass is flipped against it.
    s.pass_height = height;
    s.pass_width = width;
    s.viewport_width = width;
    s.viewport_height = height;
    s.pass_fbo = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glBindVertexArray(s.vao);
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor, so the rectangle must cover the whole target before the load
    // actions run; one left over from an earlier pass would limit the clear.
    glScissor(0, 0, width, height);
    GLbitfield clear = 0;
    const PassAction& a = desc.action;
    if (a.color_load == LoadAction::Clear) {
        // Clears also obey the write masks, which the last pipeline may have left partly off. Each
        // mask is therefore opened before its clear, here and for depth and stencil below.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(a.clear_color[0], a.clear_color[1], a.clear_color[2], a.clear_color[3]);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (a.depth_load == LoadAction::Clear) {
        glDepthMask(GL_TRUE);
        glClearDepth(a.clear_depth);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (a.stencil_load == LoadAction::Clear) {
        glStencilMask(0xFF);
        glClearStencil(a.clear_stencil);
        clear |= GL_STENCIL_BUFFER_BIT;
    }
    // Load and DontCare add no bit, so both leave the existing contents alone, and with no bits
    // set there is no clear at all.
    if (clear) glClear(clear);
}

void apply_viewport(int x, int y, int width, int height, bool origin_top_left) {
    State& s = state();
    if (!s.in_pass || !s.pass_valid) return;
    // GL counts y from the bottom, so the flipped y is the distance from the target's bottom to
    // the rectangle's lower edge. In a 600 pixel high pass, y 10 with height 100 gives 600 - 110 =
    // 490.
    int gy = origin_top_left ? s.pass_height - (y + height) : y;
    glViewport(x, gy, width, height);
    s.viewport_width = width;
    s.viewport_height = height;
}

void viewport_size(int& width, int& height) {
    const State& s = state();
    width = s.in_pass && s.pass_valid ? s.viewport_width : 0;
    height = s.in_pass && s.pass_valid ? s.viewport_height : 0;
}

void apply_scissor_rect(int x, int y, int width, int height, bool origin_top_left) {
    State& s = state();
    if (!s.in_pass || !s.pass_valid) return;
    int gy = origin_top_left ? s.pass_height - (y + height) : y;
    // glScissor rejects negative sizes and would keep the old rectangle. Clamping to 0 gives an
    // empty scissor that hides everything instead.
    glScissor(x, gy, width < 0 ? 0 : width, height < 0 ? 0 : height);
}

void clear_rect(int x, int y, int width, int height, bool origin_top_left, const float color[4], float depth,
                std::uint8_t stencil) {
    State& s = state();
    if (!s.in_pass || !s.pass_valid) return;
    // The scissor is not put back afterwards, so later draws stay confined to this rectangle until
    // another one is applied.
    apply_scissor_rect(x, y, width, height, origin_top_left);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color[0], color[1], color[2], color[3]);
    glDepthMask(GL_TRUE);
    glClearDepth(depth);
    glStencilMask(0xFF);
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The masks are no longer what the cached pipeline set.
    s.cache.pipeline = 0;
    s.cache.color_mask = -1;
    // No real key can equal these markers. A depth key is at most 0x107, and a stencil key leaves
    // its top eight bits clear, so the next pipeline that uses either state sets it again.
    s.cache.depth_key = 0xFFFFFFFF;
    s.cache.stencil_key = ~0ull;
    // Draws are skipped until apply_pipeline runs again. The zeroed pipeline id keeps that call
    // from returning early even for the same pipeline.
    s.pipeline_ok = false;
}

bool framebuffer_takes_copy(unsigned gl_framebuffer) {
    State& s = state();
    // Refused inside a pass, because the query rebinds the draw framebuffer and would redirect the
    // pass's later draws.
    if (!s.valid || s.in_pass) return false;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl_framebuffer);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    GLint buffer = GL_NONE;
    glGetIntegerv(GL_DRAW_BUFFER0, &buffer);
    // The default framebuffer names its buffers by face.
    if (buffer == GL_BACK) buffer = GL_BACK_LEFT;
    else if (buffer == GL_FRONT) buffer = GL_FRONT_LEFT;
    // With no draw buffer there is no attachment to ask about, so this must come before the
    // queries below.
    if (samples != 0 || buffer == GL_NONE) return false;
    auto attachment = [buffer](GLenum what) {
        GLint v = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GLenum(buffer), what, &v);
        return v;
    };
    // An alpha size of 0 means the target has no alpha channel, which is accepted as well as 8
    // bits.
    const GLint alpha = attachment(GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
    return attachment(GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE) == GL_UNSIGNED_NORMALIZED &&
           attachment(GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
           attachment(GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
           attachment(GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8 && (alpha == 8 || alpha == 0);
}

bool copy_to_pass(View color_attachment, int src_x, int src_y, int width, int height, int dst_x, int dst_y) {
    State& s = state();
    if (!s.in_pass || !s.pass_valid || width < 1 || height < 1) return false;
    ViewRec* view = s.views.lookup(color_attachment.id);
    ImageRec* img = view ? s.images.lookup(view->image.id) : nullptr;
    if (!view || view->state != ResourceState::Valid || view->kind != ViewKind::ColorAttachment || !img ||
        img->state != ResourceState::Valid)
        return false;
    auto outside = [](int x, int y, int w, int h, int sw, int sh) {
        // Compares against sw - w rather than adding x + w, which could overflow for a large x. On
        // a surface 100 wide, a width of 30 allows x up to 70. A rectangle larger than the surface
        // makes the limit negative, so every x fails.
        return x < 0 || y < 0 || x > sw - w || y > sh - h;
    };
    if (outside(src_x, src_y, width, height, img->width, img->height) ||
        outside(dst_x, dst_y, width, height, s.pass_width, s.pass_height))
        return false;
    // Reuses the view's framebuffer, whatever depth view it was made with.
    const GLuint read = view->fbo ? view->fbo : offscreen_framebuffer(*view, nullptr);
    if (!read) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.pass_fbo);
    // Blits obey the scissor test, so it is switched off for the copy. The rectangle itself is
    // untouched and applies again once the test is back on.
    glDisable(GL_SCISSOR_TEST);
    // Each y is flipped against its own surface's height. For 64 rows, src_y 0 in an image 256
    // high becomes 192, and dst_y 10 in a pass 600 high becomes 526. Both sides flip alike, so the
    // copy is not mirrored.
    const int sy = img->height - (src_y + height);
    const int dy = s.pass_height - (dst_y + height);
    glBlitFramebuffer(src_x, sy, src_x + width, sy + height, dst_x, dy, dst_x + width, dy + height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    // Binds the pass's target for reading and drawing again, so the source framebuffer does not
    // stay bound for reads.
    glBindFramebuffer(GL_FRAMEBUFFER, s.pass_fbo);
    return true;
}

void apply_pipeline(Pipeline pip) {
    State& s = state();
    if (!s.in_pass || !s.pass_valid) return;
    PipelineRec* p = s.pipelines.lookup(pip.id);
    ShaderRec* shd = p ? s.shaders.lookup(p->shader.id) : nullptr;
    // A pipeline is usable only while its shader is valid too. Otherwise the current pipeline is
    // dropped, and draws are skipped until a good one is applied.
    if (!p || p->state != ResourceState::Valid || !shd || shd->state != ResourceState::Valid) {
        s.current = nullptr;
        s.pipeline_ok = false;
        s.bindings_ok = false;
        return;
    }
    s.current = p;
    s.pipeline_ok = true;
    s.bindings_ok = false; // like every pipeline switch, needs its bindings again
    // This comes after the flags are set, so applying the same pipeline again makes it drawable
    // and asks for new bindings, but issues no GL calls.
    if (s.cache.pipeline == p->id) return;
    s.cache.pipeline = p->id;
    const PipelineDesc& d = p->desc;
    if (s.cache.program != shd->program) {
        glUseProgram(shd->program);
        s.cache.program = shd->program;
    }
    set_cap(GL_CULL_FACE, d.cull_back_faces, s.cache.cull_on);
    if (d.cull_back_faces) glCullFace(GL_BACK);

    // Always without writes has no effect, so the test can be off. Always with writes must keep it
    // on, because GL writes no depth while the depth test is disabled.
    bool depth_on = !(d.depth.compare == CompareFunc::Always && !d.depth.write_enabled);
    set_cap(GL_DEPTH_TEST, depth_on, s.cache.depth_on);
    std::uint32_t depth_key = std::uint32_t(d.depth.compare) | (d.depth.write_enabled ? 0x100u : 0u);
    // While the test is off, function and mask are left alone, so the cached key still describes
    // what GL holds. LessEqual with writes gives key 0x103.
    if (depth_on && s.cache.depth_key != depth_key) {
        glDepthFunc(gl_compare(d.depth.compare));
        glDepthMask(d.depth.write_enabled ? GL_TRUE : GL_FALSE);
        s.cache.depth_key = depth_key;
    }

    const StencilDesc& st = d.stencil;
    set_cap(GL_STENCIL_TEST, st.enabled, s.cache.stencil_on);
    if (st.enabled) {
        // Each field has eight values at most and fits in four bits, so a face takes 16. Compare
        // Always with pass Replace and the rest Keep packs to 0x2007.
        auto face_key = [](const StencilFaceDesc& f) {
            return std::uint64_t(f.compare) | std::uint64_t(f.fail_op) << 4 | std::uint64_t(f.depth_fail_op) << 8 |
                   std::uint64_t(f.pass_op) << 12;
        };
        // The faces fill bits 0 to 31, followed by the read mask, write mask and reference. The
        // reference belongs in the key because it is set together with the compare function.
        std::uint64_t key = face_key(st.front) | face_key(st.back) << 16 | std::uint64_t(st.read_mask) << 32 |
                            std::uint64_t(st.write_mask) << 40 | std::uint64_t(st.ref) << 48;
        if (s.cache.stencil_key != key) {
            glStencilFuncSeparate(GL_FRONT, gl_compare(st.front.compare), st.ref, st.read_mask);
            glStencilOpSeparate(GL_FRONT, gl_stencil_op(st.front.fail_op), gl_stencil_op(st.front.depth_fail_op),
                                gl_stencil_op(st.front.pass_op));
            glStencilFuncSeparate(GL_BACK, gl_compare(st.back.compare), st.ref, st.read_mask);
            glStencilOpSeparate(GL_BACK, gl_stencil_op(st.back.fail_op), gl_stencil_op(st.back.depth_fail_op),
                                gl_stencil_op(st.back.pass_op));
            glStencilMask(st.write_mask);
            s.cache.stencil_key = key;
        }
    }

    const BlendDesc& b = d.color.blend;
    set_cap(GL_BLEND, b.enabled, s.cache.blend_on);
    if (b.enabled) {
        // Factors take four bits each, with the operations above them. SrcAlpha and
        // OneMinusSrcAlpha for colour, One and OneMinusSrcAlpha for alpha, both with Add, give
        // 0x5154.
        std::uint32_t key = std::uint32_t(b.src_rgb) | std::uint32_t(b.dst_rgb) << 4 |
                            std::uint32_t(b.src_alpha) << 8 | std::uint32_t(b.dst_alpha) << 12 |
                            std::uint32_t(b.op_rgb) << 16 | std::uint32_t(b.op_alpha) << 20;
        if (s.cache.blend_key != key) {
            glBlendFuncSeparate(gl_blend_factor(b.src_rgb), gl_blend_factor(b.dst_rgb), gl_blend_factor(b.src_alpha),
                                gl_blend_factor(b.dst_alpha));
            glBlendEquationSeparate(gl_blend_op(b.op_rgb), gl_blend_op(b.op_alpha));
            s.cache.blend_key = key;
        }
    }
    // The write mask applies whether or not blending is on, so it is checked outside the blend
    // branch.
    if (s.cache.color_mask != d.color.write_mask) {
        std::uint8_t m = d.color.write_mask;
        glColorMask((m & kMaskR) != 0, (m & kMaskG) != 0, (m & kMaskB) != 0, (m & kMaskA) != 0);
        s.cache.color_mask = m;
    }
}

void apply_bindings(const Bindings& bind) {
    State& s = state();
    if (!s.in_pass || !s.pass_valid || !s.current) return;
    PipelineRec* p = s.current;
    BufferRec* vb = s.buffers.lookup(bind.vertex_buffer.id);
    // Cleared first, so each early return below leaves draws skipped rather than running with the
    // previous bindings.
    s.bindings_ok = false;
    // An overflowed buffer lacks the data of a failed append, so draws from it are dropped until
    // commit clears the mark.
    if (!vb || vb->state != ResourceState::Valid || vb->overflow) return;
    ShaderRec* shd = s.shaders.lookup(p->shader.id);
    // Names are collected and checked here before any GL binding changes, so a bad slot leaves the
    // GL state as it was. Slots the shader does not use are ignored, whatever the caller put in
    // them.
    GLuint textures[kMaxTextureBindings] = {};
    GLuint samplers[kMaxTextureBindings] = {};
    for (int i = 0; i < kMaxTextureBindings; ++i) {
        if (!shd->texture_used[i]) continue;
        ViewRec* v = s.views.lookup(bind.views[i].id);
        ImageRec* img = v ? s.images.lookup(v->image.id) : nullptr;
        SamplerRec* smp = s.samplers.lookup(bind.samplers[i].id);
        if (!v || v->state != ResourceState::Valid || v->kind != ViewKind::Texture || !img ||
            img->state != ResourceState::Valid || !smp || smp->state != ResourceState::Valid)
            return;
        textures[i] = img->gl;
        samplers[i] = smp->gl;
    }
    s.bindings_ok = true;
    // Attribute pointers capture the buffer and offset at the time they are set. They must be set
    // again when the buffer, its offset or the vertex layout changes, and can be reused otherwise.
    if (s.cache.vertex_buffer != vb->gl || s.cache.vertex_offset != bind.vertex_buffer_offset ||
        s.cache.vertex_key != p->layout_key) {
        bind_array_buffer(vb->gl);
        const PipelineDesc& d = p->desc;
        for (int i = 0; i < kMaxVertexAttributes; ++i) {
            int comps = vertex_components_of(d.attrs[i].format);
            if (comps == 0) {
                // Switches off an attribute that an earlier layout may have enabled.
                glDisableVertexAttribArray(GLuint(i));
                continue;
            }
            // With an array buffer bound, GL reads this pointer as a byte offset into it. A
            // binding offset of 256 and an attribute offset of 8 give 264.
            std::uintptr_t offset = std::uintptr_t(bind.vertex_buffer_offset + d.attrs[i].offset);
            glVertexAttribPointer(GLuint(i), comps, GL_FLOAT, GL_FALSE, d.vertex_stride,
                                  reinterpret_cast<const void*>(offset));
            glEnableVertexAttribArray(GLuint(i));
        }
        s.cache.vertex_buffer = vb->gl;
        s.cache.vertex_offset = bind.vertex_buffer_offset;
        s.cache.vertex_key = p->layout_key;
    }
    for (int i = 0; i < kMaxTextureBindings; ++i) {
        // A zero name marks a slot skipped above, and whatever is bound there stays.
        if (!textures[i]) continue;
        bind_texture_unit(i, textures[i]);
        if (s.cache.samplers[i] != samplers[i]) {
            glBindSampler(GLuint(i), samplers[i]);
            s.cache.samplers[i] = samplers[i];
        }
    }
}

void apply_uniforms(int slot, const void* data, std::size_t size) {
    State& s = state();
    if (!s.in_pass || !s.pass_valid || !s.current || slot < 0 || slot >= kMaxUniformBlocks) return;
    ShaderRec* shd = s.shaders.lookup(s.current->shader.id);
    if (!shd || shd->block_size[slot] != size || !data) {
        report(LogLevel::Error, "gpu: apply_uniforms with a size that does not match the block");
        // A mismatch blocks draws until a pipeline is applied again, so nothing is drawn with
        // outdated uniforms.
        s.pipeline_ok = false;
        return;
    }
    // A negative location means the linked program has no such active uniform, so there is nothing
    // to upload. Otherwise the count is in vec4 units, so 48 bytes send 3 vectors.
    if (shd->block_location[slot] >= 0)
        glUniform4fv(shd->block_location[slot], GLsizei(size / 16), static_cast<const float*>(data));
}

void draw(int base_element, int num_elements, int num_instances) {
    State& s = state();
    // Empty draws and draws outside a pass return without touching either counter.
    if (!s.in_pass || num_elements <= 0 || num_instances <= 0) return;
    // Needs a valid pass, then a usable pipeline, then bindings applied after it. If one is
    // absent, the draw is counted as skipped and no GL call is made.
    if (!s.pass_valid || !s.current || !s.pipeline_ok || !s.bindings_ok) {
        ++s.stats.skipped_draws;
        return;
    }
    GLenum prim = s.current->desc.primitive == PrimitiveType::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    if (num_instances == 1) glDrawArrays(prim, base_element, num_elements);
    else glDrawArraysInstanced(prim, base_element, num_elements, num_instances);
    ++s.stats.draws;
}

void end_pass() {
    State& s = state();
    // Only the bookkeeping is reset. The framebuffer stays bound and the GL state stays as the
    // last draw left it.
    s.in_pass = false;
    s.pass_valid = false;
    s.current = nullptr;
    s.pipeline_ok = false;
    s.bindings_ok = false;
}

void finish() {
    if (state().valid) glFinish();
}

void commit() {
    State& s = state();
    // Clearing the overflow mark together with the position lets apply_bindings accept the buffer
    // again in the next frame.
    s.buffers.for_each_live([](BufferRec& b) {
        b.append_pos = 0;
        b.overflow = false;
    });
}

} // namespace orvaneui::gpu
