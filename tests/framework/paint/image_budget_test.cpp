// Image headers are read before decoding: above 16384 pixels on a side or 64
// megapixels in all, in-memory decoding and Painter::load_image refuse the
// image as they refuse one that does not decode.
#include "paint/image_decode.hpp"

#include "paint/nanovg_painter.hpp"
#include "support/child_process.hpp"
#include "support/null_nanovg.hpp"
#include "support/png_builder.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace orvaneui::detail {
namespace {

// Views the string's bytes without copying them, so the string must outlive the span; the decoding
// test keeps its PNG in a named variable for that reason.
std::span<const std::uint8_t> as_bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(ImageBudget, SidesAndAreaAgainstTheBudget) {
    // The failing cases separate the two limits: 8193 x 8193 has sides well under 16384, yet its
    // 67125249 pixels are 16385 more than the 67108864 allowed. A zero or negative side is refused
    // too.
    const struct {
        int width, height;
        bool fits;
    } cases[] = {
        {1, 1, true},         {16384, 1, true},     {1, 16384, true},  {16384, 4096, true}, // exactly 64 Mi pixels
        {16385, 1, false},    {1, 16385, false},    {16384, 4097, false}, {8193, 8193, false},
        {20000, 20000, false}, {0, 5, false},       {5, -1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(within_image_budget(c.width, c.height), c.fits) << c.width << "x" << c.height;
}

TEST(ImageBudget, InMemoryDecodingReadsTheHeaderFirst) {
    const struct {
        std::uint32_t width, height;
        bool decodes;
    } cases[] = {{16384, 1, true}, {1, 16384, true}, {20000, 20000, false}, {16385, 1, false}, {8193, 8193, false}};
    for (const auto& c : cases) {
        const std::string png = test::black_png(c.width, c.height);
        DecodedImage image;
        // Fatal on a mismatch, because the pixel checks further down index into the decoded
        // buffer.
        ASSERT_EQ(decode_image_rgba(as_bytes(png), image), c.decodes) << c.width << "x" << c.height;
        if (!c.decodes) {
            EXPECT_TRUE(image.rgba.empty());
            continue;
        }
        EXPECT_EQ(image.width, int(c.width));
        EXPECT_EQ(image.height, int(c.height));
        ASSERT_EQ(image.rgba.size(), std::size_t(c.width) * c.height * 4);
        EXPECT_EQ(image.rgba[0] + image.rgba[1] + image.rgba[2], 0); // black
        EXPECT_EQ(image.rgba[3], 255);
    }
    // Decoded, this image would take 20000 x 20000 x 4 bytes, or 1.6 GB, so a small file says
    // nothing about the memory it needs.
    EXPECT_LT(test::black_png(20000, 20000).size(), 400u * 1024u);
}

TEST(ImageBudget, PainterFilesAboveTheBudgetFailToLoad) {
    const std::string dir = test::make_temp_dir();
    auto write = [&](const char* name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        // The check on the file is an EXPECT because a fatal gtest assertion returns without a
        // value, which a lambda returning a path cannot do.
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    };
    const std::string huge = write("huge.png", test::black_png(20000, 20000));
    const std::string edge = write("edge.png", test::black_png(16384, 1));
    test::NullNanoVG vg;
    NanoVGPainter painter(vg.get());
    // An id of 0 reports failure; real images get ids above it.
    EXPECT_EQ(painter.load_image(huge), 0);
    const int id = painter.load_image(edge);
    ASSERT_GT(id, 0);
    EXPECT_EQ(painter.image_size(id).width, 16384);
    EXPECT_EQ(painter.image_size(id).height, 1);
}

} // namespace
} // namespace orvaneui::detail
