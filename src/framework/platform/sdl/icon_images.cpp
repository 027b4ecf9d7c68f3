// Icon image checks, best match and the default icon.
#include "platform/sdl/icon_images.hpp"

#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace orvaneui::detail {

namespace {

// Validates icon images, picks the one nearest a wanted size and draws the built-in icon. That
// icon is made in three sizes laid end to end in the caller's buffer: draw_pattern scales up the 8
// x 8 pattern, then draw_shadows looks for kBlank pixels next to painted ones, so it must run
// second. The resulting description only points into the buffer, which has to outlive it.
constexpr std::uint8_t kPattern[8] = {0x3C, 0x66, 0x60, 0x3C, 0x06, 0x66, 0x3C, 0x00};
constexpr std::uint32_t kRowColors[8] = {0xFF4370FF, 0xFF26A7FF, 0xFF58EEFF, 0xFF57E1D4,
                                         0xFF65CC9C, 0xFF6ABB66, 0xFFF5A542, 0};
constexpr std::uint32_t kBlank = 0x00FFFFFF;
constexpr std::uint32_t kShadow = 0xFF000000;

// Words are stored little-endian: red, green, blue, alpha in memory.
void put_word(std::uint8_t* at, std::uint32_t word) {
    at[0] = std::uint8_t(word);
    at[1] = std::uint8_t(word >> 8);
    at[2] = std::uint8_t(word >> 16);
    at[3] = std::uint8_t(word >> 24);
}

std::uint32_t get_word(const std::uint8_t* at) {
    return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) |
           (std::uint32_t(at[3]) << 24);
}

void draw_pattern(std::uint8_t* image, int size) {
    // The size must be a multiple of 8, or row and col would run past the pattern.
    const int scale = size / 8;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int row = y / scale, col = x / scale;
            // The top bit is the leftmost column: at size 32 the scale is 4, so x 9 is column 2
            // and tests bit 5.
            const bool set = (kPattern[row] >> (7 - col)) & 1;
            put_word(image + (std::size_t(y) * size + x) * 4, set ? kRowColors[row] : kBlank);
        }
}

// A blank pixel after a non-blank one, as the pass read it before any change,
// turns into shadow; step is 4 along a row, a row's bytes along a column.
void cast_shadow(std::uint8_t* first, int count, std::size_t step) {
    std::uint32_t previous = get_word(first);
    for (int i = 1; i < count; ++i) {
        std::uint8_t* at = first + std::size_t(i) * step;
        const std::uint32_t read = get_word(at);
        if (read == kBlank && previous != kBlank) put_word(at, kShadow);
        // Keeps the word as read, not the shadow just written, so a shadow is one pixel wide:
        // colour, blank, blank becomes colour, shadow, blank.
        previous = read;
    }
}

void draw_shadows(std::uint8_t* image, int size) {
    const std::size_t row_bytes = std::size_t(size) * 4;
    for (int y = 0; y < size; ++y) cast_shadow(image + y * row_bytes, size, 4);
    // The column pass sees the row shadows as non-blank, so a blank pixel below one turns into
    // shadow too.
    for (int x = 0; x < size; ++x) cast_shadow(image + std::size_t(x) * 4, size, row_bytes);
}

} // namespace

// Counting stops at the first image without pixels, so images after a gap are not counted.
int icon_images_in_use(const sapp_icon_desc& desc) {
    int n = 0;
    while (n < SAPP_MAX_ICONIMAGES && desc.images[n].pixels.ptr) ++n;
    return n;
}

bool image_pixels_match(const sapp_image_desc& image) {
    if (!image.pixels.ptr || image.width < 1 || image.height < 1) return false;
    const std::size_t w = std::size_t(image.width), h = std::size_t(image.height);
    // Checks that w * h * 4 cannot overflow; h is at least 1 by now, so the division is valid.
    if (w > std::numeric_limits<std::size_t>::max() / 4 / h) return false;
    return image.pixels.size == w * h * 4;
}

int _sapp_icon_best_match(const sapp_icon_desc& desc, int num_images, int tile_width, int tile_height) {
    const long long tile_area = (long long)tile_width * tile_height;
    int best = 0;
    long long best_diff = std::numeric_limits<long long>::max();
    for (int i = 0; i < num_images && i < SAPP_MAX_ICONIMAGES; ++i) {
        const long long area = (long long)desc.images[i].width * desc.images[i].height;
        const long long diff = std::llabs(area - tile_area);
        // Only areas are compared, not shapes, and a tie keeps the earlier image. For a 24 x 24
        // tile (576), 16 x 16 is 320 away and 32 x 32 is 448 away, so the smaller wins. With no
        // images the answer is 0.
        if (diff < best_diff) {
            best_diff = diff;
            best = i;
        }
    }
    return best;
}

// The buffer must hold (256 + 1024 + 4096) * 4 = 21504 bytes.
void _sapp_make_default_icon(std::uint8_t* pixels, sapp_icon_desc& desc) {
    desc = sapp_icon_desc{};
    std::uint8_t* image = pixels;
    int index = 0;
    for (int size : {16, 32, 64}) {
        draw_pattern(image, size);
        draw_shadows(image, size);
        sapp_image_desc& out = desc.images[index++];
        out.width = size;
        out.height = size;
        out.pixels.ptr = image;
        out.pixels.size = std::size_t(size) * size * 4;
        image += out.pixels.size;
    }
}

} // namespace orvaneui::detail
