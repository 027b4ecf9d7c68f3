// The Tavrin look on a real document: widget markup as the personality
// writes it, the embedded bundle as the user stylesheet, laid out with Yoga;
// the sizes come from the tokens and follow the density preset, and text
// takes the embedded IBM Plex Sans faces.
#include "support/tavrin_page.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/null_nanovg.hpp"

#include <orvaneui/document.hpp>
#include <orvaneui/tavrin.hpp>

#include <gtest/gtest.h>

namespace orvaneui {
namespace {

using test::tavrin_page;

class TavrinMetrics : public ::testing::Test {
protected:
    // Loads the page with the bundle installed and lays it out without a
    // painter (fixed text measuring).
    void load(const std::string& html) {
        tavrin::apply(document);
        document.set_html(html);
        document.layout(900, 700, nullptr);
    }
    Rect rect(std::string_view selector) { return document.find_element_rect(selector); }

    Document document;
};

TEST_F(TavrinMetrics, ControlHeightsFollowTheDensityPreset) {
    struct Case {
        const char* density;
        int h;    // --tvr-h
        int h_in; // --tvr-h-in
    };
    const Case cases[] = {{"", 24, 22}, {"comfortable", 24, 22}, {"compact", 20, 20}, {"spacious", 28, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.density);
        load(tavrin_page(std::string(test::kButton) + std::string(test::kIconButton) + std::string(test::kInputField) +
                             std::string(test::kButtonGroup) + std::string(test::kSlider),
                         c.density));
        EXPECT_EQ(rect("apply").h, c.h);
        const Rect icon = rect("gear");
        EXPECT_EQ(icon.h, c.h);
        EXPECT_EQ(icon.w, c.h); // square
        EXPECT_EQ(rect("[class=tvr-input]").h, c.h_in);
        EXPECT_EQ(rect("[value=B]").h, c.h - 6); // group buttons sit in a 2 px padded well
        EXPECT_EQ(rect("[class=tvr-slider]").h, c.h);
        EXPECT_GE(rect("[class=tvr-slider]").w, 80);
        EXPECT_GE(rect("name").h, c.h); // a field is at least h high
    }
}

TEST_F(TavrinMetrics, FieldLabelsCheckBoxesSwitchesAndKnobsHaveTheirSizes) {
    for (const char* density : {"comfortable", "compact"}) {
        SCOPED_TRACE(density);
        load(tavrin_page(std::string(test::kInputField) + std::string(test::kCheckbox) + std::string(test::kToggle) +
                             std::string(test::kKnob),
                         density));
        const Rect label = rect("[class=tvr-field__label]");
        EXPECT_EQ(label.w, 96);
        const Rect box = rect("[class=tvr-check__box]");
        EXPECT_EQ(box.w, 14);
        EXPECT_EQ(box.h, 14);
        const Rect toggle = rect("[class=tvr-switch]");
        EXPECT_EQ(toggle.w, 28);
        EXPECT_EQ(toggle.h, 16);
        const Rect knob = rect("[class=tvr-knob]");
        EXPECT_EQ(knob.w, 56);
        EXPECT_EQ(knob.h, 56);
        // The control starts one gap (s-3) after the 96 px label.
        EXPECT_EQ(rect("[class=tvr-input]").x - label.x, 96 + (std::string_view(density) == "compact" ? 4 : 6));
    }
}

TEST_F(TavrinMetrics, WithoutTheBundleTheMarkupHasNoTavrinSizes) {
    document.set_html(tavrin_page(std::string(test::kButton) + std::string(test::kCheckbox)));
    document.layout(900, 700, nullptr);
    EXPECT_NE(rect("apply").h, 24);
    EXPECT_NE(rect("[class=tvr-check__box]").w, 14);
}

TEST_F(TavrinMetrics, ApplyInstallsTheBundleOnTheLoadedPage) {
    document.set_html(tavrin_page(std::string(test::kButton), "compact"));
    tavrin::apply(document); // reloads the stored page with the new sheet
    document.layout(900, 700, nullptr);
    EXPECT_EQ(rect("apply").h, 20);
}

// Text measured by NanoVG through fontstash, without a GPU.
class TavrinText : public ::testing::Test {
protected:
    TavrinText() : painter(vg.get()) { detail::register_default_font(vg.get()); }

    // The laid-out width of each element, with or without the embedded files
    // reachable through the resource loader.
    void load(bool serve_files) {
        document.set_resource_loader(serve_files ? test::embedded_asset : std::function<std::string(std::string_view)>());
        tavrin::apply(document);
        document.set_html(tavrin_page(
            R"(<button class="tvr-btn" data-orv-name="b" type="button">Hamburgefontsiv</button>)"
            R"(<span class="tvr-badge" data-orv-name="s">Hamburgefontsiv</span>)"
            R"(<span class="tvr-kbd" data-orv-name="m">Hamburgefontsiv</span>)"));
        document.layout(900, 700, &painter);
    }

    test::NullNanoVG vg;
    detail::NanoVGPainter painter;
    Document document;
};

TEST_F(TavrinText, TextTakesTheEmbeddedFaces) {
    load(false);
    const Rect fallback_button = document.find_element_rect("b");
    load(true);
    // Every face of the bundle that is compiled in was registered.
    std::vector<std::pair<std::string, int>> faces;
    for (const auto& face : painter.fonts().css_faces()) faces.emplace_back(face.family, face.weight);
    const std::vector<std::pair<std::string, int>> embedded = {
        {"IBM Plex Sans", 400}, {"IBM Plex Sans", 500}, {"IBM Plex Sans", 600}, {"JetBrains Mono", 400},
        {"tavrin-icons", 400}};
    EXPECT_EQ(faces, embedded);

    // A button is its label at 11 px in Plex Medium, 12 px padding and a
    // 1 px border on each side; the fallback face measures differently.
    const std::string_view text = "Hamburgefontsiv";
    const int plex_medium = painter.measure_text(painter.resolve_font("IBM Plex Sans", 11, 500, false), text);
    const int fallback = painter.measure_text(painter.resolve_font("sans-serif", 11, 500, false), text);
    ASSERT_NE(plex_medium, fallback);
    const Rect button = document.find_element_rect("b");
    EXPECT_NEAR(button.w, plex_medium + 2 * 12 + 2, 1);
    EXPECT_NE(button.w, fallback_button.w);
    // Badges are SemiBold Plex and keys JetBrains Mono.
    const int plex_semibold = painter.measure_text(painter.resolve_font("IBM Plex Sans", 10, 600, false), text);
    const int mono = painter.measure_text(painter.resolve_font("JetBrains Mono", 10, 400, false), text);
    EXPECT_NEAR(document.find_element_rect("s").w, plex_semibold + 2 * 4, 1);
    EXPECT_NEAR(document.find_element_rect("m").w, mono + 2 * 4 + 2, 1);
}

} // namespace
} // namespace orvaneui
