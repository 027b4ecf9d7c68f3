// Reference pictures for pixel tests: RGBA8 images read from and written to
// PNG files, compared pixel by pixel within a per-channel tolerance, with a
// diff picture that marks the pixels beyond it.
#pragma once

#include "paint/image_decode.hpp"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvaneui::test {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows top to bottom
};

// False when the file is missing or not an image.
inline bool read_png(const std::string& path, RgbaImage& out) {
    detail::DecodedImage decoded;
    if (!detail::decode_image_file_rgba(path, decoded)) return false;
    out = {decoded.width, decoded.height, std::move(decoded.rgba)};
    return true;
}

inline bool write_png(const std::string& path, const RgbaImage& image) {
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

struct ImageDifference {
    bool same_size = false;
    int pixels_over = 0; // pixels with a channel further than the tolerance
    int worst = 0;       // largest channel difference seen
    RgbaImage diff;      // the reference faded to grey, pixels over in red
};

inline ImageDifference compare_images(const RgbaImage& actual, const RgbaImage& reference, int tolerance) {
    ImageDifference d;
    d.same_size = actual.width == reference.width && actual.height == reference.height;
    if (!d.same_size) return d;
    d.diff = {reference.width, reference.height, std::vector<std::uint8_t>(reference.rgba.size())};
    for (std::size_t i = 0; i + 3 < reference.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(actual.rgba[i + c] - reference.rgba[i + c]));
        d.worst = std::max(d.worst, worst);
        std::uint8_t* px = &d.diff.rgba[i];
        if (worst > tolerance) {
            ++d.pixels_over;
            px[0] = 255, px[1] = 0, px[2] = 0;
        } else {
            const int grey = (reference.rgba[i] + reference.rgba[i + 1] + reference.rgba[i + 2]) / 3;
            px[0] = px[1] = px[2] = std::uint8_t(192 + grey / 4);
        }
        px[3] = 255;
    }
    return d;
}

} // namespace orvaneui::test
