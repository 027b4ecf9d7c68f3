// The window layer's platform-free input rules: the key table, characters of
// text input, pre-edit offsets, dropped paths, icon choice and the default icon.
#include "platform/sdl/icon_images.hpp"
#include "platform/sdl/key_table.hpp"
#include "platform/sdl/path_normalise.hpp"
#include "platform/sdl/text_input_decode.hpp"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui::detail {
namespace {

// Scancodes with no code of their own give 0, as F21 does right after F20's 309. The last three
// cases try the edges of the lookup: 511 is the last value in SDL's scancode range, while -1 and
// 600 lie outside it and must give 0 without reading past the table.
TEST(WindowKeyTable, ScancodesToLayerCodes) {
    std::int32_t table[kKeyTableSize];
    fill_key_table(table);
    const std::pair<int, std::int32_t> cases[] = {
        {SDL_SCANCODE_A, 65},        {SDL_SCANCODE_Z, 90},           {SDL_SCANCODE_0, 48},
        {SDL_SCANCODE_9, 57},        {SDL_SCANCODE_SPACE, 32},       {SDL_SCANCODE_GRAVE, 96},
        {SDL_SCANCODE_NONUSBACKSLASH, 161}, {SDL_SCANCODE_INSERT, 260}, {SDL_SCANCODE_APPLICATION, 348},
        {SDL_SCANCODE_NUMLOCKCLEAR, 282}, {SDL_SCANCODE_F1, 290},     {SDL_SCANCODE_F12, 301},
        {SDL_SCANCODE_F13, 302},     {SDL_SCANCODE_F20, 309},        {SDL_SCANCODE_F21, 0},
        {SDL_SCANCODE_KP_0, 320},    {SDL_SCANCODE_KP_9, 329},       {SDL_SCANCODE_KP_EQUALS, 336},
        {SDL_SCANCODE_LEFT, 263},    {SDL_SCANCODE_RSHIFT, 344},     {SDL_SCANCODE_PRINTSCREEN, 0},
        {-1, 0},                     {511, 0},                       {600, 0},
    };
    for (const auto& [scancode, code] : cases) EXPECT_EQ(key_code_for_scancode(table, scancode), code) << scancode;
    // The right-hand modifiers are reported as their left twins, four codes lower: 344 (right
    // shift in the table above) becomes 340. 348, one past the last of them, is an ordinary key
    // and stays as it is.
    EXPECT_EQ(reported_modifier_key(344), 340);
    EXPECT_EQ(reported_modifier_key(347), 343);
    EXPECT_EQ(reported_modifier_key(348), 348);
}

// Broken UTF-8 turns into U+FFFD (65533) and decoding goes on behind it: in the sixth case the
// stray 0x80 costs one replacement and the z still arrives. The encoded surrogate gives three, one
// for each byte.
TEST(WindowTextInput, CodePointsAndReplacement) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> code_points;
    };
    const Case cases[] = {
        {"a", {97}},
        {"\xc3\xa9\xf0\x9f\x98\x80", {233, 128512}},
        {"\xff", {65533}},
        {"a\xc3", {97, 65533}},
        {"\xed\xa0\x80", {65533, 65533, 65533}}, // an encoded surrogate is no character
        {"\xe6\x97\xa5\x80z", {0x65e5, 65533, 122}},
        {"", {}},
    };
    // One scratch string serves the whole table, so what one case leaves in it must not show up in
    // the next.
    std::string scratch;
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got;
        for_each_code_point(c.text, scratch, [&](std::uint32_t cp) { got.push_back(cp); });
        EXPECT_EQ(got, c.code_points) << c.text;
    }
}

TEST(WindowTextInput, CompositionOffsetsInBytes) {
    const std::string nihongo = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"; // 日本語, 9 bytes
    struct Case {
        std::string text;
        // Start and length count characters, as SDL gives them; the three results below are byte
        // offsets into the UTF-8 text.
        std::int32_t start, length;
        std::int32_t cursor, clause_begin, clause_end;
    };
    // With three bytes to a character, start 1 and length 2 put the cursor at 3 and the clause at
    // 3 to 9. Start 2 and length 5 would end at character 7, so the end is cut to 9. A length of 0
    // means no clause, written 0,0, and a negative start gives cursor -1 and no clause, whatever
    // the length.
    const Case cases[] = {
        {nihongo, 1, 0, 3, 0, 0},
        {nihongo, 1, 2, 3, 3, 9},
        {nihongo, 7, 0, 9, 0, 0},  // beyond the text counts as its length
        {nihongo, 2, 5, 6, 6, 9},
        {nihongo, -1, 2, -1, 0, 0},
        {"", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CompositionOffsets o = composition_offsets(c.text, c.start, c.length);
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.length));
        EXPECT_EQ(o.cursor, c.cursor);
        EXPECT_EQ(o.clause_begin, c.clause_begin);
        EXPECT_EQ(o.clause_end, c.clause_end);
    }
}

// The rules work on the text alone, so none of these paths has to exist. A ".." at the root is
// dropped, but a relative path keeps the ones it cannot cancel: in "a/../../b" the first takes
// away the a and the second stays. A path that cancels out entirely becomes ".", not an empty
// string.
TEST(WindowDroppedPaths, NormalisedLexically) {
    const std::pair<std::string, std::string> cases[] = {
        {"/x/a/../b/./c.txt", "/x/b/c.txt"},
        {"/x//y/", "/x/y"},
        {"/../a", "/a"},
        {"/a/b/../..", "/"},
        {"a/../../b", "../b"},
        {"./a/..", "."},
        {"/home/\xc3\xa9t\xc3\xa9/f.txt", "/home/\xc3\xa9t\xc3\xa9/f.txt"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(normalise_path(path), expected) << path;
}

sapp_icon_desc icon_of(std::initializer_list<int> sizes) {
    // Static, because the returned description points into it after the function ends. It holds
    // 128 by 128 pixels of 4 bytes, so 128 is the largest size a case may ask for.
    static std::vector<std::uint8_t> pixels(128 * 128 * 4);
    sapp_icon_desc desc{};
    int i = 0;
    for (int size : sizes) {
        desc.images[i].width = desc.images[i].height = size;
        desc.images[i].pixels = {pixels.data(), std::size_t(size) * size * 4};
        ++i;
    }
    return desc;
}

TEST(WindowIcon, BestMatchIsTheClosestArea) {
    struct Case {
        sapp_icon_desc desc;
        int tile;
        int expected;
    };
    const Case cases[] = {
        {icon_of({16, 32, 128}), 128, 2},
        {icon_of({32, 96}), 64, 0}, // 3072 against 5120 away from 4096
        {icon_of({64, 64}), 64, 0}, // a tie keeps the earlier one
        {icon_of({16}), 64, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_sapp_icon_best_match(c.desc, icon_images_in_use(c.desc), c.tile, c.tile), c.expected);
}

// An image counts when its byte size is exactly width times height times 4: 1024 for 16 by 16, so
// 1023 is refused.
TEST(WindowIcon, PixelSizeMustMatch) {
    sapp_icon_desc desc = icon_of({16});
    EXPECT_TRUE(image_pixels_match(desc.images[0]));
    desc.images[0].pixels.size -= 1;
    EXPECT_FALSE(image_pixels_match(desc.images[0]));
    sapp_image_desc huge = desc.images[0];
    // The byte count here is just under 2^64. In 32-bit arithmetic it would wrap round to 4, so
    // the product has to be worked out in a wider unsigned type.
    huge.width = huge.height = 0x7fffffff; // claims far more than it holds
    EXPECT_FALSE(image_pixels_match(huge));
    // Zero width and zero bytes agree with each other, yet an empty image is still refused.
    huge.width = 0;
    huge.pixels.size = 0;
    EXPECT_FALSE(image_pixels_match(huge));
    huge.width = 16;
    huge.pixels.ptr = nullptr;
    huge.pixels.size = 1024;
    EXPECT_FALSE(image_pixels_match(huge));
}

std::uint32_t pixel(const sapp_image_desc& image, int x, int y) {
    // The first byte goes into the lowest bits, whatever the byte order of the machine, so the
    // constants below read as alpha, blue, green, red from the left.
    const auto* p = static_cast<const std::uint8_t*>(image.pixels.ptr) + (std::size_t(y) * image.width + x) * 4;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

TEST(WindowIcon, DefaultIconPixels) {
    std::vector<std::uint8_t> pixels(kDefaultIconBytes);
    sapp_icon_desc desc;
    _sapp_make_default_icon(pixels.data(), desc);
    ASSERT_EQ(icon_images_in_use(desc), 3);
    EXPECT_EQ(desc.images[0].width, 16);
    // 4096 bytes is 32 by 32 pixels of 4 bytes, the size between the 16 and the 64.
    EXPECT_EQ(desc.images[1].pixels.size, 4096u);
    EXPECT_EQ(desc.images[2].width, 64);
    // Rows 1 and 2 of the 16-pixel image, columns 1 to 16.
    std::vector<std::uint32_t> expected(16, 0x00FFFFFF);
    // Columns 4 to 11 are lit and column 12, right of the run, takes the opaque black shadow; the
    // others keep white with alpha 0.
    for (int col = 4; col < 12; ++col) expected[col] = 0xFF4370FF;
    expected[12] = 0xFF000000;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 16; ++col)
            EXPECT_EQ(pixel(desc.images[0], col, row), expected[col]) << row << "," << col;
    // Row 3: 0x66 in the second colour, each run shadowed to its right.
    EXPECT_EQ(pixel(desc.images[0], 2, 2), 0xFF26A7FFu);
    // Each bit is two pixels wide. 0x66 is 01100110, so columns 2 to 5 and 10 to 13 are lit, and
    // the shadows fall on 6 and 14.
    EXPECT_EQ(pixel(desc.images[0], 6, 2), 0xFF000000u);
    EXPECT_EQ(pixel(desc.images[0], 13, 2), 0xFF26A7FFu);
    EXPECT_EQ(pixel(desc.images[0], 14, 2), 0xFF000000u);
    EXPECT_EQ(pixel(desc.images[0], 15, 2), 0x00FFFFFFu);
    EXPECT_EQ(pixel(desc.images[0], 0, 0), 0x00FFFFFFu); // a first pixel never shadows
    EXPECT_EQ(pixel(desc.images[2], 63, 63), 0x00FFFFFFu);
}

} // namespace
} // namespace orvaneui::detail
