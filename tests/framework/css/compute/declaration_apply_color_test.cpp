// Colours, border shorthands, border-style and text-decoration applied to the
// style. Seeded: text colour 0x112233ff, border_side_colors 6 (right and
// bottom), border_style 2 with border_style_sides 5 (top and bottom).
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

// Colours are packed as red, green, blue and alpha from the top byte down, so opaque red is ff 00
// 00 ff.
constexpr std::uint32_t kRed = 0xff0000ffu;
constexpr std::uint32_t kBlue = 0x0000ffffu;
constexpr std::uint32_t kGreen = 0x008000ffu;
constexpr std::uint32_t kText = 0x112233ffu; // the seeded text colour

// border_side_colors uses 1 for top, 2 for right, 4 for bottom and 8 for left. Starting at 6, a
// top colour gives 6 + 1 = 7 and a left colour 6 + 8 = 14, while right and bottom already have
// their bits and change only the colour. currentcolor is resolved to the text colour when applied;
// for color itself it changes nothing. An alpha of 50% is 127.5 of 255 and is stored as 0x80. An
// hwb colour does not convert, so the old colour stays.
const ApplyCase kColors[] = {
    APPLY_CASE("color: red", a.color = kRed),
    APPLY_CASE("color: rgb(255 0 0 / 50%)", a.color = 0xff000080u),
    APPLY_UNCHANGED("color: currentcolor"),
    APPLY_UNCHANGED("color: hwb(0 0% 0%)"),
    APPLY_UNCHANGED("color: inherit"),
    APPLY_CASE("border-top-color: red", a.border_top_color = kRed; a.border_side_colors = 7),
    APPLY_CASE("border-left-color: currentcolor", a.border_left_color = kText; a.border_side_colors = 14),
    APPLY_CASE("border-right-color: blue", a.border_right_color = kBlue),
    APPLY_CASE("border-bottom-color: #00ff00", a.border_bottom_color = 0x00ff00ffu),
    APPLY_UNCHANGED("border-right-color: initial"),
    APPLY_CASE("text-decoration-color: currentcolor", a.text_decoration_color = kText),
    APPLY_CASE("text-decoration-color: green", a.text_decoration_color = kGreen),
    APPLY_UNCHANGED("text-decoration-color: hwb(0 0% 0%)"),
};

TEST(DeclarationApplyColor, Colors) { run_apply_cases(kColors); }

// The short form #0f08 doubles each digit to 00 ff 00 88. transparent is a real value and writes
// 0, unlike initial, which changes nothing. Declarations run in order, so currentcolor after
// "color: blue" is blue and not the seeded colour. The background shorthand also resets the
// gradient kind, even when it holds only a colour or an image address, while background-color
// leaves the gradient alone.
const ApplyCase kBackgroundColors[] = {
    APPLY_CASE("background-color: currentcolor", a.background_color = kText),
    APPLY_CASE("background-color: #0f08", a.background_color = 0x00ff0088u),
    APPLY_CASE("background-color: transparent", a.background_color = 0),
    APPLY_UNCHANGED("background-color: initial"),
    APPLY_CASE("color: blue; background-color: currentcolor", a.color = kBlue; a.background_color = kBlue),
    APPLY_CASE("background: currentcolor", a.background_color = kText; a.gradient_kind = detail::GradientKind(0)),
    APPLY_CASE("background: url(a.png) no-repeat #0000ff", a.background_color = kBlue; a.gradient_kind = detail::GradientKind(0)),
    // A colour that does not convert keeps the old one; the gradient part
    // still runs.
    APPLY_CASE("background: hwb(0 0% 0%)", a.gradient_kind = detail::GradientKind(0)),
};

TEST(DeclarationApplyColor, BackgroundColors) {
    // Checked first so that an unsupported property ends the test here, before the table runs.
    ASSERT_TRUE(orvaneui::test::grammar_parses("background-color: red"));
    run_apply_cases(kBackgroundColors);
}

// A border has one common colour and four side colours, with a mask telling which sides use their
// own. Four equal values write the common colour and zero the side colours and the mask. Differing
// values write the sides and set their bits, and the common colour keeps its old value: "red blue"
// puts red at top and bottom, blue at right and left, and the mask at 15. When only the left side
// fails to convert, the mask is 6 + 1 = 7.
const ApplyCase kBorderColors[] = {
    // One value, repeated by the parser: the plain border colour.
    APPLY_CASE("border-color: red", a.border_color = kRed; a.border_top_color = a.border_right_color =
                                        a.border_bottom_color = a.border_left_color = 0;
               a.border_side_colors = 0),
    APPLY_CASE("border-color: currentcolor", a.border_color = kText; a.border_top_color = a.border_right_color =
                                                 a.border_bottom_color = a.border_left_color = 0;
               a.border_side_colors = 0),
    APPLY_CASE("border-color: red blue", a.border_top_color = kRed; a.border_right_color = kBlue;
               a.border_bottom_color = kRed; a.border_left_color = kBlue; a.border_side_colors = 15),
    APPLY_CASE("border-color: red red red blue", a.border_top_color = kRed; a.border_right_color = kRed;
               a.border_bottom_color = kRed; a.border_left_color = kBlue; a.border_side_colors = 15),
    // Sides that do not convert keep their colour and bit.
    APPLY_CASE("border-color: red red red hwb(0 0% 0%)", a.border_top_color = kRed; a.border_right_color = kRed;
               a.border_bottom_color = kRed; a.border_side_colors = 7),
    APPLY_UNCHANGED("border-color: hwb(0 0% 0%)"),
    // Without a parent, inherit converts on no side.
    APPLY_UNCHANGED("border-color: inherit"),
    APPLY_UNCHANGED("border-color: initial"),
};

TEST(DeclarationApplyColor, BorderColor) { run_apply_cases(kBorderColors); }

// With a parent, inherit copies the common colour, the four side colours and the mask as they are,
// without resolving anything.
TEST(DeclarationApplyColor, BorderColorInheritCopiesTheParent) {
    ResolvedStyle parent;
    parent.animated.border_color = kGreen;
    // The numbers 1 to 4 are there to differ from each other, so that two swapped sides would fail
    // the comparison.
    parent.animated.border_top_color = 1;
    parent.animated.border_right_color = 2;
    parent.animated.border_bottom_color = 3;
    parent.animated.border_left_color = 4;
    // 9 means top and left, the opposite of the seeded 6. Merging the masks instead of copying
    // would give 15 and fail.
    parent.animated.border_side_colors = 9;
    ApplyEnv env;
    // The environment holds only a pointer, so the parent has to stay alive through both apply_css
    // calls below.
    env.parent = &parent;

    // Starting from the seeded style means that a change to any other compared field fails too.
    ResolvedStyle expected = seeded_style();
    expected.animated.border_color = kGreen;
    expected.animated.border_top_color = 1;
    expected.animated.border_right_color = 2;
    expected.animated.border_bottom_color = 3;
    expected.animated.border_left_color = 4;
    expected.animated.border_side_colors = 9;
    ResolvedStyle actual = seeded_style();
    apply_css("border-color: inherit", actual, env);
    expect_same_style(expected, actual);

    // Other properties with inherit do not read the parent.
    ResolvedStyle untouched = seeded_style();
    // The same environment is used, so a parent is available here and still must not be read.
    apply_css("color: inherit; border-top-color: inherit; margin: inherit 1px", untouched, env);
    EXPECT_EQ(untouched.animated.color, kText);
    // This is the seeded top colour; copying from the parent would have given 1.
    EXPECT_EQ(untouched.animated.border_top_color, 0x01010101u);
}

// A shorthand without a usable style resets the style, while a missing or unconvertible width or
// colour keeps the old one. So "border: 3px" ends with style None and no sides, and groove counts
// as no style. The side shorthands change one bit of the seeded 5: left adds 8 for 13, right adds
// 2 for 7, and a top without a style drops 1 for 4. There is only one pattern for all sides, so
// "border-right: thick dashed" turns top and bottom dashed too. A side without a style leaves that
// pattern alone.
const ApplyCase kBorderShorthands[] = {
    APPLY_CASE("border: 2px solid red",
               c.border_top_width = c.border_right_width = c.border_bottom_width = c.border_left_width = 2;
               c.border_style = detail::ComputedStyle::BorderStyle::Solid; c.border_style_sides = 15; a.border_color = kRed;
               a.border_top_color = a.border_right_color = a.border_bottom_color = a.border_left_color = 0;
               a.border_side_colors = 0),
    // The width keywords are not applied by the shorthands.
    APPLY_CASE("border: thin solid", c.border_style = detail::ComputedStyle::BorderStyle::Solid; c.border_style_sides = 15),
    APPLY_CASE("border: 1in dashed blue", c.border_style = detail::ComputedStyle::BorderStyle::Dashed; c.border_style_sides = 15; a.border_color = kBlue;
               a.border_top_color = a.border_right_color = a.border_bottom_color = a.border_left_color = 0;
               a.border_side_colors = 0),
    APPLY_CASE("border: 3px",
               c.border_top_width = c.border_right_width = c.border_bottom_width = c.border_left_width = 3;
               c.border_style = detail::ComputedStyle::BorderStyle::None; c.border_style_sides = 0),
    APPLY_CASE("border: 0 none",
               c.border_top_width = c.border_right_width = c.border_bottom_width = c.border_left_width = 0;
               c.border_style = detail::ComputedStyle::BorderStyle::None; c.border_style_sides = 0),
    APPLY_CASE("border: 2em double",
               c.border_top_width = c.border_right_width = c.border_bottom_width = c.border_left_width = 32;
               c.border_style = detail::ComputedStyle::BorderStyle::Double; c.border_style_sides = 15),
    APPLY_CASE("border: red", c.border_style = detail::ComputedStyle::BorderStyle::None; c.border_style_sides = 0; a.border_color = kRed;
               a.border_top_color = a.border_right_color = a.border_bottom_color = a.border_left_color = 0;
               a.border_side_colors = 0),
    APPLY_CASE("border: groove 1px currentcolor",
               c.border_top_width = c.border_right_width = c.border_bottom_width = c.border_left_width = 1;
               c.border_style = detail::ComputedStyle::BorderStyle::None; c.border_style_sides = 0; a.border_color = kText;
               a.border_top_color = a.border_right_color = a.border_bottom_color = a.border_left_color = 0;
               a.border_side_colors = 0),
    APPLY_CASE("border: inherit", c.border_style = detail::ComputedStyle::BorderStyle::None; c.border_style_sides = 0),
    APPLY_CASE("border-left: 1px dotted green", c.border_left_width = 1; c.border_style = detail::ComputedStyle::BorderStyle::Dotted;
               c.border_style_sides = 13; a.border_left_color = kGreen; a.border_side_colors = 14),
    APPLY_CASE("border-top: 2px", c.border_top_width = 2; c.border_style_sides = 4),
    APPLY_CASE("border-right: thick dashed", c.border_style = detail::ComputedStyle::BorderStyle::Dashed; c.border_style_sides = 7),
    APPLY_CASE("border-bottom: solid currentcolor", c.border_style = detail::ComputedStyle::BorderStyle::Solid; c.border_style_sides = 5;
               a.border_bottom_color = kText),
    APPLY_CASE("border-top: 1in", c.border_style_sides = 4),
    APPLY_CASE("border-bottom: 5px hwb(0 0% 0%)", c.border_bottom_width = 5; c.border_style_sides = 1),
};

TEST(DeclarationApplyColor, BorderShorthands) { run_apply_cases(kBorderShorthands); }

// The style has room for one pattern, plus a mask of the sides that show it. With different
// patterns a later side replaces an earlier one: in "dotted none dashed none" the bottom's dashed
// beats the top's dotted, and the mask is 1 + 4 = 5. none, hidden, groove, ridge and inherit add
// no bit and no pattern, so "hidden solid hidden hidden" is solid with mask 2. The mask is built
// anew and the seeded 5 does not carry over.
const ApplyCase kBorderStyles[] = {
    APPLY_CASE("border-style: dotted solid", c.border_style = detail::ComputedStyle::BorderStyle::Solid; c.border_style_sides = 15),
    APPLY_CASE("border-style: none dotted", c.border_style = detail::ComputedStyle::BorderStyle::Dotted; c.border_style_sides = 10),
    // The left side's pattern wins over the top's.
    APPLY_CASE("border-style: dashed double", c.border_style = detail::ComputedStyle::BorderStyle::Double; c.border_style_sides = 15),
    APPLY_CASE("border-style: dashed none none none", c.border_style = detail::ComputedStyle::BorderStyle::Dashed; c.border_style_sides = 1),
    APPLY_CASE("border-style: dotted none dashed none", c.border_style = detail::ComputedStyle::BorderStyle::Dashed; c.border_style_sides = 5),
    APPLY_CASE("border-style: none", c.border_style = detail::ComputedStyle::BorderStyle::None; c.border_style_sides = 0),
    APPLY_CASE("border-style: groove ridge", c.border_style = detail::ComputedStyle::BorderStyle::None; c.border_style_sides = 0),
    APPLY_CASE("border-style: hidden solid hidden hidden", c.border_style = detail::ComputedStyle::BorderStyle::Solid; c.border_style_sides = 2),
    APPLY_CASE("border-style: inherit", c.border_style = detail::ComputedStyle::BorderStyle::None; c.border_style_sides = 0),
};

TEST(DeclarationApplyColor, BorderStyle) { run_apply_cases(kBorderStyles); }

// The lines are bits: underline 1, overline 2, line-through 4, so "overline line-through" is 6 and
// all three are 7. blink has no bit; next to others it is dropped, and alone it leaves the old
// lines. none does write 0. The new value replaces the old lines and is not added to them. In the
// shorthand a part that is not given stays as it was: "dotted currentcolor" changes only the
// colour.
const ApplyCase kTextDecorations[] = {
    APPLY_CASE("text-decoration: underline red", c.text_decoration_line = 1; a.text_decoration_color = kRed),
    APPLY_CASE("text-decoration: overline line-through", c.text_decoration_line = 6),
    APPLY_CASE("text-decoration: none", c.text_decoration_line = 0),
    APPLY_CASE("text-decoration: dotted currentcolor", a.text_decoration_color = kText),
    APPLY_UNCHANGED("text-decoration: inherit"),
    APPLY_CASE("text-decoration-line: underline", c.text_decoration_line = 1),
    APPLY_CASE("text-decoration-line: line-through underline", c.text_decoration_line = 5),
    APPLY_CASE("text-decoration-line: underline overline line-through blink", c.text_decoration_line = 7),
    APPLY_CASE("text-decoration-line: none", c.text_decoration_line = 0),
    APPLY_UNCHANGED("text-decoration-line: blink"),
    APPLY_UNCHANGED("text-decoration-line: initial"),
};

TEST(DeclarationApplyColor, TextDecoration) { run_apply_cases(kTextDecorations); }

} // namespace
