// The colour reader: keywords, hash colours, colour functions, and what it
// reports and consumes when it refuses.
#include <gtest/gtest.h>

#include "support/css_parse_fixture.hpp"

namespace {

using orvaneui::test::CssParse;
using orvaneui::test::css_serialize_value;

// Records one call of the colour reader. The status starts at 0xffff, so finding LXB_STATUS_OK
// after a refusal proves that the reader wrote it. Comparing the token types before and after the
// call shows whether a refused value was left in place.
struct Probe {
    bool result = false;
    lxb_status_t status = 0xffff;
    lxb_css_value_color_t color{};
    lxb_css_syntax_token_type_t first = LXB_CSS_SYNTAX_TOKEN_UNDEF;
    lxb_css_syntax_token_type_t after = LXB_CSS_SYNTAX_TOKEN_UNDEF; // token following
};

bool probe_color(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* probe = static_cast<Probe*>(ctx);
    // Taken before the reader runs, because the reader may consume the token this pointer refers
    // to.
    probe->first = token->type;
    probe->result =
        lxb_css_property_state_color_value(parser, token, &probe->color, &probe->status);
    const lxb_css_syntax_token_t* next = lxb_css_syntax_parser_token_wo_ws(parser);
    probe->after = next != nullptr ? next->type : LXB_CSS_SYNTAX_TOKEN_UNDEF;
    return lxb_css_parser_failed(parser); // let lexbor skip the rest
}

Probe read_color(const char* value) {
    CssParse css;
    Probe probe;
    css.run_value_state(value, probe_color, &probe);
    return probe;
}

TEST(ColorValue, ShortHashKeepsSingleDigits) {
    Probe p = read_color("#abc");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.color.type, LXB_CSS_VALUE_HEX);
    EXPECT_EQ(p.color.u.hex.type, LXB_CSS_PROPERTY_COLOR_HEX_TYPE_3);
    // Digits are stored as written, not doubled: "a" gives 10, not 170 (0xaa). Whoever needs an
    // 8-bit channel must look at the hex type and expand the short forms.
    EXPECT_EQ(p.color.u.hex.rgba.r, 10);
    EXPECT_EQ(p.color.u.hex.rgba.g, 11);
    EXPECT_EQ(p.color.u.hex.rgba.b, 12);
    // Without an alpha digit the alpha is already the full 255, even in the short form. Only a
    // fourth digit is stored as a single one, as with "d" giving 13 below, so expanding alpha for
    // the three-digit type would be wrong.
    EXPECT_EQ(p.color.u.hex.rgba.a, 255);
    EXPECT_EQ(p.after, LXB_CSS_SYNTAX_TOKEN__END);

    p = read_color("#abcd");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.color.u.hex.type, LXB_CSS_PROPERTY_COLOR_HEX_TYPE_4);
    EXPECT_EQ(p.color.u.hex.rgba.a, 13);
}

TEST(ColorValue, LongHash) {
    Probe p = read_color("#FF8000");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.color.u.hex.type, LXB_CSS_PROPERTY_COLOR_HEX_TYPE_6);
    EXPECT_EQ(p.color.u.hex.rgba.r, 255);
    EXPECT_EQ(p.color.u.hex.rgba.g, 128);
    EXPECT_EQ(p.color.u.hex.rgba.b, 0);
    EXPECT_EQ(p.color.u.hex.rgba.a, 255);

    p = read_color("#11223344");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.color.u.hex.type, LXB_CSS_PROPERTY_COLOR_HEX_TYPE_8);
    EXPECT_EQ(p.color.u.hex.rgba.a, 0x44);
}

// Refusals with code 0 leave the token in place for another reader.
TEST(ColorValue, NotAColourConsumesNothing) {
    // Five and seven digits match none of the hash forms of 3, 4, 6 or 8 digits, and color() is
    // not among the functions this reader takes. A string holding "red" is not the keyword red.
    for (const char* value : {"#abcde", "#ggg", "color(srgb 1 0 0)", "10px", "bold", "\"red\"",
                              "#1234567"}) {
        SCOPED_TRACE(value);
        Probe p = read_color(value);
        EXPECT_FALSE(p.result);
        EXPECT_EQ(p.status, LXB_STATUS_OK);
        // Types are enough to compare here: had a single-token value such as "10px" been consumed,
        // the end token would follow, and after "color(" the identifier srgb would.
        EXPECT_EQ(p.after, p.first);
    }
}

TEST(ColorValue, MalformedFunctionsGiveCode12) {
    // Once the function name is recognised, a bad argument is an error and no longer an invitation
    // to another reader. The cases mix numbers with percentages, use none with commas, join commas
    // and slashes in one call, leave out the percent sign in hsl(), give a hue a unit that is not
    // an angle, or end too early.
    for (const char* value :
         {"rgb(10, 20%, 30)", "rgb(none, 20, 30)", "rgb(10 20% 30)", "rgb(10 20 30 40)",
          "rgb(10, 20, 30 / 1)", "rgb(10 20 30, 1)", "rgb(10, 20, 30, none)",
          "hsl(120 50 50)", "hsl(120, 50, 50)", "hsl(10px 50% 50%)", "lab(1 2 3deg)",
          "lch(1 2 3px)", "rgb()", "rgb(10 20", "rgb(red 1 2)"}) {
        SCOPED_TRACE(value);
        Probe p = read_color(value);
        EXPECT_FALSE(p.result);
        EXPECT_EQ(p.status, LXB_STATUS_ERROR_UNEXPECTED_DATA);
    }
}

TEST(ColorValue, SpaceSeparatedRgbWithAlpha) {
    Probe p = read_color("rgb(10 20 30 / 50%)");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.color.type, LXB_CSS_VALUE_RGB);
    const auto& rgb = p.color.u.rgb;
    EXPECT_EQ(rgb.r.type, LXB_CSS_VALUE__NUMBER);
    EXPECT_EQ(rgb.r.u.number.num, 10);
    EXPECT_EQ(rgb.g.u.number.num, 20);
    EXPECT_EQ(rgb.b.type, LXB_CSS_VALUE__NUMBER);
    EXPECT_EQ(rgb.b.u.number.num, 30);
    // The alpha may be a percentage while the channels are numbers; the rule against mixing covers
    // the three channels only.
    EXPECT_EQ(rgb.a.type, LXB_CSS_VALUE__PERCENTAGE);
    EXPECT_EQ(rgb.a.u.percentage.num, 50);
    // The flag follows the separators, not the function name: blanks leave it false, and commas
    // set it in the tests below.
    EXPECT_FALSE(rgb.old);
    EXPECT_EQ(p.after, LXB_CSS_SYNTAX_TOKEN__END); // ")" consumed
}

TEST(ColorValue, NoneMixesWithEitherKind) {
    // none does not settle whether the channels are numbers or percentages. Here 20% does, so 30%
    // fits, while the bare 30 in the last case of this test is refused.
    Probe p = read_color("rgb(none 20% 30%)");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.color.u.rgb.r.type, LXB_CSS_VALUE_NONE);
    EXPECT_EQ(p.color.u.rgb.g.type, LXB_CSS_VALUE__PERCENTAGE);
    EXPECT_TRUE(read_color("rgb(10 none 30)").result);
    // In the blank-separated form none is also accepted as alpha; with commas it is refused, as
    // the malformed cases above show.
    EXPECT_TRUE(read_color("rgb(none none none / none)").result);
    EXPECT_FALSE(read_color("rgb(none 20% 30)").result);
}

TEST(ColorValue, LegacyRgbaWithAlpha) {
    Probe p = read_color("rgba(255, 0, 0, 0.5)");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.color.type, LXB_CSS_VALUE_RGBA);
    EXPECT_TRUE(p.color.u.rgb.old);
    EXPECT_EQ(p.color.u.rgb.a.type, LXB_CSS_VALUE__NUMBER);
    EXPECT_EQ(p.color.u.rgb.a.u.number.num, 0.5);
    EXPECT_TRUE(p.color.u.rgb.a.u.number.is_float);

    p = read_color("rgb(10%, 20%, 30%)");
    ASSERT_TRUE(p.result);
    // Type 0 marks an alpha that was not written, which keeps it apart from an explicit value or
    // none. Code that reads the alpha has to test for it first.
    EXPECT_EQ(p.color.u.rgb.a.type, 0u); // no alpha
}

TEST(ColorValue, HslForms) {
    Probe p = read_color("hsl(120deg 50% 50%)");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.color.type, LXB_CSS_VALUE_HSL);
    EXPECT_EQ(p.color.u.hsl.h.type, LXB_CSS_VALUE__ANGLE);
    EXPECT_EQ(p.color.u.hsl.h.u.angle.num, 120);
    EXPECT_EQ(p.color.u.hsl.h.u.angle.unit, LXB_CSS_UNIT_DEG);
    EXPECT_EQ(p.color.u.hsl.s.type, LXB_CSS_VALUE__PERCENTAGE);
    EXPECT_FALSE(p.color.u.hsl.old);

    p = read_color("hsl(120, 50%, 50%)");
    ASSERT_TRUE(p.result);
    // A hue without a unit stays a number and is not turned into an angle in degrees, so readers
    // of the record must handle both types.
    EXPECT_EQ(p.color.u.hsl.h.type, LXB_CSS_VALUE__NUMBER);
    EXPECT_TRUE(p.color.u.hsl.old);
    EXPECT_EQ(p.color.u.hsl.l.percentage.num, 50);

    // With commas the saturation and lightness must be percentages, yet the hue may be any angle
    // and the alpha a percentage.
    EXPECT_TRUE(read_color("hsla(0.5turn, 10%, 20%, 50%)").result);
    EXPECT_TRUE(read_color("hwb(90 10% none / 0.2)").result);
    EXPECT_FALSE(read_color("hsl(none, 10%, 20%)").result);
}

TEST(ColorValue, LabAndLch) {
    Probe p = read_color("oklch(0.7 0.1 200deg / 0.5)");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.color.type, LXB_CSS_VALUE_OKLCH);
    EXPECT_EQ(p.color.u.lch.h.type, LXB_CSS_VALUE__ANGLE);
    EXPECT_EQ(p.color.u.lch.a.type, LXB_CSS_VALUE__NUMBER);

    p = read_color("lab(50% -20 30)");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.color.u.lab.l.type, LXB_CSS_VALUE__PERCENTAGE);
    EXPECT_EQ(p.color.u.lab.a.u.number.num, -20);
    // In lab() the alpha has a field of its own, apart from the second argument, -20, checked
    // above. With no slash in the text its type stays 0.
    EXPECT_EQ(p.color.u.lab.alpha.type, 0u);
    EXPECT_TRUE(read_color("oklab(none none none)").result);
}

TEST(ColorValue, Keywords) {
    // Keywords match without regard to case, and the colour's type is the keyword's own value id.
    // The ids are written as numbers, so a renumbered value table fails here even if its constants
    // still agree with one another.
    for (const char* name : {"currentColor", "CURRENTCOLOR", "currentcolor"}) {
        Probe p = read_color(name);
        ASSERT_TRUE(p.result);
        EXPECT_EQ(p.color.type, 49u);
    }
    EXPECT_EQ(read_color("Canvas").color.type, 200u);
    EXPECT_EQ(read_color("transparent").color.type, 50u);
    // aliceblue and yellowgreen are the first and last named colours in alphabetical order. From
    // 52 to 199 there are 148 ids, just as many as CSS has colour names.
    EXPECT_EQ(read_color("aliceblue").color.type, 52u);
    EXPECT_EQ(read_color("yellowgreen").color.type, 199u);
    EXPECT_EQ(read_color("AccentColorText").color.type, 218u);
    // CSS-wide keywords are not colours to this reader. It declines with status OK, and the color
    // property accepts inherit, as the round trip below shows.
    Probe p = read_color("inherit");
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.status, LXB_STATUS_OK);
}

TEST(ColorValue, AlphaAndNumberPercentageReaders) {
    struct AlphaProbe {
        bool alpha_none, alpha_number, np_none;
        lxb_css_value_number_percentage_t a{}, b{}, c{};
    };
    auto state = [](lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                    void* ctx) -> bool {
        auto* p = static_cast<AlphaProbe*>(ctx);
        // This call has to come first: its refusal must leave none in place, or the alpha reader
        // on the next line would have nothing to read.
        p->np_none = lxb_css_property_state_number_percentage(parser, token, &p->c);
        p->alpha_none = lxb_css_property_state_color_alpha(parser, token, &p->a);
        // The alpha reader consumed none, so the old token pointer no longer stands for the
        // current input; the next token, 25%, has to be fetched.
        token = lxb_css_syntax_parser_token_wo_ws(parser);
        p->alpha_number = lxb_css_property_state_color_alpha(parser, token, &p->b);
        return lxb_css_parser_failed(parser);
    };
    CssParse css;
    AlphaProbe p{};
    css.run_value_state("none 25%", state, &p);
    EXPECT_FALSE(p.np_none); // number-percentage refuses none
    EXPECT_TRUE(p.alpha_none);
    EXPECT_EQ(p.a.type, LXB_CSS_VALUE_NONE);
    EXPECT_TRUE(p.alpha_number);
    EXPECT_EQ(p.b.type, LXB_CSS_VALUE__PERCENTAGE);
    EXPECT_EQ(p.b.u.percentage.num, 25);
}

// Through the color property: text back out as lexbor prints colours.
struct ColorText {
    const char* value;
    const char* text;
};

TEST(ColorValue, ColorPropertyRoundTrip) {
    const ColorText cases[] = {
        {"red", "red"},
        {"#abc", "#abc"},
        {"inherit", "inherit"},
        {"currentColor", "currentcolor"},
    };
    for (const ColorText& c : cases) {
        SCOPED_TRACE(c.value);
        CssParse css;
        auto d = css.declaration(std::string("color: ") + c.value);
        ASSERT_EQ(d.type, ORV_CSS_PROPERTY_COLOR);
        // Only the keyword's id is kept, so currentColor comes back in lower case, while "#abc"
        // keeps its short form because the hex type is stored.
        EXPECT_EQ(css_serialize_value(d), c.text);
    }
}

TEST(ColorValue, ColorPropertyFailures) {
    // In "red blue" and "inherit red" the first word is valid alone; it is the leftover word that
    // sinks the declaration.
    orvaneui::test::css_expect::ExpectRejected(ORV_CSS_PROPERTY_COLOR,
                                               {"color: #abcde", "color: rgb(1, 2%, 3)", "color: red blue",
                                                "color: 10px", "color: color(srgb 1 0 0)", "color: inherit red"});
}

} // namespace
