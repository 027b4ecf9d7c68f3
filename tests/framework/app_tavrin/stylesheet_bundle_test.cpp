// The embedded Tavrin stylesheet: its landmarks (tokens, presets, glyph
// classes, font faces) and a parse through lexbor and our property table in
// which no rule and no declaration is lost.
#include "css/cascade/font_faces.hpp"
#include "css/cascade/generated_content_rules.hpp"
#include "support/css_sheet_census.hpp"

#include <orvaneui/tavrin.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

TEST(TavrinBundle, HoldsTokensPresetsAndGlyphClasses) {
    const std::string css = tavrin::css_bundle();
    ASSERT_FALSE(css.empty());
    // A licence comment on the first line, the minified sheet on the second.
    EXPECT_TRUE(css.starts_with("/*! tavrin-css 0.6.2 "));
    const std::size_t newline = css.find('\n');
    ASSERT_NE(newline, std::string::npos);
    EXPECT_EQ(css.find('\n', newline + 1), css.size() - 1);

    for (const char* landmark :
         {":root", "--tvr-accent:#4d9fff", ".ti-adsr:before{content:\"\\e000\"}",
          ".ti-tavrin:before{content:\"\\e030\"}", ".ti-rocket:before{content:\"\\e0a2\"}",
          ".ti-zoom-out:before{content:\"\\e0e0\"}", "[data-tvr-density=compact]", "[data-tvr-density=spacious]",
          "[data-tvr-accent=cyan]{--tvr-accent:#00b8d4", "[data-tvr-radius=sharp]", "[data-tvr-dark=darker]",
          "[data-tvr-style=\"3d\"] .tvr-btn", ".tvr{font-family:var(--tvr-font)", "color-scheme:dark",
          "@keyframes tvr-blink", "@keyframes tvr-menu-in", "@keyframes tvr-toast-in", "@keyframes tvr-toast-out"}) {
        EXPECT_NE(css.find(landmark), std::string::npos) << landmark;
    }
    // Order of the parts: faces, icons, tokens, presets, components.
    const std::size_t faces = css.find("@font-face"), icons = css.find(".ti-adsr:before"),
                      tokens = css.find(":root"), presets = css.find("[data-tvr-density="),
                      components = css.find(".tvr-btn{");
    EXPECT_LT(faces, icons);
    EXPECT_LT(icons, tokens);
    EXPECT_LT(tokens, presets);
    EXPECT_LT(presets, components);
}

TEST(TavrinBundle, FontFacesNameTheWebFontsUnderTheBundleBase) {
    struct Face {
        const char* family;
        int weight;
        const char* name; // the sources are ../fonts/<name>.woff2 and .woff
    };
    const Face expected[] = {
        {"IBM Plex Sans", 400, "ibm-plex-sans-latin-400-normal"},
        {"IBM Plex Sans", 400, "ibm-plex-sans-latin-ext-400-normal"},
        {"IBM Plex Sans", 500, "ibm-plex-sans-latin-500-normal"},
        {"IBM Plex Sans", 500, "ibm-plex-sans-latin-ext-500-normal"},
        {"IBM Plex Sans", 600, "ibm-plex-sans-latin-600-normal"},
        {"IBM Plex Sans", 600, "ibm-plex-sans-latin-ext-600-normal"},
        {"JetBrains Mono", 400, "jetbrains-mono-latin-400-normal"},
        {"JetBrains Mono", 400, "jetbrains-mono-latin-ext-400-normal"},
        {"JetBrains Mono", 500, "jetbrains-mono-latin-500-normal"},
        {"JetBrains Mono", 500, "jetbrains-mono-latin-ext-500-normal"},
        {"tavrin-icons", 400, "tavrin-icons"},
    };
    std::vector<detail::FontFaceRule> rules;
    detail::scan_font_face_rules(tavrin::css_bundle(), "frameworks/css/", rules);
    ASSERT_EQ(rules.size(), std::size(expected));
    for (std::size_t i = 0; i < rules.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rules[i].family, expected[i].family);
        EXPECT_EQ(rules[i].weight, expected[i].weight);
        EXPECT_EQ(rules[i].italic, 0);
        const std::string url = std::string("frameworks/css/../fonts/") + expected[i].name;
        ASSERT_EQ(rules[i].sources.size(), 2u);
        EXPECT_EQ(rules[i].sources[0].url, url + ".woff2");
        EXPECT_EQ(rules[i].sources[0].format, "woff2");
        EXPECT_EQ(rules[i].sources[1].url, url + ".woff");
        EXPECT_EQ(rules[i].sources[1].format, "woff");
        // The registration also tries the .ttf beside each source.
        const std::vector<detail::FontFaceSource> candidates = detail::font_face_candidates(rules[i]);
        ASSERT_EQ(candidates.size(), 3u);
        EXPECT_EQ(candidates[1].url, url + ".ttf");
        EXPECT_EQ(candidates[1].format, "truetype");
    }
}

bool ends_with_pseudo_element(std::string_view selector) {
    return selector.ends_with(":before") || selector.ends_with(":after");
}

TEST(TavrinBundle, ParsesWithoutLosingARuleOrADeclaration) {
    const std::string css = tavrin::css_bundle();
    const test::SheetCensus census = test::parse_census(css);
    // lexbor refuses the legacy ":before" and ":after"; the generated-content
    // pass takes those rules from the raw text, one record per selector.
    // Every other selector parses, and every known property takes its value.
    int pseudo_selectors = 0;
    for (const std::string& selector : census.bad_rules) {
        std::string_view rest = selector;
        for (std::size_t comma; !rest.empty(); rest.remove_prefix(comma == rest.npos ? rest.size() : comma + 1)) {
            comma = rest.find(',');
            EXPECT_TRUE(ends_with_pseudo_element(rest.substr(0, comma))) << selector;
            ++pseudo_selectors;
        }
    }
    std::vector<GeneratedContentRule> generated;
    detail::extract_generated_content_rules(nullptr, nullptr, css, generated);
    EXPECT_EQ(int(generated.size()), pseudo_selectors);
    EXPECT_GE(pseudo_selectors, 225);
    EXPECT_EQ(census.failed_values, std::vector<std::string>{});
    // The names our property table lacks are the ones the style engine reads
    // from the raw text (cursor, resize) and the few that only browsers
    // viewing a served page act on.
    const std::set<std::string> raw_text_or_browser_only = {"color-scheme", "cursor", "pointer-events", "resize",
                                                            "user-select"};
    for (const std::string& name : census.unknown_properties) {
        EXPECT_TRUE(raw_text_or_browser_only.contains(name)) << name;
    }
    EXPECT_GT(census.style_rules, 300);
}

} // namespace
} // namespace orvaneui
