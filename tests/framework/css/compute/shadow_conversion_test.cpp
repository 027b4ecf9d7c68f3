// box-shadow declarations parsed by lexbor and converted into the first-layer
// fields and the shared layer vector.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "css/compute/shadow_conversion.hpp"
#include "support/css_parse_fixture.hpp"

namespace {

using namespace orvaneui::detail;
using orvaneui::test::CssDeclaration;
using orvaneui::test::CssParse;

constexpr std::uint32_t kText = 0x11223344u; // the current `color`

// A value that does not parse as box-shadow records a failure and returns a zeroed declaration,
// because EXPECT lets the function go on.
lxb_css_property_box_shadow_t parse_shadow(const std::string& value) {
    CssParse css;
    const CssDeclaration d = css.declaration("box-shadow: " + value);
    EXPECT_EQ(d.type, ORV_CSS_PROPERTY_BOX_SHADOW) << value;
    if (d.type != ORV_CSS_PROPERTY_BOX_SHADOW) return {};
    return d.as<lxb_css_property_box_shadow_t>();
}

// A style whose shadow fields and vector hold something to be replaced.
ResolvedStyle styled() {
    ResolvedStyle s;
    s.animated.color = kText;
    s.animated.box_shadow_color = 0xdeadbeefu;
    s.animated.box_shadow_x = 91;
    s.animated.box_shadow_y = 92;
    s.animated.box_shadow_blur = 93;
    s.animated.box_shadow_spread = 94;
    s.animated.box_shadow_inset = 1;
    // Two layers that differ from the fields above and from the expected results, so a leftover
    // vector is noticed.
    s.box_shadows = std::make_shared<const std::vector<BoxShadowLayer>>(
        std::vector<BoxShadowLayer>{{1, 2, 3, 4, 5, 0}, {6, 7, 8, 9, 10, 1}});
    return s;
}

// Puts the separate first-layer fields into the member order of BoxShadowLayer, so that both forms
// can be compared through describe().
BoxShadowLayer first_layer(const ResolvedStyle& s) {
    const AnimatedStyle& a = s.animated;
    return {a.box_shadow_color, a.box_shadow_x, a.box_shadow_y, a.box_shadow_blur,
            a.box_shadow_spread, a.box_shadow_inset};
}

// Comparing text instead of structs makes gtest show the colour in hex and the offsets by value
// when a row fails.
std::string describe(const BoxShadowLayer& l) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "{0x%08x, %d, %d, %d, %d, %d}", static_cast<unsigned>(l.color),
                  l.x, l.y, l.blur, l.spread, l.inset);
    return buf;
}

std::vector<std::string> describe(const std::vector<BoxShadowLayer>& layers) {
    std::vector<std::string> out;
    for (const BoxShadowLayer& l : layers) out.push_back(describe(l));
    return out;
}

// An expected vector is given when two or more layers survive; a single layer lives in the
// first-layer fields alone.
struct ShadowCase {
    const char* value;
    BoxShadowLayer first;
    std::vector<BoxShadowLayer> vector; // empty: no vector
};

// Lengths become whole pixels with halves rounded away from zero (2.5 to 3, -2.5 to -3) and are
// held to the signed 16-bit range. An offset that cannot be resolved drops its layer, while an
// unresolved blur or spread falls to 0. The first surviving layer fills the fields, so "1in 1in
// red, 2px 3px blue" yields blue at 2, 3.
TEST(ShadowConversion, Layers) {
    const ShadowCase cases[] = {
        {"2px 2px 4px red, inset 0 0 1px blue",
         {0xff0000ffu, 2, 2, 4, 0, 0},
         {{0xff0000ffu, 2, 2, 4, 0, 0}, {0x0000ffffu, 0, 0, 1, 0, 1}}},
        {"1px 1px red", {0xff0000ffu, 1, 1, 0, 0, 0}, {}},
        {"1in 1in", {0, 0, 0, 0, 0, 0}, {}},
        {"1em 1em", {kText, 10, 10, 0, 0, 0}, {}},
        {"2rem 0 1em 0.5em #0f08", {0x00ff0088u, 32, 0, 10, 5, 0}, {}},
        {"2.5px -2.5px", {kText, 3, -3, 0, 0, 0}, {}},
        {"1px 1px 0 -2px", {kText, 1, 1, 0, -2, 0}, {}},
        {"2px 2px 1in 1pt red", {0xff0000ffu, 2, 2, 0, 0, 0}, {}}, // blur and spread fall to 0
        {"1px 2px currentcolor", {kText, 1, 2, 0, 0, 0}, {}},
        {"1px 2px hwb(0 0% 0%)", {kText, 1, 2, 0, 0, 0}, {}},
        {"1px 2px transparent", {0, 1, 2, 0, 0, 0}, {}},
        {"10vw 1px", {kText, 80, 1, 0, 0, 0}, {}},
        {"10vw 10vh", {0, 0, 0, 0, 0, 0}, {}}, // viewport height 0 drops the layer
        {"1px 1px 10vh", {kText, 1, 1, 0, 0, 0}, {}},
        {"1e6px -1e6px 1e6px", {kText, 32767, -32768, 32767, 0, 0}, {}},
        {"1in 1in red, 2px 3px blue", {0x0000ffffu, 2, 3, 0, 0, 0}, {}},
        {"1in 1in, 2px 3px blue, inset 4px 5px green",
         {0x0000ffffu, 2, 3, 0, 0, 0},
         {{0x0000ffffu, 2, 3, 0, 0, 0}, {0x008000ffu, 4, 5, 0, 0, 1}}},
        {"1px 1px, 2px 2px, 3px 3px, 4px 4px 4px 4px",
         {kText, 1, 1, 0, 0, 0},
         {{kText, 1, 1, 0, 0, 0}, {kText, 2, 2, 0, 0, 0}, {kText, 3, 3, 0, 0, 0},
          {kText, 4, 4, 4, 4, 0}}},
    };
    for (const ShadowCase& c : cases) {
        ResolvedStyle s = styled();
        // The numbers are the font size and the viewport width and height: 1em gives 10, 10vw
        // gives 80, and the height of 0 leaves vh unresolved. The rem row uses 16 instead, so 2rem
        // is 32.
        apply_box_shadow(parse_shadow(c.value), s, 10, 800, 0);
        EXPECT_EQ(describe(first_layer(s)), describe(c.first)) << c.value;
        if (c.vector.empty()) {
            EXPECT_EQ(s.box_shadows, nullptr) << c.value;
        } else {
            // ASSERT, because the next lines dereference the pointer.
            ASSERT_NE(s.box_shadows, nullptr) << c.value;
            EXPECT_EQ(describe(*s.box_shadows), describe(c.vector)) << c.value;
            // The stored vector must not keep spare capacity.
            EXPECT_EQ(s.box_shadows->capacity(), c.vector.size()) << c.value;
        }
    }
}

// These four keywords reset the fields to a default layer, without taking the text colour, and
// drop the vector.
TEST(ShadowConversion, KeywordsClearTheFirstLayer) {
    for (const char* value : {"none", "initial", "unset", "revert"}) {
        ResolvedStyle s = styled();
        apply_box_shadow(parse_shadow(value), s, 16, 800, 600);
        EXPECT_EQ(describe(first_layer(s)), describe(BoxShadowLayer{})) << value;
        EXPECT_EQ(s.box_shadows, nullptr) << value;
    }
}

// With inherit the fields stay as they were, here 0xdeadbeef and 91 to 94, while the vector is
// released.
TEST(ShadowConversion, InheritOnlyReleasesTheVector) {
    ResolvedStyle s = styled();
    const BoxShadowLayer before = first_layer(s);
    apply_box_shadow(parse_shadow("inherit"), s, 16, 800, 600);
    EXPECT_EQ(describe(first_layer(s)), describe(before));
    EXPECT_EQ(s.box_shadows, nullptr);
}

TEST(ShadowConversion, EmptyLayerListClearsTheFirstLayer) {
    // Built by hand: the type announces lengths, but the zeroed struct holds no layers.
    lxb_css_property_box_shadow_t list{};
    list.type = LXB_CSS_VALUE__LENGTH;
    ResolvedStyle s = styled();
    apply_box_shadow(list, s, 16, 800, 600);
    EXPECT_EQ(describe(first_layer(s)), describe(BoxShadowLayer{}));
    EXPECT_EQ(s.box_shadows, nullptr);
}

// Copies share one vector, so the conversion has to install a new one instead of changing the old
// one in place.
TEST(ShadowConversion, CopiesKeepTheirOwnVector) {
    ResolvedStyle s = styled();
    const ResolvedStyle copy = s;
    // The address is taken before the conversion so that the copy's vector can be recognised
    // afterwards.
    const auto* shared = copy.box_shadows.get();
    apply_box_shadow(parse_shadow("1px 1px red, 2px 2px blue"), s, 16, 800, 600);
    ASSERT_NE(s.box_shadows, nullptr);
    EXPECT_NE(s.box_shadows.get(), shared);
    EXPECT_EQ(copy.box_shadows.get(), shared);
    EXPECT_EQ(copy.box_shadows->size(), 2u);
    // 1 is the colour styled() gave its first layer.
    EXPECT_EQ((*copy.box_shadows)[0].color, 1u);
}

} // namespace
