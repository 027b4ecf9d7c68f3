// GLSL of the NanoVG shader: clip space from logical pixels, the scissor
// mask, stroke antialiasing, gradient and image paints, and the glyph
// coverage curve that keeps dark text from looking thin and light text bold.
#include "render/nanovg_shader.hpp"

#include <string>

namespace orvaneui::detail {

namespace {

// Supplies the GLSL for NanoVG draws and wraps it in a shader object. The fragment forms other
// than the stencil one share a single body, and a preprocessor define put in front of it selects
// which main gets compiled. make_nanovg_shader asks fragment_source for the text, pairs it with
// this vertex stage and describes the attributes, uniform blocks and texture by name, so those
// names must match the GLSL declarations. The vertex stage flips y: in an 800 by 600 view, (0, 0)
// lands on (-1, 1) and (800, 600) on (1, -1), while fpos keeps the untransformed position for
// scissor and paint.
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

// The body has no version line because fragment_source puts one in front. In frag, the xyz of 0 to
// 2 and of 3 to 5 are the columns of the scissor and paint matrices, 6 and 7 the inner and outer
// colours, 8 the scissor extent and scale, 9 the box extent, radius and feather, and 10 the stroke
// multiplier, threshold, texture type and paint type. Feather is a divisor, so gradients need it
// above zero: with feather 4, distances of -2, 0 and 2 from the edge give d of 0, 0.5 and 1.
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

// Software rasterisers run every branch of a shader, so the general form's
// paint types share one paint-space position and one texture sample, and
// the common paints have forms of their own that compute only their branch,
// with the same expressions, so that they give the same bytes.
#if defined(FORM_COLOUR)
// One colour without a scissor: mix(c, c, d) is c and the scissor mask is 1.
void main() {
    outColor = frag[6] * strokeMask();
}
#elif defined(FORM_GRADIENT)
void main() {
    float scissor = scissorMask(fpos);
    float strokeAlpha = strokeMask();
    mat3 paintMat = mat3(frag[3].xyz, frag[4].xyz, frag[5].xyz);
    vec2 pt = (paintMat * vec3(fpos, 1.0)).xy;
    float feather = frag[9].w;
    float d = clamp((sdroundrect(pt, frag[9].xy, frag[9].z) + feather * 0.5) / feather, 0.0, 1.0);
    outColor = mix(frag[6], frag[7], d) * (strokeAlpha * scissor);
}
#elif defined(FORM_ROUNDED_BOX)
// Coverage of the box less its hole (frag[0].w, inset on every side: the
// hole lies inside the box, so their areas subtract), one device pixel
// (frag[9].w) of antialiasing, and the colour from inner to outer along the
// paint frame's y axis, all at the pixel's centre (frag[1].w and frag[2].w
// device pixels a unit across and down): a float position interpolated
// across a triangle rounds differently from place to place, the centre it
// lies in does not.
float boxCoverage(vec2 pt, vec2 ext, float rad) {
    return clamp(0.5 - sdroundrect(pt, ext, rad) / frag[9].w, 0.0, 1.0);
}
void main() {
    vec2 scale = vec2(frag[1].w, frag[2].w);
    vec2 centre = (floor(fpos * scale) + 0.5) / scale;
    float scissor = scissorMask(centre);
    mat3 paintMat = mat3(frag[3].xyz, frag[4].xyz, frag[5].xyz);
    vec2 pt = (paintMat * vec3(centre, 1.0)).xy;
    vec2 ext = frag[9].xy;
    float cover = boxCoverage(pt, ext, frag[9].z);
    float hole = frag[0].w;
    vec2 inner = ext - vec2(hole);
    if (hole > 0.0 && inner.x > 0.0 && inner.y > 0.0)
        cover = max(cover - boxCoverage(pt, inner, max(frag[9].z - hole, 0.0)), 0.0);
    vec4 colour = mix(frag[6], frag[7], clamp((pt.y + ext.y) / (2.0 * ext.y), 0.0, 1.0));
    outColor = colour * (cover * scissor);
}
#elif defined(FORM_TRIANGLES)
void main() {
    vec4 innerCol = frag[6];
    int texType = int(frag[10].z);
    float scissor = scissorMask(fpos);
    vec4 texel = texture(tex, ftcoord);
    if (texType == 1) texel = vec4(texel.rgb * texel.a, texel.a);
    if (texType == 2) texel = vec4(glyphCoverage(texel.x, innerCol));
    outColor = texel * scissor * innerCol;
}
#else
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
#endif
)";

// Colour writes are off wherever this one is used.
constexpr const char* kStencilOnlySource = R"(#version 330 core
out vec4 outColor;
void main() {
    outColor = vec4(1.0);
}
)";

// The strings are static because callers receive raw pointers into them; they are built together
// on the first call, whichever form is asked for, and never modified afterwards.
const char* fragment_source(NanovgShaderForm form) {
    // GLSL wants the version directive ahead of everything but comments and white space, so each
    // define goes after it. Only this variant compiles the discard, which spares paint type 3.
    static const std::string full = std::string("#version 330 core\n#define STROKE_THRESHOLD 1\n") + kFragmentBody;
    // With no define, the preprocessor falls through to the general main and leaves out the
    // discard.
    static const std::string plain = std::string("#version 330 core\n") + kFragmentBody;
    static const std::string colour = std::string("#version 330 core\n#define FORM_COLOUR 1\n") + kFragmentBody;
    static const std::string gradient = std::string("#version 330 core\n#define FORM_GRADIENT 1\n") + kFragmentBody;
    // Samples at ftcoord and needs neither the paint matrix nor the stroke mask. For
    // single-channel textures, a raw alpha of 0.5 becomes about 0.59 under black paint and 0.73
    // under white.
    static const std::string triangles = std::string("#version 330 core\n#define FORM_TRIANGLES 1\n") + kFragmentBody;
    // A hole of 2 in a box with half extents (50, 20) and radius 8 subtracts an inner box of (48,
    // 18) with radius 6, leaving a ring. At 2 device pixels a unit, a position of 10.3 snaps to
    // the pixel centre at 10.25.
    static const std::string rounded_box =
        std::string("#version 330 core\n#define FORM_ROUNDED_BOX 1\n") + kFragmentBody;
    switch (form) {
    case NanovgShaderForm::Full: return full.c_str();
    case NanovgShaderForm::Plain: return plain.c_str();
    // This source is complete in itself and skips the shared body.
    case NanovgShaderForm::StencilOnly: return kStencilOnlySource;
    case NanovgShaderForm::Colour: return colour.c_str();
    case NanovgShaderForm::Gradient: return gradient.c_str();
    case NanovgShaderForm::Triangles: return triangles.c_str();
    case NanovgShaderForm::RoundedBox: return rounded_box.c_str();
    }
    // Reached only when a value outside the enumerators is cast to the form type.
    return plain.c_str();
}

} // namespace

gpu::Shader make_nanovg_shader(NanovgShaderForm form) {
    gpu::ShaderDesc d;
    d.vertex_source = kVertexSource;
    d.fragment_source = fragment_source(form);
    // The index is the attribute slot, so position is slot 0 and texture coordinate slot 1.
    d.attribute_names[0] = "vertex";
    d.attribute_names[1] = "tcoord";
    d.uniform_blocks[0] = {gpu::ShaderStage::Vertex, kNanovgViewBytes, "viewSize"};
    // The size must follow the GLSL array: 11 vec4 of 16 bytes make 176. Changing the array's
    // length means changing the constant and whatever fills the block.
    d.uniform_blocks[1] = {gpu::ShaderStage::Fragment, kNanovgFragBytes, "frag"};
    d.textures[0].glsl_name = "tex";
    d.label = "nanovg_sokol_shader";
    return gpu::make_shader(d);
}

} // namespace orvaneui::detail
