// The shader NanoVG draws use, in its general form and the forms of its
// common paints, for the GPU layer.
#pragma once

#include "gpu/gpu.hpp"

namespace orvaneui::detail {

// Fragment uniform block "frag": 11 vec4 (176 bytes). Vertex block
// "viewSize": one vec4 (16 bytes), view width and height in x and y.
constexpr int kNanovgFragBytes = 176;
constexpr int kNanovgViewBytes = 16;

// Shader types of frag[10].w.
enum class NanovgShaderType : int { Gradient = 0, Image = 1, StencilOnly = 2, Triangles = 3, RoundedBox = 4 };

// Which form of the shader a draw needs. A software rasteriser shades every
// pixel of a draw whose shader may discard before it tests the stencil, so
// the forms that never discard let it skip what the stencil rejects, and a
// pass that writes only the stencil shades nothing it would throw away. It
// also runs every branch of the general form on every pixel, so the common
// paints have forms that compute only theirs, byte for byte the same.
// Full: discards below the block's stroke threshold (stencil stroke bodies);
// Plain: the same colours where the threshold is below zero, which never
// discards; StencilOnly: for passes that write no colour and never discard;
// Colour: a gradient block of one colour (inner equals outer) without a
// scissor; Gradient: any gradient block; Triangles: a triangles block;
// RoundedBox: a rounded box block (paint/nanovg_rounded_box.hpp), the only
// form that draws one: its coverage is taken at each pixel's centre, snapped
// from the interpolated position, so that it moves with whole device pixels.
enum class NanovgShaderForm : int {
    Full = 0,
    Plain = 1,
    StencilOnly = 2,
    Colour = 3,
    Gradient = 4,
    Triangles = 5,
    RoundedBox = 6
};
inline constexpr int kNanovgShaderForms = 7;

gpu::Shader make_nanovg_shader(NanovgShaderForm form);

} // namespace orvaneui::detail
