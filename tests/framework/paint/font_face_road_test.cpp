// Stylesheet @font-face rules reach the NanoVG painter: the style engine's
// loader road hands WOFF and TrueType bytes to register_font_face, and the
// family resolves to the new faces afterwards.
#include "css/cascade/font_faces.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"

#include "support/null_nanovg.hpp"
#include "support/woff_builder.hpp"

#include <orvaneui/embedded_font.hpp>

#include <gtest/gtest.h>

#include <map>

namespace orvaneui::detail {
namespace {

std::string as_string(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(FontFaceRoad, StylesheetFacesRegisterAndResolve) {
    test::NullNanoVG vg;
    register_default_font(vg.get());
    NanoVGPainter painter(vg.get());

    const auto bold = embedded_font_data(true);
    std::map<std::string, std::string, std::less<>> files = {
        {"fonts/brand.woff", as_string(test::make_woff(bold))},
        {"fonts/brand-italic.ttf", std::string(bold.begin(), bold.end())},
        {"fonts/broken.ttf", "not a font at all"},
    };
    const ResourceLoader loader = [&](std::string_view url) {
        auto it = files.find(url);
        return it == files.end() ? std::string() : it->second;
    };
    std::vector<FontFaceRule> rules;
    scan_font_face_rules("@font-face { font-family: 'Brand'; font-weight: 700;"
                         "  src: url(brand.woff2) format('woff2'), url(brand.woff) format('woff'); }"
                         "@font-face { font-family: Brand; font-weight: 700; font-style: italic;"
                         "  src: url(brand-italic.ttf); }"
                         "@font-face { font-family: Broken; src: url(broken.ttf); }",
                         "fonts/", rules);
    ASSERT_EQ(rules.size(), 3u);
    register_font_faces(rules, loader, painter, false);
    EXPECT_TRUE(rules[0].loaded);
    EXPECT_TRUE(rules[1].loaded);
    EXPECT_TRUE(rules[2].failed);

    const auto& faces = painter.fonts().css_faces();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(painter.resolve_font("Brand, sans-serif", 18, 700, false), (std::uint32_t(faces[0].face) << 16) | 18u);
    EXPECT_EQ(painter.resolve_font("Brand", 18, 700, true), (std::uint32_t(faces[1].face) << 16) | 18u);
    // The unwrapped WOFF measures like the TrueType file it came from.
    const std::uint32_t from_woff = painter.resolve_font("Brand", 18, 700, false);
    const std::uint32_t from_ttf = painter.resolve_font("Brand", 18, 700, true);
    EXPECT_GT(painter.measure_text(from_woff, "Brand text"), 0);
    EXPECT_EQ(painter.measure_text(from_woff, "Brand text"), painter.measure_text(from_ttf, "Brand text"));
    // Broken data is refused and the family falls through to the default.
    EXPECT_EQ(painter.resolve_font("Broken", 18, 400, false), painter.resolve_font("sans", 18, 400, false));
}

} // namespace
} // namespace orvaneui::detail
