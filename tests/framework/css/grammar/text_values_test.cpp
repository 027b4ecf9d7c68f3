// Value parsers and serializers of the text properties, through lexbor's
// declaration parser.
#include "support/css_parse_fixture.hpp"
#include "support/param_name.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orvaneui::test {
namespace {

using orvaneui::test::css_expect::ExpectPrinted;
using orvaneui::test::css_expect::ExpectRefused;
using orvaneui::test::css_expect::Refused;
using orvaneui::test::css_expect::RoundTrip;

struct KeywordCase {
    const char* text;
    std::uintptr_t property;
    lxb_css_value_type_t keyword;

    friend void PrintTo(const KeywordCase& c, std::ostream* os) { *os << c.text; }
};

// Keyword records start with their keyword id.
struct KeywordRecord {
    lxb_css_value_type_t type;
};

class TextKeywordAccepted : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(TextKeywordAccepted, StoresTheKeyword) {
    const KeywordCase& c = GetParam();
    ParsedDeclaration d(c.text);
    ASSERT_EQ(d.count(), 1u) << c.text;
    ASSERT_EQ(d.type(), c.property) << c.text;
    EXPECT_EQ(d.record<KeywordRecord>().type, c.keyword) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextKeywordAccepted,
    ::testing::Values(
        KeywordCase{"text-align: justify-all", ORV_CSS_PROPERTY_TEXT_ALIGN, LXB_CSS_VALUE_JUSTIFY_ALL},
        KeywordCase{"text-align: MATCH-PARENT", ORV_CSS_PROPERTY_TEXT_ALIGN, LXB_CSS_VALUE_MATCH_PARENT},
        KeywordCase{"text-align: inherit", ORV_CSS_PROPERTY_TEXT_ALIGN, LXB_CSS_VALUE_INHERIT},
        KeywordCase{"text-align-all: match-parent", ORV_CSS_PROPERTY_TEXT_ALIGN_ALL, LXB_CSS_VALUE_MATCH_PARENT},
        KeywordCase{"text-align-last: auto", ORV_CSS_PROPERTY_TEXT_ALIGN_LAST, LXB_CSS_VALUE_AUTO},
        KeywordCase{"text-justify: inter-character", ORV_CSS_PROPERTY_TEXT_JUSTIFY,
                    LXB_CSS_VALUE_INTER_CHARACTER},
        KeywordCase{"white-space: break-spaces", ORV_CSS_PROPERTY_WHITE_SPACE, LXB_CSS_VALUE_BREAK_SPACES},
        KeywordCase{"white-space: pre-line  ", ORV_CSS_PROPERTY_WHITE_SPACE, LXB_CSS_VALUE_PRE_LINE},
        KeywordCase{"word-break: keep-all", ORV_CSS_PROPERTY_WORD_BREAK, LXB_CSS_VALUE_KEEP_ALL},
        KeywordCase{"line-break: anywhere", ORV_CSS_PROPERTY_LINE_BREAK, LXB_CSS_VALUE_ANYWHERE},
        KeywordCase{"hyphens: manual", ORV_CSS_PROPERTY_HYPHENS, LXB_CSS_VALUE_MANUAL},
        KeywordCase{"overflow-wrap: break-word", ORV_CSS_PROPERTY_OVERFLOW_WRAP, LXB_CSS_VALUE_BREAK_WORD},
        KeywordCase{"word-wrap: anywhere", ORV_CSS_PROPERTY_WORD_WRAP, LXB_CSS_VALUE_ANYWHERE},
        KeywordCase{"text-overflow: ellipsis", ORV_CSS_PROPERTY_TEXT_OVERFLOW, LXB_CSS_VALUE_ELLIPSIS},
        KeywordCase{"text-decoration-style: wavy", ORV_CSS_PROPERTY_TEXT_DECORATION_STYLE, LXB_CSS_VALUE_WAVY},
        KeywordCase{"direction: rtl", ORV_CSS_PROPERTY_DIRECTION, LXB_CSS_VALUE_RTL},
        KeywordCase{"unicode-bidi: isolate-override", ORV_CSS_PROPERTY_UNICODE_BIDI,
                    LXB_CSS_VALUE_ISOLATE_OVERRIDE},
        KeywordCase{"writing-mode: sideways-lr", ORV_CSS_PROPERTY_WRITING_MODE, LXB_CSS_VALUE_SIDEWAYS_LR},
        KeywordCase{"text-orientation: upright", ORV_CSS_PROPERTY_TEXT_ORIENTATION, LXB_CSS_VALUE_UPRIGHT},
        KeywordCase{"dominant-baseline: hanging", ORV_CSS_PROPERTY_DOMINANT_BASELINE, LXB_CSS_VALUE_HANGING},
        KeywordCase{"alignment-baseline: text-top", ORV_CSS_PROPERTY_ALIGNMENT_BASELINE,
                    LXB_CSS_VALUE_TEXT_TOP},
        KeywordCase{"baseline-source: last", ORV_CSS_PROPERTY_BASELINE_SOURCE, LXB_CSS_VALUE_LAST},
        KeywordCase{"baseline-source: revert", ORV_CSS_PROPERTY_BASELINE_SOURCE, LXB_CSS_VALUE_REVERT}),
    test::NameFrom<&KeywordCase::text>{});

// A refused value leaves an #undef declaration that remembers the property.
const Refused kTextValueRefused[] = {
    {"text-align: justify-all left", ORV_CSS_PROPERTY_TEXT_ALIGN},
    {"text-align: middle", ORV_CSS_PROPERTY_TEXT_ALIGN},
    {"text-align-all: justify-all", ORV_CSS_PROPERTY_TEXT_ALIGN_ALL},
    {"text-align-last: justify-all", ORV_CSS_PROPERTY_TEXT_ALIGN_LAST},
    {"text-justify: distribute", ORV_CSS_PROPERTY_TEXT_JUSTIFY},
    {"white-space: 0", ORV_CSS_PROPERTY_WHITE_SPACE},
    {"word-break: anywhere", ORV_CSS_PROPERTY_WORD_BREAK},
    {"line-break: \"auto\"", ORV_CSS_PROPERTY_LINE_BREAK},
    {"hyphens: normal", ORV_CSS_PROPERTY_HYPHENS},
    {"overflow-wrap: break-all", ORV_CSS_PROPERTY_OVERFLOW_WRAP},
    {"text-overflow: fade", ORV_CSS_PROPERTY_TEXT_OVERFLOW},
    {"text-decoration-style: none", ORV_CSS_PROPERTY_TEXT_DECORATION_STYLE},
    {"direction: auto", ORV_CSS_PROPERTY_DIRECTION},
    {"writing-mode: lr-tb", ORV_CSS_PROPERTY_WRITING_MODE},
    {"text-orientation: sideways-right", ORV_CSS_PROPERTY_TEXT_ORIENTATION},
    {"dominant-baseline: baseline", ORV_CSS_PROPERTY_DOMINANT_BASELINE},
    {"alignment-baseline: hanging", ORV_CSS_PROPERTY_ALIGNMENT_BASELINE},
    {"baseline-source: first last", ORV_CSS_PROPERTY_BASELINE_SOURCE},
    {"baseline-shift: 10deg", ORV_CSS_PROPERTY_BASELINE_SHIFT},
    {"baseline-shift: 5", ORV_CSS_PROPERTY_BASELINE_SHIFT},
    {"tab-size: 10%", ORV_CSS_PROPERTY_TAB_SIZE},
    {"tab-size: auto", ORV_CSS_PROPERTY_TAB_SIZE},
    {"word-spacing: 10%", ORV_CSS_PROPERTY_WORD_SPACING},
    {"word-spacing: 3", ORV_CSS_PROPERTY_WORD_SPACING},
    {"letter-spacing: 1px 2px", ORV_CSS_PROPERTY_LETTER_SPACING},
    {"line-height: auto", ORV_CSS_PROPERTY_LINE_HEIGHT},
    {"line-height: 10deg", ORV_CSS_PROPERTY_LINE_HEIGHT},
    {"text-transform: uppercase lowercase", ORV_CSS_PROPERTY_TEXT_TRANSFORM},
    {"text-transform: none uppercase", ORV_CSS_PROPERTY_TEXT_TRANSFORM},
    {"text-transform: full-width full-width", ORV_CSS_PROPERTY_TEXT_TRANSFORM},
    {"text-transform: uppercase inherit", ORV_CSS_PROPERTY_TEXT_TRANSFORM},
    {"text-transform: 5", ORV_CSS_PROPERTY_TEXT_TRANSFORM},
    {"hanging-punctuation: force-end allow-end", ORV_CSS_PROPERTY_HANGING_PUNCTUATION},
    {"hanging-punctuation: first first", ORV_CSS_PROPERTY_HANGING_PUNCTUATION},
    {"text-indent: hanging", ORV_CSS_PROPERTY_TEXT_INDENT},
    {"text-indent: 2em inherit", ORV_CSS_PROPERTY_TEXT_INDENT},
    {"text-indent: 2em 3em", ORV_CSS_PROPERTY_TEXT_INDENT},
    {"text-indent: hanging 2em hanging", ORV_CSS_PROPERTY_TEXT_INDENT},
    {"text-indent: 2em hanging, each-line", ORV_CSS_PROPERTY_TEXT_INDENT},
    {"text-indent: 5", ORV_CSS_PROPERTY_TEXT_INDENT},
    {"text-combine-upright: digits 3", ORV_CSS_PROPERTY_TEXT_COMBINE_UPRIGHT},
    {"text-combine-upright: digits 2.5", ORV_CSS_PROPERTY_TEXT_COMBINE_UPRIGHT},
    {"text-combine-upright: digits 1e30", ORV_CSS_PROPERTY_TEXT_COMBINE_UPRIGHT},
    {"text-combine-upright: all 2", ORV_CSS_PROPERTY_TEXT_COMBINE_UPRIGHT},
    {"text-combine-upright: 2", ORV_CSS_PROPERTY_TEXT_COMBINE_UPRIGHT},
    {"text-decoration-line: underline underline", ORV_CSS_PROPERTY_TEXT_DECORATION_LINE},
    {"text-decoration-line: wavy", ORV_CSS_PROPERTY_TEXT_DECORATION_LINE},
    {"text-decoration-line: none underline", ORV_CSS_PROPERTY_TEXT_DECORATION_LINE},
    {"text-decoration-line: inherit underline", ORV_CSS_PROPERTY_TEXT_DECORATION_LINE},
    {"text-decoration-color: 12px", ORV_CSS_PROPERTY_TEXT_DECORATION_COLOR},
    {"text-decoration-color: rgb(10, 20%, 30)", ORV_CSS_PROPERTY_TEXT_DECORATION_COLOR},
    {"text-decoration: underline underline", ORV_CSS_PROPERTY_TEXT_DECORATION},
    {"text-decoration: initial red", ORV_CSS_PROPERTY_TEXT_DECORATION},
    {"text-decoration: red initial", ORV_CSS_PROPERTY_TEXT_DECORATION},
    {"text-decoration: wavy dotted", ORV_CSS_PROPERTY_TEXT_DECORATION},
    {"text-decoration: red blue", ORV_CSS_PROPERTY_TEXT_DECORATION},
    {"text-decoration: underline rgb(none, 1, 2)", ORV_CSS_PROPERTY_TEXT_DECORATION},
    {"text-decoration: 5px", ORV_CSS_PROPERTY_TEXT_DECORATION},
    {"vertical-align: middle central", ORV_CSS_PROPERTY_VERTICAL_ALIGN},
    {"vertical-align: first middle 10px last", ORV_CSS_PROPERTY_VERTICAL_ALIGN},
    {"vertical-align: 10px 20px", ORV_CSS_PROPERTY_VERTICAL_ALIGN},
    {"vertical-align: 10deg", ORV_CSS_PROPERTY_VERTICAL_ALIGN},
    {"vertical-align: auto", ORV_CSS_PROPERTY_VERTICAL_ALIGN},
};

TEST(TextValues, RefusedValuesBecomeUndef) { ExpectRefused(kTextValueRefused); }

// Parses, serializes and compares with the expected text.
const RoundTrip kTextRoundTrip[] = {
    {"text-align: center", "center"},
    {"text-align: INHERIT", "inherit"},
    {"white-space: pre-wrap", "pre-wrap"},
    {"text-decoration-style: double", "double"},
    {"text-decoration-color: red", "red"},
    {"writing-mode: vertical-rl", "vertical-rl"},
    {"baseline-shift: sub", "sub"},
    {"baseline-shift: -3px", "-3px"},
    {"baseline-shift: 20%", "20%"},
    {"baseline-shift: 0", "0"},
    {"tab-size: 4", "4"},
    {"tab-size: -4", "-4"},
    {"tab-size: 2em", "2em"},
    {"word-spacing: normal", "normal"},
    {"word-spacing: 0", "0"},
    {"letter-spacing: -0.5px", "-0.5px"},
    {"line-height: 1.5", "1.5"},
    {"line-height: 120%", "120%"},
    {"line-height: -2", "-2"},
    {"line-height: 18px", "18px"},
    {"line-height: normal", "normal"},
    {"text-transform: uppercase full-width", "uppercase full-width"},
    {"text-transform: full-size-kana capitalize", "capitalize full-size-kana"},
    {"text-transform: none", "none"},
    {"hanging-punctuation: last allow-end first", "first allow-end last"},
    {"text-indent: 2em hanging each-line", "2em hanging each-line"},
    {"text-indent: each-line 2em hanging", "2em hanging each-line"},
    {"text-indent: hanging 5%", "5% hanging"},
    {"text-indent: -10px", "-10px"},
    {"text-indent: unset", "unset"},
    {"text-combine-upright: digits 4", "digits 4"},
    {"text-combine-upright: digits", "digits"},
    {"text-combine-upright: all", "all"},
    {"text-decoration-line: blink underline", "underline blink"},
    {"text-decoration-line: none", "none"},
    {"text-decoration-line: inherit", "inherit"},
    {"text-decoration: underline red wavy", "underline wavy red"},
    {"text-decoration: red wavy underline", "underline wavy red"},
    {"text-decoration: wavy", "wavy"},
    {"text-decoration: line-through overline", "overline line-through"},
    {"text-decoration: none", "none"},
    {"text-decoration: initial", "initial"},
    {"vertical-align: middle", "middle"},
    {"vertical-align: top", "top"},
    {"vertical-align: 10px middle first", "first middle 10px"},
    {"vertical-align: first middle 10px", "first middle 10px"},
    {"vertical-align: inherit", "inherit"},
};

TEST(TextValues, ValuesSerializeBack) { ExpectPrinted(kTextRoundTrip); }

TEST(TextSpacing, ZeroWordSpacingIsALengthWithoutUnit) {
    ParsedDeclaration d("word-spacing: 0");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_WORD_SPACING);
    const auto& rec = d.record<lxb_css_property_word_spacing_t>();
    EXPECT_EQ(rec.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(rec.length.num, 0.0);
    EXPECT_EQ(rec.length.unit, LXB_CSS_UNIT__UNDEF);
}

TEST(TextSpacing, NegativeLineHeightAndTabSizeAreNumbers) {
    ParsedDeclaration lh("line-height: -2");
    ASSERT_EQ(lh.type(), ORV_CSS_PROPERTY_LINE_HEIGHT);
    EXPECT_EQ(lh.record<lxb_css_property_line_height_t>().type, LXB_CSS_VALUE__NUMBER);
    EXPECT_EQ(lh.record<lxb_css_property_line_height_t>().u.number.num, -2.0);

    ParsedDeclaration tab("tab-size: -4");
    ASSERT_EQ(tab.type(), ORV_CSS_PROPERTY_TAB_SIZE);
    EXPECT_EQ(tab.record<lxb_css_property_tab_size_t>().type, LXB_CSS_VALUE__NUMBER);
    EXPECT_EQ(tab.record<lxb_css_property_tab_size_t>().u.number.num, -4.0);
}

TEST(TextIndent, KeywordsGoToTheirOwnFields) {
    for (const char* text : {"text-indent: 2em hanging each-line", "text-indent: hanging 2em",
                             "text-indent: each-line 2em hanging"}) {
        ParsedDeclaration d(text);
        ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_TEXT_INDENT) << text;
        const auto& rec = d.record<lxb_css_property_text_indent_t>();
        EXPECT_EQ(rec.type, LXB_CSS_VALUE__LENGTH) << text;
        EXPECT_EQ(rec.length.type, LXB_CSS_VALUE__LENGTH) << text;
        EXPECT_EQ(rec.length.u.length.num, 2.0) << text;
        EXPECT_EQ(rec.length.u.length.unit, LXB_CSS_UNIT_EM) << text;
        EXPECT_EQ(rec.hanging, LXB_CSS_VALUE_HANGING) << text;
    }
    ParsedDeclaration d("text-indent: 2em hanging");
    EXPECT_EQ(d.record<lxb_css_property_text_indent_t>().each_line, 0u);
}

TEST(TextIndent, CssWideKeywordGoesToTheTypeField) {
    ParsedDeclaration d("text-indent: inherit");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_TEXT_INDENT);
    EXPECT_EQ(d.record<lxb_css_property_text_indent_t>().type, LXB_CSS_VALUE_INHERIT);
    EXPECT_EQ(d.record<lxb_css_property_text_indent_t>().length.type, 0u);
}

TEST(TextTransform, FieldsByGroup) {
    ParsedDeclaration d("text-transform: full-width uppercase");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_TEXT_TRANSFORM);
    const auto& rec = d.record<lxb_css_property_text_transform_t>();
    EXPECT_EQ(rec.type_case, LXB_CSS_VALUE_UPPERCASE);
    EXPECT_EQ(rec.full_width, LXB_CSS_VALUE_FULL_WIDTH);
    EXPECT_EQ(rec.full_size_kana, 0u);
}

TEST(TextCombineUpright, DigitsKeepTheirCount) {
    ParsedDeclaration two("text-combine-upright: digits 2");
    ASSERT_EQ(two.type(), ORV_CSS_PROPERTY_TEXT_COMBINE_UPRIGHT);
    EXPECT_EQ(two.record<lxb_css_property_text_combine_upright_t>().type, LXB_CSS_VALUE_DIGITS);
    EXPECT_EQ(two.record<lxb_css_property_text_combine_upright_t>().digits.num, 2);

    ParsedDeclaration whole("text-combine-upright: digits 4.0");
    ASSERT_EQ(whole.type(), ORV_CSS_PROPERTY_TEXT_COMBINE_UPRIGHT);
    EXPECT_EQ(whole.record<lxb_css_property_text_combine_upright_t>().digits.num, 4);

    ParsedDeclaration alone("text-combine-upright: digits");
    ASSERT_EQ(alone.type(), ORV_CSS_PROPERTY_TEXT_COMBINE_UPRIGHT);
    EXPECT_EQ(alone.record<lxb_css_property_text_combine_upright_t>().digits.num, 0);
}

TEST(BaselineShift, KeywordsLengthsAndPercentages) {
    ParsedDeclaration kw("baseline-shift: super");
    ASSERT_EQ(kw.type(), ORV_CSS_PROPERTY_BASELINE_SHIFT);
    EXPECT_EQ(kw.record<lxb_css_property_baseline_shift_t>().type, LXB_CSS_VALUE_SUPER);

    ParsedDeclaration zero("baseline-shift: 0");
    ASSERT_EQ(zero.type(), ORV_CSS_PROPERTY_BASELINE_SHIFT);
    EXPECT_EQ(zero.record<lxb_css_property_baseline_shift_t>().type, LXB_CSS_VALUE__NUMBER);

    ParsedDeclaration pct("baseline-shift: -20%");
    ASSERT_EQ(pct.type(), ORV_CSS_PROPERTY_BASELINE_SHIFT);
    EXPECT_EQ(pct.record<lxb_css_property_baseline_shift_t>().type, LXB_CSS_VALUE__PERCENTAGE);
    EXPECT_EQ(pct.record<lxb_css_property_baseline_shift_t>().u.percentage.num, -20.0);
}

TEST(VerticalAlign, ComponentsGoToTheirFields) {
    ParsedDeclaration middle("vertical-align: middle");
    ASSERT_EQ(middle.type(), ORV_CSS_PROPERTY_VERTICAL_ALIGN);
    EXPECT_EQ(middle.record<lxb_css_property_vertical_align_t>().alignment.type, LXB_CSS_VALUE_MIDDLE);
    EXPECT_EQ(middle.record<lxb_css_property_vertical_align_t>().type, 0u);
    EXPECT_EQ(middle.record<lxb_css_property_vertical_align_t>().shift.type, 0u);

    ParsedDeclaration top("vertical-align: top");
    ASSERT_EQ(top.type(), ORV_CSS_PROPERTY_VERTICAL_ALIGN);
    EXPECT_EQ(top.record<lxb_css_property_vertical_align_t>().shift.type, LXB_CSS_VALUE_TOP);
    EXPECT_EQ(top.record<lxb_css_property_vertical_align_t>().alignment.type, 0u);

    ParsedDeclaration baseline("vertical-align: baseline");
    ASSERT_EQ(baseline.type(), ORV_CSS_PROPERTY_VERTICAL_ALIGN);
    EXPECT_EQ(baseline.record<lxb_css_property_vertical_align_t>().alignment.type, LXB_CSS_VALUE_BASELINE);
    EXPECT_EQ(baseline.record<lxb_css_property_vertical_align_t>().type, 0u);

    ParsedDeclaration all("vertical-align: 10px middle first");
    ASSERT_EQ(all.type(), ORV_CSS_PROPERTY_VERTICAL_ALIGN);
    const auto& rec = all.record<lxb_css_property_vertical_align_t>();
    EXPECT_EQ(rec.type, LXB_CSS_VALUE_FIRST);
    EXPECT_EQ(rec.alignment.type, LXB_CSS_VALUE_MIDDLE);
    EXPECT_EQ(rec.shift.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(rec.shift.u.length.num, 10.0);
    EXPECT_EQ(rec.shift.u.length.unit, LXB_CSS_UNIT_PX);
}

TEST(VerticalAlign, ComponentAfterTheTypeReplacesTheOneBefore) {
    ParsedDeclaration d("vertical-align: middle last central");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_VERTICAL_ALIGN);
    EXPECT_EQ(d.record<lxb_css_property_vertical_align_t>().alignment.type, LXB_CSS_VALUE_CENTRAL);
    EXPECT_EQ(d.record<lxb_css_property_vertical_align_t>().type, LXB_CSS_VALUE_LAST);
}

TEST(TextDecoration, ComponentsInAnyOrder) {
    ParsedDeclaration d("text-decoration: red wavy underline");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_TEXT_DECORATION);
    const auto& rec = d.record<lxb_css_property_text_decoration_t>();
    EXPECT_EQ(rec.line.underline, LXB_CSS_VALUE_UNDERLINE);
    EXPECT_EQ(rec.line.type, 0u);
    EXPECT_EQ(rec.style.type, LXB_CSS_VALUE_WAVY);
    EXPECT_EQ(rec.color.type, LXB_CSS_VALUE_RED);
}

TEST(TextDecoration, CssWideKeywordGoesToTheLineType) {
    ParsedDeclaration d("text-decoration: unset");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_TEXT_DECORATION);
    EXPECT_EQ(d.record<lxb_css_property_text_decoration_t>().line.type, LXB_CSS_VALUE_UNSET);
}

TEST(TextDecoration, ColourFunctionAndLineRun) {
    ParsedDeclaration d("text-decoration: rgb(10 20 30 / 50%) underline overline dotted");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_TEXT_DECORATION);
    const auto& rec = d.record<lxb_css_property_text_decoration_t>();
    EXPECT_EQ(rec.color.type, LXB_CSS_VALUE_RGB);
    EXPECT_EQ(rec.line.underline, LXB_CSS_VALUE_UNDERLINE);
    EXPECT_EQ(rec.line.overline, LXB_CSS_VALUE_OVERLINE);
    EXPECT_EQ(rec.style.type, LXB_CSS_VALUE_DOTTED);
}

TEST(TextDecorationLine, EachLineInItsField) {
    ParsedDeclaration d("text-decoration-line: line-through blink");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_TEXT_DECORATION_LINE);
    const auto& rec = d.record<lxb_css_property_text_decoration_line_t>();
    EXPECT_EQ(rec.line_through, LXB_CSS_VALUE_LINE_THROUGH);
    EXPECT_EQ(rec.blink, LXB_CSS_VALUE_BLINK);
    EXPECT_EQ(rec.underline, 0u);
    EXPECT_EQ(rec.type, 0u);
}

// A failed declaration does not stop the ones after it.
TEST(TextValues, ParsingGoesOnAfterARefusedValue) {
    ParsedDeclaration d("text-indent: hanging; text-align: right; vertical-align: 1px 2px; direction: rtl");
    EXPECT_EQ(d.count(), 4u);
    EXPECT_EQ(d.status(), LXB_STATUS_OK);
}

} // namespace
} // namespace orvaneui::test

namespace orvaneui::test {
namespace {

TEST(TextDecoration, ImportantAfterTheComponents) {
    CssParse css;
    auto d = css.declaration("text-decoration: underline wavy red !important");
    ASSERT_EQ(d.type, ORV_CSS_PROPERTY_TEXT_DECORATION);
    EXPECT_TRUE(d.important);
    EXPECT_EQ(css_serialize_declaration(d), "text-decoration: underline wavy red !important");
}

// A function whose name is a line keyword is not a line value.
TEST(TextDecoration, FunctionNamedLikeAKeywordIsRefused) {
    ParsedDeclaration d("text-decoration: underline()");
    EXPECT_EQ(d.type(), ORV_CSS_PROPERTY__UNDEF);
    ParsedDeclaration v("vertical-align: middle()");
    EXPECT_EQ(v.type(), ORV_CSS_PROPERTY__UNDEF);
}

} // namespace
} // namespace orvaneui::test
