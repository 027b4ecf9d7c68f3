// Render's answer to the NanoVG painter's texture wrapper (paint's
// TextureWrapper): a GPU-layer image wrapped by our NanoVG backend.
#pragma once

#include <cstdint>

struct NVGcontext;

namespace orvaneui::detail {

// A NanoVG image over the GPU-layer image that never deletes it (flipped
// vertically with flip_y); 0 when the backend cannot make one.
int wrap_gpu_texture(NVGcontext* vg, std::uint32_t texture, int width, int height, bool flip_y);

} // namespace orvaneui::detail
