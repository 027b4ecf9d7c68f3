// Decoding of image files (PNG, JPEG, BMP, GIF, TGA, PSD, PNM) into RGBA8
// pixels, for images that arrive through the resource loader and image files
// the painter loads by path. The header is read first: an image above the
// pixel budget is refused before any pixel is decoded.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

// The largest image decoded: a side of at most 16384 pixels and at most 64
// megapixels in all (a 256 MB RGBA buffer).
struct ImagePixelBudget {
    int max_side;
    std::int64_t max_pixels;
};
inline constexpr ImagePixelBudget kImagePixelBudget{16384, std::int64_t(64) << 20};

// True when a width x height image fits kImagePixelBudget (both sides above 0).
bool within_image_budget(int width, int height);

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width x height x 4, rows top to bottom
};

// False, with `out` untouched, when the bytes are not a decodable image or
// their header gives a size outside kImagePixelBudget.
bool decode_image_rgba(std::span<const std::uint8_t> bytes, DecodedImage& out);

// The same for a file, decoded as NanoVG's own file loading does (iPhone PNGs
// converted and unpremultiplied); false also when the file does not read.
bool decode_image_file_rgba(std::string_view path, DecodedImage& out);

} // namespace orvaneui::detail
