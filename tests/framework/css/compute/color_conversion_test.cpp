// Parsed colours converted to packed RGBA style words (red in the high
// byte). Every value goes through lexbor's declaration parser first.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "css/compute/color_conversion.hpp"
#include "css/text/named_colors.hpp"
#include "support/css_parse_fixture.hpp"
#include "support/child_process.hpp"

namespace {

using orvaneui::detail::color_from_lexbor;
using orvaneui::test::CssDeclaration;
using orvaneui::test::CssParse;

// Start value of every output word. It is also the legitimate result of `#12345678`, so a word
// alone does not prove a conversion; the returned flag must be checked as well.
constexpr std::uint32_t kUntouched = 0x12345678u;

// Keeps two failures apart: a declaration the parser did not accept as a colour, and a parsed
// colour that the conversion refused.
struct Converted {
    bool parsed = false; // `color: value` parsed as a colour declaration
    bool ok = false;
    std::uint32_t word = kUntouched;
};

// Each call uses a fresh parser, so no case depends on an earlier one. When the declaration has
// another type, the function returns before reading the value, leaving both flags false and the
// word at kUntouched.
Converted convert(const std::string& value) {
    CssParse css;
    const CssDeclaration d = css.declaration("color: " + value);
    Converted out;
    if (d.type != ORV_CSS_PROPERTY_COLOR) return out;
    out.parsed = true;
    // The output starts as kUntouched, so a refused conversion that wrote to it anyway can be seen
    // by the caller.
    out.ok = color_from_lexbor(&d.as<lxb_css_value_color_t>(), out.word);
    return out;
}

struct ColorCase {
    const char* value;
    std::uint32_t want;
};

// An unparsed value ends the list, because its word would mean nothing; a wrong word is reported
// and the remaining cases still run. The fatal check leaves only this helper, not the test that
// called it.
void ExpectConverts(std::initializer_list<ColorCase> cases) {
    for (const ColorCase& c : cases) {
        const Converted got = convert(c.value);
        ASSERT_TRUE(got.parsed) << c.value;
        EXPECT_TRUE(got.ok) << c.value;
        EXPECT_EQ(got.word, c.want) << c.value << std::hex << ": got 0x" << got.word << ", want 0x"
                                    << c.want;
    }
}

TEST(ColorConversion, HashForms) {
    // Short forms double each digit, so `#abc` becomes aa bb cc. Without alpha digits the low byte
    // is ff, and upper-case digits read the same as lower-case ones.
    ExpectConverts({
        {"#fff", 0xffffffffu},
        {"#0f08", 0x00ff0088u}, // each digit repeated
        {"#abc", 0xaabbccffu},
        {"#ABCD", 0xaabbccddu},
        {"#000", 0x000000ffu},
        {"#123456", 0x123456ffu},
        {"#12345678", 0x12345678u},
        {"#ff000000", 0xff000000u},
        {"#0000", 0x00000000u},
    });
}

TEST(ColorConversion, RgbChannelsRoundHalfAwayFromZero) {
    // Percentages scale to 255 before rounding: 20%, 40% and 60% give 51, 102 and 153, which are
    // 33, 66 and 99 in hex. Numbers outside the range are clamped, so 300 becomes ff and -5
    // becomes 00. Alpha takes the same path from its 0 to 1 range: 0.002 gives 0.51 and rounds to
    // 01, 0.001 gives 0.255 and rounds to 00. The keyword `none` means 0 for a channel but opaque
    // for alpha.
    ExpectConverts({
        {"rgb(255 0 0)", 0xff0000ffu},
        {"rgb(255, 0, 0)", 0xff0000ffu},
        {"rgb(255 0 0 / 50%)", 0xff000080u},         // 127.5 rounds up
        {"rgba(255, 0, 0, 0.5)", 0xff000080u},
        {"rgb(300, -5, 10)", 0xff000affu},           // clamped
        {"rgb(0.5 1.5 2.5)", 0x010203ffu},           // not to even
        {"rgb(0.49 1.49 254.5)", 0x0001ffffu},
        {"rgb(50% 50% 50%)", 0x808080ffu},           // 127.5
        {"rgb(20% 40% 60%)", 0x336699ffu},
        {"rgb(150% -10% 100%)", 0xff00ffffu},
        {"rgb(none 20% 30%)", 0x00334dffu},          // none is 0; 76.5 rounds up
        {"rgb(10 20 30 / none)", 0x0a141effu},       // alpha none is opaque
        {"rgb(10 20 30 / 0)", 0x0a141e00u},
        {"rgb(10 20 30 / 2)", 0x0a141effu},
        {"rgb(10 20 30 / -1)", 0x0a141e00u},
        {"rgb(10 20 30 / 150%)", 0x0a141effu},
        {"rgba(10, 20, 30, 0.002)", 0x0a141e01u},    // 0.51
        {"rgba(10, 20, 30, 0.001)", 0x0a141e00u},    // 0.255
        {"RGB(1 2 3 / 25%)", 0x01020340u},           // 63.75
    });
}

// Expected words computed independently with exact rational arithmetic and
// the classic p/q hue-to-RGB formulation.
TEST(ColorConversion, HslAgainstIndependentValues) {
    // Example for `hsl(200 60% 40%)`: q = 0.4 * 1.6 = 0.64 and p = 0.8 - 0.64 = 0.16. Red falls on
    // p, 40.8, so 41 or 29 hex; blue falls on q, 163.2, so 163 or a3. Green lies between them at
    // 0.48, which is 122.4, so 122 or 7a. Hues wrap around the circle, so 480 equals 120 and -120
    // equals 240.
    ExpectConverts({
        {"hsl(120 100% 50%)", 0x00ff00ffu},
        {"hsl(480 100% 50%)", 0x00ff00ffu},
        {"hsl(-120 100% 50%)", 0x0000ffffu},
        {"hsl(0 100% 50%)", 0xff0000ffu},
        {"hsl(30 100% 50%)", 0xff8000ffu},
        {"hsl(200 60% 40%)", 0x297aa3ffu},
        {"hsl(330 25% 75%)", 0xcfafbfffu},
        {"hsl(45 80% 20%)", 0x5c470affu},
        {"hsl(210 50% 50%)", 0x4080bfffu},
        {"hsl(300 100% 25%)", 0x800080ffu},
        {"hsl(60 33% 66%)", 0xc5c58cffu},
        {"hsl(359 100% 50%)", 0xff0004ffu},
        {"hsl(120 0% 50%)", 0x808080ffu},
        {"hsl(0 100% 75%)", 0xff8080ffu},
        {"hsl(270 40% 60%)", 0x9970c2ffu},
        {"hsl(90 100% 100%)", 0xffffffffu},
        {"hsl(15 100% 0%)", 0x000000ffu},
        {"hsla(120, 100%, 50%, 0.5)", 0x00ff0080u},
        {"hsl(120 100% 50% / 25%)", 0x00ff0040u},
        {"hsl(120 100% 50% / none)", 0x00ff00ffu},
    });
}

TEST(ColorConversion, HslHueUnits) {
    // Units are brought to degrees before the hue wraps: 200grad * 0.9 is 180, and -0.25turn is
    // -90, which wraps to 270. The radian row carries only an approximation of pi, yet its
    // channels must still round to exact cyan.
    ExpectConverts({
        {"hsl(120deg 100% 50%)", 0x00ff00ffu},
        {"hsl(0.5turn 100% 50%)", 0x00ffffffu},
        {"hsl(200grad 100% 50%)", 0x00ffffffu},      // 180 degrees
        {"hsl(3.141592653589793rad 100% 50%)", 0x00ffffffu},
        {"hsl(-0.25turn 100% 50%)", 0x8000ffffu},    // 270 degrees
        {"hsl(none 100% 50%)", 0xff0000ffu},         // hue none is 0
        {"hsl(120 none 50%)", 0x808080ffu},          // saturation none is 0
        {"hsl(120 100% none)", 0x000000ffu},         // lightness none is 0
        {"hsl(120 150% 50%)", 0x00ff00ffu},          // channels clamped, not s
    });
}

TEST(ColorConversion, Keywords) {
    // Names match whatever their case, and both spellings of grey give one word. `transparent` is
    // the row with zero alpha. aliceblue and yellowgreen are the two ends of the named-colour
    // table, where an offset error would show first.
    ExpectConverts({
        {"transparent", 0x00000000u},
        {"red", 0xff0000ffu},
        {"rebeccapurple", 0x663399ffu},
        {"gray", 0x808080ffu},
        {"grey", 0x808080ffu},
        {"DarkSlateGrey", 0x2f4f4fffu},
        {"aliceblue", 0xf0f8ffffu},
        {"yellowgreen", 0x9acd32ffu},
    });
}

// These values parse as colours, yet the conversion returns false and must not write to the
// output, so a caller can keep whatever the word held before. Asserting `parsed` first makes sure
// the refusal comes from the conversion and not from the parser.
TEST(ColorConversion, UnconvertedFormsLeaveTheWordUntouched) {
    for (const char* value :
         {"currentcolor", "currentColor", "hwb(0 0% 0%)", "lab(50% 20 30)", "lch(50% 20 30)",
          "oklab(0.5 0.1 0.1)", "oklch(0.5 0.1 30deg)", "Canvas", "AccentColorText"}) {
        const Converted got = convert(value);
        ASSERT_TRUE(got.parsed) << value;
        EXPECT_FALSE(got.ok) << value;
        EXPECT_EQ(got.word, kUntouched) << value;
    }
    // One word is shared by the three calls and compared once at the end, so a write by any of
    // them is caught. They cover a null pointer, a zero-filled value and a CSS-wide keyword, none
    // of which holds a colour of its own.
    std::uint32_t word = kUntouched;
    EXPECT_FALSE(color_from_lexbor(nullptr, word));
    const lxb_css_value_color_t unset{};
    EXPECT_FALSE(color_from_lexbor(&unset, word));
    lxb_css_value_color_t inherit{};
    inherit.type = LXB_CSS_VALUE_INHERIT;
    EXPECT_FALSE(color_from_lexbor(&inherit, word));
    EXPECT_EQ(word, kUntouched);
}

// The named-colour table follows lexbor's keyword order.
TEST(ColorConversion, NamedColorTableFollowsLexborIds) {
    using orvaneui::detail::kFirstNamedColorId;
    using orvaneui::detail::kNamedColors;
    // Both ends are pinned before the loop, since it takes entry i to belong to the keyword id
    // kFirstNamedColorId + i. If lexbor's ids shifted, names would be paired with the wrong
    // entries.
    ASSERT_EQ(kFirstNamedColorId, LXB_CSS_VALUE_ALICEBLUE);
    ASSERT_EQ(kFirstNamedColorId + kNamedColors.size() - 1, LXB_CSS_VALUE_YELLOWGREEN);
    for (std::size_t i = 0; i < kNamedColors.size(); ++i) {
        const lxb_css_data_t* data = lxb_css_value_by_id(kFirstNamedColorId + i);
        // Fatal, because the next statement reads through the pointer.
        ASSERT_NE(data, nullptr) << i;
        // lexbor gives the name as bytes with a length, so the string is built from both and does
        // not rely on a terminator.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->name), data->length),
                  std::string(kNamedColors[i].name));
    }
}

// Each named colour against its hash spelling from the CSS Color 4 table.
TEST(ColorConversion, NamedColorsMatchTheirHashValues) {
    // Both spellings of a row go through the parser and the conversion, and only their words are
    // compared. The hash side therefore serves as the reference, and its own decoding is checked
    // by HashForms. Colours with two names, such as aqua and cyan or the gray and grey pairs, have
    // a row for each.
    static const char* const kTable[][2] = {
        {"aliceblue", "#f0f8ff"},
        {"antiquewhite", "#faebd7"},
        {"aqua", "#00ffff"},
        {"aquamarine", "#7fffd4"},
        {"azure", "#f0ffff"},
        {"beige", "#f5f5dc"},
        {"bisque", "#ffe4c4"},
        {"black", "#000000"},
        {"blanchedalmond", "#ffebcd"},
        {"blue", "#0000ff"},
        {"blueviolet", "#8a2be2"},
        {"brown", "#a52a2a"},
        {"burlywood", "#deb887"},
        {"cadetblue", "#5f9ea0"},
        {"chartreuse", "#7fff00"},
        {"chocolate", "#d2691e"},
        {"coral", "#ff7f50"},
        {"cornflowerblue", "#6495ed"},
        {"cornsilk", "#fff8dc"},
        {"crimson", "#dc143c"},
        {"cyan", "#00ffff"},
        {"darkblue", "#00008b"},
        {"darkcyan", "#008b8b"},
        {"darkgoldenrod", "#b8860b"},
        {"darkgray", "#a9a9a9"},
        {"darkgreen", "#006400"},
        {"darkgrey", "#a9a9a9"},
        {"darkkhaki", "#bdb76b"},
        {"darkmagenta", "#8b008b"},
        {"darkolivegreen", "#556b2f"},
        {"darkorange", "#ff8c00"},
        {"darkorchid", "#9932cc"},
        {"darkred", "#8b0000"},
        {"darksalmon", "#e9967a"},
        {"darkseagreen", "#8fbc8f"},
        {"darkslateblue", "#483d8b"},
        {"darkslategray", "#2f4f4f"},
        {"darkslategrey", "#2f4f4f"},
        {"darkturquoise", "#00ced1"},
        {"darkviolet", "#9400d3"},
        {"deeppink", "#ff1493"},
        {"deepskyblue", "#00bfff"},
        {"dimgray", "#696969"},
        {"dimgrey", "#696969"},
        {"dodgerblue", "#1e90ff"},
        {"firebrick", "#b22222"},
        {"floralwhite", "#fffaf0"},
        {"forestgreen", "#228b22"},
        {"fuchsia", "#ff00ff"},
        {"gainsboro", "#dcdcdc"},
        {"ghostwhite", "#f8f8ff"},
        {"gold", "#ffd700"},
        {"goldenrod", "#daa520"},
        {"gray", "#808080"},
        {"green", "#008000"},
        {"greenyellow", "#adff2f"},
        {"grey", "#808080"},
        {"honeydew", "#f0fff0"},
        {"hotpink", "#ff69b4"},
        {"indianred", "#cd5c5c"},
        {"indigo", "#4b0082"},
        {"ivory", "#fffff0"},
        {"khaki", "#f0e68c"},
        {"lavender", "#e6e6fa"},
        {"lavenderblush", "#fff0f5"},
        {"lawngreen", "#7cfc00"},
        {"lemonchiffon", "#fffacd"},
        {"lightblue", "#add8e6"},
        {"lightcoral", "#f08080"},
        {"lightcyan", "#e0ffff"},
        {"lightgoldenrodyellow", "#fafad2"},
        {"lightgray", "#d3d3d3"},
        {"lightgreen", "#90ee90"},
        {"lightgrey", "#d3d3d3"},
        {"lightpink", "#ffb6c1"},
        {"lightsalmon", "#ffa07a"},
        {"lightseagreen", "#20b2aa"},
        {"lightskyblue", "#87cefa"},
        {"lightslategray", "#778899"},
        {"lightslategrey", "#778899"},
        {"lightsteelblue", "#b0c4de"},
        {"lightyellow", "#ffffe0"},
        {"lime", "#00ff00"},
        {"limegreen", "#32cd32"},
        {"linen", "#faf0e6"},
        {"magenta", "#ff00ff"},
        {"maroon", "#800000"},
        {"mediumaquamarine", "#66cdaa"},
        {"mediumblue", "#0000cd"},
        {"mediumorchid", "#ba55d3"},
        {"mediumpurple", "#9370db"},
        {"mediumseagreen", "#3cb371"},
        {"mediumslateblue", "#7b68ee"},
        {"mediumspringgreen", "#00fa9a"},
        {"mediumturquoise", "#48d1cc"},
        {"mediumvioletred", "#c71585"},
        {"midnightblue", "#191970"},
        {"mintcream", "#f5fffa"},
        {"mistyrose", "#ffe4e1"},
        {"moccasin", "#ffe4b5"},
        {"navajowhite", "#ffdead"},
        {"navy", "#000080"},
        {"oldlace", "#fdf5e6"},
        {"olive", "#808000"},
        {"olivedrab", "#6b8e23"},
        {"orange", "#ffa500"},
        {"orangered", "#ff4500"},
        {"orchid", "#da70d6"},
        {"palegoldenrod", "#eee8aa"},
        {"palegreen", "#98fb98"},
        {"paleturquoise", "#afeeee"},
        {"palevioletred", "#db7093"},
        {"papayawhip", "#ffefd5"},
        {"peachpuff", "#ffdab9"},
        {"peru", "#cd853f"},
        {"pink", "#ffc0cb"},
        {"plum", "#dda0dd"},
        {"powderblue", "#b0e0e6"},
        {"purple", "#800080"},
        {"rebeccapurple", "#663399"},
        {"red", "#ff0000"},
        {"rosybrown", "#bc8f8f"},
        {"royalblue", "#4169e1"},
        {"saddlebrown", "#8b4513"},
        {"salmon", "#fa8072"},
        {"sandybrown", "#f4a460"},
        {"seagreen", "#2e8b57"},
        {"seashell", "#fff5ee"},
        {"sienna", "#a0522d"},
        {"silver", "#c0c0c0"},
        {"skyblue", "#87ceeb"},
        {"slateblue", "#6a5acd"},
        {"slategray", "#708090"},
        {"slategrey", "#708090"},
        {"snow", "#fffafa"},
        {"springgreen", "#00ff7f"},
        {"steelblue", "#4682b4"},
        {"tan", "#d2b48c"},
        {"teal", "#008080"},
        {"thistle", "#d8bfd8"},
        {"tomato", "#ff6347"},
        {"turquoise", "#40e0d0"},
        {"violet", "#ee82ee"},
        {"wheat", "#f5deb3"},
        {"white", "#ffffff"},
        {"whitesmoke", "#f5f5f5"},
        {"yellow", "#ffff00"},
        {"yellowgreen", "#9acd32"},
    };
    // Guards against a dropped or doubled row, which the loop could not notice by itself.
    ASSERT_EQ(std::size(kTable), 148u);
    for (const auto& row : kTable) {
        const Converted by_name = convert(row[0]);
        const Converted by_hash = convert(row[1]);
        // convert leaves `ok` false when the value did not parse, so this one check covers both
        // kinds of failure.
        ASSERT_TRUE(by_name.ok) << row[0];
        ASSERT_TRUE(by_hash.ok) << row[1];
        EXPECT_EQ(by_name.word, by_hash.word) << row[0];
    }
}

// CSS numbers use a point whatever the locale. A conversion that went through locale-aware C
// parsing would stop at the point under de_DE, reading 0.5 as 0 and giving alpha 00 where 80 is
// expected.
TEST(ColorConversion, IndependentOfNumericLocale) {
    const std::string locpath = orvaneui::test::comma_locale_dir();
    ASSERT_FALSE(locpath.empty()) << "localedef could not build de_DE";
    // The environment and the C locale belong to the whole process, so they are changed in a child
    // and the other tests keep theirs. Code 2 means that the locale could not be selected, 3 that
    // it does not print a decimal comma, 1 that a colour came out wrong.
    const int rc = orvaneui::test::run_in_child([&] {
        // LOCPATH has to be set before setlocale, which looks there for the locale data.
        setenv("LOCPATH", locpath.c_str(), 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) return 2;
        char probe[16];
        // Proves that the comma is really in force; otherwise the colour checks would pass without
        // testing anything.
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        if (std::strcmp(probe, "1,5") != 0) return 3;
        const Converted a = convert("rgba(255, 0, 0, 0.5)");
        // Two fractions in one value: 0.5turn is 180 degrees, hence cyan, and alpha 0.25 gives
        // 63.75, which rounds to 64 or 40 hex.
        const Converted b = convert("hsl(0.5turn 100% 50% / 0.25)");
        return a.ok && a.word == 0xff000080u && b.ok && b.word == 0x00ffff40u ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
}

} // namespace
