// The embedded icon font, read with stb_truetype: one drawn glyph per code
// point U+E000 to U+E0E0 in the order of the icon list, nothing after it,
// and the glyphs named after the icons.
#include <orvaneui/tavrin.hpp>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orvaneui {
namespace {

class IconFont : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = tavrin::load("frameworks/fonts/tavrin-icons.ttf");
        ASSERT_FALSE(file_.empty());
        ASSERT_TRUE(stbtt_InitFont(&font_, bytes(), 0));
    }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(file_.data()); }

    std::uint32_t be16(std::size_t at) const { return (std::uint32_t(bytes()[at]) << 8) | bytes()[at + 1]; }

    // The name of glyph `glyph` in a format 2.0 'post' table: an index into
    // the 258 standard Macintosh names, or past them into the table's own
    // Pascal strings. Only the own names are resolved; "" otherwise.
    std::string glyph_name(int glyph) const {
        const std::uint32_t post = stbtt__find_table(const_cast<unsigned char*>(bytes()), 0, "post");
        if (post == 0 || be16(post) != 2) return {};
        const std::uint32_t count = be16(post + 32);
        if (std::uint32_t(glyph) >= count) return {};
        const std::uint32_t index = be16(post + 34 + 2 * std::uint32_t(glyph));
        if (index < 258) return {};
        std::size_t at = post + 34 + 2 * count;
        for (std::uint32_t i = 258; i < index; ++i) at += 1 + bytes()[at];
        return std::string(reinterpret_cast<const char*>(bytes()) + at + 1, bytes()[at]);
    }

    std::string file_;
    stbtt_fontinfo font_{};
};

TEST_F(IconFont, EveryIconCodePointHasADrawnGlyphInListOrder) {
    for (int i = 0; i < 225; ++i) {
        const int glyph = stbtt_FindGlyphIndex(&font_, 0xE000 + i);
        ASSERT_EQ(glyph, i + 1) << "U+" << std::hex << 0xE000 + i; // glyph 0 is .notdef
        EXPECT_FALSE(stbtt_IsGlyphEmpty(&font_, glyph)) << "U+" << std::hex << 0xE000 + i;
    }
    EXPECT_EQ(stbtt_FindGlyphIndex(&font_, 0xE0E1), 0);
    EXPECT_EQ(stbtt_FindGlyphIndex(&font_, 0xDFFF), 0);
    EXPECT_EQ(stbtt_FindGlyphIndex(&font_, 'a'), 0);
}

TEST_F(IconFont, GlyphsAreNamedAfterTheIcons) {
    const struct {
        int code_point;
        const char* name;
    } named[] = {{0xE000, "adsr"}, {0xE01C, "check-circle"}, {0xE030, "tavrin"}, {0xE04F, "folder-open"},
                 {0xE0A2, "rocket"}, {0xE0E0, "zoom-out"}};
    for (const auto& n : named) {
        EXPECT_EQ(glyph_name(stbtt_FindGlyphIndex(&font_, n.code_point)), n.name) << n.name;
    }
}

TEST_F(IconFont, IsTheTavrinIconsFamily) {
    int length = 0;
    const char* family = stbtt_GetFontNameString(&font_, &length, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN,
                                                 STBTT_MAC_LANG_ENGLISH, 1);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(std::string(family, std::size_t(length)), "tavrin-icons");
    // Icons fill a square em: one advance for every glyph.
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font_, 0xE030, &advance, &bearing);
    EXPECT_EQ(advance, 1000);
}

} // namespace
} // namespace orvaneui
