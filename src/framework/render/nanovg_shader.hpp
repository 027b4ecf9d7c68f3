// The shader NanoVG draws use, in its three forms, for the GPU layer.
#pragma once

#include "gpu/gpu.hpp"

namespace orvaneui::detail {

// Fragment uniform block "frag": 11 vec4 (176 bytes). Vertex block
// "viewSize": one vec4 (16 bytes), view width and height in x and y.
constexpr int kNanovgFragBytes = 176;
constexpr int kNanovgViewBytes = 16;

// Shader types of frag[10].w.
enum class NanovgShaderType : int { Gradient = 0, Image = 1, StencilOnly = 2, Triangles = 3 };

// Which form of the shader a draw needs. A software rasteriser shades every
// pixel of a draw whose shader may discard before it tests the stencil, so
// the forms that never discard let it skip what the stencil rejects, and a
// pass that writes only the stencil shades nothing it would throw away.
// Full: discards below the block's stroke threshold (stencil stroke bodies);
// Plain: the same colours where the threshold is below zero, which never
// discards; StencilOnly: for passes that write no colour and never discard.
enum class NanovgShaderForm : int { Full = 0, Plain = 1, StencilOnly = 2 };
inline constexpr int kNanovgShaderForms = 3;

gpu::Shader make_nanovg_shader(NanovgShaderForm form);

} // namespace orvaneui::detail
