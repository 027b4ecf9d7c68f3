// Image decoding through stb_image (the copy linked in with NanoVG).
#include "paint/image_decode.hpp"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace orvaneui::detail {

bool decode_image_rgba(std::span<const std::uint8_t> bytes, DecodedImage& out) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(data);
        return false;
    }
    std::size_t n = std::size_t(w) * std::size_t(h) * 4;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + n);
    stbi_image_free(data);
    return true;
}

} // namespace orvaneui::detail
