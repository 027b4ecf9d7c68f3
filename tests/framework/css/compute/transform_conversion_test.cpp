// transform and transform-origin declarations parsed by lexbor and folded
// into the transform fields of AnimatedStyle.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "css/compute/transform_conversion.hpp"
#include "support/css_parse_fixture.hpp"

namespace {

using namespace orvaneui::detail;
using orvaneui::test::CssDeclaration;
using orvaneui::test::CssParse;

// Returns the record by value, so the caller's copy stays usable after the local CssParse is
// destroyed on return.
template <typename Record>
Record parse(const std::string& text, std::uintptr_t property) {
    CssParse css;
    const CssDeclaration d = css.declaration(text);
    EXPECT_EQ(d.type, property) << text;
    // EXPECT_EQ records a mismatch but does not stop, so this keeps d.as from reading the payload
    // as the wrong record type; the caller then compares a zeroed record.
    if (d.type != property) return Record{};
    return d.as<Record>();
}

// The defaults are the identity transform, so a row with an empty {} expects no movement, scale 1
// and no rotation. Rows list both lengths before both percentages, and a percentage stays a plain
// number: {10, 0, 0, 50, ...} is x = 10px, y = 50%.
struct Fold {
    float translate_x = 0, translate_y = 0, translate_x_percent = 0, translate_y_percent = 0;
    float scale_x = 1, scale_y = 1, rotate = 0;
};

// Rotations are folded to radians, so 90deg, 0.25turn and 100grad all have to land on this value.
constexpr float kHalfPi = static_cast<float>(std::numbers::pi / 2);

TEST(TransformConversion, Fold) {
    struct Case {
        const char* value;
        Fold want;
    };
    // Translations and rotations add up, scales multiply. For the two matrices, x is 10 + 1 = 11,
    // y is 20 + 1 = 21 and the scales are 2 * 2 = 4 and 3 * 2 = 6; the skew entries 5 and 7 leave
    // no trace. rotatex and rotatey become a scale on the other axis by the size of the cosine, so
    // 60deg and 120deg both give 0.5. A length that does not convert, such as 1in, adds 0.
    const Case cases[] = {
        {"translate(10px, 50%) scale(2) rotate(90deg)", {10, 0, 0, 50, 2, 2, kHalfPi}},
        {"translate(10px) translate(5px)", {15, 0, 0, 0, 1, 1, 0}},
        {"matrix(2, 0, 0, 3, 10, 20)", {10, 20, 0, 0, 2, 3, 0}},
        {"matrix(2 5 7 3 10 20) matrix(2, 0, 0, 2, 1, 1)", {11, 21, 0, 0, 4, 6, 0}},
        {"rotatex(60deg)", {0, 0, 0, 0, 1, 0.5f, 0}},
        {"rotatey(60deg)", {0, 0, 0, 0, 0.5f, 1, 0}},
        {"rotatex(120deg)", {0, 0, 0, 0, 1, 0.5f, 0}},
        {"rotate(0.25turn)", {0, 0, 0, 0, 1, 1, kHalfPi}},
        {"rotate(100grad)", {0, 0, 0, 0, 1, 1, kHalfPi}},
        {"rotate(1rad)", {0, 0, 0, 0, 1, 1, 1}},
        {"rotatez(45deg) rotate(45deg)", {0, 0, 0, 0, 1, 1, kHalfPi}},
        {"rotate(-90deg)", {0, 0, 0, 0, 1, 1, -kHalfPi}},
        {"translatex(5%) translatey(2em)", {0, 20, 5, 0, 1, 1, 0}},
        {"translate(1in, 5px)", {0, 5, 0, 0, 1, 1, 0}},
        {"translate(10vw, 10vh)", {80, 0, 0, 0, 1, 1, 0}}, // viewport height 0
        {"translate(1.25px, -25%) translate(50%, 0.5px)", {1.25f, 0.5f, 50, -25, 1, 1, 0}},
        {"scalex(2) scaley(3) scale(2)", {0, 0, 0, 0, 4, 6, 0}},
        {"scale(2, 0.5) scale(-1)", {0, 0, 0, 0, -2, -0.5f, 0}},
        {"none", {}},
        {"inherit", {}},
    };
    for (const Case& c : cases) {
        const auto t = parse<lxb_css_property_transform_t>(std::string("transform: ") + c.value,
                                                           ORV_CSS_PROPERTY_TRANSFORM);
        AnimatedStyle a;
        // Whatever an earlier declaration folded is reset first.
        a.translate_x = 7;
        a.translate_y = 7;
        a.translate_x_percent = 7;
        a.translate_y_percent = 7;
        a.scale_x = 7;
        a.scale_y = 7;
        a.rotate = 7;
        a.origin_x = 3;
        // The numbers are the em size, viewport width and viewport height: 2em gives 20, 10vw
        // gives 80 and 10vh gives 0.
        apply_transform(t, a, 10, 800, 0);
        EXPECT_FLOAT_EQ(a.translate_x, c.want.translate_x) << c.value;
        EXPECT_FLOAT_EQ(a.translate_y, c.want.translate_y) << c.value;
        EXPECT_FLOAT_EQ(a.translate_x_percent, c.want.translate_x_percent) << c.value;
        EXPECT_FLOAT_EQ(a.translate_y_percent, c.want.translate_y_percent) << c.value;
        // An absolute tolerance, because the 0.5 expected for 60deg is a cosine that floating
        // point need not hit exactly.
        EXPECT_NEAR(a.scale_x, c.want.scale_x, 1e-6) << c.value;
        EXPECT_NEAR(a.scale_y, c.want.scale_y, 1e-6) << c.value;
        EXPECT_FLOAT_EQ(a.rotate, c.want.rotate) << c.value;
        EXPECT_EQ(a.origin_x, 3) << c.value; // not a transform field
    }
}

TEST(TransformConversion, Origin) {
    struct Case {
        const char* value;
        float x, x_percent, y, y_percent; // from 7, 8, 9, 10
    };
    // A component that converts writes both its length and its percentage, so "10px 50%" replaces
    // x = (7, 8) with (10, 0) and y = (9, 10) with (0, 50). One that does not convert leaves both
    // start values alone. Keywords turn into percentages: left and top are 0, center 50, right and
    // bottom 100.
    const Case cases[] = {
        {"10px 50%", 10, 0, 0, 50},
        {"left top", 0, 0, 0, 0},
        {"right bottom", 0, 100, 0, 100},
        {"center", 0, 50, 0, 50},
        {"2em 1in", 20, 0, 9, 10},     // y does not convert
        {"inherit", 0, 50, 0, 50},     // the parser keeps 50% 50%
        {"10vw 10vh", 80, 0, 9, 10},   // viewport height 0
        {"0 1.5px", 0, 0, 1.5f, 0},
        {"-25% -3px", 0, -25, -3, 0},
    };
    for (const Case& c : cases) {
        const auto o = parse<lxb_css_property_transform_origin_t>(
            std::string("transform-origin: ") + c.value, ORV_CSS_PROPERTY_TRANSFORM_ORIGIN);
        AnimatedStyle a;
        // Four different start values, so a skipped write or a swap between fields shows up in the
        // comparison.
        a.origin_x = 7;
        a.origin_x_percent = 8;
        a.origin_y = 9;
        a.origin_y_percent = 10;
        apply_transform_origin(o, a, 10, 800, 0);
        EXPECT_FLOAT_EQ(a.origin_x, c.x) << c.value;
        EXPECT_FLOAT_EQ(a.origin_x_percent, c.x_percent) << c.value;
        EXPECT_FLOAT_EQ(a.origin_y, c.y) << c.value;
        EXPECT_FLOAT_EQ(a.origin_y_percent, c.y_percent) << c.value;
    }
}

} // namespace
