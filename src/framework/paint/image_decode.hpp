// Decoding of image files held in memory (PNG, JPEG, BMP, GIF, TGA, PSD, PNM)
// into RGBA8 pixels, for images that arrive through the resource loader.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orvaneui::detail {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width x height x 4, rows top to bottom
};

// False, with `out` untouched, when the bytes are not a decodable image.
bool decode_image_rgba(std::span<const std::uint8_t> bytes, DecodedImage& out);

} // namespace orvaneui::detail
