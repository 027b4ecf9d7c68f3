/*
 * Checks how colour text and number lists are parsed, mostly from tables of input and expected
 * result. The three colour tables go through one checker that looks at both the returned bool and
 * the output word, which is preset to a marker so that a failed parse can be seen to leave it
 * alone. Number lists follow a different contract: numbers read before a bad token stay in the
 * caller's vector even when the parse returns false. The last test changes the locale and so does
 * its work in a child process.
 */
#include "css/text/number_list.hpp"
#include "css/compute/raw_css_color.hpp"

#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {
namespace {

// No table row expects this value, so finding it in the output after a call means the parser did
// not write there.
constexpr std::uint32_t kUntouched = 0xdeadbeefu;

// Colours are packed as 0xRRGGBBAA with alpha in the low byte, so "#0f08" is expected as
// 0x00ff0088.
struct ColorCase {
    std::string_view text;
    std::optional<std::uint32_t> color; // nullopt: false, out untouched
};

void expect_color(bool ok, std::uint32_t out, const ColorCase& c) {
    if (c.color) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(out, *c.color) << std::hex << "0x" << out;
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(out, kUntouched);
    }
}

// Three or four digits are doubled and a missing alpha becomes ff, so "#f80" gives ff 88 00 ff.
// Digit counts other than 3, 4, 6 and 8 fail, and surrounding spaces are not trimmed here.
TEST(ParseHexColor, Table) {
    const ColorCase cases[] = {
        {"#fff", 0xffffffffu},
        {"#0f08", 0x00ff0088u},
        {"#336699", 0x336699ffu},
        {"#33669980", 0x33669980u},
        {"#f80", 0xff8800ffu},
        {"#AbCd", 0xaabbccddu},
        {"#12345678", 0x12345678u},
        {"#000", 0x000000ffu},
        {"#ggg", std::nullopt},
        {"fff", std::nullopt},
        {"#ffff0", std::nullopt},
        {" #fff", std::nullopt},
        {"#fff ", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"#ff", std::nullopt},
        {"#fffffff", std::nullopt},
        {"#fffffffff", std::nullopt},
        {"##fff", std::nullopt},
        {"#-12", std::nullopt},
        {std::string_view("#ff\0", 4), std::nullopt},
    };
    for (const ColorCase& c : cases) {
        // PrintToString escapes control bytes, which keeps the row with an embedded NUL readable
        // in a failure trace.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        std::uint32_t out = kUntouched;
        const bool ok = parse_hex_color(c.text, out);
        expect_color(ok, out, c);
    }
}

// Channels are rounded and clamped to 0..255, and a percent sign is accepted without scaling, so
// 100% reads as 100 (0x64). Alpha up to 1 is a fraction of 255: 0.5 gives 127.5, rounded to 0x80,
// and 0.2 gives 51 (0x33). Above 1 it is a byte value, so 2 gives 0x02.
TEST(ParseColorFunction, Table) {
    const ColorCase cases[] = {
        {"rgb(255, 0, 0)", 0xff0000ffu},
        {"RGBA(0 0 0 / 0.5)", 0x00000080u},
        {"rgba(10,20,30)", 0x0a141effu},
        {"rgb(300,-5,127.5,2)", 0xff008002u},
        {"rgb(100%, 0%, 0%)", 0x640000ffu},
        {"rgb(1 %, 2%,3 % )", 0x010203ffu},
        {"rgb(1,2)", std::nullopt},
        {"rgb(a,b,x)", std::nullopt},
        {"hsl(0,0%,0%)", std::nullopt},
        {"rgb(0.5, 0.4, 254.5, 1)", 0x0100ffffu},   // halves away from zero
        {"rgb(-0.5, 254.49, 1, 1.5)", 0x00fe0102u}, // 1 < a < 255 is taken as a byte
        {"rgb(1,2,3,0)", 0x01020300u},
        {"rgb(1,2,3,-1)", 0x01020300u},
        {"rgb(1,2,3,300)", 0x010203ffu},
        {"rgb(1,2,3,0.2)", 0x01020333u},
        {"rgb(1,2,3,4,5)", 0x01020304u}, // numbers after the fourth ignored
        {"rgb(1,,2,//3)", 0x010203ffu},
        {"rgb(+5, 1e2, .5e1)", 0x056405ffu},
        {"rgb(inf, -inf, 1e999)", 0xff00ffffu},
        {"rgb(nan, 1, 2)", 0x000102ffu},
        {" \tRgB (1,2,3)", 0x010203ffu}, // the name is trimmed
        {"rgb(1,2,3) ", std::nullopt},    // the last character must be ')'
        {"rgb(1,2,3))", std::nullopt},
        {"rgb(1,2,3", std::nullopt},
        {"rgb()", std::nullopt},
        {"rgb(1px,2,3)", std::nullopt},
        {"rgb(1,2,3,x)", std::nullopt},
        {"(1,2,3)", std::nullopt},
        {"rgbx(1,2,3)", std::nullopt},
        {"rg b(1,2,3)", std::nullopt},
        {"rgb(1,2,0x3)", std::nullopt},
        {")", std::nullopt},
        {"", std::nullopt},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        std::uint32_t out = kUntouched;
        const bool ok = parse_color_function(c.text, out);
        expect_color(ok, out, c);
    }
}

TEST(ParseGeneratedColor, Table) {
    ResolvedStyle style;
    // Four different bytes, unlike the default text colour 0xffffffff, so the CurrentColor row
    // cannot pass by matching white.
    style.animated.color = 0x11223344u;
    // The value of --name has spaces and a capital, so a substituted value must get the same
    // trimming and case folding as direct text. --bad exists but holds a colour name the parser
    // rejects, which must fail like a missing property.
    style.custom_properties = std::make_shared<const CustomPropertyMap>(
        CustomPropertyMap{{"--fg", "#000"}, {"--name", " Grey "}, {"--fn", "rgba(0,0,0,.5)"}, {"--bad", "navy"}});
    const ColorCase cases[] = {
        {"  Grey\t", 0x808080ffu},
        {"gray", 0x808080ffu},
        {"BLACK", 0x000000ffu},
        {"white", 0xffffffffu},
        {"transparent", 0x00000000u},
        {"CurrentColor", 0x11223344u},
        {"var(--fg)", 0x000000ffu},
        {"var(--name)", 0x808080ffu},
        {"var(--fn)", 0x00000080u},
        {"var(--missing, white)", 0xffffffffu},
        {"#FfF", 0xffffffffu},
        {"\n#336699 ", 0x336699ffu},
        {"rgba(255,0,0,1)", 0xff0000ffu},
        {"", std::nullopt},
        {" \t\f", std::nullopt},
        {"red", std::nullopt},
        {"navy", std::nullopt},
        {"var(--bad)", std::nullopt},
        {"var(--missing)", std::nullopt},
        {"hsl(0,0%,0%)", std::nullopt},
        {"\vblack", std::nullopt}, // vertical tab is not trimmed
        {"black !important", std::nullopt},
        {"current-color", std::nullopt},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        std::uint32_t out = kUntouched;
        const bool ok = parse_generated_color(std::string(c.text), style, out);
        expect_color(ok, out, c);
    }
}

TEST(ParseGeneratedColor, StyleWithoutCustomProperties) {
    ResolvedStyle style; // no map at all
    std::uint32_t out = kUntouched;
    // A null map acts as one without entries: var() fails unless it carries a fallback.
    EXPECT_FALSE(parse_generated_color("var(--fg)", style, out));
    EXPECT_EQ(out, kUntouched);
    EXPECT_TRUE(parse_generated_color("var(--fg, grey)", style, out));
    EXPECT_EQ(out, 0x808080ffu);
    EXPECT_TRUE(parse_generated_color("currentcolor", style, out));
    EXPECT_EQ(out, AnimatedStyle{}.color);
}

struct NumberListCase {
    std::string_view text;
    bool ok;
    std::vector<double> numbers;
};

// Spaces, commas and slashes separate, runs of them count as one, and a percent sign after a
// number is dropped. A sign can start a new number without a separator, so "1-2" gives 1 and -2.
// Text without a number fails.
TEST(ParseNumberList, Table) {
    // Values too large become an infinity and values too small become 0, without failing the
    // parse.
    const double inf = std::numeric_limits<double>::infinity();
    const NumberListCase cases[] = {
        {"10, 20 30", true, {10, 20, 30}},
        {"0/0/24/24", true, {0, 0, 24, 24}},
        {"1 2 x", false, {1, 2}},
        {"", false, {}},
        {" , / \t\n\f\r", false, {}},
        {"50% 25 %,12.5", true, {50, 25, 12.5}},
        {"1e2 -.5 +3 5.", true, {100, -0.5, 3, 5}},
        {"1-2", true, {1, -2}},
        {"+-3", false, {}},
        {"++3", false, {}},
        {"+", false, {}},
        {"1e", false, {1}},
        {"%", false, {}},
        {"1%%", false, {1}},
        {"1\v2", true, {1, 2}}, // a vertical tab only before a number, as strtod skips it
        {"1\v", false, {1}},
        {"\v\v3 \v", false, {3}},
        {"1e999 -1e999 1e-999", true, {inf, -inf, 0}},
        {"1,,,2", true, {1, 2}},
    };
    for (const NumberListCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        std::vector<double> out;
        EXPECT_EQ(parse_number_list(c.text, out), c.ok);
        EXPECT_EQ(out, c.numbers);
    }
}

TEST(ParseNumberList, AppendsToEarlierNumbersAndReadsOnlyTheGivenLength) {
    std::vector<double> out{7};
    const char text[] = "1 2 3";
    // The length 3 covers "1 2", so the final 3 must not be read, and the earlier 7 must stay in
    // front.
    EXPECT_TRUE(parse_number_list(text, 3, out));
    EXPECT_EQ(out, (std::vector<double>{7, 1, 2}));
}

TEST(ParseNumberList, IgnoresTheCLocale) {
    // A decimal comma locale must not change how "1.5" reads.
    const std::string locpath = test::comma_locale_dir();
    ASSERT_FALSE(locpath.empty()) << "localedef could not build de_DE";
    // The environment and locale changes end with the child, so later tests in this process keep
    // their locale. Its exit code tells the cases apart: 0 for a correct parse, 1 for wrong
    // numbers, 2 when the locale could not be set.
    int rc = test::run_in_child([&] {
        // glibc looks at LOCPATH when it loads a locale, so this has to come before setlocale.
        setenv("LOCPATH", locpath.c_str(), 1);
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) return 2;
        std::vector<double> out;
        const bool ok = parse_number_list("1.5, 2.25", out);
        return ok && out == std::vector<double>{1.5, 2.25} ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
}

} // namespace
} // namespace orvaneui::detail
