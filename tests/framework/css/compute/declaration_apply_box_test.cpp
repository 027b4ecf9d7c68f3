// Box lengths applied to the style: margins, paddings, gaps, radii, border
// widths, insets, sizes, flex bases and the grid background size. Font size
// 16 and a viewport of 800 x 600 unless a test says otherwise.
#include <gtest/gtest.h>

#include "support/declaration_apply_fixture.hpp"

namespace {

using orvaneui::detail::ResolvedStyle;
using orvaneui::test::apply_css;
using orvaneui::test::ApplyCase;
using orvaneui::test::ApplyEnv;
using orvaneui::test::run_apply_cases;
using orvaneui::test::seeded_style;

// Each row names only the fields its CSS changes; c is the computed part of the style, and unnamed
// fields keep their seeded values. Only left and right have an auto flag, so "margin: 0 2px auto"
// gives a plain 0 at the bottom. An inch length does not convert: the shorthand's top side falls
// to 0 and the other sides repeat it, while a longhand keeps the old value and any auto flag. A
// later length clears the flag, as "margin-right: auto; margin-right: 3px" shows. 40000px is cut
// to 32767, the largest signed 16-bit value.
const ApplyCase kMargins[] = {
    // An auto side is 0 px under its flag, and a missing side repeating it too.
    APPLY_CASE("margin: 10px auto", c.margin_top = c.margin_bottom = 10; c.margin_right = c.margin_left = 0;
               c.margin_right_auto = 1; c.margin_left_auto = 1),
    APPLY_CASE("margin: auto", c.margin_top = c.margin_right = c.margin_bottom = c.margin_left = 0;
               c.margin_right_auto = 1; c.margin_left_auto = 1),
    APPLY_CASE("margin: 1px 2px 3px 4px", c.margin_top = 1; c.margin_right = 2; c.margin_bottom = 3;
               c.margin_left = 4),
    APPLY_CASE("margin: 1px 2px", c.margin_top = 1; c.margin_right = 2; c.margin_bottom = 1; c.margin_left = 2),
    APPLY_CASE("margin: 1px 2px 3px", c.margin_top = 1; c.margin_right = 2; c.margin_bottom = 3;
               c.margin_left = 2),
    // A percentage does not convert: the right side repeats the top, the
    // left side the value used for the right.
    APPLY_CASE("margin: 1em 50%", c.margin_top = c.margin_right = c.margin_bottom = c.margin_left = 16),
    APPLY_CASE("margin: 1px auto 2px 3px", c.margin_top = 1; c.margin_right = 0; c.margin_bottom = 2;
               c.margin_left = 3; c.margin_right_auto = 1),
    APPLY_CASE("margin: 0 2px auto", c.margin_top = 0; c.margin_right = 2; c.margin_bottom = 0;
               c.margin_left = 2),
    APPLY_CASE("margin: 1in", c.margin_top = c.margin_right = c.margin_bottom = c.margin_left = 0),
    APPLY_CASE("margin: -4px", c.margin_top = c.margin_right = c.margin_bottom = c.margin_left = -4),
    APPLY_CASE("margin-top: 5px", c.margin_top = 5),
    APPLY_CASE("margin-bottom: 2em", c.margin_bottom = 32),
    APPLY_CASE("margin-top: 0%", c.margin_top = 0),
    APPLY_UNCHANGED("margin-top: 10%"),
    APPLY_UNCHANGED("margin-top: auto"),
    APPLY_UNCHANGED("margin-bottom: 1in"),
    APPLY_UNCHANGED("margin-top: inherit"),
    APPLY_CASE("margin-left: auto", c.margin_left_auto = 1),
    APPLY_CASE("margin-right: auto", c.margin_right_auto = 1),
    APPLY_CASE("margin-right: auto; margin-right: 3px", c.margin_right = 3),
    APPLY_CASE("margin-left: auto; margin-left: -2px", c.margin_left = -2),
    APPLY_CASE("margin: auto; margin-left: 1in", c.margin_top = c.margin_right = c.margin_bottom = c.margin_left = 0;
               c.margin_right_auto = 1; c.margin_left_auto = 1),
    APPLY_CASE("margin-top: 40000px", c.margin_top = 32767),
};

TEST(DeclarationApplyBox, Margins) { run_apply_cases(kMargins); }

// Negative and unconvertible values take different paths in the shorthand. A negative side is
// skipped and keeps its old padding, so "4px -1px" changes just top and bottom. A percentage does
// not convert: at the top it becomes 0, and on the right it repeats the top, which the left then
// repeats, so "1px 5%" gives 1 on all four sides. A longhand leaves the style alone in both cases.
// 2rem is 2 x 16 = 32.
const ApplyCase kPaddings[] = {
    APPLY_UNCHANGED("padding: -5px"),
    APPLY_CASE("padding: 4px -1px", c.padding_top = 4; c.padding_bottom = 4),
    APPLY_CASE("padding: 1px 2px 3px 4px", c.padding_top = 1; c.padding_right = 2; c.padding_bottom = 3;
               c.padding_left = 4),
    APPLY_CASE("padding: 5%", c.padding_top = c.padding_right = c.padding_bottom = c.padding_left = 0),
    APPLY_CASE("padding: 1px 5%", c.padding_top = c.padding_right = c.padding_bottom = c.padding_left = 1),
    APPLY_CASE("padding-top: 3px", c.padding_top = 3),
    APPLY_CASE("padding-left: 2rem", c.padding_left = 32),
    APPLY_CASE("padding-bottom: 0", c.padding_bottom = 0),
    APPLY_UNCHANGED("padding-right: -1px"),
    APPLY_UNCHANGED("padding-right: 3%"),
};

TEST(DeclarationApplyBox, Paddings) { run_apply_cases(kPaddings); }

// A gap that does not convert keeps its old value per axis: "1em 10%" sets the row gap to 16 and
// leaves the column gap. Radii share one field for both units: pixels are stored as they are and
// percentages as negative hundredths, so 50% becomes -5000 and 10% becomes -1000. In "1in 2px" the
// inch corners, top left and bottom right, keep their old radius while the other two get 2. A
// fraction is rounded, 12.5px to 13.
const ApplyCase kGapsAndRadii[] = {
    APPLY_CASE("gap: 10px 20px", c.row_gap = 10; c.column_gap = 20),
    APPLY_CASE("gap: 8px", c.row_gap = 8; c.column_gap = 8),
    APPLY_CASE("gap: 1em 10%", c.row_gap = 16),
    APPLY_UNCHANGED("gap: 10%"),
    APPLY_CASE("row-gap: 3px", c.row_gap = 3),
    APPLY_CASE("column-gap: 1em", c.column_gap = 16),
    APPLY_CASE("border-radius: 4px", c.radius_top_left = c.radius_top_right = c.radius_bottom_right =
                                         c.radius_bottom_left = 4),
    APPLY_CASE("border-radius: 50%", c.radius_top_left = c.radius_top_right = c.radius_bottom_right =
                                         c.radius_bottom_left = -5000),
    // Only the horizontal radii are used.
    APPLY_CASE("border-radius: 1px 2px 3px 4px / 9px", c.radius_top_left = 1; c.radius_top_right = 2;
               c.radius_bottom_right = 3; c.radius_bottom_left = 4),
    APPLY_CASE("border-radius: 1in 2px", c.radius_top_right = 2; c.radius_bottom_left = 2),
    APPLY_CASE("border-top-left-radius: 6px 2px", c.radius_top_left = 6),
    APPLY_CASE("border-top-right-radius: 10%", c.radius_top_right = -1000),
    APPLY_CASE("border-bottom-right-radius: 12.5px", c.radius_bottom_right = 13),
    APPLY_CASE("border-bottom-left-radius: 0", c.radius_bottom_left = 0),
    APPLY_UNCHANGED("border-bottom-left-radius: 1in"),
};

TEST(DeclarationApplyBox, GapsAndRadii) { run_apply_cases(kGapsAndRadii); }

// The keywords thin, medium and thick stand for 1, 3 and 5 pixels. An inch width does not convert,
// and the result depends on the property: border-width writes 0 on all four sides, while a
// longhand such as border-bottom-width keeps the old width. An em width uses the font size, so
// 0.5em is 0.5 x 16 = 8.
const ApplyCase kBorderWidths[] = {
    // A unitless number other than 0 is kept by the parser and gives 0.
    APPLY_CASE("border-width: 2", c.border_top_width = c.border_right_width = c.border_bottom_width =
                                      c.border_left_width = 0),
    APPLY_CASE("border-width: thin medium thick 2px", c.border_top_width = 1; c.border_right_width = 3;
               c.border_bottom_width = 5; c.border_left_width = 2),
    APPLY_CASE("border-width: 1in", c.border_top_width = c.border_right_width = c.border_bottom_width =
                                        c.border_left_width = 0),
    APPLY_CASE("border-width: 0.5em", c.border_top_width = c.border_right_width = c.border_bottom_width =
                                          c.border_left_width = 8),
    APPLY_CASE("border-top-width: thick", c.border_top_width = 5),
    APPLY_CASE("border-right-width: thin", c.border_right_width = 1),
    APPLY_CASE("border-bottom-width: medium", c.border_bottom_width = 3),
    APPLY_CASE("border-left-width: 4px", c.border_left_width = 4),
    APPLY_CASE("border-left-width: 0", c.border_left_width = 0),
    APPLY_UNCHANGED("border-right-width: inherit"),
    APPLY_UNCHANGED("border-bottom-width: 1in"),
};

TEST(DeclarationApplyBox, BorderWidths) { run_apply_cases(kBorderWidths); }

// The masks use 1 for top, 2 for right, 4 for bottom and 8 for left. inset_set tells which sides
// have a value, inset_percent which of those are percentages, stored in hundredths. "bottom: 50%"
// stores 5000 and turns 3 into 3 + 4 = 7 and 1 into 1 + 4 = 5. A pixel value must clear the
// percent bit, and auto or initial clears the side's set bit and writes 0. "10% auto" therefore
// ends with 1 + 4 = 5 in both masks. A value that does not convert leaves value and bits alone.
const ApplyCase kInsets[] = {
    // Seeded: inset_set 3 (top, right), inset_percent 1 (top).
    APPLY_CASE("bottom: 50%", c.inset_bottom = 5000; c.inset_set = 7; c.inset_percent = 5),
    APPLY_CASE("left: 3em", c.inset_left = 48; c.inset_set = 11),
    APPLY_CASE("top: 4px", c.inset_top = 4; c.inset_percent = 0),
    APPLY_CASE("top: auto", c.inset_top = 0; c.inset_set = 2; c.inset_percent = 0),
    APPLY_CASE("right: initial", c.inset_right = 0; c.inset_set = 1),
    APPLY_CASE("bottom: 0", c.inset_bottom = 0; c.inset_set = 7),
    APPLY_UNCHANGED("right: inherit"),
    APPLY_UNCHANGED("left: 1in"),
    APPLY_CASE("inset: 1px", c.inset_top = c.inset_right = c.inset_bottom = c.inset_left = 1; c.inset_set = 15;
               c.inset_percent = 0),
    APPLY_CASE("inset: 1px 2px", c.inset_top = 1; c.inset_right = 2; c.inset_bottom = 1; c.inset_left = 2;
               c.inset_set = 15; c.inset_percent = 0),
    APPLY_CASE("inset: 1px 2px 3px", c.inset_top = 1; c.inset_right = 2; c.inset_bottom = 3; c.inset_left = 2;
               c.inset_set = 15; c.inset_percent = 0),
    APPLY_CASE("inset: 1px 2px 3px 4px", c.inset_top = 1; c.inset_right = 2; c.inset_bottom = 3;
               c.inset_left = 4; c.inset_set = 15; c.inset_percent = 0),
    APPLY_CASE("inset: 10% auto", c.inset_top = 1000; c.inset_right = 0; c.inset_bottom = 1000; c.inset_left = 0;
               c.inset_set = 5; c.inset_percent = 5),
};

TEST(DeclarationApplyBox, Insets) { run_apply_cases(kInsets); }

// The table above runs with font size 16, where 3em is 48. This test uses size 10, so a converter
// with a fixed size would fail here.
TEST(DeclarationApplyBox, InsetLengthsUseTheFontSizeGiven) {
    ApplyEnv env;
    env.font_size = 10;
    ResolvedStyle s = seeded_style();
    apply_css("left: 3em", s, env);
    EXPECT_EQ(s.computed.inset_left, 30);
    // Bit 8 is the left side. Masking it out keeps the check independent of the seeded top and
    // right bits.
    EXPECT_EQ(s.computed.inset_set & 8, 8);
    // The percent bit has to stay clear, since with it set the stored 30 would mean 30 hundredths
    // of a percent instead of 30 pixels.
    EXPECT_EQ(s.computed.inset_percent & 8, 0);
}

// Sizes hold a pixel field and a percent field, and -1 pixels means no fixed length. The percent
// scales differ: width counts hundredths with -1 for none, while height and flex-basis count whole
// percents with 255 for none. So 50% is 5000 for width but 50 for height, and 150% is capped at
// 10000 and 100. "width: -5px" and "width: 1in" keep the old pixels yet still clear the
// percentage. For the minimum sizes, auto gives -1 for width but 0 for height.
const ApplyCase kSizes[] = {
    APPLY_CASE("width: 50%", c.width = -1; c.width_percent = 5000),
    APPLY_CASE("width: 150%", c.width = -1; c.width_percent = 10000),
    APPLY_CASE("width: 10px", c.width = 10; c.width_percent = -1),
    APPLY_CASE("width: auto", c.width = -1; c.width_percent = -1),
    APPLY_CASE("width: max-content", c.width = -1; c.width_percent = -1),
    APPLY_CASE("width: -5px", c.width_percent = -1),
    APPLY_CASE("width: 1in", c.width_percent = -1),
    APPLY_CASE("width: 0", c.width = 0; c.width_percent = -1),
    APPLY_CASE("height: 50%", c.height = -1; c.height_percent = 50),
    APPLY_CASE("height: 150%", c.height = -1; c.height_percent = 100),
    APPLY_CASE("height: 20px", c.height = 20; c.height_percent = 255),
    APPLY_CASE("height: auto", c.height = -1; c.height_percent = 255),
    APPLY_CASE("height: 2.5em", c.height = 40; c.height_percent = 255),
    APPLY_UNCHANGED("min-width: 10%"),
    APPLY_CASE("min-width: 0%", c.min_width = 0),
    APPLY_CASE("min-width: auto", c.min_width = -1),
    APPLY_CASE("max-width: none", c.max_width = -1),
    APPLY_CASE("max-width: 300px", c.max_width = 300),
    APPLY_CASE("max-height: 2em", c.max_height = 32),
    APPLY_CASE("max-height: min-content", c.max_height = -1),
    APPLY_CASE("min-height: auto", c.min_height = 0),
    APPLY_CASE("min-height: 4px", c.min_height = 4),
    APPLY_UNCHANGED("min-height: 1in"),
    APPLY_CASE("flex-basis: 30%", c.flex_basis = -1; c.flex_basis_percent = 30),
    APPLY_CASE("flex-basis: 12px", c.flex_basis = 12; c.flex_basis_percent = 255),
    APPLY_CASE("flex-basis: auto", c.flex_basis = -1; c.flex_basis_percent = 255),
    APPLY_CASE("flex-basis: content", c.flex_basis = -1; c.flex_basis_percent = 255),
};

TEST(DeclarationApplyBox, Sizes) { run_apply_cases(kSizes); }

// Two layers are needed, both square and both the same size once converted to pixels. "1em 16px,
// 16px 1rem" passes because each length comes to 16, and the third layer's 5px plays no part. A
// single layer, unequal sides, a missing height, zero or a percentage leaves the old size. 300 is
// cut to 255, the largest value of an unsigned byte.
const ApplyCase kBackgroundSizes[] = {
    APPLY_CASE("background-size: 20px 20px, 20px 20px", a.background_size = 20),
    APPLY_CASE("background-size: 300px 300px, 300px 300px", a.background_size = 255),
    APPLY_CASE("background-size: 1em 16px, 16px 1rem, 5px", a.background_size = 16),
    APPLY_UNCHANGED("background-size: 20px 20px"),
    APPLY_UNCHANGED("background-size: 20px 10px, 20px 20px"),
    APPLY_UNCHANGED("background-size: 20px, 20px"),
    APPLY_UNCHANGED("background-size: 0 0, 0 0"),
    APPLY_UNCHANGED("background-size: 10% 10%, 10% 10%"),
};

TEST(DeclarationApplyBox, GridBackgroundSize) {
    // ASSERT_TRUE leaves the test at once if the parser does not accept the property, so a grammar
    // problem shows up here and not as a row of wrong sizes.
    ASSERT_TRUE(orvaneui::test::grammar_parses("background-size: 1px"));
    run_apply_cases(kBackgroundSizes);
}

} // namespace
