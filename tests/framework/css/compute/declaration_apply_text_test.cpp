// Font sizes, letter spacing, line heights, text indents and the font
// shorthand applied to the style, with and without a parent style.
#include <gtest/gtest.h>

#include "support/declaration_apply_fixture.hpp"

namespace detail = orvaneui::detail;

namespace {

using orvaneui::detail::ResolvedStyle;
using orvaneui::test::apply_css;
using orvaneui::test::ApplyCase;
using orvaneui::test::ApplyEnv;
using orvaneui::test::expect_same_style;
using orvaneui::test::run_apply_cases;
using orvaneui::test::seeded_style;

const ApplyCase kTextLengths[] = {
    APPLY_CASE("font-size: 2em", c.font_size = 32),
    APPLY_CASE("font-size: 12px", c.font_size = 12),
    APPLY_CASE("font-size: 2rem", c.font_size = 32),
    APPLY_CASE("font-size: 10vw", c.font_size = 80),
    APPLY_UNCHANGED("font-size: 150%"),
    APPLY_UNCHANGED("font-size: large"),
    APPLY_UNCHANGED("font-size: 0%"),
    APPLY_UNCHANGED("font-size: 0"),
    APPLY_UNCHANGED("font-size: 12pt"),
    APPLY_UNCHANGED("font-size: inherit"),
    APPLY_CASE("letter-spacing: 1.5px", c.letter_spacing = 150),
    APPLY_CASE("letter-spacing: normal", c.letter_spacing = 0),
    APPLY_CASE("letter-spacing: 0.1em", c.letter_spacing = 160),
    APPLY_CASE("letter-spacing: -2px", c.letter_spacing = -200),
    APPLY_CASE("letter-spacing: 400px", c.letter_spacing = 32767),
    APPLY_CASE("letter-spacing: 0", c.letter_spacing = 0),
    APPLY_UNCHANGED("letter-spacing: 1in"),
    APPLY_UNCHANGED("letter-spacing: inherit"),
    APPLY_CASE("line-height: 1.5", c.line_height = 150),
    APPLY_CASE("line-height: 150%", c.line_height = 150),
    APPLY_CASE("line-height: 20px", c.line_height = -20),
    APPLY_CASE("line-height: 1.5em", c.line_height = -24),
    APPLY_CASE("line-height: 0", c.line_height = 0),
    APPLY_CASE("line-height: 400", c.line_height = 32760),
    APPLY_CASE("line-height: 99999%", c.line_height = 32760),
    APPLY_CASE("line-height: 1.005", c.line_height = 100),
    APPLY_UNCHANGED("line-height: normal"),
    APPLY_UNCHANGED("line-height: 0px"),
    APPLY_UNCHANGED("line-height: 1in"),
    APPLY_UNCHANGED("line-height: inherit"),
    APPLY_CASE("text-indent: 10%", c.text_indent = 1000; c.text_indent_percent = 1),
    APPLY_CASE("text-indent: -12.345%", c.text_indent = -1235; c.text_indent_percent = 1),
    APPLY_CASE("text-indent: 5px", c.text_indent = 5),
    APPLY_CASE("text-indent: -3px hanging", c.text_indent = -3),
    APPLY_CASE("text-indent: 2em", c.text_indent = 32),
    APPLY_CASE("text-indent: 10%; text-indent: 4px", c.text_indent = 4; c.text_indent_percent = 0),
    APPLY_CASE("text-indent: 10%; text-indent: initial", c.text_indent = 0; c.text_indent_percent = 0),
    APPLY_CASE("text-indent: unset", c.text_indent = 0),
    APPLY_CASE("text-indent: 50000px", c.text_indent = 32767),
    APPLY_CASE("text-indent: 1000%", c.text_indent = 32767; c.text_indent_percent = 1),
    APPLY_UNCHANGED("text-indent: inherit"),
    APPLY_UNCHANGED("text-indent: 1in"),
};

TEST(DeclarationApplyText, Lengths) { run_apply_cases(kTextLengths); }

TEST(DeclarationApplyText, LengthsUseTheFontSizeGiven) {
    ApplyEnv env;
    // The em base comes from the environment and not from the font size stored in the style: 1.5 ×
    // 12 gives 18.
    env.font_size = 12;
    ResolvedStyle s = seeded_style();
    apply_css("font-size: 1.5em", s, env);
    EXPECT_EQ(s.computed.font_size, 18);

    env.font_size = 10;
    // Seeding again drops the 18 written above, so the indent of 2 × 10 = 20 can only come from
    // the new environment.
    s = seeded_style();
    apply_css("text-indent: 2em", s, env);
    EXPECT_EQ(s.computed.text_indent, 20);
    EXPECT_EQ(s.computed.text_indent_percent, 0);
}

// The shorthand never touches the declared flags or the family.
const ApplyCase kFontShorthand[] = {
    APPLY_CASE("font: 12px/normal serif", c.font_size = 12; c.line_height = 0; c.font_weight = 400;
               c.font_style = detail::ComputedStyle::FontStyle::Normal),
    APPLY_CASE("font: 12px serif", c.font_size = 12; c.line_height = 0; c.font_weight = 400; c.font_style = detail::ComputedStyle::FontStyle::Normal),
    APPLY_CASE("font: italic 20px/1.5 sans-serif", c.font_size = 20; c.line_height = 150; c.font_weight = 400;
               c.font_style = detail::ComputedStyle::FontStyle::Italic),
    APPLY_CASE("font: oblique 10px/20px serif", c.font_size = 10; c.line_height = -20; c.font_weight = 400;
               c.font_style = detail::ComputedStyle::FontStyle::Oblique),
    APPLY_CASE("font: 300 10px serif", c.font_size = 10; c.line_height = 0; c.font_weight = 300; c.font_style = detail::ComputedStyle::FontStyle::Normal),
    APPLY_CASE("font: 650.5 10px serif", c.font_size = 10; c.line_height = 0; c.font_weight = 651;
               c.font_style = detail::ComputedStyle::FontStyle::Normal),
    APPLY_CASE("font: lighter 10px serif", c.font_size = 10; c.line_height = 0; c.font_weight = 300;
               c.font_style = detail::ComputedStyle::FontStyle::Normal),
    APPLY_CASE("font: 2em/120% serif", c.font_size = 32; c.line_height = 120; c.font_weight = 400;
               c.font_style = detail::ComputedStyle::FontStyle::Normal),
    // Size keywords are not applied; the rest still is.
    APPLY_CASE("font: bold large serif", c.line_height = 0; c.font_weight = 700; c.font_style = detail::ComputedStyle::FontStyle::Normal),
    APPLY_CASE("font: 12px/1in serif", c.font_size = 12; c.font_weight = 400; c.font_style = detail::ComputedStyle::FontStyle::Normal),
    APPLY_CASE("font: initial", c.font_weight = 400; c.line_height = 0; c.font_style = detail::ComputedStyle::FontStyle::Normal; c.font_family = 0;
               c.font_size = 16),
    APPLY_UNCHANGED("font: revert"),
    // Without a parent the inheriting keywords change nothing.
    APPLY_UNCHANGED("font: inherit"),
    APPLY_UNCHANGED("font: unset"),
};

// Parts left out of the shorthand are reset, not kept: 12px serif writes weight 400, line height 0
// and a normal style over the seeded values. A line height in a unit that is not converted is the
// exception, since 12px/1in leaves line_height as seeded. Weights follow the same rules as
// font-weight, with 650.5 rounding to 651 and lighter giving 300.
TEST(DeclarationApplyText, FontShorthand) { run_apply_cases(kFontShorthand); }

// No row lists font_size, so the size must stay as seeded while the other parts still change.
// 2em/1.5em gives -24, which is 1.5 × 16; using the shorthand's own size of 32 would give -48.
const ApplyCase kFontShorthandWithoutSize[] = {
    APPLY_CASE("font: italic 20px/1.5 sans-serif", c.line_height = 150; c.font_weight = 400; c.font_style = detail::ComputedStyle::FontStyle::Italic),
    // The line height is worked out again against the em base of the call.
    APPLY_CASE("font: 2em/1.5em serif", c.line_height = -24; c.font_weight = 400; c.font_style = detail::ComputedStyle::FontStyle::Normal),
    APPLY_CASE("font: initial", c.font_weight = 400; c.line_height = 0; c.font_style = detail::ComputedStyle::FontStyle::Normal; c.font_family = 0),
};

TEST(DeclarationApplyText, FontShorthandWithFontSizeNotAllowed) {
    ApplyEnv env;
    env.apply_font_size = false;
    run_apply_cases(kFontShorthandWithoutSize, env);
}

ResolvedStyle parent_style() {
    ResolvedStyle p;
    p.computed.font_weight = 800;
    p.computed.line_height = -30;
    p.computed.font_style = detail::ComputedStyle::FontStyle::Italic;
    p.computed.font_family = 5;
    p.computed.font_size = 24;
    p.computed.font_weight_set = 1;
    // The margin and the weight flag are decoys. Neither appears in the expected result of the
    // inherit test, so copying more of the parent than the font values makes that test fail.
    p.computed.margin_top = 99;
    return p;
}

TEST(DeclarationApplyText, FontInheritAndUnsetCopyTheParent) {
    const ResolvedStyle parent = parent_style();
    // font is an inherited property, so unset has to act exactly like inherit.
    for (const char* css : {"font: inherit", "font: unset"}) {
        for (bool size_allowed : {true, false}) {
            SCOPED_TRACE(std::string(css) + (size_allowed ? " (size allowed)" : " (size not allowed)"));
            ApplyEnv env;
            env.parent = &parent;
            env.apply_font_size = size_allowed;
            ResolvedStyle expected = seeded_style();
            expected.computed.font_weight = 800;
            expected.computed.line_height = -30;
            expected.computed.font_style = detail::ComputedStyle::FontStyle::Italic;
            expected.computed.font_family = 5;
            // The size is the only copied value that depends on apply_font_size. Weight, line
            // height, style and family come from the parent in both rounds.
            if (size_allowed) expected.computed.font_size = 24;
            ResolvedStyle actual = seeded_style();
            apply_css(css, actual, env);
            expect_same_style(expected, actual);
        }
    }
}

// Only border-color and font read the parent; the other CSS-wide keywords
// leave the fields (or reset them, as the tables say) without looking at it.
const ApplyCase kWideKeywordsWithParent[] = {
    APPLY_UNCHANGED("font-size: inherit"),
    APPLY_UNCHANGED("line-height: inherit"),
    APPLY_CASE("font-weight: initial; font-weight: inherit; font-weight: unset", c.font_weight_set = 1),
    APPLY_UNCHANGED("margin-top: inherit"),
    // The percentage output is cleared before the value is looked at.
    APPLY_CASE("width: inherit", c.width_percent = -1),
    APPLY_UNCHANGED("color: inherit"),
    APPLY_CASE("font: revert", ),
    APPLY_CASE("z-index: inherit", c.z_index = 0),
    APPLY_CASE("opacity: unset", a.opacity = 1),
    APPLY_CASE("list-style-type: unset", c.list_style_type = detail::ComputedStyle::ListStyleType::Disc),
    APPLY_CASE("vertical-align: unset", c.vertical_align = detail::ComputedStyle::VerticalAlign::Baseline),
    APPLY_CASE("text-indent: revert", c.text_indent = 0),
    APPLY_CASE("top: unset", c.inset_top = 0; c.inset_set = 2; c.inset_percent = 0),
};

TEST(DeclarationApplyText, WideKeywordsDoNotReadTheParentElsewhere) {
    const ResolvedStyle parent = parent_style();
    ApplyEnv env;
    env.parent = &parent;
    // font-weight's flag is set whatever the keyword.
    ResolvedStyle flagged = seeded_style();
    // The weight stays at the seeded 500 although the parent has 800, so only the flag may change.
    apply_css("font-weight: inherit", flagged, env);
    EXPECT_EQ(flagged.computed.font_weight, 500);
    EXPECT_EQ(flagged.computed.font_weight_set, 1);
    run_apply_cases(kWideKeywordsWithParent, env);
}

} // namespace
