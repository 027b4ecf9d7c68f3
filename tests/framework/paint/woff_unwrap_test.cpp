// WOFF 1.0 unwrapping: stored and deflated tables, refusals, and the bound
// on what a file may ask to allocate.
#include "paint/woff_unwrap.hpp"

#include "support/woff_builder.hpp"

#include <orvaneui/embedded_font.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace orvaneui::detail {
namespace {

using test::Bytes;

Bytes deflate(std::span<const std::uint8_t> in) {
    int len = 0;
    unsigned char* z = stbi_zlib_compress(const_cast<unsigned char*>(in.data()), int(in.size()), &len, 8);
    Bytes out(z, z + len);
    STBIW_FREE(z);
    return out;
}

std::span<const std::uint8_t> roboto() { return embedded_font_data(false); }

// Every table of the original font comes back byte for byte, and the
// rebuilt header and records describe them.
void expect_same_tables(std::span<const std::uint8_t> original, const Bytes& sfnt) {
    const auto want = test::sfnt_tables(original);
    const auto got = test::sfnt_tables(sfnt);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(0, std::memcmp(sfnt.data(), original.data(), 4)); // flavor
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].tag, want[i].tag);
        EXPECT_EQ(got[i].checksum, want[i].checksum);
        ASSERT_EQ(got[i].data.size(), want[i].data.size());
        EXPECT_EQ(0, std::memcmp(got[i].data.data(), want[i].data.data(), want[i].data.size())) << i;
        const std::uint32_t offset = test::be32(sfnt.data() + 12 + 16 * i + 8);
        EXPECT_EQ(offset % 4, 0u);
    }
}

TEST(WoffUnwrap, StoredAndDeflatedTablesComeBack) {
    for (bool compress : {false, true}) {
        const Bytes woff = test::make_woff(roboto(), compress ? test::Compressor(deflate) : test::Compressor());
        if (compress) {
            EXPECT_LT(woff.size(), roboto().size() * 3 / 4); // tables really were deflated
        }
        Bytes sfnt;
        ASSERT_TRUE(unwrap_woff(woff, sfnt)) << compress;
        expect_same_tables(roboto(), sfnt);
        // searchRange, entrySelector, rangeShift for the table count.
        const unsigned n = (sfnt[4] << 8) | sfnt[5];
        unsigned power = 1, log2 = 0;
        while (power * 2 <= n) power *= 2, ++log2;
        EXPECT_EQ(unsigned((sfnt[6] << 8) | sfnt[7]), power * 16);
        EXPECT_EQ(unsigned((sfnt[8] << 8) | sfnt[9]), log2);
        EXPECT_EQ(unsigned((sfnt[10] << 8) | sfnt[11]), n * 16 - power * 16);
    }
}

// A table whose compressed length equals its original length is copied even
// when its bytes are no zlib stream.
TEST(WoffUnwrap, EqualLengthsMeanStored) {
    const std::uint8_t font[] = {0, 1, 0, 0, 0, 1, 0, 16, 0, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0,
                                 0, 0, 0, 28, 0, 0, 0, 5, 0x78, 0xFF, 0x00, 0x42, 0x42, 0, 0, 0};
    Bytes sfnt;
    ASSERT_TRUE(unwrap_woff(test::make_woff(font), sfnt));
    ASSERT_EQ(sfnt.size(), 12u + 16u + 8u);
    EXPECT_EQ(0, std::memcmp(sfnt.data() + 28, "\x78\xFF\x00\x42\x42\0\0\0", 8));
}

// Fields of the one-table WOFF built from `font` above can be patched.
Bytes one_table_woff() {
    const std::uint8_t font[] = {0, 1, 0, 0, 0, 1, 0, 16, 0, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0,
                                 0, 0, 0, 28, 0, 0, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0};
    return test::make_woff(font);
}

TEST(WoffUnwrap, Refusals) {
    const Bytes good = one_table_woff();
    Bytes out;
    ASSERT_TRUE(unwrap_woff(good, out));
    ASSERT_EQ(test::be32(good.data() + 16), 36u); // totalSfntSize
    struct Case {
        const char* what;
        std::function<void(Bytes&)> patch;
    } cases[] = {
        {"WOFF 2.0 signature", [](Bytes& b) { std::memcpy(b.data(), "wOF2", 4); }},
        {"truncated below the header", [](Bytes& b) { b.resize(43); }},
        {"length past the data", [](Bytes& b) { b.pop_back(); }},
        {"no tables", [](Bytes& b) { test::put_be16(b, 12, 0); }},
        {"directory longer than length", [](Bytes& b) { test::put_be16(b, 12, 3); }},
        {"totalSfntSize below the directory", [](Bytes& b) { test::put_be32(b, 16, 27); }},
        {"table offset past length", [](Bytes& b) { test::put_be32(b, 48, std::uint32_t(b.size() + 1)); }},
        {"compLength past length", [](Bytes& b) { test::put_be32(b, 52, 0xFFFFFFF0u); }},
        {"origLength past totalSfntSize", [](Bytes& b) { test::put_be32(b, 56, 37); }},
        {"table data past totalSfntSize", [](Bytes& b) { test::put_be32(b, 16, 32); }},
        // The fault: a tiny file asking for gigabytes, or for more than its
        // tables can fill.
        {"totalSfntSize 4 GiB", [](Bytes& b) { test::put_be32(b, 16, 0xFFFFFFF0u); }},
        {"totalSfntSize beyond the tables", [](Bytes& b) { test::put_be32(b, 16, 40); }},
        {"compressed table that does not inflate", [](Bytes& b) { test::put_be32(b, 52, 4); }},
    };
    for (const Case& c : cases) {
        Bytes woff = good;
        c.patch(woff);
        EXPECT_FALSE(unwrap_woff(woff, out)) << c.what;
    }
}

// A few hundred bytes of header may not claim more than 64 MiB of font, even
// when the tables' lengths add up to it: the bound is checked before any
// allocation or inflation.
TEST(WoffUnwrap, SfntSizeIsCappedAt64MiB) {
    Bytes woff = one_table_woff();
    const std::uint32_t big = (64u << 20) + 4;
    test::put_be32(woff, 52, 4);              // compressed: 4 bytes
    test::put_be32(woff, 56, big - 28);       // origLength
    test::put_be32(woff, 16, big);            // totalSfntSize = directory + table
    Bytes out;
    EXPECT_FALSE(unwrap_woff(woff, out));
    EXPECT_EQ(out.capacity(), 0u);
}

TEST(WoffUnwrap, InflationMustGiveExactlyTheOriginalLength) {
    const std::uint8_t table[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::uint8_t font_head[] = {0, 1, 0, 0, 0, 1, 0, 16, 0, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0,
                                      0, 0, 0, 28, 0, 0, 0, 12};
    Bytes font(std::begin(font_head), std::end(font_head));
    font.insert(font.end(), std::begin(table), std::end(table));
    // Deflate always, even when it does not pay off.
    const auto always = [](std::span<const std::uint8_t> in) {
        Bytes z = deflate(in);
        return z;
    };
    Bytes woff = test::make_woff(font, always);
    Bytes out;
    // The stream is longer than the table here, so make_woff stored it;
    // build the compressed form by hand instead.
    Bytes z = always(table);
    Bytes manual(woff.begin(), woff.begin() + 64);
    test::put_be32(manual, 52, std::uint32_t(z.size()));
    manual.insert(manual.end(), z.begin(), z.end());
    while (manual.size() % 4) manual.push_back(0);
    test::put_be32(manual, 8, std::uint32_t(manual.size()));
    ASSERT_TRUE(unwrap_woff(manual, out));
    EXPECT_EQ(0, std::memcmp(out.data() + 28, table, sizeof table));
    // Claim one byte more than the stream gives: refused.
    test::put_be32(manual, 56, 13);
    test::put_be32(manual, 16, 44);
    EXPECT_FALSE(unwrap_woff(manual, out));
}

// Mutated real WOFF files never crash the unwrapper (run under ASan/UBSan).
TEST(WoffUnwrap, MutatedFilesAreSafe) {
    const Bytes seed = test::make_woff(roboto(), deflate);
    std::mt19937 rng(18);
    Bytes out;
    for (int round = 0; round < 300; ++round) {
        Bytes woff = seed;
        const int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            // Bias towards the header and directory, where the numbers are.
            const std::size_t limit = (rng() % 4) ? std::min<std::size_t>(woff.size(), 44 + 20 * 20) : woff.size();
            const std::size_t at = rng() % limit;
            switch (rng() % 3) {
            case 0: woff[at] = std::uint8_t(rng()); break;
            case 1: woff[at] ^= std::uint8_t(1u << (rng() % 8)); break;
            default: woff.resize(at); break;
            }
            if (woff.empty()) break;
        }
        if (unwrap_woff(woff, out)) {
            EXPECT_LE(out.size(), kMaxWoffSfntSize);
        }
    }
}

} // namespace
} // namespace orvaneui::detail
