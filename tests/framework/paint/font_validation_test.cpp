// Fonts from pages meet the rasteriser only after validation: the repro fonts
// and one font per check are refused (raw and WOFF-wrapped) and drawing with
// their family afterwards is harmless; sound fonts, the embedded faces and the
// system fonts pass and measure and draw exactly as the unchecked file road.
#include "paint/font_validation.hpp"

#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/hostile_fonts.hpp"
#include "support/null_nanovg.hpp"

#include <orvaneui/embedded_font.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace orvaneui::detail {
namespace {

constexpr std::string_view kSample = "a b ab ba\xC3\xA9 The quick brown fox, 0123!";

// Draws the sample in the family at a few sizes and in a wrapping box.
void draw_sample(NanoVGPainter& painter, std::string_view family) {
    painter.begin_frame(400, 300, 1.0f);
    for (int px : {8, 16, 37}) {
        const std::uint32_t font = painter.resolve_font(family, px, 400, false);
        painter.measure_text(font, kSample);
        painter.font_metrics(font);
        painter.draw_text(font, {10, 40}, kSample, Color{0, 0, 0, 255});
        painter.draw_text_box(font, kSample, Color{0, 0, 0, 255}, TextAlign::Left, 10, 80, 60, 1.2f, 0.5f);
    }
    painter.end_frame();
}

// A single font whose table records all lie inside it can go into a WOFF.
bool wrappable(const std::vector<std::uint8_t>& f) {
    if (f.size() < 12 || test::be32(f.data()) == 0x74746366 /* ttcf */) return false;
    const std::size_t n = std::size_t((f[4] << 8) | f[5]);
    if (f.size() < 12 + 16 * n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t offset = test::be32(&f[12 + 16 * i + 8]), length = test::be32(&f[12 + 16 * i + 12]);
        if (offset + length > f.size()) return false;
    }
    return true;
}

TEST(FontValidation, HostileFontsAreRefusedAndDrawingAfterwardsIsHarmless) {
    for (const test::HostileFont& font : test::hostile_fonts()) {
        SCOPED_TRACE(font.name);
        EXPECT_EQ(validate_font_face_data(font.bytes), font.fault);
        test::NullNanoVG vg;
        NanoVGPainter painter(vg.get());
        EXPECT_FALSE(painter.register_font_face("Hostile", 400, false, font.bytes));
        if (wrappable(font.bytes)) {
            EXPECT_FALSE(painter.register_font_face("Wrapped", 400, false, test::make_woff(font.bytes)));
        }
        EXPECT_TRUE(painter.fonts().css_faces().empty());
        draw_sample(painter, "Hostile, Wrapped");
    }
}

TEST(FontValidation, SoundFontsRegisterMeasureAndDraw) {
    for (const auto& [name, bytes] : test::sound_fonts()) {
        SCOPED_TRACE(name);
        test::NullNanoVG vg;
        NanoVGPainter painter(vg.get());
        ASSERT_TRUE(painter.register_font_face("Sound", 400, false, bytes));
        const std::uint32_t font = painter.resolve_font("Sound", 20, 400, false);
        // 1000 units per em and ascent - descent 1000: 20 px per em. "a" is
        // 500 units wide, "b" 550 and the space 250.
        EXPECT_EQ(painter.measure_text(font, "a"), 10);
        EXPECT_EQ(painter.measure_text(font, "b a"), 11 + 5 + 10);
        vg.clear_calls();
        draw_sample(painter, "Sound");
        ASSERT_FALSE(vg.text_calls().empty());
        EXPECT_FALSE(vg.text_calls().front().empty());
    }
}

TEST(FontValidation, PairKerningFromGposAndKernMovesTheSecondGlyph) {
    for (const auto& [name, bytes] : test::sound_fonts()) {
        const std::string_view n = name;
        if (n != "gpos_kerning" && n != "kern_table") continue;
        SCOPED_TRACE(name);
        test::NullNanoVG vg;
        FontRegistry fonts(vg.get());
        ASSERT_TRUE(fonts.register_font_face("Kerned", 400, false, bytes));
        nvgFontFaceId(vg.get(), fonts.css_faces().back().face);
        nvgFontSize(vg.get(), 20.0f);
        // -250 units at 20 px per 1000 units is -5 px, which fontstash adds
        // as (int)(-5 + 0.5): four pixels less.
        EXPECT_EQ(nvgTextBounds(vg.get(), 0, 0, "ab", nullptr, nullptr), 10.0f + 11.0f - 4.0f);
    }
}

std::vector<std::uint8_t> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The faces the application ships or finds on the system pass untouched and
// measure, lay out and draw exactly as the file road that skips validation.
TEST(FontValidation, ShippedAndSystemFacesPassWithIdenticalMetrics) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> faces = {
        {"embedded regular", {embedded_font_data(false).begin(), embedded_font_data(false).end()}},
        {"embedded bold", {embedded_font_data(true).begin(), embedded_font_data(true).end()}},
    };
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
                             "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf",
                             "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf"}) {
        faces.emplace_back(path, read_file(path));
        ASSERT_FALSE(faces.back().second.empty()) << path;
    }
    const std::string text = "Validated faces draw alike: fi \xC3\xA9\xC3\xB8 AVA To 0123";
    for (const auto& [name, bytes] : faces) {
        SCOPED_TRACE(name);
        EXPECT_EQ(validate_font_face_data(bytes), FontFault::none);
        test::NullNanoVG vg;
        FontRegistry fonts(vg.get());
        ASSERT_TRUE(fonts.register_font_face("Page", 400, false, bytes));
        const int page = fonts.css_faces().back().face;
        std::vector<std::uint8_t> copy = bytes;
        const int direct = nvgCreateFontMem(vg.get(), "direct", copy.data(), int(copy.size()), 0);
        ASSERT_GE(direct, 0);
        auto measure = [&](int face) {
            nvgFontFaceId(vg.get(), face);
            nvgFontSize(vg.get(), 23.0f);
            float bounds[4];
            const float advance = nvgTextBounds(vg.get(), 0, 0, text.c_str(), nullptr, bounds);
            float ascender, descender, line;
            nvgTextMetrics(vg.get(), &ascender, &descender, &line);
            return std::vector<float>{advance, bounds[0], bounds[1], bounds[2], bounds[3], ascender, descender, line};
        };
        EXPECT_EQ(measure(page), measure(direct));
        auto drawn = [&](int face) {
            vg.clear_calls();
            nvgBeginFrame(vg.get(), 800, 100, 1.0f);
            nvgFontFaceId(vg.get(), face);
            nvgFontSize(vg.get(), 23.0f);
            nvgText(vg.get(), 5, 50, text.c_str(), nullptr);
            nvgEndFrame(vg.get());
            std::vector<float> corners;
            for (const auto& q : vg.text_calls().at(0)) corners.insert(corners.end(), {q.x0, q.y0, q.x1, q.y1});
            return corners;
        };
        EXPECT_EQ(drawn(page), drawn(direct));
    }
}

TEST(FontValidation, OutlinesOnlyInCffAreRefused) {
    const char* path = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    const auto bytes = read_file(path);
    ASSERT_FALSE(bytes.empty()) << path;
    EXPECT_EQ(validate_font_face_data(bytes), FontFault::cff_outlines);
}

TEST(FontValidation, SizeBounds) {
    EXPECT_EQ(validate_font_face_data({}), FontFault::size);
    std::vector<std::uint8_t> huge(kMaxFontFaceBytes + 1, 0);
    EXPECT_EQ(validate_font_face_data(huge), FontFault::size);
    EXPECT_EQ(validate_font_face_data(std::vector<std::uint8_t>(11, 0)), FontFault::directory);
}

} // namespace
} // namespace orvaneui::detail
