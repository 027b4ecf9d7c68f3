// Image decoding through stb_image (compiled with NanoVG), behind a header
// check against the pixel budget.
#include "paint/image_decode.hpp"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace orvaneui::detail {

bool within_image_budget(int width, int height) {
    return width > 0 && height > 0 && width <= kImagePixelBudget.max_side &&
           height <= kImagePixelBudget.max_side &&
           std::int64_t(width) * std::int64_t(height) <= kImagePixelBudget.max_pixels;
}

bool decode_image_rgba(std::span<const std::uint8_t> bytes, DecodedImage& out) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) || !within_image_budget(w, h)) {
        return false;
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) return false;
    // The decoder may read a size its header check did not: hold it to the budget too.
    if (!within_image_budget(w, h)) {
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

bool decode_image_file_rgba(std::string_view path, DecodedImage& out) {
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in) return false;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    stbi_set_unpremultiply_on_load(1);
    stbi_convert_iphone_png_to_rgb(1);
    return decode_image_rgba(bytes, out);
}

} // namespace orvaneui::detail
