// Showing the root layer on the target: one textured quad through the
// composite pipeline with premultiplied blending, or a NanoVG image fill when
// the pipeline cannot be made.
#include "render/renderer_state.hpp"

#include <algorithm>

#include <nanovg.h>

namespace orvaneui::detail {

namespace {

// Positions arrive in clip space already, so the quad fills whatever viewport the open pass has
// set.
constexpr const char* kCompositeVertex = R"(#version 330 core
in vec2 position;
in vec2 texcoord;
out vec2 uv;
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    uv = texcoord;
}
)";

// Texture coordinates run from the top of the layer; GL stores what a pass
// rendered bottom-up, hence the flip.
constexpr const char* kCompositeFragment = R"(#version 330 core
uniform sampler2D tex;
in vec2 uv;
out vec4 frag_color;
void main() {
    frag_color = texture(tex, vec2(uv.x, 1.0 - uv.y));
}
)";

bool usable(gpu::ResourceState s) { return s == gpu::ResourceState::Valid; }

// Starts from nothing, so objects made for other formats or another sample count are not leaked. A
// false return may leave some objects made; ensure_composite destroys them.
bool build_composite(RendererImpl& r, int sample_count) {
    CompositeObjects& c = r.composite;
    destroy_composite(r);
    gpu::ShaderDesc shader;
    shader.vertex_source = kCompositeVertex;
    shader.fragment_source = kCompositeFragment;
    shader.attribute_names[0] = "position";
    shader.attribute_names[1] = "texcoord";
    shader.textures[0].glsl_name = "tex";
    shader.label = "orvaneui-root-composite-shader";
    c.shader = gpu::make_shader(shader);
    // Checked at once because the pipeline is built on the shader; the other objects are checked
    // together at the end.
    if (!c.shader.id || !usable(gpu::query_shader_state(c.shader))) return false;

    gpu::BufferDesc quad;
    // Four vertices of four floats, two for position and two for texture coordinates: 4 * 4 * 4 =
    // 64 bytes, with a stride of 16.
    quad.size = 64;
    quad.usage = gpu::BufferUsage::Stream;
    quad.label = "orvaneui-root-composite-quad";
    c.quad = gpu::make_buffer(quad);

    gpu::SamplerDesc sampler;
    // One layer pixel lands on one target pixel, so nearest sampling copies it exactly and
    // filtering could only blur.
    sampler.min_filter = sampler.mag_filter = gpu::Filter::Nearest;
    sampler.wrap_u = sampler.wrap_v = gpu::Wrap::ClampToEdge;
    c.sampler = gpu::make_sampler(sampler);

    gpu::PipelineDesc pipeline;
    pipeline.shader = c.shader;
    pipeline.vertex_stride = 16;
    pipeline.attrs[0] = {gpu::VertexFormat::Float2, 0};
    pipeline.attrs[1] = {gpu::VertexFormat::Float2, 8};
    pipeline.primitive = gpu::PrimitiveType::TriangleStrip;
    pipeline.cull_back_faces = false;
    pipeline.depth.format = r.depth_format;
    // The quad passes whatever the depth buffer holds and leaves it unchanged for what is drawn
    // later in the pass.
    pipeline.depth.compare = gpu::CompareFunc::Always;
    pipeline.depth.write_enabled = false;
    pipeline.color.format = r.color_format;
    pipeline.color.blend.enabled = true;
    // The layer's colours are already multiplied by their alpha, so the source factor is One. A
    // red of 0.5 at alpha 0.5 over 0.2 gives 0.5 + 0.2 * 0.5 = 0.6; a source alpha factor would
    // darken it to 0.35.
    pipeline.color.blend.src_rgb = pipeline.color.blend.src_alpha = gpu::BlendFactor::One;
    pipeline.color.blend.dst_rgb = pipeline.color.blend.dst_alpha = gpu::BlendFactor::OneMinusSrcAlpha;
    pipeline.color.blend.op_rgb = pipeline.color.blend.op_alpha = gpu::BlendOp::Add;
    pipeline.sample_count = sample_count;
    pipeline.label = "orvaneui-root-composite-pipeline";
    c.pipeline = gpu::make_pipeline(pipeline);

    // What the pipeline was built for; ensure_composite compares these to decide whether it still
    // fits the target.
    c.color_format = r.color_format;
    c.depth_format = r.depth_format;
    c.sample_count = sample_count;
    c.ready = usable(gpu::query_buffer_state(c.quad)) && usable(gpu::query_sampler_state(c.sampler)) &&
              usable(gpu::query_pipeline_state(c.pipeline));
    return c.ready;
}

// The pattern spans the layer's whole capacity, not its content, so that image pixels keep their
// size: a capacity of 1024 at dpr 2 spans 512 logical units, one image pixel per device pixel. The
// rectangle then shows the content part alone.
void composite_with_nanovg(RendererImpl& r, int logical_width, int logical_height, float dpr) {
    const RootLayer& l = r.layer;
    const float ew = dpr > 0.0f ? float(l.capacity_width) / dpr : float(logical_width);
    const float eh = dpr > 0.0f ? float(l.capacity_height) / dpr : float(logical_height);
    nvgBeginFrame(r.vg, float(logical_width), float(logical_height), dpr > 0.0f ? dpr : 1.0f);
    const NVGpaint paint = nvgImagePattern(r.vg, 0, 0, ew, eh, 0.0f, l.nvg_image, 1.0f);
    nvgBeginPath(r.vg);
    nvgRect(r.vg, 0, 0, float(logical_width), float(logical_height));
    nvgFillPaint(r.vg, paint);
    nvgFill(r.vg);
    nvgEndFrame(r.vg);
}

} // namespace

void destroy_composite(RendererImpl& r) {
    CompositeObjects& c = r.composite;
    if (c.pipeline.id) gpu::destroy_pipeline(c.pipeline);
    if (c.shader.id) gpu::destroy_shader(c.shader);
    if (c.quad.id) gpu::destroy_buffer(c.quad);
    if (c.sampler.id) gpu::destroy_sampler(c.sampler);
    // Also puts u and v back to -1, so a new buffer gets its vertices on the first draw.
    c = CompositeObjects{};
}

// A change of format or sample count rebuilds everything. After a failure nothing is left, so the
// next frame tries again and this one falls back to NanoVG.
bool ensure_composite(RendererImpl& r, int sample_count) {
    const CompositeObjects& c = r.composite;
    if (c.ready && c.color_format == r.color_format && c.depth_format == r.depth_format &&
        c.sample_count == sample_count)
        return true;
    if (build_composite(r, sample_count)) return true;
    destroy_composite(r);
    return false;
}

void draw_layer_quad(RendererImpl& r, int viewport_width, int viewport_height) {
    const RootLayer& l = r.layer;
    CompositeObjects& c = r.composite;
    // The content takes up only part of the texture: a viewport 800 wide on a capacity of 1024
    // gives u = 0.78125.
    const float u = l.capacity_width > 0 ? std::clamp(float(viewport_width) / float(l.capacity_width), 0.0f, 1.0f)
                                         : 1.0f;
    const float v = l.capacity_height > 0 ? std::clamp(float(viewport_height) / float(l.capacity_height), 0.0f, 1.0f)
                                          : 1.0f;
    // The buffer is rewritten only when the scale changes. The initial -1 lies outside the clamped
    // range 0 to 1, so the first draw always writes it.
    if (u != c.u || v != c.v) {
        // Each vertex is x, y, u, v in strip order: bottom left, bottom right, top left, top
        // right. The top edge has v = 0, which the fragment shader flips to the texture's upper
        // end.
        const float quad[16] = {-1, -1, 0, v, 1, -1, u, v, -1, 1, 0, 0, 1, 1, u, 0};
        gpu::update_buffer(c.quad, quad, sizeof quad);
        c.u = u;
        c.v = v;
    }
    gpu::apply_pipeline(c.pipeline);
    gpu::Bindings bindings;
    bindings.vertex_buffer = c.quad;
    bindings.views[0] = l.texture_view;
    bindings.samplers[0] = c.sampler;
    gpu::apply_bindings(bindings);
    gpu::draw(0, 4, 1);
}

// Needs the target's pass open with the viewport applied, as begin_target_pass leaves it. Without
// a texture view or a pipeline the frame is still shown, through NanoVG.
void composite_root_layer(RendererImpl& r, int viewport_width, int viewport_height, int logical_width,
                          int logical_height, float dpr, int sample_count) {
    const FrameClock::time_point start = FrameClock::now();
    RenderStats& s = r.stats;
    if (r.layer.texture_view.id != 0 && ensure_composite(r, sample_count)) {
        draw_layer_quad(r, viewport_width, viewport_height);
        ++s.pipeline_composites;
        // render_to sets this flag on its resizing path too; pipeline_composites is what counts
        // the quads drawn here.
        s.direct = 1;
    } else {
        composite_with_nanovg(r, logical_width, logical_height, dpr);
    }
    ++s.composites;
    // A frame that rasterized nothing showed the layer as it was. The time covers this call alone,
    // not an earlier attempt to copy.
    s.reused = s.rast ? 0 : 1;
    s.comp_us = micros_since(start);
}

} // namespace orvaneui::detail
