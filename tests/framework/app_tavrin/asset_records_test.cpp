// The embedded Tavrin files: lookup by exact path, and inflation that yields
// a whole file or nothing.
#include "app/tavrin/asset_record.hpp"

#include <orvaneui/tavrin.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui::tavrin {
namespace {

// Checks the embedded asset table from both ends: by path through load(), and record by record
// through inflate_asset(). Both signal failure with an empty string, so the tests compare sizes,
// and a partial result counts as a failure too. The table order matters here: the stylesheet is
// record 0 and the fonts follow in a fixed sequence. The damage cases work on private copies of a
// record's bytes, so the table itself is never altered.
constexpr std::string_view kBundle = "frameworks/css/tavrin-css-0.6.2.bundle.min.css";
constexpr std::string_view kPlex500 = "frameworks/fonts/ibm-plex-sans-latin-500-normal.ttf";

// The explicit length 4 is needed because the signature begins with a NUL; taken as a C string it
// would be empty, and every file would match.
bool is_truetype(const std::string& file) { return file.starts_with(std::string_view("\x00\x01\x00\x00", 4)); }

TEST(TavrinAssets, ServesTheSixFilesUnderTheirPaths) {
    EXPECT_TRUE(available());
    const std::vector<std::string_view> fonts = {
        "frameworks/fonts/tavrin-icons.ttf",
        "frameworks/fonts/ibm-plex-sans-latin-400-normal.ttf",
        kPlex500,
        "frameworks/fonts/ibm-plex-sans-latin-600-normal.ttf",
        "frameworks/fonts/jetbrains-mono-latin-400-normal.ttf",
    };
    // Fatal on mismatch, because the loop below reads kAssetRecords[i + 1] up to index 5.
    ASSERT_EQ(kAssetRecordCount, 1 + fonts.size());
    EXPECT_EQ(kAssetRecords[0].path, kBundle);
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        SCOPED_TRACE(fonts[i]);
        EXPECT_EQ(kAssetRecords[i + 1].path, fonts[i]);
        const std::string file = load(fonts[i]);
        EXPECT_EQ(file.size(), kAssetRecords[i + 1].size);
        EXPECT_TRUE(is_truetype(file));
    }
    // The three Plex weights are different files.
    EXPECT_NE(load(fonts[1]), load(fonts[2]));
    EXPECT_NE(load(fonts[2]), load(fonts[3]));

    const std::string bundle = load(kBundle);
    EXPECT_FALSE(bundle.empty());
    EXPECT_EQ(bundle, css_bundle());
}

TEST(TavrinAssets, EveryRecordInflatesToExactlyItsSize) {
    for (std::size_t i = 0; i < kAssetRecordCount; ++i) {
        const AssetRecord& record = kAssetRecords[i];
        SCOPED_TRACE(record.path);
        // Sizes are unsigned, so this also proves that size is above zero and that an empty
        // failure result cannot pass the next check.
        EXPECT_LT(record.compressed_size, record.size);
        EXPECT_EQ(inflate_asset(record).size(), record.size);
    }
}

TEST(TavrinAssets, AnyOtherPathIsRefusedWithoutInflating) {
    // Swaps the character at index 20, the hyphen after "ibm", for a NUL and keeps the length. The
    // variant with a trailing NUL would match if the lookup compared C strings.
    const std::string with_nul = std::string(kPlex500.substr(0, 20)) + '\0' + std::string(kPlex500.substr(21));
    const std::string with_nul_after = std::string(kPlex500) + '\0';
    const std::vector<std::string> refused = {
        std::string(kPlex500) + "/",
        "./" + std::string(kPlex500),
        "frameworks/fonts/ibm-plex-sans-latin-500-normal.woff2",
        "frameworks/fonts/ibm-plex-sans-latin-500-normal.TTF",
        "Frameworks/fonts/ibm-plex-sans-latin-500-normal.ttf",
        "frameworks/css/../fonts/ibm-plex-sans-latin-500-normal.ttf",
        "/" + std::string(kPlex500),
        with_nul,
        with_nul_after,
        "frameworks/fonts/ibm-plex-sans-latin-700-normal.ttf", // same length, no such weight
        "frameworks/css/tavrin-css-0.7.0.bundle.min.css",
        "",
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_EQ(load(path).size(), 0u);
    }
}

// A record made from a real one with some of its fields or bytes changed.
struct DamagedRecord {
    std::vector<unsigned char> bytes;
    AssetRecord record{};

    // The record points into this object's own bytes, so later edits to bytes are seen through it,
    // but a copied DamagedRecord would still refer to the source's buffer. keep_bytes must not
    // exceed the source's compressed_size.
    DamagedRecord(const AssetRecord& from, std::uint64_t keep_bytes, std::uint64_t claimed_size)
        : bytes(from.data, from.data + keep_bytes) {
        record = {from.path, bytes.data(), keep_bytes, claimed_size};
    }
};

TEST(TavrinAssets, DamagedRecordsInflateToNothing) {
    const AssetRecord& real = kAssetRecords[0];
    const std::uint64_t n = real.compressed_size, size = real.size;
    struct Case {
        const char* what;
        std::uint64_t keep;
        std::uint64_t claimed;
        std::size_t flip; // index of a byte to corrupt, or npos
    };
    constexpr std::size_t none = std::string::npos;
    const Case cases[] = {
        {"stream decodes short of the size", n, size + 1, none},
        {"stream decodes past the size", n, size - 1, none},
        {"broken header", n, size, 0},
        {"header check bits wrong", n, size, 1},
        {"cut inside the deflate data", n / 2, size, none},
        {"cut before the Adler-32 trailer", n - 4, size, none},
        {"Adler-32 trailer wrong", n, size, std::size_t(n - 1)},
        {"nothing but a header", 2, size, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamagedRecord damaged(real, c.keep, c.claimed);
        // XOR with 0x5a always changes the byte. On byte 0 of a zlib stream it turns the method
        // nibble from 8 (deflate) into 2; on byte 1 the header is no longer a multiple of 31.
        if (c.flip != none) damaged.bytes[c.flip] ^= 0x5a;
        EXPECT_EQ(inflate_asset(damaged.record).size(), 0u);
    }
    // The same record unharmed inflates whole.
    DamagedRecord whole(real, n, size);
    // Control case: it shows that the empty results above come from the damage, not from copying
    // the record.
    EXPECT_EQ(inflate_asset(whole.record).size(), size);
}

} // namespace
} // namespace orvaneui::tavrin
