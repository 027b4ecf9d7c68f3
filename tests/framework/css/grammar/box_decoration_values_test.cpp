// box-shadow, gaps, inset, border styles, widths, collapse and radii, parsed
// by lexbor's declaration parser through the property table, and printed
// back by the rows' serializers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "support/css_parse_fixture.hpp"

namespace {

using namespace orvaneui::test::css_expect;
using orvaneui::test::CssDeclaration;
using orvaneui::test::CssParse;

// box-shadow

using Shadow = lxb_css_property_box_shadow_t;
using ShadowLayer = lxb_css_property_box_shadow_layer_t;

// Checks every part of one shadow. kUnset stands for a blur or spread that was not written, which
// is not the same as a written 0, and a colour type of 0 means that no colour was given.
void ExpectLayer(const ShadowLayer& layer, const LengthPercentage& x, const LengthPercentage& y,
                 const LengthPercentage& blur, const LengthPercentage& spread,
                 lxb_css_value_type_t color, bool inset) {
    EXPECT_TRUE(Same(layer.offset_x, x));
    EXPECT_TRUE(Same(layer.offset_y, y));
    EXPECT_TRUE(Same(layer.blur, blur));
    EXPECT_TRUE(Same(layer.spread, spread));
    EXPECT_EQ(layer.color.type, color);
    // The record keeps inset as a number, so the flag is compared with exactly 1 or 0.
    EXPECT_EQ(layer.inset, inset ? 1 : 0);
}

// For values with a single shadow. Besides the count it checks that the separate first layer
// mirrors layers[0].
void ExpectOneLayer(const Shadow& s) {
    // A list of shadows is marked with the length type. Keywords such as none put their own type
    // here and have a count of 0.
    EXPECT_EQ(s.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(s.count, 1);
    // Compares bytes, padding and unused union parts included, so setting the fields of first one
    // by one may not be enough: the two layers have to match as a whole.
    EXPECT_EQ(std::memcmp(&s.first, &s.layers[0], sizeof(ShadowLayer)), 0);
}

// Covers the freedom of order in one shadow, the optional parts, lists and keywords. Colour and
// inset may stand before or after the lengths, in any letter case.
TEST(BoxShadowValue, Accepted) {
    const auto red = kw("red");
    // Shared by three rows that differ only in where red stands. Even between the two offsets, as
    // in "2px red 3px", it must not disturb which length is x and which is y.
    const auto red_layer = [red](const Shadow& s) {
        ExpectOneLayer(s);
        ExpectLayer(s.layers[0], length(2), length(3), kUnset, kUnset, red, false);
    };
    ExpectAccepted<Shadow>(
        ORV_CSS_PROPERTY_BOX_SHADOW,
        {
            {"box-shadow: 2px 3px",
             [](const Shadow& s) {
                 ExpectOneLayer(s);
                 // Two lengths are the minimum. Blur and spread stay unset and do not become 0, so
                 // the printer can leave them out again.
                 ExpectLayer(s.layers[0], length(2), length(3), kUnset, kUnset, 0, false);
             }},
            {"box-shadow: red 2px 3px", red_layer},
            {"box-shadow: 2px red 3px", red_layer},
            {"box-shadow: 2px 3px red", red_layer},
            {"box-shadow: inset 0 0 4px rgba(0,0,0,.5)",
             [](const Shadow& s) {
                 ExpectOneLayer(s);
                 // A bare 0 is stored as a number and not as 0px, hence zero(). The third length
                 // is the blur, and the spread stays unset.
                 ExpectLayer(s.layers[0], zero(), zero(), length(4), kUnset, LXB_CSS_VALUE_RGBA, true);
                 EXPECT_EQ(s.layers[0].color.u.rgb.a.u.number.num, 0.5);
             }},
            {"box-shadow: 2px 3px 1px -1px",
             [](const Shadow& s) {
                 ExpectOneLayer(s);
                 // A negative fourth length is a valid spread. The third, the blur, may not be
                 // negative, as the rejected list shows.
                 ExpectLayer(s.layers[0], length(2), length(3), length(1), length(-1), 0, false);
             }},
            {"box-shadow: 2px 0",
             [](const Shadow& s) {
                 ExpectLayer(s.layers[0], length(2), zero(), kUnset, kUnset, 0, false);
             }},
            {"box-shadow: -2em 1.5rem 0 0 #abc InSeT",
             [](const Shadow& s) {
                 ExpectOneLayer(s);
                 // Each length keeps its own unit, em for x and rem for y. Blur and spread were
                 // written as 0 here, so they are zero() and not kUnset.
                 ExpectLayer(s.layers[0], length(-2, LXB_CSS_UNIT_EM), length(1.5, LXB_CSS_UNIT_REM),
                             zero(), zero(), LXB_CSS_VALUE_HEX, true);
             }},
            {"box-shadow: 1px 1px, 2px 2px blue, inset 3px 3px, 4px 4px 4px 4px",
             [](const Shadow& s) {
                 EXPECT_EQ(s.type, LXB_CSS_VALUE__LENGTH);
                 // Four is the most a value can hold. The assertion leaves the lambda before
                 // layers[1] to layers[3] are read if fewer were stored.
                 ASSERT_EQ(s.count, 4);
                 // With several shadows, first is still the one written first, here 1px 1px, and
                 // not the most recent.
                 ExpectLayer(s.first, length(1), length(1), kUnset, kUnset, 0, false);
                 ExpectLayer(s.layers[1], length(2), length(2), kUnset, kUnset, kw("blue"), false);
                 // inset belongs to its own shadow only: the third has it, while the second and
                 // fourth do not.
                 ExpectLayer(s.layers[2], length(3), length(3), kUnset, kUnset, 0, true);
                 ExpectLayer(s.layers[3], length(4), length(4), length(4), length(4), 0, false);
             }},
            {"box-shadow: none",
             [](const Shadow& s) {
                 EXPECT_EQ(s.type, LXB_CSS_VALUE_NONE);
                 // A keyword stands for the whole value, so no layer may be counted and layers
                 // must not be read.
                 EXPECT_EQ(s.count, 0);
             }},
            {"box-shadow: INHERIT",
             [](const Shadow& s) {
                 EXPECT_EQ(s.type, LXB_CSS_VALUE_INHERIT);
                 EXPECT_EQ(s.count, 0);
             }},
            {"box-shadow: 2px 3px !important", [](const Shadow& s) { ExpectOneLayer(s); }},
        });
}

// One bad part refuses the whole list. A fifth shadow is an error as well, unlike background-size,
// where entries beyond the limit are dropped. Percentages and angles are no shadow lengths, and a
// second colour or a second inset in one shadow is refused.
TEST(BoxShadowValue, Rejected) {
    ExpectRejected(ORV_CSS_PROPERTY_BOX_SHADOW,
                   {
                       "box-shadow: 2px 3px -1px",             // negative blur
                       "box-shadow: 2px 1",                    // unitless non-zero
                       "box-shadow: 1px 1px 1px 1px 1px",      // five lengths
                       "box-shadow: 1px",                      // one length
                       "box-shadow: red",                      // no lengths
                       "box-shadow: 1px 1px, 1px 1px, 1px 1px, 1px 1px, 1px 1px",
                       "box-shadow: 1px 1px,",                 // trailing comma
                       "box-shadow: , 1px 1px",
                       "box-shadow: 1px 1px,, 1px 1px",
                       "box-shadow: none 1px",
                       "box-shadow: 1px 1px none",
                       "box-shadow: inherit, 1px 1px",
                       "box-shadow: inset inset 1px 1px",
                       "box-shadow: 1px 1px red blue",
                       "box-shadow: 1px 1px rgb(1, 2%, 3)",    // malformed colour function
                       "box-shadow: 1px 1px 10deg",
                       "box-shadow: 1px 1px 10%",
                       "box-shadow: insets 1px 1px",
                       "box-shadow: none(1px) 1px 1px",
                       "box-shadow: 1px 1px \"red\"",
                   });
}

TEST(BoxShadowValue, LeavesNothingBehindOnFailure) {
    // The failed value's tokens do not leak into the next declaration.
    CssParse css;
    // The failure happens inside rgb(), at the percentage among plain numbers. The rest, ", 3)",
    // must be thrown away up to the semicolon, or gap would not be read as a declaration of its
    // own.
    auto decls = css.declarations("box-shadow: 1px 1px rgb(1, 2%, 3); gap: 4px");
    ASSERT_EQ(decls.size(), 2u);
    // The refused value still takes a place in the list, so gap is found at index 1.
    EXPECT_EQ(decls[0].type, ORV_CSS_PROPERTY__UNDEF);
    ASSERT_EQ(decls[1].type, ORV_CSS_PROPERTY_GAP);
    EXPECT_TRUE(Same(decls[1].as<lxb_css_property_gap_t>().row, length(4)));
}

// Repeats the parsing inside rules, where a closing brace and not a semicolon can end the value.
// The declarations of both rules come back as one list in source order.
TEST(BoxShadowValue, InsideStyleRules) {
    CssParse css;
    auto decls = css.stylesheet(
        "a { box-shadow: 1px 1px red, inset 0 0 2px } b { border-radius: 1px / 2px; gap: 3px }");
    ASSERT_EQ(decls.size(), 3u);
    ASSERT_EQ(decls[0].type, ORV_CSS_PROPERTY_BOX_SHADOW);
    EXPECT_EQ(decls[0].as<Shadow>().count, 2);
    // inset was written on the second shadow alone, so this also shows that the list was split at
    // the comma.
    EXPECT_EQ(decls[0].as<Shadow>().layers[1].inset, 1);
    ASSERT_EQ(decls[1].type, ORV_CSS_PROPERTY_BORDER_RADIUS);
    // In "1px / 2px" the part after the slash is vertical. The bottom left corner is the last to
    // be filled, so its 2px proves that one value reached all four.
    EXPECT_TRUE(Same(decls[1].as<lxb_css_property_border_radius_t>().bottom_left.vertical, length(2)));
    ASSERT_EQ(decls[2].type, ORV_CSS_PROPERTY_GAP);
}

TEST(BoxShadowValue, Printed) {
    // Prints in a fixed order of inset, lengths and colour, whatever the source order: "red 2px
    // 3px" becomes "2px 3px red". Unset lengths are left out, but a written 0 stays, as "2px 3px 0
    // 5px" needs it to keep 5px as the spread.
    ExpectPrinted({
        {"box-shadow: 2px 3px", "2px 3px"},
        {"box-shadow: red 2px 3px", "2px 3px red"},
        {"box-shadow: inset 0 0 4px rgba(0,0,0,.5)", "inset 0 0 4px rgba(0, 0, 0, 0.5)"},
        {"box-shadow: 1px 1px, 2px 2px 3px -4px #abc", "1px 1px, 2px 2px 3px -4px #abc"},
        {"box-shadow: 2px 3px 0 5px", "2px 3px 0 5px"},
        {"box-shadow: none", "none"},
        {"box-shadow: unset", "unset"},
    });
}

// Gaps

TEST(GapValue, Accepted) {
    using Gap = lxb_css_property_gap_t;
    // The first value is the row gap and the second the column gap. A single value fills both, so
    // no half is left unset.
    ExpectAccepted<Gap>(ORV_CSS_PROPERTY_GAP,
                        {
                            {"gap: 10px",
                             [](const Gap& g) {
                                 EXPECT_TRUE(Same(g.row, length(10)));
                                 EXPECT_TRUE(Same(g.column, length(10)));
                             }},
                            {"gap: 10px 20%",
                             [](const Gap& g) {
                                 EXPECT_TRUE(Same(g.row, length(10)));
                                 // Each half keeps its own type, so a length and a percentage may
                                 // be mixed.
                                 EXPECT_TRUE(Same(g.column, percent(20)));
                             }},
                            {"gap: inherit",
                             [](const Gap& g) {
                                 // A CSS-wide keyword is copied to both halves, but it may only
                                 // stand alone: "10px inherit" is refused.
                                 EXPECT_TRUE(Same(g.row, keyword(LXB_CSS_VALUE_INHERIT)));
                                 EXPECT_TRUE(Same(g.column, keyword(LXB_CSS_VALUE_INHERIT)));
                             }},
                            {"gap: normal",
                             [](const Gap& g) {
                                 // Pins the number itself, while the "0 normal" row below uses the
                                 // named constant. Both hold only as long as LXB_CSS_VALUE_NORMAL
                                 // is 298.
                                 EXPECT_EQ(g.row.type, 298u);
                                 EXPECT_EQ(g.column.type, 298u);
                             }},
                            {"gap: 0 normal",
                             [](const Gap& g) {
                                 EXPECT_TRUE(Same(g.row, zero()));
                                 // normal, unlike inherit, may be combined with another value.
                                 EXPECT_TRUE(Same(g.column, keyword(LXB_CSS_VALUE_NORMAL)));
                             }},
                            {"gap: -5px 1em",
                             [](const Gap& g) {
                                 // The parser accepts negative gaps and keeps the sign, so code
                                 // that uses the record has to deal with them.
                                 EXPECT_TRUE(Same(g.row, length(-5)));
                                 EXPECT_TRUE(Same(g.column, length(1, LXB_CSS_UNIT_EM)));
                             }},
                        });
    // row-gap has a single value and no row and column pair. Its checks take the plain length or
    // percentage type directly.
    ExpectAccepted<lxb_css_property_row_gap_t>(
        ORV_CSS_PROPERTY_ROW_GAP,
        {
            {"row-gap: 5%", [](const LengthPercentage& g) { EXPECT_TRUE(Same(g, percent(5))); }},
            {"row-gap: unset",
             [](const LengthPercentage& g) { EXPECT_TRUE(Same(g, keyword(LXB_CSS_VALUE_UNSET))); }},
            {"row-gap: Normal",
             [](const LengthPercentage& g) { EXPECT_TRUE(Same(g, keyword(LXB_CSS_VALUE_NORMAL))); }},
        });
    // The same grammar as row-gap, but a property with its own row in the table, so it is checked
    // separately.
    ExpectAccepted<lxb_css_property_column_gap_t>(
        ORV_CSS_PROPERTY_COLUMN_GAP,
        {
            {"column-gap: 0", [](const LengthPercentage& g) { EXPECT_TRUE(Same(g, zero())); }},
            {"column-gap: 2vw",
             [](const LengthPercentage& g) { EXPECT_TRUE(Same(g, length(2, LXB_CSS_UNIT_VW))); }},
            {"column-gap: revert",
             [](const LengthPercentage& g) { EXPECT_TRUE(Same(g, keyword(LXB_CSS_VALUE_REVERT))); }},
        });
}

TEST(GapValue, Rejected) {
    // A number without a unit is refused unless it is 0, so "gap: 5" fails where "gap: 0 normal"
    // passes. Commas and a third value are refused too.
    ExpectRejected(ORV_CSS_PROPERTY_GAP, {"gap: 10px inherit", "gap: inherit 10px", "gap: 5",
                                          "gap: 1px 2px 3px", "gap: auto", "gap: 10deg",
                                          "gap: 1px, 2px", "gap: red"});
    ExpectRejected(ORV_CSS_PROPERTY_ROW_GAP, {"row-gap: 3", "row-gap: 1px 2px", "row-gap: auto"});
    // Repeating normal is an error here, because a single gap takes exactly one value.
    ExpectRejected(ORV_CSS_PROPERTY_COLUMN_GAP,
                   {"column-gap: 1s", "column-gap: normal normal", "column-gap: none"});
}

TEST(GapValue, Printed) {
    // When both halves are equal one is printed: "10px 10px" becomes "10px". With 10px and 20%
    // both are needed.
    ExpectPrinted({
        {"gap: 10px", "10px"},
        {"gap: 10px 20%", "10px 20%"},
        {"gap: 10px 10px", "10px"},
        {"gap: normal", "normal"},
        {"gap: inherit", "inherit"},
        {"row-gap: 1.5em", "1.5em"},
        {"column-gap: 0", "0"},
    });
}

// inset

TEST(InsetValue, Accepted) {
    using Inset = lxb_css_property_inset_t;
    // Values go to top, right, bottom and left in the order written. Sides that were not written
    // are not filled from the others, which differs from border-style and border-width.
    ExpectAccepted<Inset>(ORV_CSS_PROPERTY_INSET,
                          {
                              {"inset: 5px",
                               [](const Inset& i) {
                                   EXPECT_TRUE(Same(i.top, length(5)));
                                   // An unset right side means that it was not written. Code that
                                   // reads the record has to apply the CSS rule for missing sides
                                   // itself.
                                   EXPECT_TRUE(Same(i.right, kUnset));
                                   EXPECT_TRUE(Same(i.bottom, kUnset));
                                   EXPECT_TRUE(Same(i.left, kUnset));
                               }},
                              {"inset: 1px auto 3% 0",
                               [](const Inset& i) {
                                   EXPECT_TRUE(Same(i.top, length(1)));
                                   EXPECT_TRUE(Same(i.right, keyword(LXB_CSS_VALUE_AUTO)));
                                   EXPECT_TRUE(Same(i.bottom, percent(3)));
                                   EXPECT_TRUE(Same(i.left, zero()));
                               }},
                              {"inset: auto inherit",
                               [](const Inset& i) {
                                   EXPECT_TRUE(Same(i.top, keyword(LXB_CSS_VALUE_AUTO)));
                                   // A CSS-wide keyword is accepted beside other values here,
                                   // whereas gap and border-radius refuse that.
                                   EXPECT_TRUE(Same(i.right, keyword(LXB_CSS_VALUE_INHERIT)));
                                   EXPECT_TRUE(Same(i.bottom, kUnset));
                               }},
                          });
}

TEST(InsetValue, Rejected) {
    // Refused are a fifth value, a colour, a unitless number other than 0, and none, which is not
    // a keyword of inset.
    ExpectRejected(ORV_CSS_PROPERTY_INSET,
                   {"inset: 1px 2px 3px 4px 5px", "inset: red", "inset: 10", "inset: none"});
}

TEST(InsetValue, Printed) {
    // Only the sides that were written are printed, so "1px 2px" comes back with two values and
    // not four.
    ExpectPrinted({
        {"inset: 5px", "5px"},
        {"inset: 1px auto 3% 0", "1px auto 3% 0"},
        {"inset: 1px 2px", "1px 2px"},
    });
}

// border-style

TEST(BorderStyleValue, Accepted) {
    using Style = lxb_css_property_border_style_t;
    // Builds the check for one row from its four expected sides, in the order top, right, bottom,
    // left.
    const auto expect = [](lxb_css_value_type_t t, lxb_css_value_type_t r, lxb_css_value_type_t b,
                           lxb_css_value_type_t l) {
        // Captures by value on purpose: the returned check runs after this call has ended, when
        // references to the parameters would dangle.
        return [=](const Style& s) {
            EXPECT_EQ(s.top, t);
            EXPECT_EQ(s.right, r);
            EXPECT_EQ(s.bottom, b);
            EXPECT_EQ(s.left, l);
        };
    };
    const auto solid = LXB_CSS_VALUE_SOLID;
    const auto dashed = LXB_CSS_VALUE_DASHED;
    // Missing sides are filled when parsing: bottom takes top and left takes right. "none hidden
    // dotted" therefore expects hidden on the left, and a single keyword covers all four sides.
    ExpectAccepted<Style>(
        ORV_CSS_PROPERTY_BORDER_STYLE,
        {
            {"border-style: solid", expect(solid, solid, solid, solid)},
            {"border-style: solid dashed", expect(solid, dashed, solid, dashed)},
            {"border-style: none hidden dotted",
             expect(LXB_CSS_VALUE_NONE, LXB_CSS_VALUE_HIDDEN, LXB_CSS_VALUE_DOTTED, LXB_CSS_VALUE_HIDDEN)},
            {"border-style: double groove ridge outset",
             expect(LXB_CSS_VALUE_DOUBLE, LXB_CSS_VALUE_GROOVE, LXB_CSS_VALUE_RIDGE, LXB_CSS_VALUE_OUTSET)},
            {"border-style: INSET", expect(LXB_CSS_VALUE_INSET, LXB_CSS_VALUE_INSET, LXB_CSS_VALUE_INSET,
                                           LXB_CSS_VALUE_INSET)},
            {"border-style: inherit", expect(LXB_CSS_VALUE_INHERIT, LXB_CSS_VALUE_INHERIT,
                                             LXB_CSS_VALUE_INHERIT, LXB_CSS_VALUE_INHERIT)},
        });
}

TEST(BorderStyleValue, Rejected) {
    // A CSS-wide keyword must stand alone, in either order. A function whose name is a valid
    // keyword, such as "solid(1px)", is refused as well.
    ExpectRejected(ORV_CSS_PROPERTY_BORDER_STYLE,
                   {"border-style: solid inherit", "border-style: inherit solid",
                    "border-style: solid solid solid solid solid", "border-style: bold",
                    "border-style: 1px", "border-style: solid, dashed", "border-style: auto",
                    "border-style: solid(1px)"});
}

// border-width and its sides

TEST(BorderWidthValue, Accepted) {
    using Width = lxb_css_property_border_width_t;
    // Widths accept numbers without a unit, and not just 0, which gap and box-shadow refuse.
    // Missing sides are filled as in border-style.
    ExpectAccepted<Width>(
        ORV_CSS_PROPERTY_BORDER_WIDTH,
        {
            {"border-width: 2",
             [](const Width& w) {
                 // Goes through pointers to the four sides, so one written value is checked on
                 // each of them without copying the records.
                 for (const auto* side : {&w.top, &w.right, &w.bottom, &w.left}) {
                     EXPECT_TRUE(SameWidth(*side, LXB_CSS_VALUE__NUMBER, 2));
                 }
             }},
            {"border-width: 1px 2px 3px",
             [](const Width& w) {
                 EXPECT_TRUE(SameWidth(w.top, LXB_CSS_VALUE__LENGTH, 1, LXB_CSS_UNIT_PX));
                 EXPECT_TRUE(SameWidth(w.right, LXB_CSS_VALUE__LENGTH, 2, LXB_CSS_UNIT_PX));
                 EXPECT_TRUE(SameWidth(w.bottom, LXB_CSS_VALUE__LENGTH, 3, LXB_CSS_UNIT_PX));
                 // The fourth side was not written and takes the right side's 2px, not the 3px
                 // that was read last.
                 EXPECT_TRUE(SameWidth(w.left, LXB_CSS_VALUE__LENGTH, 2, LXB_CSS_UNIT_PX));
             }},
            {"border-width: thin MEDIUM thick -4em",
             [](const Width& w) {
                 EXPECT_TRUE(SameWidth(w.top, LXB_CSS_VALUE_THIN));
                 EXPECT_TRUE(SameWidth(w.right, LXB_CSS_VALUE_MEDIUM));
                 EXPECT_TRUE(SameWidth(w.bottom, LXB_CSS_VALUE_THICK));
                 // The keywords thin, medium and thick can stand beside lengths, and a negative
                 // length is taken over with its sign.
                 EXPECT_TRUE(SameWidth(w.left, LXB_CSS_VALUE__LENGTH, -4, LXB_CSS_UNIT_EM));
             }},
            {"border-width: 1px 2.5",
             [](const Width& w) {
                 // The copied sides keep type and unit: bottom is 1px like the top, while left is
                 // the bare number 2.5 like the right.
                 EXPECT_TRUE(SameWidth(w.bottom, LXB_CSS_VALUE__LENGTH, 1, LXB_CSS_UNIT_PX));
                 EXPECT_TRUE(SameWidth(w.left, LXB_CSS_VALUE__NUMBER, 2.5));
             }},
            {"border-width: initial",
             [](const Width& w) {
                 for (const auto* side : {&w.top, &w.right, &w.bottom, &w.left}) {
                     EXPECT_TRUE(SameWidth(*side, LXB_CSS_VALUE_INITIAL));
                 }
             }},
        });

    using Side = lxb_css_value_length_type_t;
    // The four single sides share one record type and one grammar, so the same rows run for each.
    // The id must belong to the name beside it.
    const struct {
        std::uintptr_t id;
        const char* name;
    } sides[] = {
        {ORV_CSS_PROPERTY_BORDER_TOP_WIDTH, "border-top-width"},
        {ORV_CSS_PROPERTY_BORDER_RIGHT_WIDTH, "border-right-width"},
        {ORV_CSS_PROPERTY_BORDER_BOTTOM_WIDTH, "border-bottom-width"},
        {ORV_CSS_PROPERTY_BORDER_LEFT_WIDTH, "border-left-width"},
    };
    for (const auto& side : sides) {
        const std::string name = side.name;
        // The texts are named locals because the rows keep only c_str() pointers, which have to
        // stay valid until the check returns.
        const std::string thick = name + ": thick", number = name + ": 2", px = name + ": 3px",
                          wide = name + ": inherit";
        // A single side stores the plain width, with no record of four around it, and accepts the
        // same kinds of value as border-width.
        ExpectAccepted<Side>(
            side.id,
            {
                {thick.c_str(), [](const Side& w) { EXPECT_TRUE(SameWidth(w, LXB_CSS_VALUE_THICK)); }},
                {number.c_str(), [](const Side& w) { EXPECT_TRUE(SameWidth(w, LXB_CSS_VALUE__NUMBER, 2)); }},
                {px.c_str(),
                 [](const Side& w) { EXPECT_TRUE(SameWidth(w, LXB_CSS_VALUE__LENGTH, 3, LXB_CSS_UNIT_PX)); }},
                {wide.c_str(), [](const Side& w) { EXPECT_TRUE(SameWidth(w, LXB_CSS_VALUE_INHERIT)); }},
            });
        const std::string pct = name + ": 5%", two = name + ": 1px 2px", aut = name + ": auto",
                          deg = name + ": 1deg";
        // Percentages, a second value, auto and angles are refused for one side. The first, third
        // and fourth are refused in border-width as well.
        ExpectRejected(side.id, {pct.c_str(), two.c_str(), aut.c_str(), deg.c_str()});
    }
}

TEST(BorderWidthValue, Rejected) {
    // The limit is four values, and inherit cannot be mixed with a width in either order.
    // Percentages are no border widths, although gap and border-radius take them.
    ExpectRejected(ORV_CSS_PROPERTY_BORDER_WIDTH,
                   {"border-width: 10%", "border-width: 1px 2px 3px 4px 5px", "border-width: 1px inherit",
                    "border-width: inherit 1px", "border-width: red", "border-width: 10deg",
                    "border-width: auto"});
}

TEST(BorderWidthValue, Printed) {
    // Prints all four sides and does not shorten: "1px 2px 3px" comes back as "1px 2px 3px 2px"
    // with the filled left side, and "thin" four times. A single side prints one value.
    ExpectPrinted({
        {"border-width: 1px 2px 3px", "1px 2px 3px 2px"},
        {"border-width: 2", "2 2 2 2"},
        {"border-width: thin", "thin thin thin thin"},
        {"border-top-width: 3.5px", "3.5px"},
        {"border-left-width: medium", "medium"},
        {"border-style: solid dashed", "solid dashed solid dashed"},
        {"border-style: inherit", "inherit inherit inherit inherit"},
    });
}

// border-collapse

TEST(BorderCollapseValue, AcceptedRejectedPrinted) {
    using Collapse = lxb_css_property_border_collapse_t;
    // separate is stored as type 0 and not as a keyword number of its own, so 0 is a real value in
    // this record and must not be taken for a missing one.
    ExpectAccepted<Collapse>(
        ORV_CSS_PROPERTY_BORDER_COLLAPSE,
        {
            {"border-collapse: collapse", [](const Collapse& c) { EXPECT_EQ(c.type, 357u); }},
            {"border-collapse: Separate", [](const Collapse& c) { EXPECT_EQ(c.type, 0u); }},
            {"border-collapse: unset", [](const Collapse& c) { EXPECT_EQ(c.type, LXB_CSS_VALUE_UNSET); }},
        });
    // Only one keyword is allowed. A longer word such as "separated" must not match by its
    // beginning, and a quoted word is a string and not a keyword.
    ExpectRejected(ORV_CSS_PROPERTY_BORDER_COLLAPSE,
                   {"border-collapse: auto", "border-collapse: 1px", "border-collapse: collapse separate",
                    "border-collapse: separated", "border-collapse: \"collapse\""});
    // Shows that type 0 is printed as "separate" and not as an empty text, and that keywords come
    // back in lower case.
    ExpectPrinted({
        {"border-collapse: COLLAPSE", "collapse"},
        {"border-collapse: separate", "separate"},
        {"border-collapse: inherit", "inherit"},
    });
}

// border-radius and the corners

using Radius = lxb_css_property_border_radius_t;
using Corner = lxb_css_property_border_corner_radius_t;

// Takes the horizontal and vertical radii apart, as CSS writes them around the slash. Both lists
// run clockwise from the top left corner.
void ExpectCorners(const Radius& r, const LengthPercentage (&h)[4], const LengthPercentage (&v)[4]) {
    // This order must match the expected lists: bottom right comes before bottom left, as in the
    // border-radius shorthand.
    const Corner* corners[] = {&r.top_left, &r.top_right, &r.bottom_right, &r.bottom_left};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Same(corners[i]->horizontal, h[i]));
        EXPECT_TRUE(Same(corners[i]->vertical, v[i]));
    }
}

TEST(BorderRadiusValue, Accepted) {
    // Each side of the slash takes one to four values and is filled on its own: the third corner
    // copies the first, and the fourth copies the second. Without a slash the vertical radii are
    // those of the horizontal side.
    ExpectAccepted<Radius>(
        ORV_CSS_PROPERTY_BORDER_RADIUS,
        {
            {"border-radius: 10px 20px / 5px",
             [](const Radius& r) {
                 // "10px 20px" spreads to 10, 20, 10, 20 across, while the single 5px after the
                 // slash serves all four corners down.
                 ExpectCorners(r, {length(10), length(20), length(10), length(20)},
                               {length(5), length(5), length(5), length(5)});
             }},
            {"border-radius: 4px",
             [](const Radius& r) {
                 ExpectCorners(r, {length(4), length(4), length(4), length(4)},
                               {length(4), length(4), length(4), length(4)});
             }},
            {"border-radius: 1px 2px 3px",
             [](const Radius& r) {
                 ExpectCorners(r, {length(1), length(2), length(3), length(2)},
                               {length(1), length(2), length(3), length(2)});
             }},
            {"border-radius: 1px 2px 3px 4px / 5% 0 7%",
             [](const Radius& r) {
                 // The two sides need not have the same number of values. "5% 0 7%" gets its
                 // fourth value from the second, which is 0.
                 ExpectCorners(r, {length(1), length(2), length(3), length(4)},
                               {percent(5), zero(), percent(7), zero()});
             }},
            {"border-radius: 0/1px 2px 3px 4px",
             [](const Radius& r) {
                 // The slash needs no spaces around it, and the 0 before it is still read as a
                 // value of its own.
                 ExpectCorners(r, {zero(), zero(), zero(), zero()},
                               {length(1), length(2), length(3), length(4)});
             }},
            {"border-radius: inherit",
             [](const Radius& r) {
                 // A CSS-wide keyword goes to all eight radii, so any corner can be read without
                 // looking at the others.
                 const LengthPercentage k = keyword(LXB_CSS_VALUE_INHERIT);
                 ExpectCorners(r, {k, k, k, k}, {k, k, k, k});
             }},
            {"border-radius: -1px",
             [](const Radius& r) {
                 // Negative radii pass the parser. Checking the last corner's vertical value also
                 // shows that the number was copied all the way.
                 EXPECT_TRUE(Same(r.bottom_left.vertical, length(-1)));
             }},
        });

    const struct {
        std::uintptr_t id;
        const char* name;
    } corners[] = {
        {ORV_CSS_PROPERTY_BORDER_TOP_LEFT_RADIUS, "border-top-left-radius"},
        {ORV_CSS_PROPERTY_BORDER_TOP_RIGHT_RADIUS, "border-top-right-radius"},
        {ORV_CSS_PROPERTY_BORDER_BOTTOM_RIGHT_RADIUS, "border-bottom-right-radius"},
        {ORV_CSS_PROPERTY_BORDER_BOTTOM_LEFT_RADIUS, "border-bottom-left-radius"},
    };
    for (const auto& corner : corners) {
        const std::string name = corner.name;
        // These strings have to outlive the call below, as the rows hold bare pointers into them.
        const std::string two = name + ": 10px 20%", one = name + ": 10px", wide = name + ": inherit",
                          zeros = name + ": 0 0";
        // In a single corner the two values are horizontal and vertical, separated by a space:
        // "10px 20%" is 10px across and 20% down. One value serves both.
        ExpectAccepted<Corner>(corner.id,
                               {
                                   {two.c_str(),
                                    [](const Corner& c) {
                                        EXPECT_TRUE(Same(c.horizontal, length(10)));
                                        EXPECT_TRUE(Same(c.vertical, percent(20)));
                                    }},
                                   {one.c_str(),
                                    [](const Corner& c) {
                                        EXPECT_TRUE(Same(c.horizontal, length(10)));
                                        EXPECT_TRUE(Same(c.vertical, length(10)));
                                    }},
                                   {wide.c_str(),
                                    [](const Corner& c) {
                                        EXPECT_TRUE(Same(c.horizontal, keyword(LXB_CSS_VALUE_INHERIT)));
                                        EXPECT_TRUE(Same(c.vertical, keyword(LXB_CSS_VALUE_INHERIT)));
                                    }},
                                   {zeros.c_str(),
                                    [](const Corner& c) {
                                        EXPECT_TRUE(Same(c.horizontal, zero()));
                                        EXPECT_TRUE(Same(c.vertical, zero()));
                                    }},
                               });
        // The slash belongs to the shorthand only, so "1px / 2px" is refused for a corner. So are
        // a third value, a unitless 2, and inherit next to a length.
        const std::string three = name + ": 1px 2px 3px", bad = name + ": 2", slash = name + ": 1px / 2px",
                          wide2 = name + ": inherit 1px", wide3 = name + ": 1px inherit",
                          ident = name + ": auto";
        ExpectRejected(corner.id, {three.c_str(), bad.c_str(), slash.c_str(), wide2.c_str(),
                                   wide3.c_str(), ident.c_str()});
    }
}

TEST(BorderRadiusValue, Rejected) {
    // A slash needs at least one value on both sides and may appear once. The limit of four values
    // holds for each side, and inherit is refused after the slash too.
    ExpectRejected(ORV_CSS_PROPERTY_BORDER_RADIUS,
                   {"border-radius: 2", "border-radius: 1px 2px 3px 4px 5px",
                    "border-radius: 1px / 2px / 3px", "border-radius: 1px / 1px 2px 3px 4px 5px",
                    "border-radius: auto", "border-radius: 1px /", "border-radius: / 1px",
                    "border-radius: inherit 1px", "border-radius: 1px inherit", "border-radius: 1px, 2px",
                    "border-radius: 1deg", "border-radius: 1px / inherit"});
}

TEST(BorderRadiusValue, Printed) {
    // Prints the shortest form that parses to the same radii. "10% 10px 10px 10px" loses its
    // fourth value, which equals the second, but keeps the third, which differs from the first.
    // The slash part is left out when both sides are equal, as in "1px 2px 3px / 1px 2px 3px".
    ExpectPrinted({
        {"border-radius: 4px", "4px"},
        {"border-radius: 4px / 2px", "4px / 2px"},
        {"border-radius: 10% 10px 10px 10px", "10% 10px 10px"},
        {"border-radius: 10px 20px / 5px", "10px 20px / 5px"},
        {"border-radius: 1px 2px 1px 2px", "1px 2px"},
        {"border-radius: 1px 2px 3px 4px", "1px 2px 3px 4px"},
        {"border-radius: 1px 2px 3px / 1px 2px 3px", "1px 2px 3px"},
        {"border-radius: 0 / 1px 0", "0 / 1px 0"},
        {"border-radius: inherit", "inherit"},
        {"border-top-left-radius: 10px 20%", "10px 20%"},
        {"border-bottom-right-radius: 10px 10px", "10px"},
    });
}

} // namespace
