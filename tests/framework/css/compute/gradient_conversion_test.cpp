// Background gradient layers converted into the bottom-gradient fields,
// gradient_stops and background_layers. The layer records are built here in
// the shape the background parser stores them; their colours are parsed by
// lexbor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "css/compute/gradient_conversion.hpp"
#include "support/css_parse_fixture.hpp"

namespace {

using namespace orvaneui::detail;
using orvaneui::test::CssDeclaration;
using orvaneui::test::CssParse;
using Layer = lxb_css_property_background_layer_t;

lxb_css_value_color_t colour(const char* text) {
    CssParse css;
    // The text goes through the real parser as a color declaration. EXPECT_EQ does not leave the
    // function, so the type is tested again before the payload is read as a colour; on a mismatch
    // the test is marked failed and an empty colour comes back.
    const CssDeclaration d = css.declaration(std::string("color: ") + text);
    EXPECT_EQ(d.type, ORV_CSS_PROPERTY_COLOR) << text;
    if (d.type != ORV_CSS_PROPERTY_COLOR) return {};
    return d.as<lxb_css_value_color_t>();
}

// A stop written as {"red"} has no position of its own. The separate flag is what marks that, so 0
// and negative percentages remain usable as real positions.
struct Stop {
    const char* color;
    double position = 0; // percent
    bool positioned = false;
};

Stop at(const char* color, double percent) { return {color, percent, true}; }

// A gradient as the parser leaves it, with its defaults (angle 180, centre
// 50% 50%, no radii) unless changed afterwards.
Layer gradient(std::uint32_t kind, std::initializer_list<Stop> stops) {
    Layer l{};
    l.kind = kind;
    l.angle = 180;
    l.center_x = 50;
    l.center_y = 50;
    l.first_position = 0;
    l.last_position = 100;
    for (const Stop& s : stops) {
        // The stop array has eight slots. From the ninth stop on, the last slot is overwritten and
        // the count stays at 8.
        lxb_css_property_background_stop_t& dst = l.stops[l.stop_count < 8 ? l.stop_count : 7];
        dst.color = colour(s.color);
        dst.position = s.position;
        dst.positioned = s.positioned ? 1 : 0;
        if (l.stop_count < 8) ++l.stop_count;
        // Comparing slot addresses makes the first_ fields come from the first stop alone.
        if (&dst == &l.stops[0]) {
            l.first_color = dst.color;
            l.first_position = s.positioned ? s.position : 0;
            l.first_positioned = dst.positioned;
        }
        // These fields are rewritten on every pass, so the final stop decides them. Without a
        // position it counts as 100, just as an unpositioned first stop counts as 0.
        l.last_color = dst.color;
        l.last_position = s.positioned ? s.position : 100;
        l.last_positioned = dst.positioned;
    }
    return l;
}

Layer linear(std::initializer_list<Stop> stops) { return gradient(ORV_CSS_GRADIENT_LINEAR, stops); }
Layer radial(std::initializer_list<Stop> stops) { return gradient(ORV_CSS_GRADIENT_RADIAL, stops); }

// Layers are given from top to bottom, as in CSS. At most four are stored, but last follows every
// layer, so it holds the bottom one even when there are more than four.
lxb_css_property_background_t background(std::initializer_list<Layer> layers) {
    lxb_css_property_background_t b{};
    for (const Layer& l : layers) {
        if (b.count < 4) b.layers[b.count++] = l;
        b.last = l;
    }
    return b;
}

std::vector<float> positions(const std::vector<orvaneui::GradientStop>& stops) {
    std::vector<float> out;
    for (const orvaneui::GradientStop& s : stops) out.push_back(s.position);
    return out;
}

std::vector<std::uint32_t> colours(const std::vector<orvaneui::GradientStop>& stops) {
    std::vector<std::uint32_t> out;
    for (const orvaneui::GradientStop& s : stops) out.push_back(s.color);
    return out;
}

// Colours are packed as red, green, blue and alpha from the highest byte down. kGreen is the CSS
// colour green with 0x80 in its green byte, not lime.
constexpr std::uint32_t kRed = 0xff0000ffu;
constexpr std::uint32_t kBlue = 0x0000ffffu;
constexpr std::uint32_t kGreen = 0x008000ffu;

// Unpositioned ends become 0 and 1, and an unpositioned run is spread evenly between its
// positioned neighbours. A positioned stop that lies before a positioned predecessor is raised to
// it, so 60%, 20%, 10% becomes 0.6 three times. With 20%, none, 10% the last stop stays at 0.1 and
// the middle one lands halfway at 0.15. Positions outside 0 to 1 are kept.
TEST(GradientConversion, StopPositions) {
    struct Case {
        const char* name;
        Layer layer;
        std::vector<float> want;
    };
    const Case cases[] = {
        {"two unpositioned", linear({{"red"}, {"blue"}}), {0, 1}},
        {"three unpositioned", linear({{"red"}, {"blue"}, {"green"}}), {0, 0.5f, 1}},
        {"five with a middle", linear({{"red"}, {"blue"}, at("green", 50), {"white"}, {"black"}}),
         {0, 0.25f, 0.5f, 0.75f, 1}},
        {"run between positions", linear({at("red", 20), {"blue"}, {"lime"}, at("green", 80)}),
         {0.2f, 0.4f, 0.6f, 0.8f}},
        // The last stop is not raised past an unpositioned neighbour.
        {"red 20%, blue, green 10%", linear({at("red", 20), {"blue"}, at("green", 10)}),
         {0.2f, 0.15f, 0.1f}},
        {"raised to predecessor", linear({at("red", 50), at("blue", 20), {"green"}}),
         {0.5f, 0.5f, 1}},
        {"raised in a chain", linear({at("red", 60), at("blue", 20), at("green", 10)}),
         {0.6f, 0.6f, 0.6f}},
        {"beyond the ends", linear({at("red", -50), {"blue"}, at("green", 150)}),
         {-0.5f, 0.5f, 1.5f}},
        // A stop at -100% is positioned, not taken for an unpositioned one.
        {"minus one hundred percent", linear({{"red"}, at("blue", -100), {"green"}}),
         {0, 0, 1}},
        {"first at minus one hundred", linear({at("red", -100), {"green"}}), {-1, 1}},
    };
    for (const Case& c : cases) {
        const std::vector<orvaneui::GradientStop> stops = gradient_stops_from_layer(c.layer);
        const std::vector<float> got = positions(stops);
        // Sizes must match before the loop, which indexes both vectors with the same counter.
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i], c.want[i]) << c.name << " stop " << i;
        }
        EXPECT_EQ(stops.capacity(), stops.size()) << c.name;
    }
}

TEST(GradientConversion, StopColoursAndLimit) {
    Layer l = linear({{"red"}, {"currentcolor"}, {"#0f08"}, {"blue"}});
    // currentcolor yields 0 but keeps its place among the stops. The short form #0f08 doubles each
    // digit and gives 00ff0088.
    EXPECT_EQ(colours(gradient_stops_from_layer(l)),
              (std::vector<std::uint32_t>{kRed, 0, 0x00ff0088u, kBlue}));
    l.stop_count = 40; // never more than eight
    EXPECT_EQ(gradient_stops_from_layer(l).size(), 8u);
    l.stop_count = 0;
    EXPECT_TRUE(gradient_stops_from_layer(l).empty());
}

TEST(GradientConversion, BottomLayerFields) {
    ResolvedStyle s;
    // Two unpositioned stops are fully described by the start and end colours, so no stop vector
    // is made. The three stops applied further down to the same style do need one.
    apply_background_gradients(background({linear({{"red"}, {"blue"}})}), s);
    EXPECT_EQ(int(s.animated.gradient_kind), 1);
    EXPECT_EQ(s.animated.gradient_angle, 180);
    EXPECT_EQ(s.animated.gradient_start_color, kRed);
    EXPECT_EQ(s.animated.gradient_end_color, kBlue);
    EXPECT_EQ(s.animated.gradient_radius, 100);
    EXPECT_EQ(s.animated.gradient_center_x, 50);
    EXPECT_EQ(s.animated.gradient_center_y, 50);
    EXPECT_EQ(s.gradient_stops, nullptr);
    EXPECT_EQ(s.background_layers, nullptr);

    apply_background_gradients(background({linear({{"red"}, {"blue"}, {"green"}})}), s);
    ASSERT_NE(s.gradient_stops, nullptr);
    EXPECT_EQ(positions(*s.gradient_stops), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(colours(*s.gradient_stops), (std::vector<std::uint32_t>{kRed, kBlue, kGreen}));
    EXPECT_EQ(s.animated.gradient_end_color, kGreen);
}

// Angles are folded into 0 to 359 and the fraction is cut off, not rounded: 725.5 leaves 5.5 and
// gives 5, and -0.5 wraps to 359.5 and gives 359. The tiny negative angle is the trap, because
// adding 360 to -1e-20 gives exactly 360 in a double, which must still end as 0. Huge, infinite
// and NaN angles give 0 as well.
TEST(GradientConversion, AngleFolding) {
    const std::pair<double, int> cases[] = {
        {-90, 270}, {0, 0},       {360, 0},   {725.5, 5},  {-0.5, 359},  {359.9, 359},
        {-1e-20, 0}, {-720, 0},   {1e300, 0}, {std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [angle, want] : cases) {
        Layer l = linear({{"red"}, {"blue"}});
        l.angle = angle;
        ResolvedStyle s;
        apply_gradient_layer(s, l);
        EXPECT_EQ(s.animated.gradient_angle, want) << angle;
        EXPECT_GE(s.animated.gradient_angle, 0);
        EXPECT_LE(s.animated.gradient_angle, 359);
    }
}

// The centre is rounded and held between 0 and 100, so 20.5 becomes 21 and -5 becomes 0. The
// radius is taken from the position of the last stop, 100 if it has none, and is held between 1
// and 100: 60.5 gives 61, while 0.4 and -20 both give 1.
TEST(GradientConversion, RadialCentreAndRadius) {
    struct Case {
        double cx, cy;
        Stop last;
        int want_cx, want_cy, want_radius;
    };
    const Case cases[] = {
        {20, 30, {"blue"}, 20, 30, 100},
        {20.5, -5, at("blue", 60.5), 21, 0, 61},
        {150, 100.4, at("blue", 0.4), 100, 100, 1},
        {50, 50, at("blue", 150), 50, 50, 100},
        {50, 50, at("blue", -20), 50, 50, 1},
    };
    for (const Case& c : cases) {
        Layer l = radial({{"red"}, c.last});
        l.center_x = c.cx;
        l.center_y = c.cy;
        ResolvedStyle s;
        apply_gradient_layer(s, l);
        EXPECT_EQ(int(s.animated.gradient_kind), 2);
        EXPECT_EQ(s.animated.gradient_center_x, c.want_cx) << c.cx;
        EXPECT_EQ(s.animated.gradient_center_y, c.want_cy) << c.cy;
        EXPECT_EQ(s.animated.gradient_radius, c.want_radius) << c.last.position;
    }
}

TEST(GradientConversion, StripedKeepsOnlyItsEndColours) {
    // repeating-linear-gradient(red, blue 10%)
    ResolvedStyle s;
    // A stop vector is planted first so that the null check below proves it was removed.
    s.gradient_stops = std::make_shared<const std::vector<orvaneui::GradientStop>>(3);
    apply_background_gradients(
        background({gradient(ORV_CSS_GRADIENT_STRIPED, {{"red"}, at("blue", 10), {"green"}})}), s);
    EXPECT_EQ(int(s.animated.gradient_kind), 3);
    EXPECT_EQ(s.animated.gradient_start_color, kRed);
    EXPECT_EQ(s.animated.gradient_end_color, kGreen);
    EXPECT_EQ(s.gradient_stops, nullptr);
}

TEST(GradientConversion, UnknownKindAndUnconvertedColours) {
    Layer l = linear({{"currentcolor"}, {"hwb(0 0% 0%)"}, {"red"}});
    l.kind = 9;
    ResolvedStyle s;
    // The planted 5 shows that currentcolor writes 0 over the old start colour. An unknown kind is
    // stored as 0, yet the end colours are still filled in.
    s.animated.gradient_start_color = 5;
    apply_gradient_layer(s, l);
    EXPECT_EQ(int(s.animated.gradient_kind), 0);
    EXPECT_EQ(s.animated.gradient_start_color, 0u);
    EXPECT_EQ(s.animated.gradient_end_color, kRed);
}

TEST(GradientConversion, NoLayers) {
    ResolvedStyle s;
    apply_background_gradients(background({linear({{"red"}, {"blue"}, {"green"}})}), s);
    ASSERT_NE(s.gradient_stops, nullptr);
    // Both vectors are present before the empty background is applied, so leftovers from an
    // earlier gradient would show up here.
    s.background_layers = std::make_shared<const std::vector<BackgroundLayer>>(1);
    // background: red
    apply_background_gradients(lxb_css_property_background_t{}, s);
    EXPECT_EQ(int(s.animated.gradient_kind), 0);
    EXPECT_EQ(s.gradient_stops, nullptr);
    EXPECT_EQ(s.background_layers, nullptr);

    // Only the last-gradient field holds a gradient.
    lxb_css_property_background_t only_last{};
    // count stays 0 here, so the conversion has to look at last and must not stop at an empty
    // layer list.
    only_last.last = radial({{"red"}, {"blue"}});
    apply_background_gradients(only_last, s);
    EXPECT_EQ(int(s.animated.gradient_kind), 2);
    EXPECT_EQ(s.animated.gradient_start_color, kRed);
}

TEST(GradientConversion, GridPattern) {
    ResolvedStyle s;
    s.animated.gradient_kind = GradientKind(0);
    // Two linear layers that both fade to zero alpha are taken as a grid. Its colour is the start
    // colour of the upper layer, where an alpha of 0.5 is stored as 0x80. That layer is then used
    // up and does not appear in background_layers.
    apply_background_gradients(
        background({linear({{"rgba(255, 0, 0, 0.5)"}, {"transparent"}}),
                    linear({{"blue"}, {"rgb(0 0 0 / 0)"}})}),
        s);
    EXPECT_EQ(s.animated.grid_pattern_color, 0xff000080u);
    EXPECT_EQ(s.background_layers, nullptr);
    // The bottom layer still fills the gradient fields.
    EXPECT_EQ(int(s.animated.gradient_kind), 1);
    EXPECT_EQ(s.animated.gradient_start_color, kBlue);
}

TEST(GradientConversion, NotAGridPattern) {
    const lxb_css_property_background_t cases[] = {
        // The bottom one does not fade out.
        background({linear({{"red"}, {"transparent"}}), linear({{"blue"}, {"green"}})}),
        // A first colour that does not convert counts as 0.
        background({linear({{"currentcolor"}, {"transparent"}}),
                    linear({{"blue"}, {"transparent"}})}),
        // Both must be linear.
        background({radial({{"red"}, {"transparent"}}), linear({{"blue"}, {"transparent"}})}),
    };
    // When the grid test fails, the upper layer must survive as an ordinary background layer,
    // hence exactly one entry in each case.
    for (const auto& b : cases) {
        ResolvedStyle s;
        apply_background_gradients(b, s);
        EXPECT_EQ(s.animated.grid_pattern_color, 0u);
        ASSERT_NE(s.background_layers, nullptr);
        EXPECT_EQ(s.background_layers->size(), 1u);
    }
}

TEST(GradientConversion, LayersAboveTheBottomOne) {
    // linear-gradient(45deg, red, blue) over radial-gradient(circle at 20% 30%, ...)
    Layer top = linear({{"red"}, {"blue"}, {"green"}});
    // -315 folds to 45, so upper layers follow the same angle rule as the bottom one.
    top.angle = -315;
    Layer bottom = radial({{"green"}, {"blue"}});
    bottom.center_x = 20;
    bottom.center_y = 30;
    ResolvedStyle s;
    apply_background_gradients(background({top, bottom}), s);
    EXPECT_EQ(int(s.animated.gradient_kind), 2);
    EXPECT_EQ(s.animated.gradient_center_x, 20);
    EXPECT_EQ(s.animated.gradient_center_y, 30);
    EXPECT_EQ(s.animated.gradient_start_color, kGreen);
    ASSERT_NE(s.background_layers, nullptr);
    ASSERT_EQ(s.background_layers->size(), 1u);
    const BackgroundLayer& l = (*s.background_layers)[0];
    EXPECT_EQ(int(l.kind), 1);
    EXPECT_EQ(l.angle, 45);
    EXPECT_EQ(l.x, 50);
    EXPECT_EQ(l.y, 50);
    EXPECT_EQ(l.width, 0);
    EXPECT_EQ(l.height, 0);
    EXPECT_EQ(positions(l.stops), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(colours(l.stops), (std::vector<std::uint32_t>{kRed, kBlue, kGreen}));
}

// Upper layers keep their centre in a wider range than the bottom fields, which stop at 0 and 100:
// -40000 becomes -32768 here. Given radii are rounded and capped, so 60.5 becomes 61 and 1e9
// becomes 65535. The layer with a single stop and the one with kind 0 are dropped, which leaves
// one entry. The capacity of 3 is the four layers less the bottom one.
TEST(GradientConversion, UpperLayerGeometryAndDrops) {
    Layer radii = radial({{"red"}, {"blue"}});
    radii.center_x = -40000;
    radii.center_y = 12.5;
    radii.radius_a = 60.5;
    radii.radius_b = 1e9;
    radii.radius_a_given = 1;
    radii.radius_b_given = 1;
    Layer one_stop = linear({{"red"}});
    Layer no_kind = linear({{"red"}, {"blue"}});
    no_kind.kind = 0;
    Layer striped = gradient(ORV_CSS_GRADIENT_STRIPED, {at("red", 50), at("blue", 50)});
    ResolvedStyle s;
    apply_background_gradients(background({radii, one_stop, no_kind, striped}), s);
    EXPECT_EQ(int(s.animated.gradient_kind), 3); // the bottom one
    ASSERT_NE(s.background_layers, nullptr);
    ASSERT_EQ(s.background_layers->size(), 1u);
    const BackgroundLayer& l = (*s.background_layers)[0];
    EXPECT_EQ(int(l.kind), 2);
    EXPECT_EQ(l.x, -32768);
    EXPECT_EQ(l.y, 13);
    EXPECT_EQ(l.width, 61);
    EXPECT_EQ(l.height, 65535);
    EXPECT_EQ(s.background_layers->capacity(), 3u); // reserved up front

    // Nothing kept above the bottom: no vector.
    apply_background_gradients(background({one_stop, striped}), s);
    EXPECT_EQ(s.background_layers, nullptr);
}

TEST(GradientConversion, CopiesKeepTheirVectors) {
    ResolvedStyle s;
    apply_background_gradients(
        background({linear({{"red"}, {"blue"}}), linear({{"red"}, {"blue"}, {"green"}})}), s);
    ASSERT_NE(s.background_layers, nullptr);
    ASSERT_NE(s.gradient_stops, nullptr);
    // The copy shares both vectors with s. Applying a new background must install new vectors and
    // not edit the shared ones, or the copy would change too. The stop pointers must differ even
    // though the bottom gradient is the same as before.
    const ResolvedStyle copy = s;
    apply_background_gradients(
        background({radial({{"red"}, {"blue"}}), linear({{"red"}, {"blue"}, {"green"}})}), s);
    EXPECT_NE(s.background_layers, copy.background_layers);
    EXPECT_NE(s.gradient_stops, copy.gradient_stops);
    EXPECT_EQ(int((*copy.background_layers)[0].kind), 1);
    EXPECT_EQ(int((*s.background_layers)[0].kind), 2);
}

// The same rules over values that lexbor's declaration parser produced.
class ParsedGradient : public ::testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running, so a parser that does not
    // recognise the property is reported here and not as wrong gradient values.
    void SetUp() override {
        ASSERT_EQ(css_.declaration("background-image: linear-gradient(red, blue)").type, ORV_CSS_PROPERTY_BACKGROUND_IMAGE);
    }

    // The payload is read only when the type matches. Otherwise the failure is recorded and a
    // default style is returned, so callers still get a usable object.
    ResolvedStyle apply(const std::string& value) {
        const CssDeclaration d = css_.declaration("background-image: " + value);
        EXPECT_EQ(d.type, ORV_CSS_PROPERTY_BACKGROUND_IMAGE) << value;
        ResolvedStyle s;
        if (d.type == ORV_CSS_PROPERTY_BACKGROUND_IMAGE) {
            apply_background_gradients(d.as<lxb_css_property_background_t>(), s);
        }
        return s;
    }

    CssParse css_;
};

TEST_F(ParsedGradient, TwoStops) {
    const ResolvedStyle s = apply("linear-gradient(red, blue)");
    EXPECT_EQ(int(s.animated.gradient_kind), 1);
    EXPECT_EQ(s.animated.gradient_angle, 180);
    EXPECT_EQ(s.animated.gradient_start_color, kRed);
    EXPECT_EQ(s.animated.gradient_end_color, kBlue);
    EXPECT_EQ(s.animated.gradient_radius, 100);
    EXPECT_EQ(s.gradient_stops, nullptr);
}

TEST_F(ParsedGradient, StopPositions) {
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"linear-gradient(red, blue, green)", {0, 0.5f, 1}},
        {"linear-gradient(red 20%, blue, green 10%)", {0.2f, 0.15f, 0.1f}},
        {"radial-gradient(red, blue, green 50%, white, black)", {0, 0.25f, 0.5f, 0.75f, 1}},
        {"linear-gradient(to right, red, blue -100%, green)", {0, 0, 1}},
    };
    for (const auto& [value, want] : cases) {
        const ResolvedStyle s = apply(value);
        // Stopping here on a null pointer keeps the next line from dereferencing it.
        ASSERT_NE(s.gradient_stops, nullptr) << value;
        const std::vector<float> got = positions(*s.gradient_stops);
        ASSERT_EQ(got.size(), want.size()) << value;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << value;
    }
}

TEST_F(ParsedGradient, AnglesAndKinds) {
    EXPECT_EQ(apply("linear-gradient(-90deg, red, blue)").animated.gradient_angle, 270);
    EXPECT_EQ(apply("linear-gradient(to right, red, blue)").animated.gradient_angle, 90);
    EXPECT_EQ(apply("linear-gradient(0.5turn, red, blue)").animated.gradient_angle, 180);

    const ResolvedStyle striped = apply("repeating-linear-gradient(red, blue 10%)");
    EXPECT_EQ(int(striped.animated.gradient_kind), 3);
    EXPECT_EQ(striped.animated.gradient_start_color, kRed);
    EXPECT_EQ(striped.animated.gradient_end_color, kBlue);
    EXPECT_EQ(striped.gradient_stops, nullptr);

    // Two neighbouring stops at the same position make a hard edge. The gradient then comes out as
    // kind 3, like the repeating one, and the stop vector is not kept even though there are three
    // stops.
    const ResolvedStyle hard = apply("linear-gradient(red 50%, blue 50%, green)");
    EXPECT_EQ(int(hard.animated.gradient_kind), 3);
    EXPECT_EQ(hard.gradient_stops, nullptr);

    const ResolvedStyle radial = apply("radial-gradient(circle at 20% 30%, red, blue 60%)");
    EXPECT_EQ(int(radial.animated.gradient_kind), 2);
    EXPECT_EQ(radial.animated.gradient_center_x, 20);
    EXPECT_EQ(radial.animated.gradient_center_y, 30);
    EXPECT_EQ(radial.animated.gradient_radius, 60);
}

TEST_F(ParsedGradient, GridPattern) {
    const ResolvedStyle s = apply(
        "linear-gradient(rgba(255, 0, 0, 0.5), transparent), linear-gradient(90deg, blue, "
        "rgb(0 0 0 / 0))");
    EXPECT_EQ(s.animated.grid_pattern_color, 0xff000080u);
    EXPECT_EQ(s.background_layers, nullptr);
}

TEST_F(ParsedGradient, LinearOverRadial) {
    const ResolvedStyle s = apply("linear-gradient(45deg, red, blue), radial-gradient(green, "
                                  "blue)");
    EXPECT_EQ(int(s.animated.gradient_kind), 2);
    EXPECT_EQ(s.animated.gradient_start_color, kGreen);
    ASSERT_NE(s.background_layers, nullptr);
    ASSERT_EQ(s.background_layers->size(), 1u);
    EXPECT_EQ(int((*s.background_layers)[0].kind), 1);
    EXPECT_EQ((*s.background_layers)[0].angle, 45);
    // An upper layer carries its stops even when there are only two, unlike the bottom layer,
    // which keeps two plain stops in its start and end colours.
    EXPECT_EQ(colours((*s.background_layers)[0].stops),
              (std::vector<std::uint32_t>{kRed, kBlue}));
}

} // namespace
