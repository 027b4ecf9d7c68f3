// Value parsers of background, background-image, background-color and
// background-size, through lexbor's declaration parser: records and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css/grammar/background_values.hpp"
#include "support/css_parse_fixture.hpp"

namespace {

using orvaneui::test::css_expect::ExpectPrinted;
using orvaneui::test::css_expect::ExpectRefused;
using orvaneui::test::css_expect::Refused;
using orvaneui::test::css_expect::RoundTrip;

using orvaneui::test::CssDeclaration;
using orvaneui::test::CssParse;
using orvaneui::test::css_serialize_declaration;
using orvaneui::test::css_serialize_value;

using Background = lxb_css_property_background_t;
using Layer = lxb_css_property_background_layer_t;

// background / background-image values that keep a colour and a layer count.
struct ColourCase {
    // Appended to a property name and ": ", so an empty string makes a declaration without a
    // value. That still has to parse, with no colour and no layer.
    const char* value;
    lxb_css_value_type_t colour; // the record's colour type, 0 when none
    // Counts gradients alone. An image such as url(a.png) is accepted but adds no layer, so its
    // row expects 0.
    std::uint32_t layers;
};

// The last colour outside a gradient wins: "blue red" gives red. A function that is not a known
// gradient is no unit of its own, so "linear-gradients(red, blue)" ends with blue as the
// background colour and 0 layers, while "linear-gradient(red, blue)" ends with no colour and 1
// layer.
const ColourCase kColourCases[] = {
    {"red", LXB_CSS_VALUE_RED, 0},
    {"url(a.png) no-repeat center / cover #fff", LXB_CSS_VALUE_HEX, 0},
    {"inherit", LXB_CSS_VALUE_INHERIT, 0},
    {"REVERT", LXB_CSS_VALUE_REVERT, 0},
    {"none", 0, 0},
    {"", 0, 0},
    {"blue red", LXB_CSS_VALUE_RED, 0},
    // Only a leading CSS-wide keyword stands for the whole value.
    {"red inherit", LXB_CSS_VALUE_RED, 0},
    {"url(x.png), rgb(1 2 3)", LXB_CSS_VALUE_RGB, 0},
    {"url('x.png') fixed repeat-x 10px 20% border-box", 0, 0},
    // The tokens inside an unknown function are read one by one.
    {"image-set(green 1x)", LXB_CSS_VALUE_GREEN, 0},
    {"calc(1px + 2px) lime", LXB_CSS_VALUE_LIME, 0},
    {"linear-gradient(red, blue)", 0, 1},
    {"linear-gradient(red, blue) transparent", LXB_CSS_VALUE_TRANSPARENT, 1},
    {"Linear-Gradient(red, blue)", 0, 1},
    // Names match over their whole length; another function is read through.
    {"linear-gradients(red, blue)", LXB_CSS_VALUE_BLUE, 0},
    {"radial(red)", LXB_CSS_VALUE_RED, 0},
    {"linear-gradient(red, blue), radial-gradient(red, blue)", 0, 2},
    // The rest of a striped gradient is skipped as a whole, nested colour
    // functions included: nothing of it reaches the background colour.
    {"linear-gradient(red 50%, blue 50%, rgb(0 0 0), green)", 0, 1},
    // What follows the first two stops is not read at all.
    {"repeating-linear-gradient(red 1%, blue 1%, 5px)", 0, 1},
    {"linear-gradient(red 50%, blue 50%, hsl(0 0% 0%) 10%, green) white", LXB_CSS_VALUE_WHITE, 1},
};

// Runs the whole table once per property, because background and background-image are expected to
// fill the same record in the same way. A row that should differ between the two needs its own
// test.
TEST(BackgroundValues, ColourAndLayerCount) {
    // The number beside each name is the type the parsed declaration must report, which shows that
    // the value was accepted under that very property.
    const std::pair<const char*, std::uintptr_t> rows[] = {
        {"background", ORV_CSS_PROPERTY_BACKGROUND},
        {"background-image", ORV_CSS_PROPERTY_BACKGROUND_IMAGE}};
    for (const auto& [property, row] : rows) {
        for (const ColourCase& c : kColourCases) {
            std::string text = std::string(property) + ": " + c.value;
            // The loops share the checks below, so a failure message would not say which property
            // and value it came from without this trace.
            SCOPED_TRACE(text);
            CssParse css;
            CssDeclaration d = css.declaration(text);
            // Must stop the test on a mismatch: the next line reads the record as a Background,
            // which fits only a declaration of one of these two types.
            ASSERT_EQ(d.type, row);
            const auto& bg = d.as<Background>();
            EXPECT_EQ(bg.color.type, c.colour);
            EXPECT_EQ(bg.count, c.layers);
        }
    }
}

// The short form keeps one hex digit per channel, so f is stored as 15 and not widened to 255.
// Code that reads the record has to look at the hex type before it scales the channels.
TEST(BackgroundValues, HexColourKeepsItsDigits) {
    CssParse css;
    CssDeclaration d = css.declaration("background: url(a.png) no-repeat center / cover #fff");
    ASSERT_EQ(d.type, ORV_CSS_PROPERTY_BACKGROUND);
    const auto& hex = d.as<Background>().color.u.hex;
    // The type tells that three digits were written, which is what lets #fff be printed back in
    // its short form.
    EXPECT_EQ(hex.type, LXB_CSS_PROPERTY_COLOR_HEX_TYPE_3);
    EXPECT_EQ(hex.rgba.r, 15);
    EXPECT_EQ(hex.rgba.g, 15);
    EXPECT_EQ(hex.rgba.b, 15);
}

// One gradient and every field of its layer.
struct GradientCase {
    // The gradient alone. The test puts "background: " in front, so a colour written after it
    // would break the test's check that the background colour stays 0.
    const char* value;
    // One of kLinear, kRadial or kStriped. Striped covers repeating linear gradients as well as a
    // plain linear gradient whose first two stops share a position and are followed by more.
    std::uint32_t kind;
    // In degrees, whatever unit was written: 0.5turn is 180, 100grad is 90 and 1rad is about 57.3.
    // Negative angles are kept as they are, so -45deg stays -45. Without a direction the value is
    // 180, in radial gradients too.
    double angle;
    // Percentages, 50 and 50 unless "at" gives others. "at 20%" sets the first and leaves the
    // second at 50.
    double center_x, center_y;
    // Percentages from the shape part of a radial gradient. One value serves both, so 60% gives 60
    // and 60. With three, the last replaces the second: "10% 20% 30%" gives 10 and 30. Lengths
    // such as 10px are read but leave both at 0.
    double radius_a, radius_b;
    // Tell a radius that was written from the 0 that stands for none.
    std::uint8_t radius_a_given, radius_b_given;
    // Percentage of the first stop, 0 when it has none. The flag after it separates an explicit
    // "red 0%" from a plain "red", as both have the number 0.
    double first_position;
    std::uint8_t first_positioned;
    // Percentage of the last stop, with a default of 100. A length does not count, so "blue 10px"
    // leaves 100 and a flag of 0.
    double last_position;
    std::uint8_t last_positioned;
    // Only what the layer stores, which can be fewer than were written. The list must not be
    // empty, since expect_layer takes its front and back.
    std::vector<lxb_css_value_type_t> stops; // colour types of the stored stops
};

// Short names for the table below, whose rows are positional: a value put in the wrong column
// still compiles when the types agree.
constexpr std::uint32_t kLinear = ORV_CSS_GRADIENT_LINEAR;
constexpr std::uint32_t kRadial = ORV_CSS_GRADIENT_RADIAL;
constexpr std::uint32_t kStriped = ORV_CSS_GRADIENT_STRIPED;
constexpr lxb_css_value_type_t kRed = LXB_CSS_VALUE_RED;
constexpr lxb_css_value_type_t kBlue = LXB_CSS_VALUE_BLUE;
constexpr lxb_css_value_type_t kLime = LXB_CSS_VALUE_LIME;

// Columns follow the fields of GradientCase. "linear-gradient(to right, red 10%, blue)" reads as
// angle 90, centre 50 50, no radii, first position 10 given, last position 100 not given, stops
// red and blue. The row with ten stops shows the limit of eight: the first seven stay and the
// eighth place holds the last one, gray, so black and white are lost.
const GradientCase kGradients[] = {
    {"linear-gradient(red, blue)", kLinear, 180, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0, {kRed, kBlue}},
    {"linear-gradient(to right, red 10%, blue)", kLinear, 90, 50, 50, 0, 0, 0, 0, 10, 1, 100, 0,
     {kRed, kBlue}},
    {"linear-gradient(to top, red, blue)", kLinear, 0, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0, {kRed, kBlue}},
    {"linear-gradient(TO LEFT, red, blue)", kLinear, 270, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"linear-gradient(to bottom, red, blue)", kLinear, 180, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"linear-gradient(0.5turn, red, blue)", kLinear, 180, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"linear-gradient(100grad, red, blue)", kLinear, 90, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"linear-gradient(1rad, red, blue)", kLinear, 57.29577951308232, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"linear-gradient(-45deg, red, blue)", kLinear, -45, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"linear-gradient(red 20%, blue 80%)", kLinear, 180, 50, 50, 0, 0, 0, 0, 20, 1, 80, 1,
     {kRed, kBlue}},
    // Two stops at one position followed by more: stripes of the first two.
    {"linear-gradient(red 50%, blue 50%, lime)", kStriped, 180, 50, 50, 0, 0, 0, 0, 50, 1, 50, 1,
     {kRed, kBlue}},
    {"linear-gradient(red 50%, blue 50%)", kLinear, 180, 50, 50, 0, 0, 0, 0, 50, 1, 50, 1,
     {kRed, kBlue}},
    {"linear-gradient(red 40%, blue 50%, lime)", kLinear, 180, 50, 50, 0, 0, 0, 0, 40, 1, 100, 0,
     {kRed, kBlue, kLime}},
    {"repeating-linear-gradient(red, blue 10px)", kStriped, 180, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"repeating-linear-gradient(45deg, red 0%, blue 0%, lime)", kStriped, 45, 50, 50, 0, 0, 0, 0, 0,
     1, 0, 1, {kRed, kBlue}},
    // Only a leading percentage is a stored position; a second one is dropped.
    {"linear-gradient(red 10% 20%, blue 30px 40px)", kLinear, 180, 50, 50, 0, 0, 0, 0, 10, 1, 100, 0,
     {kRed, kBlue}},
    {"linear-gradient(red 5, blue 0 30%)", kLinear, 180, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"linear-gradient(rgb(255 0 0 / 50%), #00f)", kLinear, 180, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {LXB_CSS_VALUE_RGB, LXB_CSS_VALUE_HEX}},
    {"linear-gradient(red, orange, yellow, green, blue, indigo, violet, black, white, gray)", kLinear,
     180, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, LXB_CSS_VALUE_ORANGE, LXB_CSS_VALUE_YELLOW, LXB_CSS_VALUE_GREEN, kBlue,
      LXB_CSS_VALUE_INDIGO, LXB_CSS_VALUE_VIOLET, LXB_CSS_VALUE_GRAY}},
    {"radial-gradient(red, blue)", kRadial, 180, 50, 50, 0, 0, 0, 0, 0, 0, 100, 0, {kRed, kBlue}},
    {"radial-gradient(circle at 20% 30%, red, blue)", kRadial, 180, 20, 30, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"radial-gradient(60%, red, blue)", kRadial, 180, 50, 50, 60, 60, 1, 1, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"radial-gradient(60% 40%, red, blue)", kRadial, 180, 50, 50, 60, 40, 1, 1, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"radial-gradient(at 20%, red, blue)", kRadial, 180, 20, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"radial-gradient(10% 20% 30%, red, blue)", kRadial, 180, 50, 50, 10, 30, 1, 1, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"radial-gradient(at right, red, blue)", kRadial, 180, 100, 50, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"radial-gradient(at bottom left, red, blue)", kRadial, 180, 100, 0, 0, 0, 0, 0, 0, 0, 100, 0,
     {kRed, kBlue}},
    {"radial-gradient(ellipse farthest-corner 10px 2 at center top, red, blue)", kRadial, 180, 50, 0,
     0, 0, 0, 0, 0, 0, 100, 0, {kRed, kBlue}},
    {"radial-gradient(Circle Closest-Side, red 10%, blue 90%)", kRadial, 180, 50, 50, 0, 0, 0, 0, 10,
     1, 90, 1, {kRed, kBlue}},
    // Radial gradients have no stripes.
    {"radial-gradient(red 50%, blue 50%, lime)", kRadial, 180, 50, 50, 0, 0, 0, 0, 50, 1, 100, 0,
     {kRed, kBlue, kLime}},
};

// Compares one stored layer with its row. The test calls it for layers[0] and for the separate
// last layer, so both copies have to be complete.
void expect_layer(const Layer& layer, const GradientCase& c) {
    EXPECT_EQ(layer.kind, c.kind);
    // Allows a few units of rounding, as the angle may come from a conversion such as 1rad to
    // 57.29577951308232. The percentages below are taken over unconverted and are compared
    // exactly.
    EXPECT_DOUBLE_EQ(layer.angle, c.angle);
    EXPECT_EQ(layer.center_x, c.center_x);
    EXPECT_EQ(layer.center_y, c.center_y);
    EXPECT_EQ(layer.radius_a, c.radius_a);
    EXPECT_EQ(layer.radius_b, c.radius_b);
    EXPECT_EQ(layer.radius_a_given, c.radius_a_given);
    EXPECT_EQ(layer.radius_b_given, c.radius_b_given);
    EXPECT_EQ(layer.first_position, c.first_position);
    EXPECT_EQ(layer.first_positioned, c.first_positioned);
    EXPECT_EQ(layer.last_position, c.last_position);
    EXPECT_EQ(layer.last_positioned, c.last_positioned);
    // Guards the loop against reading stops that were not stored. ASSERT leaves this helper only,
    // and the calling test goes on with its next check.
    ASSERT_EQ(layer.stop_count, c.stops.size());
    for (std::size_t i = 0; i < c.stops.size(); ++i) {
        EXPECT_EQ(layer.stops[i].color.type, c.stops[i]) << "stop " << i;
    }
    // The layer holds its end colours a second time beside the stop list, and the two must agree.
    // With ten stops written, last_color is gray, the same as the last stored stop.
    EXPECT_EQ(layer.first_color.type, c.stops.front());
    EXPECT_EQ(layer.last_color.type, c.stops.back());
}

// Each row is a single gradient, so the same expectations hold for the first stored layer and for
// the last one.
TEST(BackgroundValues, GradientLayers) {
    for (const GradientCase& c : kGradients) {
        SCOPED_TRACE(c.value);
        CssParse css;
        CssDeclaration d = css.declaration(std::string("background: ") + c.value);
        ASSERT_EQ(d.type, ORV_CSS_PROPERTY_BACKGROUND);
        const auto& bg = d.as<Background>();
        // The stop colours belong to the layer. If red or blue leaked out of the gradient, the
        // background would get a colour nobody wrote.
        EXPECT_EQ(bg.color.type, 0u);
        // layers[0] has content only when a layer was counted, so a wrong count ends the test
        // before it is read.
        ASSERT_EQ(bg.count, 1u);
        expect_layer(bg.layers[0], c);
        // last is filled for every gradient and not just once the layer array is full, so with one
        // gradient it equals layers[0].
        expect_layer(bg.last, c);
    }
}

// Looks at the positions of the single stops, which the gradient table does not cover. The middle
// stop matters most: the layer's first and last fields say nothing about it.
TEST(BackgroundValues, StopPositionsAreStoredPerStop) {
    CssParse css;
    CssDeclaration d = css.declaration("background: linear-gradient(red 10%, blue, lime 70%)");
    ASSERT_EQ(d.type, ORV_CSS_PROPERTY_BACKGROUND);
    const Layer& layer = d.as<Background>().layers[0];
    ASSERT_EQ(layer.stop_count, 3u);
    EXPECT_EQ(layer.stops[0].position, 10);
    EXPECT_EQ(layer.stops[0].positioned, 1);
    // Only the flag is checked for a stop without a position. Its number has no meaning then and
    // should not be read.
    EXPECT_EQ(layer.stops[1].positioned, 0);
    EXPECT_EQ(layer.stops[2].position, 70);
    EXPECT_EQ(layer.stops[2].positioned, 1);
    // The last stop's position is held twice, in stops[2] and in the layer's own field, and here
    // both must be 70.
    EXPECT_EQ(layer.last_position, 70);
    EXPECT_EQ(layer.last_positioned, 1);
}

// The count stops at 4, yet a fifth gradient is still parsed and lands in last. Code that draws
// the bottom layer therefore has to use last and not layers[count - 1], which here is the fourth
// gradient.
TEST(BackgroundValues, FiveGradientsKeepFourLayersAndTheLastOne) {
    CssParse css;
    CssDeclaration d = css.declaration(
        "background: linear-gradient(red, blue), radial-gradient(red, blue), "
        "repeating-linear-gradient(red, blue), linear-gradient(to left, red, blue), "
        "radial-gradient(at left, lime, blue) #000");
    ASSERT_EQ(d.type, ORV_CSS_PROPERTY_BACKGROUND);
    const auto& bg = d.as<Background>();
    ASSERT_EQ(bg.count, 4u);
    EXPECT_EQ(bg.layers[0].kind, kLinear);
    EXPECT_EQ(bg.layers[1].kind, kRadial);
    EXPECT_EQ(bg.layers[2].kind, kStriped);
    EXPECT_EQ(bg.layers[3].kind, kLinear);
    // Proves that the fourth place holds the fourth gradient, "to left" being 270, and was not
    // overwritten by the fifth.
    EXPECT_EQ(bg.layers[3].angle, 270);
    EXPECT_EQ(bg.last.kind, kRadial);
    // "at left" is 0 across. Together with lime as first colour this can only be the fifth
    // gradient, as the others start with red.
    EXPECT_EQ(bg.last.center_x, 0);
    EXPECT_EQ(bg.last.first_color.type, kLime);
    // Reading goes on after the layers are full, so the colour written after the fifth gradient is
    // still found.
    EXPECT_EQ(bg.color.type, LXB_CSS_VALUE_HEX);
}

// Each row pairs a declaration with the property it names. One bad gradient refuses the whole
// value, even after a good one. A CSS-wide keyword refuses what follows it ("inherit red"),
// although "red inherit" is accepted in kColourCases. var() is refused at any place, and
// background-size takes neither cover nor a unitless number other than 0.
const Refused kRefused[] = {
    {"background: linear-gradient(45deg red, blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient(to top left, red, blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient(to center, red, blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient(to, red, blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient(red)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient(red blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient(red, 10%)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient(red, blue, 5px)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient(red, blue lime)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient(red, blue", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient()", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient(rgb(1, 2), blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: linear-gradient(red, blue) linear-gradient(red)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: radial-gradient(at 10px 10px, red, blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: radial-gradient(at left 10px, red, blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: radial-gradient(at, red, blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: radial-gradient(circle red, blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: radial-gradient(circle)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: radial-gradient(circle / 10px, red, blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: radial-gradient(blob, red, blue)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: var(--bg)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: red VAR(--bg)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: inherit red", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: rgb(1, 2)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background: url(a.png) hsl(120 50 50)", ORV_CSS_PROPERTY_BACKGROUND},
    {"background-image: linear-gradient(red)", ORV_CSS_PROPERTY_BACKGROUND_IMAGE},
    {"background-image: inherit none", ORV_CSS_PROPERTY_BACKGROUND_IMAGE},
    {"background-color: linear-gradient(red, blue)", ORV_CSS_PROPERTY_BACKGROUND_COLOR},
    {"background-color: red blue", ORV_CSS_PROPERTY_BACKGROUND_COLOR},
    {"background-color: none", ORV_CSS_PROPERTY_BACKGROUND_COLOR},
    {"background-size: cover", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
    {"background-size: contain", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
    {"background-size: 10px 20px 30px", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
    {"background-size: inherit, 10px", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
    {"background-size: inherit auto", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
    {"background-size: 10px inherit", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
    {"background-size: 5", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
    {"background-size: 10deg", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
    {"background-size: none", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
    {"background-size: 10px / 20px", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
    {"background-size: , 10px", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
    {"background-size: 1px,, 2px", ORV_CSS_PROPERTY_BACKGROUND_SIZE},
};

TEST(BackgroundValues, RefusedValuesBecomeUndef) { ExpectRefused(kRefused); }

// Mixes three refused values with two good ones. The parser has to find the semicolon after each
// failure, also when it stopped inside nested parentheses as in "linear-gradient(rgb(0 0 0))".
TEST(BackgroundValues, FailureFailsOnlyItsDeclaration) {
    CssParse css;
    auto decls = css.declarations(
        "background: linear-gradient(rgb(0 0 0)); color: blue; "
        "background: radial-gradient(at 1px, red, blue); background-size: cover; width: 1px");
    // A refused declaration keeps its place in the list, so the count is five and the indexes
    // below follow the source order.
    ASSERT_EQ(decls.size(), 5u);
    EXPECT_EQ(decls[0].type, ORV_CSS_PROPERTY__UNDEF);
    EXPECT_EQ(decls[1].type, ORV_CSS_PROPERTY_COLOR);
    EXPECT_EQ(decls[2].type, ORV_CSS_PROPERTY__UNDEF);
    EXPECT_EQ(decls[3].type, ORV_CSS_PROPERTY__UNDEF);
    EXPECT_EQ(decls[4].type, ORV_CSS_PROPERTY_WIDTH);
    // A refused declaration still prints with its own name and text, so nothing of the source is
    // lost when it is written out.
    EXPECT_EQ(css_serialize_declaration(decls[2]),
              "background: radial-gradient(at 1px, red, blue)");
}

// background-color stores a bare colour record, not the Background record with layers, so it must
// be read through a different type.
TEST(BackgroundValues, BackgroundColourIsAColourRecord) {
    CssParse css;
    auto decls = css.declarations(
        "background-color: rgba(255, 0, 0, 0.5); background-color: unset; "
        "background-color: currentColor");
    ASSERT_EQ(decls.size(), 3u);
    ASSERT_EQ(decls[0].type, ORV_CSS_PROPERTY_BACKGROUND_COLOR);
    const auto& rgba = decls[0].as<lxb_css_value_color_t>();
    EXPECT_EQ(rgba.type, LXB_CSS_VALUE_RGBA);
    EXPECT_EQ(rgba.u.rgb.r.u.number.num, 255);
    EXPECT_EQ(rgba.u.rgb.a.u.number.num, 0.5);
    // Marks the form with commas. It matters for printing, because the forms with commas and with
    // spaces are written differently.
    EXPECT_TRUE(rgba.u.rgb.old);
    ASSERT_EQ(decls[1].type, ORV_CSS_PROPERTY_BACKGROUND_COLOR);
    // CSS-wide keywords share the type field with real colours, so code that reads the record must
    // handle them before it looks for channels.
    EXPECT_EQ(decls[1].as<lxb_css_value_color_t>().type, LXB_CSS_VALUE_UNSET);
    ASSERT_EQ(decls[2].type, ORV_CSS_PROPERTY_BACKGROUND_COLOR);
    EXPECT_EQ(decls[2].as<lxb_css_value_color_t>().type, LXB_CSS_VALUE_CURRENTCOLOR);
}

// One width or height of a background-size entry.
struct SizeValue {
    // Decides which of the other two fields count: for keywords such as auto both are ignored by
    // the comparison.
    lxb_css_value_type_t type;
    double number; // length or percentage number
    // Set for lengths. A percentage, a keyword and the bare 0 use LXB_CSS_UNIT__UNDEF.
    unsigned unit;
};

struct SizeCase {
    const char* value;
    // Width and height of each stored entry, in source order. No row has more than three, since
    // later entries are not kept.
    std::vector<std::pair<SizeValue, SizeValue>> entries;
};

// Also what a missing height becomes: "10px" is expected as 10px wide and auto high.
constexpr SizeValue kAuto = {LXB_CSS_VALUE_AUTO, 0, LXB_CSS_UNIT__UNDEF};

constexpr SizeValue px(double n) {
    return {LXB_CSS_VALUE__LENGTH, n, LXB_CSS_UNIT_PX};
}

constexpr SizeValue percent(double n) {
    return {LXB_CSS_VALUE__PERCENTAGE, n, LXB_CSS_UNIT__UNDEF};
}

// "1px, 2px 5%, 3px, 4px" gives three entries: 1px auto, 2px 5% and 3px auto, and the fourth is
// dropped without failing the value. A bare 0 keeps the number type and is not turned into 0px. A
// lone CSS-wide keyword fills both width and height, and an empty value is accepted with no
// entries.
const SizeCase kSizes[] = {
    {"20px 20px, 20px 20px", {{px(20), px(20)}, {px(20), px(20)}}},
    {"10px", {{px(10), kAuto}}},
    {"auto", {{kAuto, kAuto}}},
    {"AUTO 50%", {{kAuto, percent(50)}}},
    {"50% auto", {{percent(50), kAuto}}},
    {"0 0", {{{LXB_CSS_VALUE__NUMBER, 0, LXB_CSS_UNIT__UNDEF},
              {LXB_CSS_VALUE__NUMBER, 0, LXB_CSS_UNIT__UNDEF}}}},
    {"-3px", {{px(-3), kAuto}}},
    {"2em 3rem", {{{LXB_CSS_VALUE__LENGTH, 2, LXB_CSS_UNIT_EM},
                   {LXB_CSS_VALUE__LENGTH, 3, LXB_CSS_UNIT_REM}}}},
    {"inherit", {{{LXB_CSS_VALUE_INHERIT, 0, LXB_CSS_UNIT__UNDEF},
                  {LXB_CSS_VALUE_INHERIT, 0, LXB_CSS_UNIT__UNDEF}}}},
    // Entries after the third are read and dropped.
    {"1px, 2px 5%, 3px, 4px", {{px(1), kAuto}, {px(2), percent(5)}, {px(3), kAuto}}},
    // A trailing comma ends the value like its end.
    {"10px,", {{px(10), kAuto}}},
    {"", {}},
};

void expect_size_value(const lxb_css_value_length_percentage_t& got, const SizeValue& want) {
    // Has to come first, because the type selects the union member that may be read below.
    ASSERT_EQ(got.type, want.type);
    if (want.type == LXB_CSS_VALUE__PERCENTAGE) {
        EXPECT_EQ(got.u.percentage.num, want.number);
    } else if (want.type == LXB_CSS_VALUE__LENGTH || want.type == LXB_CSS_VALUE__NUMBER) {
        // A bare 0 is read through the length member too, and its unit must then be undefined.
        EXPECT_EQ(got.u.length.num, want.number);
        EXPECT_EQ(static_cast<unsigned>(got.u.length.unit), want.unit);
    }
}

TEST(BackgroundValues, SizeEntries) {
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.value);
        CssParse css;
        CssDeclaration d = css.declaration(std::string("background-size: ") + c.value);
        ASSERT_EQ(d.type, ORV_CSS_PROPERTY_BACKGROUND_SIZE);
        const auto& size = d.as<lxb_css_property_background_size_t>();
        // Ends the test before the loop could compare entries that were never stored.
        ASSERT_EQ(size.count, c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            SCOPED_TRACE(i);
            expect_size_value(size.entries[i].width, c.entries[i].first);
            expect_size_value(size.entries[i].height, c.entries[i].second);
        }
    }
}

// Printing is shorter than the record. A background prints its colour only, so a gradient alone
// gives an empty text, and background-size prints just the width of its first entry: "20px 10px,
// 5px" becomes "20px".
const RoundTrip kTexts[] = {
    {"background: red", "red"},
    {"background: url(a.png) #fff", "#fff"},
    {"background: inherit", "inherit"},
    {"background: linear-gradient(red, blue)", ""},
    {"background: rgb(1 2 3) linear-gradient(red, blue)", "rgb(1 2 3)"},
    {"background-image: initial", "initial"},
    {"background-image: radial-gradient(red, blue) lime", "lime"},
    {"background-color: #00ff0080", "#00ff0080"},
    {"background-color: revert", "revert"},
    {"background-size: 20px 10px, 5px", "20px"},
    {"background-size: auto", "auto"},
    {"background-size: 50% 10px", "50%"},
    {"background-size: inherit", "inherit"},
    {"background-size: 0 1px", "0"},
    {"background-size: 1.5em", "1.5em"},
};

TEST(BackgroundValues, SerializedText) { ExpectPrinted(kTexts); }

// The !important mark is held on the declaration and not in the value, so it comes back even
// though the height 2em is not printed.
TEST(BackgroundValues, ImportantDeclarationPrintsBack) {
    CssParse css;
    CssDeclaration d = css.declaration("background-size: 1em 2em !important");
    ASSERT_EQ(d.type, ORV_CSS_PROPERTY_BACKGROUND_SIZE);
    EXPECT_TRUE(d.important);
    EXPECT_EQ(css_serialize_declaration(d), "background-size: 1em !important");
}

// Declarations of both rules arrive as one flat list in source order: index 0 is from .a, 1 and 2
// are from .b. The records of the first rule must survive the parsing of the second.
TEST(BackgroundValues, StyleSheetRulesKeepTheirGradients) {
    CssParse css;
    auto decls = css.stylesheet(
        ".a { background: linear-gradient(to right, red, blue) } "
        ".b { background: radial-gradient(at 25% 75%, lime, red); background-size: 8px 8px }");
    ASSERT_EQ(decls.size(), 3u);
    ASSERT_EQ(decls[0].type, ORV_CSS_PROPERTY_BACKGROUND);
    EXPECT_EQ(decls[0].as<Background>().layers[0].angle, 90);
    ASSERT_EQ(decls[1].type, ORV_CSS_PROPERTY_BACKGROUND);
    EXPECT_EQ(decls[1].as<Background>().layers[0].center_x, 25);
    EXPECT_EQ(decls[1].as<Background>().layers[0].center_y, 75);
    ASSERT_EQ(decls[2].type, ORV_CSS_PROPERTY_BACKGROUND_SIZE);
}

// Readers on their own, run as the value parser of a probe declaration.

struct SkipProbe {
    bool skipped = false;
    // Type of the first token after the skipped part, which shows where the skip stopped.
    lxb_css_syntax_token_type_t next = LXB_CSS_SYNTAX_TOKEN_UNDEF;
};

// In "1 f(2, g(3)) (4) 5) 6" the parentheses of f, g and (4) cancel out, so the one after 5 ends
// the skip and is consumed with it. The next token is then the number 6. Missing the nesting of g
// would stop before "(4)" instead.
TEST(BackgroundReaders, SkipFunctionCountsNestedParentheses) {
    CssParse css;
    SkipProbe probe;
    // Captures nothing and gets its probe through ctx, so the same state serves both runs below.
    auto state = [](lxb_css_parser_t* parser, const lxb_css_syntax_token_t*, void* ctx) -> bool {
        auto* p = static_cast<SkipProbe*>(ctx);
        p->skipped = lxb_css_property_state_skip_function(parser);
        // Steps over the space before 6. Without that the recorded type would be whitespace.
        const lxb_css_syntax_token_t* token = lxb_css_syntax_parser_token_wo_ws(parser);
        p->next = token->type;
        // Takes the token that was just looked at, so the number 6 is not left over when the state
        // reports success.
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    };
    ASSERT_EQ(css.run_value_state("1 f(2, g(3)) (4) 5) 6", state, &probe), LXB_STATUS_OK);
    EXPECT_TRUE(probe.skipped);
    EXPECT_EQ(probe.next, LXB_CSS_SYNTAX_TOKEN_NUMBER);

    // Here no unmatched parenthesis exists. The end of the input stops the skip instead, and that
    // still counts as success.
    SkipProbe to_end;
    ASSERT_EQ(css.run_value_state("1 f(2)", state, &to_end), LXB_STATUS_OK);
    EXPECT_TRUE(to_end.skipped);
    EXPECT_EQ(to_end.next, LXB_CSS_SYNTAX_TOKEN__END);
}

struct PositionProbe {
    bool accepted = false;
    // Starts at -1, a number that none of the accepted texts gives, so an untouched value can be
    // told from a stored 0.
    double value = -1;
};

// Keywords become percentages: left and top 0, center 50, right and bottom 100. The reader does
// not know the axis, so the caller decides whether the result is across or down.
TEST(BackgroundReaders, PositionPercent) {
    const std::pair<const char*, double> accepted[] = {
        {"left", 0}, {"TOP", 0}, {"center", 50}, {"right", 100}, {"bottom", 100}, {"12.5%", 12.5}};
    auto state = [](lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                    void* ctx) -> bool {
        auto* p = static_cast<PositionProbe*>(ctx);
        p->accepted = lxb_css_property_state_position_percent(parser, token, &p->value);
        // A refusal is passed on as a parser failure, the way a real value parser would end.
        return p->accepted ? lxb_css_parser_success(parser) : lxb_css_parser_failed(parser);
    };
    for (const auto& [text, value] : accepted) {
        SCOPED_TRACE(text);
        CssParse css;
        PositionProbe probe;
        // The returned status is not looked at: the probe already holds the answer, for accepted
        // and refused texts alike.
        css.run_value_state(text, state, &probe);
        EXPECT_TRUE(probe.accepted);
        EXPECT_EQ(probe.value, value);
    }
    // Refused are a length, a bare 0 (only "0%" would be a percentage), an unknown word, and a
    // keyword in quotes, which is a string token and not an identifier.
    for (const char* text : {"10px", "0", "middle", "\"left\""}) {
        SCOPED_TRACE(text);
        CssParse css;
        PositionProbe probe;
        css.run_value_state(text, state, &probe);
        EXPECT_FALSE(probe.accepted);
        // On refusal the output must stay untouched, so a caller may set a default first and keep
        // it.
        EXPECT_EQ(probe.value, -1);
    }
}

} // namespace
