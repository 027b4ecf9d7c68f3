// Lengths parsed by lexbor and converted to pixels: units, rounding, the
// viewport-use marks and the encodings of radii, border widths, insets,
// sizes and flex bases.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <string>

#include "css/compute/box_length_conversion.hpp"
#include "css/compute/length_conversion.hpp"
#include "support/css_parse_fixture.hpp"
#include "support/child_process.hpp"

namespace {

using namespace orvaneui::detail;
using orvaneui::test::CssDeclaration;
using orvaneui::test::CssParse;
using LengthPercentage = lxb_css_value_length_percentage_t;
using LengthType = lxb_css_value_length_type_t;

// The record of the single declaration `text`, copied out of the parser's
// memory; fails the test when the declaration is not of `property`.
template <typename Record>
Record parse(const std::string& text, std::uintptr_t property) {
    // The parser object lives only for this call, so the record has to be returned by value; a
    // pointer into it would dangle once the helper returns.
    CssParse css;
    const CssDeclaration d = css.declaration(text);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void. The next line handles the mismatch by hand, so the bytes are not read as the
    // wrong record type.
    EXPECT_EQ(d.type, property) << text;
    if (d.type != property) return Record{};
    return d.as<Record>();
}

// Serves as the general source of parsed lengths here: margin-top accepts negative numbers,
// percentages and `auto`, so one property covers the rows of several tests.
LengthPercentage margin_top(const std::string& value) {
    return parse<LengthPercentage>("margin-top: " + value, ORV_CSS_PROPERTY_MARGIN_TOP);
}

// Builds the value without the parser, for numbers the tests need whatever the property's grammar
// allows, such as -4, -10 and -20.
LengthPercentage px_length(double px) {
    LengthPercentage v{};
    v.type = LXB_CSS_VALUE__LENGTH;
    v.u.length.num = px;
    v.u.length.unit = static_cast<lxb_css_unit_t>(LXB_CSS_UNIT_PX);
    return v;
}

// Same as px_length, but for the record with no percentage member: the length sits directly in it
// instead of inside the union `u`.
LengthType px_length_type(double px) {
    LengthType v{};
    v.type = LXB_CSS_VALUE__LENGTH;
    v.length.num = px;
    v.length.unit = static_cast<lxb_css_unit_t>(LXB_CSS_UNIT_PX);
    return v;
}

LengthPercentage width_value(const std::string& value) {
    return parse<LengthPercentage>("width: " + value, ORV_CSS_PROPERTY_WIDTH);
}

// The font size travels with the viewport so that `{}` in a table row means 16px text in an 800 by
// 600 viewport.
struct Viewport {
    double font_size = 16;
    double width = 800;
    double height = 600;
};

// `px` is compared only when `ok` is true, while the two marks are compared for failing rows as
// well.
struct ResolveCase {
    const char* value;
    Viewport vp;
    bool ok;
    double px;
    char uses_width;
    char uses_height;
};

// The two 2rem rows give 32 at font sizes 5 and 40, so rem is fixed at 16px and ignores the font
// size passed in, whereas 1.5em at 12 gives 18. vmin and vmax mark both sides, since choosing the
// smaller or larger one depends on both: 10vmin is 60 for 800 by 600 and for 600 by 800.
TEST(LengthConversion, ResolveUnitsAndViewportMarks) {
    const ResolveCase cases[] = {
        {"10px", {}, true, 10, 0, 0},
        {"2rem", {5, 800, 600}, true, 32, 0, 0},
        {"2rem", {40, 800, 600}, true, 32, 0, 0},
        {"1.5em", {12, 800, 600}, true, 18, 0, 0},
        {"-1.5em", {12, 800, 600}, true, -18, 0, 0},
        {"50vw", {16, 800, 600}, true, 400, 1, 0},
        {"50vi", {16, 800, 600}, true, 400, 1, 0},
        {"25vh", {16, 800, 600}, true, 150, 0, 1},
        {"25vb", {16, 800, 600}, true, 150, 0, 1},
        {"10vmin", {16, 800, 600}, true, 60, 1, 1},
        {"10vmax", {16, 800, 600}, true, 80, 1, 1},
        {"10vmin", {16, 600, 800}, true, 60, 1, 1},
        // A viewport side of 0 or less fails, but the mark is made first.
        {"10vh", {16, 800, 0}, false, 0, 0, 1},
        {"10vw", {16, -5, 600}, false, 0, 1, 0},
        {"10vmin", {16, 800, 0}, false, 0, 1, 1},
        {"10vmax", {16, 0, 600}, false, 0, 1, 1},
        // Units that do not convert mark nothing.
        {"1in", {}, false, 0, 0, 0},
        {"12pt", {}, false, 0, 0, 0},
        {"1cm", {}, false, 0, 0, 0},
        {"1mm", {}, false, 0, 0, 0},
        {"1Q", {}, false, 0, 0, 0},
        {"1pc", {}, false, 0, 0, 0},
        {"1ch", {}, false, 0, 0, 0},
        {"1ex", {}, false, 0, 0, 0},
        {"1cap", {}, false, 0, 0, 0},
        {"1ic", {}, false, 0, 0, 0},
        {"1lh", {}, false, 0, 0, 0},
        {"1rlh", {}, false, 0, 0, 0},
    };
    for (const ResolveCase& c : cases) {
        const LengthPercentage v = margin_top(c.value);
        // Stops the test before `u.length` is read: for another type that union member would not
        // hold the parsed number and unit.
        ASSERT_EQ(v.type, LXB_CSS_VALUE__LENGTH) << c.value;
        char use[2] = {0, 0};
        double px = -777;
        // The number comes after the output and the marks, apart from its unit. Several
        // neighbouring arguments are doubles, so the compiler would not notice a swapped pair.
        EXPECT_EQ(resolve_length_px(v.u.length.unit, px, use, v.u.length.num, c.vp.font_size,
                                    c.vp.width, c.vp.height),
                  c.ok)
            << c.value;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(px, c.px) << c.value;
        }
        // Outside the `ok` check on purpose: 10vh with a height of 0 fails and must still leave
        // use[1] at 1, so that a later viewport change can be noticed.
        EXPECT_EQ(use[0], c.uses_width) << c.value;
        EXPECT_EQ(use[1], c.uses_height) << c.value;

        // Without marks the result is the same.
        double again = -777;
        // vmin and vmax rows would write both marks, so this pass also shows that a null mark
        // pointer is accepted for the viewport units.
        EXPECT_EQ(resolve_length_px(v.u.length.unit, again, nullptr, v.u.length.num,
                                    c.vp.font_size, c.vp.width, c.vp.height),
                  c.ok)
            << c.value;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(again, c.px) << c.value;
        }
    }
}

TEST(LengthConversion, ResolveUnitNoneIsPx) {
    double px = 0;
    // Unit 0 returns the number unchanged and unrounded. The 0 by 0 viewport does not make it
    // fail, because only viewport units look at those sides.
    EXPECT_TRUE(resolve_length_px(0, px, nullptr, 7.25, 16, 0, 0));
    EXPECT_EQ(px, 7.25);
}

// For rows with `ok` false the `px` column is ignored and the output must keep its starting value.
// In LengthToCentipx the column holds hundredths of a pixel.
struct WholeCase {
    const char* value;
    bool ok;
    int px;
};

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3, while 2.49 becomes 2. Numbers
// beyond int stop at INT_MAX or INT_MIN. 0% passes because it is zero against any base; 50% fails
// for lack of one.
TEST(LengthConversion, LengthToPx) {
    const WholeCase cases[] = {
        {"10px", true, 10},     {"2.5px", true, 3},        {"-2.5px", true, -3},
        {"2.49px", true, 2},    {"0", true, 0},            {"0%", true, 0},
        {"50%", false, 0},      {"auto", false, 0},        {"1in", false, 0},
        {"1.5em", true, 18},    {"2rem", true, 32},        {"10vw", true, 80},
        {"1e30px", true, INT_MAX}, {"-1e30px", true, INT_MIN}, {"1e999px", true, INT_MAX},
    };
    for (const WholeCase& c : cases) {
        const LengthPercentage v = margin_top(c.value);
        int out = -777;
        // The context is font size, viewport width, viewport height, marks. With 12 here, 1.5em is
        // 18, yet 2rem remains 32.
        EXPECT_EQ(length_to_px(LengthContext{12, 800, 600, nullptr}, &v, out), c.ok) << c.value;
        // -777 matches no expected result, so finding it again proves that a failed conversion did
        // not write to `out`.
        EXPECT_EQ(out, c.ok ? c.px : -777) << c.value;
    }
    int out = -777;
    // A null value counts as a failed conversion and also leaves the output as it was.
    EXPECT_FALSE(length_to_px(LengthContext{}, nullptr, out));
    EXPECT_EQ(out, -777);
}

TEST(LengthConversion, LengthToPxMarksViewportUse) {
    char use[2] = {0, 0};
    // The context carries a pointer to `use`, so both conversions below write to the same two
    // marks. Index 0 stands for the width and index 1 for the height.
    const LengthContext ctx{16, 800, 600, use};
    int out = 0;
    const LengthPercentage vh = margin_top("10vh");
    EXPECT_TRUE(length_to_px(ctx, &vh, out));
    EXPECT_EQ(out, 60);
    // Checked before the vw conversion, since that one sets use[0] and would hide a wrong mark
    // made by vh.
    EXPECT_EQ(use[0], 0);
    EXPECT_EQ(use[1], 1);
    const LengthPercentage vw = margin_top("10vw");
    EXPECT_TRUE(length_to_px(ctx, &vw, out));
    EXPECT_EQ(use[0], 1);
}

// Same rounding as length_to_px, but for the record without percentages. A keyword such as `thick`
// is refused here; border_width_to_px is the function that turns it into pixels.
TEST(LengthConversion, WidthLengthToPx) {
    const WholeCase cases[] = {
        {"2.5px", true, 3}, {"0", true, 0}, {"1em", true, 12}, {"thick", false, 0},
        {"1in", false, 0},
    };
    for (const WholeCase& c : cases) {
        const auto v = parse<LengthType>(std::string("border-top-width: ") + c.value,
                                         ORV_CSS_PROPERTY_BORDER_TOP_WIDTH);
        int out = -777;
        EXPECT_EQ(width_length_to_px(LengthContext{12, 800, 600, nullptr}, v, out), c.ok)
            << c.value;
        EXPECT_EQ(out, c.ok ? c.px : -777) << c.value;
    }
    // A percentage is not a width.
    LengthType percent{};
    // Set by hand because border-top-width has no percentage in its grammar, so the parser could
    // not supply this type.
    percent.type = LXB_CSS_VALUE__PERCENTAGE;
    int out = -777;
    EXPECT_FALSE(width_length_to_px(LengthContext{}, percent, out));
}

// em is taken against the context's font size, so 2em at 16 is 32. A percentage other than zero
// and a keyword such as `large` are refused, leaving the caller's value in place.
TEST(LengthConversion, FontSizeToPx) {
    const WholeCase cases[] = {
        {"2em", true, 32},   {"12px", true, 12}, {"12.5px", true, 13}, {"0%", true, 0},
        {"150%", false, 0},  {"large", false, 0}, {"1in", false, 0},   {"1rem", true, 16},
    };
    for (const WholeCase& c : cases) {
        const auto v = parse<lxb_css_property_font_size_t>(std::string("font-size: ") + c.value,
                                                           ORV_CSS_PROPERTY_FONT_SIZE);
        int out = -777;
        EXPECT_EQ(font_size_to_px(LengthContext{16, 800, 600, nullptr}, v, out), c.ok) << c.value;
        EXPECT_EQ(out, c.ok ? c.px : -777) << c.value;
    }
}

TEST(LengthConversion, LengthToCentipx) {
    const WholeCase cases[] = {
        {"1.5px", true, 150},    {"-0.125px", true, -13}, {"0.5em", true, 500},
        {"1000px", true, 32767}, {"-1000px", true, -32767}, {"1in", false, 0},
        {"0", true, 0},
    };
    for (const WholeCase& c : cases) {
        const auto v = parse<LengthType>(std::string("letter-spacing: ") + c.value,
                                         ORV_CSS_PROPERTY_LETTER_SPACING);
        int out = -777;
        // Takes the unit and the number separately instead of the whole record, so the type tag is
        // not seen by the function.
        EXPECT_EQ(length_to_centipx(LengthContext{10, 800, 600, nullptr}, v.length.unit, out,
                                    v.length.num),
                  c.ok)
            << c.value;
        EXPECT_EQ(out, c.ok ? c.px : -777) << c.value;
    }
}

// Exactly one output is written on success: lengths go to `px`, percentages to `percent`, and the
// other keeps its -1. Nothing is rounded, so 1.25px stays 1.25. A plain 0 counts as a length.
TEST(LengthConversion, LengthPercentageToPxPercent) {
    struct Case {
        const char* value;
        bool ok;
        float px;
        float percent;
    };
    const Case cases[] = {
        {"10px", true, 10, -1},  {"1.25px", true, 1.25f, -1}, {"2em", true, 16, -1},
        {"0", true, 0, -1},      {"50%", true, -1, 50},       {"-12.5%", true, -1, -12.5f},
        {"10vw", true, 80, -1},  {"1in", false, -1, -1},      {"auto", false, -1, -1},
    };
    for (const Case& c : cases) {
        const LengthPercentage v = margin_top(c.value);
        // -1 can mark an unwritten output because no row expects it as a converted value.
        float px = -1;
        float percent = -1;
        EXPECT_EQ(length_percentage_to_px_percent(v, px, percent, 8, 800, 600), c.ok) << c.value;
        EXPECT_EQ(px, c.px) << c.value;
        EXPECT_EQ(percent, c.percent) << c.value;
    }
    const LengthPercentage vh = margin_top("10vh");
    float px = -1;
    float percent = -1;
    // A viewport height of 0 makes vh fail here too, and the pixel output stays untouched.
    EXPECT_FALSE(length_percentage_to_px_percent(vh, px, percent, 8, 800, 0));
    EXPECT_EQ(px, -1);
}

// One 16-bit number carries both kinds: zero or more is whole pixels, below zero is the percentage
// in hundredths, negated. So 50% is -5000, and 33.125% is 3312.5, rounded to 3313 and stored as
// -3313. 400% would be -40000 and stops at -32767.
TEST(LengthConversion, RadiusToPx) {
    struct Case {
        const char* value;
        bool ok;
        int out;
    };
    const Case cases[] = {
        {"50%", true, -5000},  {"12.5px", true, 13},  {"0%", true, 0},      {"0", true, 0},
        {"0.004%", true, 0},   {"33.125%", true, -3313}, {"400%", true, -32767},
        {"1in", false, 0},     {"2vw", true, 16},     {"1e9px", true, 32767},
        // The parser keeps negative radii; a negative px value would read as
        // a percentage, so it stops at 0.
        {"-5px", true, 0},     {"-10%", true, 0},
    };
    for (const Case& c : cases) {
        const auto v = parse<lxb_css_property_border_corner_radius_t>(
            std::string("border-top-left-radius: ") + c.value,
            ORV_CSS_PROPERTY_BORDER_TOP_LEFT_RADIUS);
        std::int16_t out = 777;
        // Only the horizontal radius of the parsed corner is converted and checked.
        EXPECT_EQ(radius_to_px(LengthContext{16, 800, 600, nullptr}, v.horizontal, out), c.ok)
            << c.value;
        EXPECT_EQ(out, c.ok ? c.out : 777) << c.value;
    }
    // A negative length would read as a percentage; it stops at 0.
    const LengthPercentage negative = px_length(-4);
    std::int16_t out = 777;
    EXPECT_TRUE(radius_to_px(LengthContext{}, negative, out));
    EXPECT_EQ(out, 0);
    LengthPercentage negative_percent{};
    negative_percent.type = LXB_CSS_VALUE__PERCENTAGE;
    // Negating -10% in hundredths would give 1000, which reads as 1000px; the result has to stop
    // at 0 instead.
    negative_percent.u.percentage.num = -10;
    EXPECT_TRUE(radius_to_px(LengthContext{}, negative_percent, out));
    EXPECT_EQ(out, 0);
    char use[2] = {0, 0};
    const auto vw = parse<lxb_css_property_border_corner_radius_t>(
        "border-top-left-radius: 1vw", ORV_CSS_PROPERTY_BORDER_TOP_LEFT_RADIUS);
    EXPECT_TRUE(radius_to_px(LengthContext{16, 800, 600, use}, vw.horizontal, out));
    EXPECT_EQ(use[0], 1);
}

// There is no success flag: whatever cannot be converted comes back as 0, the same as a real zero
// width. The keywords thin, medium and thick are 1, 3 and 5 pixels.
TEST(LengthConversion, BorderWidthToPx) {
    struct Case {
        const char* value;
        int px;
    };
    const Case cases[] = {
        {"1in", 0},   {"thick", 5}, {"medium", 3}, {"thin", 1},   {"2px", 2},
        {"2.5px", 3}, {"0", 0},     {"1em", 10},   {"10vh", 0},   {"1e30px", INT_MAX},
    };
    for (const Case& c : cases) {
        const auto v = parse<LengthType>(std::string("border-top-width: ") + c.value,
                                         ORV_CSS_PROPERTY_BORDER_TOP_WIDTH);
        // The viewport height is 0 so that the 10vh row fails and gives 0; the font size of 10
        // makes 1em equal 10.
        EXPECT_EQ(border_width_to_px(LengthContext{10, 800, 0, nullptr}, v), c.px) << c.value;
    }
    EXPECT_EQ(border_width_to_px(LengthContext{}, px_length_type(-3)), 0);
    LengthType inherit{};
    // A keyword that is not one of the three widths also gives 0.
    inherit.type = LXB_CSS_VALUE_INHERIT;
    EXPECT_EQ(border_width_to_px(LengthContext{}, inherit), 0);
}

// `value` is whole pixels, or hundredths of a percent when `percent` is true. An `auto` side has
// `set` false and a value of 0.
struct InsetState {
    std::int16_t value;
    bool set;
    bool percent;
};

// Sides are numbered 0 top, 1 right, 2 bottom, 3 left, and the same number is the side's bit in
// both masks. `side` must be 0 to 3, as it indexes the array unchecked.
InsetState inset_of(const ResolvedStyle& s, int side) {
    const std::int16_t values[4] = {s.computed.inset_top, s.computed.inset_right,
                                    s.computed.inset_bottom, s.computed.inset_left};
    return {values[side], ((s.computed.inset_set >> side) & 1) != 0,
            ((s.computed.inset_percent >> side) & 1) != 0};
}

// Three outcomes are told apart by starting at 7px: a new value, a reset to unset (`auto`,
// `initial`, `unset`, `revert`), or no change (`inherit` and lengths that do not convert). 12.125%
// is 1212.5 hundredths, rounded to 1213. Large values stop at 32767 and -32768, one lower than the
// negative limit for radii.
TEST(LengthConversion, ApplyInsetSide) {
    struct Case {
        const char* property;
        int side;
        const char* value;
        InsetState want; // from a side that held 7px (set, not percent)
    };
    const Case cases[] = {
        {"top", 0, "50%", {5000, true, true}},
        {"left", 3, "3em", {30, true, false}},
        {"right", 1, "-2.5px", {-3, true, false}},
        {"bottom", 2, "0", {0, true, false}},
        {"top", 0, "auto", {0, false, false}},
        {"top", 0, "initial", {0, false, false}},
        {"top", 0, "unset", {0, false, false}},
        {"top", 0, "revert", {0, false, false}},
        {"top", 0, "inherit", {7, true, false}},
        {"top", 0, "1in", {7, true, false}},
        {"top", 0, "10vh", {7, true, false}}, // viewport height 0
        {"top", 0, "5vw", {40, true, false}},
        {"top", 0, "400%", {32767, true, true}},
        {"top", 0, "-400%", {-32768, true, true}},
        {"top", 0, "12.125%", {1213, true, true}},
        {"top", 0, "1e6px", {32767, true, false}},
    };
    // Indexed by the row's `side`, so the order must match the numbering in inset_of.
    const std::uintptr_t ids[4] = {ORV_CSS_PROPERTY_TOP, ORV_CSS_PROPERTY_RIGHT,
                                   ORV_CSS_PROPERTY_BOTTOM, ORV_CSS_PROPERTY_LEFT};
    for (const Case& c : cases) {
        const auto v =
            parse<LengthPercentage>(std::string(c.property) + ": " + c.value, ids[c.side]);
        ResolvedStyle style;
        const LengthPercentage seven = px_length(7);
        // All four sides get 7px first, so an unwanted change to a neighbour's value or bits shows
        // up in the loop below. The trailing arguments are font size 10 and a viewport of 800 by
        // 0.
        for (int side = 0; side < 4; ++side) apply_inset_side(seven, style, side, 10, 800, 0);
        apply_inset_side(v, style, c.side, 10, 800, 0);
        const InsetState got = inset_of(style, c.side);
        EXPECT_EQ(got.value, c.want.value) << c.property << ": " << c.value;
        EXPECT_EQ(got.set, c.want.set) << c.property << ": " << c.value;
        EXPECT_EQ(got.percent, c.want.percent) << c.property << ": " << c.value;
        for (int side = 0; side < 4; ++side) {
            if (side == c.side) continue;
            const InsetState other = inset_of(style, side);
            EXPECT_TRUE(other.value == 7 && other.set && !other.percent) << c.value;
        }
    }
}

LengthPercentage left(const char* value) {
    return parse<LengthPercentage>(std::string("left: ") + value, ORV_CSS_PROPERTY_LEFT);
}

TEST(LengthConversion, InsetLengthAfterPercentClearsThePercentBit) {
    ResolvedStyle style;
    apply_inset_side(left("50%"), style, 3, 16, 0, 0);
    // Left is side 3, so its bit in either mask is 1 << 3, which is 8.
    EXPECT_EQ(style.computed.inset_percent, 8);
    apply_inset_side(left("4px"), style, 3, 16, 0, 0);
    EXPECT_EQ(style.computed.inset_left, 4);
    EXPECT_EQ(style.computed.inset_set, 8);
    // If the percent bit stayed on, the 4 just stored would be read as 0.04% instead of 4px.
    EXPECT_EQ(style.computed.inset_percent, 0);
    apply_inset_side(left("4px"), style, 4, 16, 0, 0);
    apply_inset_side(left("4px"), style, -1, 16, 0, 0);
    EXPECT_EQ(style.computed.inset_set, 8); // sides out of range change nothing
}

// Two fields work together. A length sets the basis and puts 255, meaning no percentage, in the
// other field; a percentage sets the basis to -1 and stores a whole number from 0 to 100, so 33.5%
// is 34 and 150% is 100. The keywords `auto`, `content` and the like give -1 with 255.
TEST(LengthConversion, ApplyFlexBasis) {
    struct Case {
        const char* value;
        std::int16_t basis;   // from a basis of 9
        std::uint8_t percent; // from a percentage of 7
    };
    const Case cases[] = {
        {"content", -1, 255},   {"auto", -1, 255},      {"min-content", -1, 255},
        {"max-content", -1, 255}, {"50%", -1, 50},      {"150%", -1, 100},
        {"33.4%", -1, 33},      {"33.5%", -1, 34},      {"0%", -1, 0},
        {"0", 0, 255},          {"20px", 20, 255},      {"2.5em", 25, 255},
        {"1in", 9, 255},        {"inherit", 9, 255},    {"1e9px", 32767, 255},
    };
    for (const Case& c : cases) {
        const auto v = parse<lxb_css_property_flex_basis_t>(std::string("flex-basis: ") + c.value,
                                                            ORV_CSS_PROPERTY_FLEX_BASIS);
        ResolvedStyle style;
        // 9 and 7 differ from what the rows write, so the `1in` and `inherit` rows show that the
        // basis is kept while the old percentage is still replaced by 255.
        style.computed.flex_basis = 9;
        style.computed.flex_basis_percent = 7;
        apply_flex_basis(LengthContext{10, 800, 600, nullptr}, v, style);
        EXPECT_EQ(style.computed.flex_basis, c.basis) << c.value;
        EXPECT_EQ(style.computed.flex_basis_percent, c.percent) << c.value;
    }
    LengthPercentage negative{};
    negative.type = LXB_CSS_VALUE__PERCENTAGE;
    negative.u.percentage.num = -10;
    ResolvedStyle style;
    apply_flex_basis(LengthContext{}, negative, style);
    EXPECT_EQ(style.computed.flex_basis_percent, 0);
    // The percentage call before this one changes the basis, so it is put back to 9 to make "left
    // alone" visible for the negative length.
    style.computed.flex_basis = 9;
    apply_flex_basis(LengthContext{}, px_length(-10), style);
    EXPECT_EQ(style.computed.flex_basis, 9);
    EXPECT_EQ(style.computed.flex_basis_percent, 255);
}

// With a percent pointer, a percentage is stored in hundredths from 0 to 10000 and `out` takes the
// default. It is cut, not rounded: 33.339% is 3333. Values that are not percentages set it to -1.
// Without the pointer 10% changes nothing, but 0% still gives 0 pixels. Keywords such as `auto`
// and `none` give the default.
TEST(LengthConversion, SizeToPx) {
    struct Case {
        const char* property;
        const char* value;
        bool with_percent;
        int out;              // from 77, default -5
        std::int16_t percent; // from 99
    };
    const Case cases[] = {
        {"width", "150%", true, -5, 10000},
        {"width", "50%", true, -5, 5000},
        {"width", "33.339%", true, -5, 3333},
        {"width", "0%", true, -5, 0},
        {"width", "10%", false, 77, 99},
        {"width", "0%", false, 0, 99},
        {"width", "auto", true, -5, -1},
        {"max-width", "none", true, -5, -1},
        {"width", "min-content", false, -5, 99},
        {"width", "max-content", true, -5, -1},
        {"width", "0", true, 0, -1},
        {"width", "20px", true, 20, -1},
        {"width", "2.5em", false, 25, 99},
        {"width", "1in", true, 77, -1},
        {"width", "inherit", true, 77, -1},
        {"height", "10vh", true, 60, -1},
    };
    for (const Case& c : cases) {
        // The property id must match the text in the row. Names other than width and height fall
        // through to max-width, so a row for another property needs its own branch.
        const auto v = parse<LengthPercentage>(std::string(c.property) + ": " + c.value,
                                               std::string(c.property) == "width"
                                                   ? ORV_CSS_PROPERTY_WIDTH
                                                   : std::string(c.property) == "height"
                                                         ? ORV_CSS_PROPERTY_HEIGHT
                                                         : ORV_CSS_PROPERTY_MAX_WIDTH);
        int out = 77;
        std::int16_t percent = 99;
        // The default is -5 so that it cannot be mistaken for the -1 that marks "no percentage".
        size_to_px(LengthContext{10, 800, 600, nullptr}, v, out, -5,
                   c.with_percent ? &percent : nullptr);
        EXPECT_EQ(out, c.out) << c.property << ": " << c.value;
        EXPECT_EQ(percent, c.percent) << c.property << ": " << c.value;
    }
    LengthPercentage negative = px_length(-20);
    int out = 77;
    size_to_px(LengthContext{}, negative, out, -1, nullptr);
    EXPECT_EQ(out, 77);
    // Only the type changes. Both union members begin with their number, so the -20 set above is
    // now read as -20%, which stops at 0.
    negative.type = LXB_CSS_VALUE__PERCENTAGE;
    std::int16_t percent = 99;
    size_to_px(LengthContext{}, negative, out, -1, &percent);
    EXPECT_EQ(percent, 0);
    // The default replaces the old 77, as for other percentages stored through the pointer.
    EXPECT_EQ(out, -1);
}

TEST(LengthConversion, SizeToPxMarksViewportUse) {
    char use[2] = {0, 0};
    int out = 0;
    size_to_px(LengthContext{16, 800, 600, use}, width_value("10vmin"), out, -1, nullptr);
    EXPECT_EQ(out, 60);
    EXPECT_EQ(use[0], 1);
    EXPECT_EQ(use[1], 1);
}

// A decimal comma must not affect parsing or conversion. A number reader that follows the locale
// would stop at the dot and take 1.5em as 1em, giving 12 instead of 18.
TEST(LengthConversion, IndependentOfNumericLocale) {
    const std::string locpath = orvaneui::test::comma_locale_dir();
    ASSERT_FALSE(locpath.empty()) << "localedef could not build de_DE";
    // The locale and environment belong to the whole process, so they are changed in a child to
    // keep other tests unaffected. Exit codes: 0 passed, 1 wrong conversion, 2 locale did not
    // load, 3 locale has no decimal comma.
    const int rc = orvaneui::test::run_in_child([&] {
        // Must come before setlocale, which looks in LOCPATH for the freshly built locale.
        setenv("LOCPATH", locpath.c_str(), 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) return 2;
        char probe[16];
        // Confirms that the comma is really in force; without this check the conversions could
        // pass under a dot locale and prove nothing.
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        if (std::strcmp(probe, "1,5") != 0) return 3;
        int px = 0;
        // Parsed after the locale switch, so the parser's number reading is covered as well as the
        // conversion.
        const LengthPercentage em = margin_top("1.5em");
        if (!length_to_px(LengthContext{12, 800, 600, nullptr}, &em, px) || px != 18) return 1;
        float x = 0;
        float percent = 0;
        // A fraction below 1 would collapse to 0 if reading stopped at the dot. 0.25 is exact in
        // binary, so the plain comparison below is sound.
        const LengthPercentage fraction = margin_top("0.25px");
        if (!length_percentage_to_px_percent(fraction, x, percent, 16, 0, 0)) return 1;
        if (x != 0.25f) return 1;
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

} // namespace
