// GLSL of the NanoVG shader: clip space from logical pixels, the scissor
// mask, stroke antialiasing, gradient and image paints, and the glyph
// coverage curve that keeps dark text from looking thin and light text bold.
#include "render/nanovg_shader.hpp"

#include <string>

namespace orvaneui::detail {

namespace {

constexpr const char* kVertexSource = R"(#version 330 core
uniform vec4 viewSize[1];
in vec2 vertex;
in vec2 tcoord;
out vec2 ftcoord;
out vec2 fpos;
void main() {
    ftcoord = tcoord;
    fpos = vertex;
    gl_Position = vec4(2.0 * vertex.x / viewSize[0].x - 1.0, 1.0 - 2.0 * vertex.y / viewSize[0].y, 0.0, 1.0);
}
)";

constexpr const char* kFragmentBody = R"(
uniform vec4 frag[11];
uniform sampler2D tex;
in vec2 ftcoord;
in vec2 fpos;
out vec4 outColor;

float sdroundrect(vec2 p, vec2 ext, float rad) {
    vec2 q = abs(p) - (ext - vec2(rad));
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - rad;
}

float scissorMask(vec2 p) {
    mat3 scissorMat = mat3(frag[0].xyz, frag[1].xyz, frag[2].xyz);
    vec2 sc = abs((scissorMat * vec3(p, 1.0)).xy) - frag[8].xy;
    sc = vec2(0.5) - sc * frag[8].zw;
    return clamp(sc.x, 0.0, 1.0) * clamp(sc.y, 0.0, 1.0);
}

float strokeMask() {
    return min(1.0, (1.0 - abs(ftcoord.x * 2.0 - 1.0)) * frag[10].x) * min(1.0, ftcoord.y);
}

// Raw glyph alpha to coverage: a^0.75 for dark paint towards a^(1/2.2) for light.
float glyphCoverage(float a, vec4 paint) {
    float l = log2(max(clamp(a, 0.0, 1.0), 1e-20));
    vec3 c = clamp(paint.rgb / max(paint.a, 0.0001), 0.0, 1.0);
    float lum = dot(c, vec3(0.2126, 0.7152, 0.0722));
    float t = clamp((lum - 0.15) / 0.50, 0.0, 1.0);
    t = t * t * (3.0 - 2.0 * t);
    float cov = mix(exp2(0.75 * l), exp2(l / 2.2), t);
    return a <= 0.0 ? 0.0 : cov;
}

// Software rasterisers run every branch of a shader, so the paint types share
// one paint-space position and one texture sample.
void main() {
    vec4 innerCol = frag[6];
    int texType = int(frag[10].z);
    int type = int(frag[10].w);
    float scissor = scissorMask(fpos);
    float strokeAlpha = strokeMask();
#ifdef STROKE_THRESHOLD
    if (type != 3 && strokeAlpha < frag[10].y) discard;
#endif
    mat3 paintMat = mat3(frag[3].xyz, frag[4].xyz, frag[5].xyz);
    vec2 pt = (paintMat * vec3(fpos, 1.0)).xy;
    vec4 texel = texture(tex, type == 3 ? ftcoord : pt / frag[9].xy);
    if (texType == 1) texel = vec4(texel.rgb * texel.a, texel.a);
    if (type == 0) {
        float feather = frag[9].w;
        float d = clamp((sdroundrect(pt, frag[9].xy, frag[9].z) + feather * 0.5) / feather, 0.0, 1.0);
        outColor = mix(innerCol, frag[7], d) * (strokeAlpha * scissor);
    } else if (type == 1) {
        if (texType == 2) texel = vec4(texel.x);
        outColor = texel * innerCol * (strokeAlpha * scissor);
    } else if (type == 3) {
        if (texType == 2) texel = vec4(glyphCoverage(texel.x, innerCol));
        outColor = texel * scissor * innerCol;
    } else {
        outColor = vec4(1.0);
    }
}
)";

// Colour writes are off wherever this one is used.
constexpr const char* kStencilOnlySource = R"(#version 330 core
out vec4 outColor;
void main() {
    outColor = vec4(1.0);
}
)";

} // namespace

gpu::Shader make_nanovg_shader(NanovgShaderForm form) {
    static const std::string full = std::string("#version 330 core\n#define STROKE_THRESHOLD 1\n") + kFragmentBody;
    static const std::string plain = std::string("#version 330 core\n") + kFragmentBody;
    gpu::ShaderDesc d;
    d.vertex_source = kVertexSource;
    d.fragment_source = form == NanovgShaderForm::Full    ? full.c_str()
                        : form == NanovgShaderForm::Plain ? plain.c_str()
                                                          : kStencilOnlySource;
    d.attribute_names[0] = "vertex";
    d.attribute_names[1] = "tcoord";
    d.uniform_blocks[0] = {gpu::ShaderStage::Vertex, kNanovgViewBytes, "viewSize"};
    d.uniform_blocks[1] = {gpu::ShaderStage::Fragment, kNanovgFragBytes, "frag"};
    d.textures[0].glsl_name = "tex";
    d.label = "nanovg_sokol_shader";
    return gpu::make_shader(d);
}

} // namespace orvaneui::detail
