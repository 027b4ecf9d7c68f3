// Default faces, aliases, font-face registration and resolution of CSS font
// requests, on a real NanoVG context with the installed system fonts.
#include "paint/font_registry.hpp"

#include "paint/font_file_map.hpp"

#include "paint/font_names.hpp"
#include "support/null_nanovg.hpp"
#include "support/woff_builder.hpp"

#include <orvaneui/embedded_font.hpp>

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

namespace orvaneui::detail {
namespace {

bool file_exists(const char* path) { return access(path, R_OK) == 0; }

std::span<const std::uint8_t> roboto(bool bold = false) { return embedded_font_data(bold); }

class FontRegistryTest : public ::testing::Test {
protected:
    FontRegistryTest() : default_name_(register_default_font(vg_.get())), fonts_(vg_.get()) {}

    int face(const char* name) { return nvgFindFont(vg_.get(), name); }
    std::uint32_t handle(int face_id, int px) { return (std::uint32_t(face_id) << 16) | std::uint32_t(px); }
    std::uint32_t resolve(std::string_view families, int weight = 400, bool italic = false, int px = 16) {
        return fonts_.resolve_font(families, px, weight, italic);
    }

    test::NullNanoVG vg_;
    std::string_view default_name_;
    FontRegistry fonts_;
};

TEST(EmbeddedFont, RobotoRegularAndBoldAreTrueTypeFiles) {
    for (bool bold : {false, true}) {
        const auto data = embedded_font_data(bold);
        ASSERT_GT(data.size(), 1000u);
        EXPECT_EQ(test::be32(data.data()), 0x00010000u) << bold;
    }
    EXPECT_NE(embedded_font_data(false).data(), embedded_font_data(true).data());
}

// Bytes the C heap holds now, small blocks and mapped ones together.
std::size_t heap_bytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A system font file is mapped once: the same bytes for every name and
// context, no copy on the heap; a missing file or a folder has none.
TEST(FontFileMap, SystemFilesAreMappedOnceAndNotCopied) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(file_exists(path));
    const auto first = mapped_font_file(path);
    ASSERT_GT(first.size(), 100000u);
    EXPECT_EQ(test::be32(first.data()), 0x00010000u);
    EXPECT_EQ(mapped_font_file(path).data(), first.data());
    EXPECT_TRUE(mapped_font_file("/usr/share/fonts/no-such-face.ttf").empty());
    EXPECT_TRUE(mapped_font_file("/usr/share/fonts").empty());

    // The aliases name that file four times (and a monospace file three
    // times): a context that registers them all holds none of their bytes.
    test::NullNanoVG warm;
    register_default_font(warm.get());
    const std::size_t before = heap_bytes();
    {
        test::NullNanoVG vg;
        register_default_font(vg.get());
        EXPECT_GE(nvgFindFont(vg.get(), "system-ui"), 0);
        EXPECT_GE(nvgFindFont(vg.get(), "monospace"), 0);
        EXPECT_LT(heap_bytes() - before, first.size()) << "font bytes copied onto the heap";
    }
}

TEST_F(FontRegistryTest, EmbeddedRoadRegistersRobotoUnderItsNames) {
    EXPECT_EQ(default_name_, "sans");
    for (const char* name : {"sans", "sans-serif", "Roboto", "sans-bold", "sans-serif-bold", "Roboto-bold"}) {
        EXPECT_GE(face(name), 0) << name;
    }
    EXPECT_LT(face("sans-italic"), 0); // no italic face on this road
    EXPECT_EQ(fonts_.default_regular(), face("sans"));
    EXPECT_EQ(fonts_.default_bold(), face("sans-bold"));
    EXPECT_EQ(fonts_.default_italic(), -1);
    EXPECT_EQ(fonts_.default_bold_italic(), -1);
}

TEST_F(FontRegistryTest, AliasesPointAtTheSystemFaces) {
    ASSERT_TRUE(file_exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_TRUE(file_exists("/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf"));
    for (const char* name : {"-apple-system", "BlinkMacSystemFont", "system-ui", "ui-sans-serif", "Menlo", "monospace",
                             "ui-monospace"}) {
        EXPECT_GT(face(name), face("Roboto-bold")) << name;
    }
    // Registering the aliases again adds nothing.
    const int before = face("monospace");
    register_system_font_aliases(vg_.get());
    EXPECT_EQ(face("monospace"), before);
}

TEST_F(FontRegistryTest, RegisterFontFileReadsZeroForMissingFiles) {
    EXPECT_EQ(register_font_file(vg_.get(), "x", "/nonexistent/font.ttf"), 0);
    EXPECT_GT(register_font_file(vg_.get(), "x", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"), 0);
}

TEST_F(FontRegistryTest, ResolveRules) {
    ASSERT_TRUE(fonts_.register_font_face("Foo", 400, false, roboto()));
    const int foo = fonts_.css_faces().back().face;
    ASSERT_TRUE(fonts_.register_font_face("A, B", 400, false, roboto()));
    const int a_b = fonts_.css_faces().back().face;
    struct Case {
        const char* families;
        int weight;
        bool italic;
        int expected_face;
    } cases[] = {
        {"\"Nope Sans\", sans-serif", 700, false, face("sans-serif-bold")},
        {"\"Nope Sans\", sans-serif", 599, false, face("sans-serif")},
        {"\"Nope Sans\", sans-serif", 600, false, face("sans-serif-bold")},
        {"Arial, \"Foo", 400, false, fonts_.default_regular()}, // the unclosed "Foo is dropped
        {"Arial, Foo", 400, false, foo},
        {"'A, B', Foo", 400, false, a_b},
        {"system-ui", 400, false, face("system-ui")},          // the alias, by exact name
        {"SYSTEM-UI", 400, false, fonts_.default_regular()},   // no such name; generic
        {"SYSTEM-UI", 700, false, fonts_.default_bold()},
        {"Monospace", 400, false, face("monospace")},
        {"UI-MONOSPACE", 400, false, face("monospace")},
        {"monospace", 700, false, face("monospace")}, // no bold alias; not generic
        {"sans", 400, true, fonts_.default_regular()}, // no italic face exists
        {"sans", 700, true, face("sans-bold")},
        {"Roboto", 700, false, face("Roboto-bold")},
        {"roboto", 400, false, fonts_.default_regular()}, // names compare exactly
        {"Unknown", 400, false, fonts_.default_regular()},
        {"", 400, false, fonts_.default_regular()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolve(c.families, c.weight, c.italic), handle(c.expected_face, 16))
            << c.families << " " << c.weight << (c.italic ? " italic" : "");
    }
    // Sizes past the cap resolve at the cap, not wrapped to 16 bits.
    EXPECT_EQ(resolve("sans", 400, false, 0x12345), handle(fonts_.default_regular(), kMaxFontPx));
}

TEST_F(FontRegistryTest, CssFacesScoreByWeightThenStyle) {
    ASSERT_TRUE(fonts_.register_font_face("Inter", 500, false, roboto()));
    const int inter500 = fonts_.css_faces().back().face;
    ASSERT_TRUE(fonts_.register_font_face("Inter", 400, true, roboto()));
    const int inter400i = fonts_.css_faces().back().face;
    ASSERT_TRUE(fonts_.register_font_face("Inter", 900, false, roboto(true)));
    const int inter900 = fonts_.css_faces().back().face;
    struct Case {
        int weight;
        bool italic;
        int expected_face;
    } cases[] = {
        {400, false, inter500},  // score 100 beats the italic face's 2000
        {400, true, inter400i},  // exact key
        {700, false, inter500},  // 200 ties with 900's 200: the first record wins
        {701, false, inter900},
        {100, true, inter400i},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolve("Inter", c.weight, c.italic), handle(c.expected_face, 16)) << c.weight << c.italic;
    }
    // Family names of CSS faces compare exactly.
    EXPECT_EQ(resolve("inter", 400), handle(fonts_.default_regular(), 16));
}

TEST_F(FontRegistryTest, RegisterFontFaceKeysAndRefusals) {
    EXPECT_TRUE(fonts_.register_font_face("Icons", 0, false, roboto()));
    EXPECT_TRUE(fonts_.register_font_face("Icons", 5000, true, roboto()));
    ASSERT_EQ(fonts_.css_faces().size(), 2u);
    EXPECT_EQ(fonts_.css_faces()[0].weight, 1);
    EXPECT_EQ(fonts_.css_faces()[1].weight, 1000);
    EXPECT_EQ(face("__orv_css_font_Icons|1|n"), fonts_.css_faces()[0].face);
    EXPECT_EQ(face("__orv_css_font_Icons|1000|i"), fonts_.css_faces()[1].face);
    // Same key again (weight clamps to the same 1): true, no second face.
    EXPECT_TRUE(fonts_.register_font_face("Icons", -7, false, roboto(true)));
    EXPECT_EQ(fonts_.css_faces().size(), 2u);

    const std::uint8_t junk[] = {'O', 'T', 'T', 'O', 1, 2, 3, 4, 5, 6, 7, 8};
    const std::uint8_t unknown[] = {'G', 'I', 'F', '8', '9', 'a'};
    std::vector<std::uint8_t> woff2(64, 0);
    std::memcpy(woff2.data(), "wOF2", 4);
    std::vector<std::uint8_t> short_woff(43, 0);
    std::memcpy(short_woff.data(), "wOFF", 4);
    EXPECT_FALSE(fonts_.register_font_face("", 400, false, roboto()));
    EXPECT_FALSE(fonts_.register_font_face("X", 400, false, roboto().first(3)));
    EXPECT_FALSE(fonts_.register_font_face("X", 400, false, unknown));
    EXPECT_FALSE(fonts_.register_font_face("X", 400, false, woff2));
    EXPECT_FALSE(fonts_.register_font_face("X", 400, false, short_woff));
    EXPECT_FALSE(fonts_.register_font_face("X", 400, false, junk)); // NanoVG refuses it
    EXPECT_EQ(fonts_.css_faces().size(), 2u);
}

TEST_F(FontRegistryTest, WoffFacesRegisterAndResolve) {
    const auto woff = test::make_woff(roboto(true));
    ASSERT_TRUE(fonts_.register_font_face("Wrapped", 700, false, woff));
    EXPECT_EQ(resolve("Wrapped", 700), handle(fonts_.css_faces().back().face, 16));
}

// Without the embedded faces, the system files give all four styles, and the
// generic families reach the italic and bold-italic defaults.
TEST(SystemDefaultFaces, AllFourStylesFromTheSystemFiles) {
    test::NullNanoVG vg;
    ASSERT_EQ(register_system_default_faces(vg.get()), "sans");
    for (const char* name : {"sans", "sans-serif", "sans-bold", "sans-serif-bold", "sans-italic", "sans-serif-italic",
                             "sans-bold-italic", "sans-serif-bold-italic"}) {
        EXPECT_GE(nvgFindFont(vg.get(), name), 0) << name;
    }
    EXPECT_LT(nvgFindFont(vg.get(), "Roboto"), 0);
    FontRegistry fonts(vg.get());
    EXPECT_EQ(fonts.default_italic(), nvgFindFont(vg.get(), "sans-italic"));
    const auto face_of = [&](std::string_view families, int weight, bool italic) {
        return int(fonts.resolve_font(families, 16, weight, italic) >> 16);
    };
    EXPECT_EQ(face_of("sans-serif", 400, true), nvgFindFont(vg.get(), "sans-serif-italic"));
    EXPECT_EQ(face_of("System-UI", 400, true), fonts.default_italic());
    EXPECT_EQ(face_of("System-UI", 700, true), fonts.default_bold_italic());
    EXPECT_EQ(face_of("Unknown", 700, true), fonts.default_regular()); // not generic: no styled fallback
}

TEST_F(FontRegistryTest, NoDefaultFaceGivesHandleZero) {
    test::NullNanoVG bare;
    FontRegistry fonts(bare.get());
    EXPECT_EQ(fonts.default_regular(), -1);
    EXPECT_EQ(fonts.resolve_font("sans-serif, Unknown", 16, 400, false), 0u);
    ASSERT_TRUE(fonts.register_font_face("Only", 400, false, roboto()));
    EXPECT_EQ(fonts.resolve_font("Only", 16, 400, false), (std::uint32_t(fonts.css_faces()[0].face) << 16) | 16u);
}

TEST(CjkText, DetectsHangulAndCjkCodePoints) {
    struct Case {
        const char* text;
        bool cjk;
    } cases[] = {
        {"Hello", false},
        {"Привет мир", false},        // Cyrillic: 2-byte sequences
        {"\xE2\x82\xAC", false},      // U+20AC euro sign
        {"ab\xED\x95\x9C", true},     // U+D55C Hangul syllable
        {"\xE1\x84\x80", true},       // U+1100 Hangul Jamo
        {"\xE6\xBC\xA2", true},       // U+6F22 Han
        {"\xEF\xBC\xA1", true},       // U+FF21 fullwidth A
        {"\xF0\xA0\x80\x80", true},   // U+20000 Han extension B
        {"\xF0\x9F\x98\x80", false},  // U+1F600 emoji
        {"x\xE6\xBC", false},         // truncated 3-byte sequence
    };
    for (const Case& c : cases) EXPECT_EQ(contains_cjk(c.text), c.cjk) << c.text;
}

} // namespace
} // namespace orvaneui::detail
