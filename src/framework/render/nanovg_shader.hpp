// The one shader every NanoVG draw uses, for the GPU layer.
#pragma once

#include "gpu/gpu.hpp"

namespace orvaneui::detail {

// Fragment uniform block "frag": 11 vec4 (176 bytes). Vertex block
// "viewSize": one vec4 (16 bytes), view width and height in x and y.
constexpr int kNanovgFragBytes = 176;
constexpr int kNanovgViewBytes = 16;

// Shader types of frag[10].w.
enum class NanovgShaderType : int { Gradient = 0, Image = 1, StencilOnly = 2, Triangles = 3 };

gpu::Shader make_nanovg_shader();

} // namespace orvaneui::detail
