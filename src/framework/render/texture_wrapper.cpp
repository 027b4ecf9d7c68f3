// GPU-layer images wrapped for the NanoVG painter.
#include "render/texture_wrapper.hpp"

#include "orvaneui/nanovg_backend.hpp"

#include <nanovg.h>

namespace orvaneui::detail {

int wrap_gpu_texture(NVGcontext* vg, std::uint32_t texture, int width, int height, bool flip_y) {
    const int flags = NVSG_IMAGE_NODELETE | (flip_y ? NVG_IMAGE_FLIPY : 0);
    return nvsgCreateImageFromHandle(vg, texture, 0, width, height, flags);
}

} // namespace orvaneui::detail
