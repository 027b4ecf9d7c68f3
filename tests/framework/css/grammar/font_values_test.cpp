// Value parsers and serializers of the font longhands and the font shorthand,
// through lexbor's declaration parser.
#include "support/css_parse_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

using orvaneui::test::css_expect::ExpectPrinted;
using orvaneui::test::css_expect::ExpectRefused;
using orvaneui::test::css_expect::Refused;
using orvaneui::test::css_expect::RoundTrip;

// Family entries as text: generic ones as "<id>", names as written.
std::vector<std::string> entries(const lxb_css_property_font_family_t& list) {
    // Turns the list into text and checks its structure on the way: each back link, the tail
    // pointer and the stored count. The checks are EXPECTs, so a broken link is reported and the
    // text is still returned for the caller's comparison.
    std::vector<std::string> out;
    std::size_t count = 0;
    const lxb_css_property_family_name_t* prev = nullptr;
    for (const lxb_css_property_family_name_t* e = list.first; e != nullptr; e = e->next) {
        EXPECT_EQ(e->prev, prev);
        prev = e;
        ++count;
        if (e->generic) {
            // The angle brackets keep a keyword entry apart from a quoted name spelled the same:
            // serif gives its id in brackets, 'serif' gives the plain word.
            out.push_back("<" + std::to_string(e->u.type) + ">");
        } else {
            // The stored length leaves out the terminator, but the data must have one, so the name
            // can also be used as a C string.
            EXPECT_EQ(e->u.str.data[e->u.str.length], '\0');
            out.emplace_back(reinterpret_cast<const char*>(e->u.str.data), e->u.str.length);
        }
    }
    // For an empty list prev is still null here, so the tail must be null too and the count 0.
    EXPECT_EQ(list.last, prev);
    EXPECT_EQ(list.count, count);
    return out;
}

// Builds the same text entries() gives for a keyword, so that expectations can name the value
// constant instead of its number.
std::string generic(lxb_css_value_type_t id) { return "<" + std::to_string(id) + ">"; }

// Many rows sit just outside a limit. Weights run from 1 to 1000, so 0, 0.5 and 1001 fail; oblique
// angles run from -90 to 90 degrees, so 91deg and -90.5deg fail. The font shorthand takes at most
// one word or weight before the size: "italic bold 12px serif" is refused although italic and bold
// each pass alone, and even a leading normal or small-caps is refused. A size with no family after
// it fails as well.
const Refused kFontValueRefused[] = {
    {"font-weight: 1001", ORV_CSS_PROPERTY_FONT_WEIGHT},
    {"font-weight: 0", ORV_CSS_PROPERTY_FONT_WEIGHT},
    {"font-weight: 0.5", ORV_CSS_PROPERTY_FONT_WEIGHT},
    {"font-weight: 50%", ORV_CSS_PROPERTY_FONT_WEIGHT},
    {"font-weight: heavy", ORV_CSS_PROPERTY_FONT_WEIGHT},
    {"font-stretch: -1%", ORV_CSS_PROPERTY_FONT_STRETCH},
    {"font-stretch: 100", ORV_CSS_PROPERTY_FONT_STRETCH},
    {"font-stretch: narrower", ORV_CSS_PROPERTY_FONT_STRETCH},
    {"font-style: oblique 91deg", ORV_CSS_PROPERTY_FONT_STYLE},
    {"font-style: oblique -90.5deg", ORV_CSS_PROPERTY_FONT_STYLE},
    {"font-style: oblique 10", ORV_CSS_PROPERTY_FONT_STYLE},
    {"font-style: oblique 10px", ORV_CSS_PROPERTY_FONT_STYLE},
    {"font-style: italic 10deg", ORV_CSS_PROPERTY_FONT_STYLE},
    {"font-style: slanted", ORV_CSS_PROPERTY_FONT_STYLE},
    {"font-size: -1px", ORV_CSS_PROPERTY_FONT_SIZE},
    {"font-size: -5%", ORV_CSS_PROPERTY_FONT_SIZE},
    {"font-size: 12", ORV_CSS_PROPERTY_FONT_SIZE},
    {"font-size: 12deg", ORV_CSS_PROPERTY_FONT_SIZE},
    {"font-size: normal", ORV_CSS_PROPERTY_FONT_SIZE},
    {"font-family: Times New Roman", ORV_CSS_PROPERTY_FONT_FAMILY},
    {"font-family: Arial,", ORV_CSS_PROPERTY_FONT_FAMILY},
    {"font-family: , Arial", ORV_CSS_PROPERTY_FONT_FAMILY},
    {"font-family: 12px", ORV_CSS_PROPERTY_FONT_FAMILY},
    {"font-family: Arial, 5", ORV_CSS_PROPERTY_FONT_FAMILY},
    {"font: italic bold 12px serif", ORV_CSS_PROPERTY_FONT},
    {"font: normal 12px serif", ORV_CSS_PROPERTY_FONT},
    {"font: 1001 12px serif", ORV_CSS_PROPERTY_FONT},
    {"font: 12px", ORV_CSS_PROPERTY_FONT},
    {"font: 12px,", ORV_CSS_PROPERTY_FONT},
    {"font: -2px serif", ORV_CSS_PROPERTY_FONT},
    {"font: 12 serif", ORV_CSS_PROPERTY_FONT},
    {"font: 12px/auto serif", ORV_CSS_PROPERTY_FONT},
    {"font: 12px/ serif", ORV_CSS_PROPERTY_FONT},
    {"font: 12px serif 5", ORV_CSS_PROPERTY_FONT},
    {"font: inherit serif", ORV_CSS_PROPERTY_FONT},
    {"font: bold inherit", ORV_CSS_PROPERTY_FONT},
    {"font: small-caps 10px a", ORV_CSS_PROPERTY_FONT},
};

TEST(FontValues, RefusedValuesBecomeUndef) { ExpectRefused(kFontValueRefused); }

// What is printed need not match the source. The font shorthand prints its size alone, so "italic
// 12px/1.5 Arial" comes back as "12px", and equal text does not mean equal font records. Family
// names get double quotes only where needed: 'Fira Code' has a blank and keeps quotes, "Helvetica"
// loses them. The angle -0.25turn is exactly -90 degrees and so just within the limit.
const RoundTrip kFontRoundTrip[] = {
    {"font-weight: 1000", "1000"},
    {"font-weight: 1", "1"},
    {"font-weight: bolder", "bolder"},
    {"font-stretch: 0%", "0%"},
    {"font-stretch: 150%", "150%"},
    {"font-stretch: semi-expanded", "semi-expanded"},
    {"font-style: oblique 30deg", "oblique 30deg"},
    {"font-style: oblique", "oblique"},
    {"font-style: oblique -0.25turn", "oblique -0.25turn"},
    {"font-style: italic", "italic"},
    {"font-size: math", "math"},
    {"font-size: 12px", "12px"},
    {"font-size: 0", "0"},
    {"font-size: 150%", "150%"},
    {"font-size: xxx-large", "xxx-large"},
    {"font-family: Menlo, monospace", "Menlo, monospace"},
    {"font-family: serif, \"My Font\"", "serif, \"My Font\""},
    {"font-family: 'Fira Code'", "\"Fira Code\""},
    {"font-family: \"Helvetica\"", "Helvetica"},
    {"font: 12px serif", "12px"},
    {"font: italic 12px/1.5 Arial", "12px"},
    {"font: larger x", "larger"},
    {"font: 5% x", "5%"},
    {"font: 0/1 x", "0"},
    {"font: inherit", "inherit"},
    {"font: unset", "unset"},
};

TEST(FontValues, ValuesSerializeBack) { ExpectPrinted(kFontRoundTrip); }

TEST(FontWeight, NumberIsStoredAsNumber) {
    ParsedDeclaration d("font-weight: 550.5");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_FONT_WEIGHT);
    EXPECT_EQ(d.record<lxb_css_property_font_weight_t>().type, LXB_CSS_VALUE__NUMBER);
    // Fractions are kept, not rounded to a whole or to a multiple of 100.
    EXPECT_EQ(d.record<lxb_css_property_font_weight_t>().number.num, 550.5);
}

TEST(FontStyle, ObliqueAngle) {
    ParsedDeclaration d("font-style: oblique 30deg");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_FONT_STYLE);
    const auto& rec = d.record<lxb_css_property_font_style_t>();
    EXPECT_EQ(rec.type, LXB_CSS_VALUE_OBLIQUE);
    EXPECT_EQ(rec.angle.num, 30.0);
    EXPECT_EQ(rec.angle.unit, LXB_CSS_UNIT_DEG);

    ParsedDeclaration alone("font-style: oblique");
    ASSERT_EQ(alone.type(), ORV_CSS_PROPERTY_FONT_STYLE);
    // Unit 0 says that no angle was written. The number alone could not tell this from an explicit
    // 0deg.
    EXPECT_EQ(alone.record<lxb_css_property_font_style_t>().angle.unit, 0u);

    // The limit is inclusive: 90deg passes here, 91deg is in the refused table.
    ParsedDeclaration edge("font-style: oblique 90deg");
    EXPECT_EQ(edge.type(), ORV_CSS_PROPERTY_FONT_STYLE);
}

TEST(FontSize, LengthGoesToTheNestedValue) {
    ParsedDeclaration d("font-size: 1.5em");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_FONT_SIZE);
    const auto& rec = d.record<lxb_css_property_font_size_t>();
    // The outer type says __LENGTH for lengths and percentages alike; only the nested type tells
    // them apart. For 80% below, the outer type is still __LENGTH and the nested one __PERCENTAGE,
    // so code that trusts the outer type alone would take 80% for a length.
    EXPECT_EQ(rec.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(rec.length.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(rec.length.u.length.num, 1.5);
    EXPECT_TRUE(rec.length.u.length.is_float);
    EXPECT_EQ(rec.length.u.length.unit, LXB_CSS_UNIT_EM);

    ParsedDeclaration pct("font-size: 80%");
    ASSERT_EQ(pct.type(), ORV_CSS_PROPERTY_FONT_SIZE);
    EXPECT_EQ(pct.record<lxb_css_property_font_size_t>().type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(pct.record<lxb_css_property_font_size_t>().length.type, LXB_CSS_VALUE__PERCENTAGE);
    EXPECT_EQ(pct.record<lxb_css_property_font_size_t>().length.u.percentage.num, 80.0);

    ParsedDeclaration math("font-size: math");
    ASSERT_EQ(math.type(), ORV_CSS_PROPERTY_FONT_SIZE);
    // A keyword is held in the outer type itself, with no detour through the nested value.
    EXPECT_EQ(math.record<lxb_css_property_font_size_t>().type, LXB_CSS_VALUE_MATH);
}

TEST(FontFamily, NamesAndGenericEntries) {
    ParsedDeclaration d("font-family: Menlo, monospace");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_FONT_FAMILY);
    EXPECT_EQ(entries(d.record<lxb_css_property_font_family_t>()),
              (std::vector<std::string>{"Menlo", generic(LXB_CSS_VALUE_MONOSPACE)}));
}

TEST(FontFamily, QuotedFamilyWithBlanksIsOneName) {
    // Quotes do two things here: they hold the blanks of one name together, and they keep 'serif'
    // a plain name instead of the keyword. The blank before the comma is not part of the name.
    ParsedDeclaration d("font-family: \"Times New Roman\" , 'serif'");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_FONT_FAMILY);
    EXPECT_EQ(entries(d.record<lxb_css_property_font_family_t>()),
              (std::vector<std::string>{"Times New Roman", "serif"}));
}

TEST(FontFamily, AnyKeywordIsGeneric) {
    // An unquoted word that matches any known CSS value, in any case, is stored by id, even a
    // colour such as Red. The generic flag therefore means "known keyword", not "generic font
    // family", and inherit inside a list is just another entry.
    ParsedDeclaration d("font-family: inherit, Red, system-ui");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_FONT_FAMILY);
    EXPECT_EQ(entries(d.record<lxb_css_property_font_family_t>()),
              (std::vector<std::string>{generic(LXB_CSS_VALUE_INHERIT), generic(LXB_CSS_VALUE_RED),
                                        generic(LXB_CSS_VALUE_SYSTEM_UI)}));
}

TEST(Font, SizeAndOneGenericFamily) {
    ParsedDeclaration d("font: 12px serif");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_FONT);
    const auto& rec = d.record<lxb_css_property_font_t>();
    // Type 0 means that the separate parts hold the value; a CSS-wide keyword would be stored here
    // instead.
    EXPECT_EQ(rec.type, 0u);
    // Parts left out of the text are filled with normal, not left at 0, so they can be read
    // without a test for absence. The style is a bare id, whereas the weight and the line height
    // are records with a type.
    EXPECT_EQ(rec.style, LXB_CSS_VALUE_NORMAL);
    EXPECT_EQ(rec.weight.type, LXB_CSS_VALUE_NORMAL);
    EXPECT_EQ(rec.size.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(rec.size.length.u.length.num, 12.0);
    EXPECT_EQ(rec.size.length.u.length.unit, LXB_CSS_UNIT_PX);
    EXPECT_EQ(rec.line_height.type, LXB_CSS_VALUE_NORMAL);
    EXPECT_EQ(entries(rec.family), (std::vector<std::string>{generic(LXB_CSS_VALUE_SERIF)}));
}

TEST(Font, StyleLineHeightAndFamilies) {
    ParsedDeclaration d("font: italic 12px/1.5 Arial, sans-serif");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_FONT);
    const auto& rec = d.record<lxb_css_property_font_t>();
    EXPECT_EQ(rec.style, LXB_CSS_VALUE_ITALIC);
    EXPECT_EQ(rec.line_height.type, LXB_CSS_VALUE__NUMBER);
    EXPECT_EQ(rec.line_height.u.number.num, 1.5);
    EXPECT_EQ(entries(rec.family), (std::vector<std::string>{"Arial", generic(LXB_CSS_VALUE_SANS_SERIF)}));
}

TEST(Font, IdentifiersWithoutCommasAreEntriesOfTheirOwn) {
    // The shorthand is looser than font-family: words without commas each become an entry, giving
    // three families here, while "font-family: Times New Roman" is refused. Whoever wants one
    // family of that name has to quote it.
    ParsedDeclaration d("font: bold 14px Times New Roman");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_FONT);
    const auto& rec = d.record<lxb_css_property_font_t>();
    EXPECT_EQ(rec.weight.type, LXB_CSS_VALUE_BOLD);
    EXPECT_EQ(entries(rec.family), (std::vector<std::string>{"Times", "New", "Roman"}));
}

TEST(Font, NumericWeightAndTrailingComma) {
    // A comma after the last family is tolerated in the shorthand and adds no entry, although
    // "font-family: Arial," is refused.
    ParsedDeclaration d("font: 700 12px serif,");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_FONT);
    const auto& rec = d.record<lxb_css_property_font_t>();
    EXPECT_EQ(rec.weight.type, LXB_CSS_VALUE__NUMBER);
    EXPECT_EQ(rec.weight.number.num, 700.0);
    EXPECT_EQ(entries(rec.family), (std::vector<std::string>{generic(LXB_CSS_VALUE_SERIF)}));
}

TEST(Font, LineHeightForms) {
    ParsedDeclaration pct("font: 10px/120% \"A B\"");
    ASSERT_EQ(pct.type(), ORV_CSS_PROPERTY_FONT);
    // The line height carries its percentage type directly, unlike the font size, which wraps it
    // in a nested value.
    EXPECT_EQ(pct.record<lxb_css_property_font_t>().line_height.type, LXB_CSS_VALUE__PERCENTAGE);
    EXPECT_EQ(entries(pct.record<lxb_css_property_font_t>().family), (std::vector<std::string>{"A B"}));

    ParsedDeclaration len("font: small/20px x");
    ASSERT_EQ(len.type(), ORV_CSS_PROPERTY_FONT);
    // A size keyword can also be followed by a slash and a line height.
    EXPECT_EQ(len.record<lxb_css_property_font_t>().size.type, LXB_CSS_VALUE_SMALL);
    EXPECT_EQ(len.record<lxb_css_property_font_t>().line_height.type, LXB_CSS_VALUE__LENGTH);

    // Zero needs no unit as a size. A written normal gives the same line height type as one left
    // out, so this field cannot tell the two apart.
    ParsedDeclaration normal("font: 0/normal x");
    ASSERT_EQ(normal.type(), ORV_CSS_PROPERTY_FONT);
    EXPECT_EQ(normal.record<lxb_css_property_font_t>().line_height.type, LXB_CSS_VALUE_NORMAL);
}

TEST(Font, CssWideKeywordStandsAlone) {
    ParsedDeclaration d("font: inherit");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_FONT);
    EXPECT_EQ(d.record<lxb_css_property_font_t>().type, LXB_CSS_VALUE_INHERIT);
    // With a CSS-wide keyword the family list is empty, so check the type before expecting a first
    // entry.
    EXPECT_EQ(d.record<lxb_css_property_font_t>().family.first, nullptr);
}

} // namespace
} // namespace orvaneui::test

namespace orvaneui::test {
namespace {

// The priority marker never reaches the value parser as a family name.
TEST(FontFamily, ImportantIsNotAFamily) {
    CssParse css;
    auto d = css.declaration("font-family: Menlo, monospace !important");
    ASSERT_EQ(d.type, ORV_CSS_PROPERTY_FONT_FAMILY);
    EXPECT_TRUE(d.important);
    EXPECT_EQ(d.as<lxb_css_property_font_family_t>().count, 2u);
    EXPECT_EQ(css_serialize_declaration(d), "font-family: Menlo, monospace !important");
}

TEST(Font, ImportantAfterTheFamilies) {
    CssParse css;
    auto d = css.declaration("font: bold 12px Times New Roman !important");
    ASSERT_EQ(d.type, ORV_CSS_PROPERTY_FONT);
    EXPECT_TRUE(d.important);
    // Since the shorthand takes words without commas as families, a leaked important would show up
    // as a fourth entry. Three proves that it was split off before.
    EXPECT_EQ(d.as<lxb_css_property_font_t>().family.count, 3u);
}

// Records of refused declarations are released with their family entries;
// the sanitizer build checks that nothing leaks or is touched afterwards.
TEST(Font, RefusedValuesInAStyleSheetLeaveTheRestIntact) {
    CssParse css;
    auto decls = css.stylesheet(
        "p { font: 12px serif 5; font-family: A, B C; font-size: 10px }"
        "div { font: 11px a, b; font-family: \"X\", y }");
    // Three declarations from the first rule and two from the second: refused ones keep their
    // place as #undef, so positions still match the source.
    ASSERT_EQ(decls.size(), 5u);
    EXPECT_EQ(decls[0].type, ORV_CSS_PROPERTY__UNDEF);
    EXPECT_EQ(decls[1].type, ORV_CSS_PROPERTY__UNDEF);
    EXPECT_EQ(decls[2].type, ORV_CSS_PROPERTY_FONT_SIZE);
    EXPECT_EQ(decls[3].type, ORV_CSS_PROPERTY_FONT);
    EXPECT_EQ(decls[4].type, ORV_CSS_PROPERTY_FONT_FAMILY);
    EXPECT_EQ(css_serialize_value(decls[4]), "X, y");
    // A refused value is an ordinary outcome of parsing and leaves no error in the parser's
    // status.
    EXPECT_EQ(css.status(), LXB_STATUS_OK);
}

} // namespace
} // namespace orvaneui::test
