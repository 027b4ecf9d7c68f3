// Which declarations reach the style at all, the viewport-use marks, and the
// values handed on to the shadow, gradient, transform and animation
// converters.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/declaration_apply_fixture.hpp"

namespace {

using orvaneui::detail::BoxShadowLayer;
using orvaneui::GradientStop;
using orvaneui::detail::ResolvedStyle;
using orvaneui::test::apply_css;
using orvaneui::test::ApplyCase;
using orvaneui::test::ApplyEnv;
using orvaneui::test::CssParse;
using orvaneui::test::expect_same_style;
using orvaneui::test::grammar_parses;
using orvaneui::test::run_apply_cases;
using orvaneui::test::seeded_style;

constexpr std::uint32_t kRed = 0xff0000ffu;
constexpr std::uint32_t kBlue = 0x0000ffffu;
constexpr std::uint32_t kText = 0x112233ffu; // the seeded text colour

// Parsed, then ignored by the style.
const ApplyCase kIgnored[] = {
    APPLY_UNCHANGED("align-content: center"),
    APPLY_UNCHANGED("alignment-baseline: middle"),
    APPLY_UNCHANGED("baseline-shift: 2px"),
    APPLY_UNCHANGED("baseline-source: first"),
    APPLY_UNCHANGED("clear: left"),
    APPLY_UNCHANGED("direction: rtl"),
    APPLY_UNCHANGED("dominant-baseline: middle"),
    APPLY_UNCHANGED("flex-flow: column wrap"),
    APPLY_UNCHANGED("float-offset: 2px"),
    APPLY_UNCHANGED("font-family: serif"),
    APPLY_UNCHANGED("font-stretch: 50%"),
    APPLY_UNCHANGED("hanging-punctuation: first"),
    APPLY_UNCHANGED("hyphens: auto"),
    APPLY_UNCHANGED("inset-block-end: 1px"),
    APPLY_UNCHANGED("inset-block-start: 1px"),
    APPLY_UNCHANGED("inset-inline-end: 1px"),
    APPLY_UNCHANGED("inset-inline-start: 1px"),
    APPLY_UNCHANGED("line-break: strict"),
    APPLY_UNCHANGED("order: 2"),
    APPLY_UNCHANGED("overflow-block: hidden"),
    APPLY_UNCHANGED("overflow-inline: hidden"),
    APPLY_UNCHANGED("overflow-wrap: anywhere"),
    APPLY_UNCHANGED("overflow-x: scroll"),
    APPLY_UNCHANGED("tab-size: 4"),
    APPLY_UNCHANGED("text-align-all: center"),
    APPLY_UNCHANGED("text-align-last: center"),
    APPLY_UNCHANGED("text-combine-upright: all"),
    APPLY_UNCHANGED("text-decoration-style: wavy"),
    APPLY_UNCHANGED("text-justify: inter-word"),
    APPLY_UNCHANGED("text-orientation: upright"),
    APPLY_UNCHANGED("text-overflow: ellipsis"),
    APPLY_UNCHANGED("unicode-bidi: isolate"),
    APPLY_UNCHANGED("word-break: break-all"),
    APPLY_UNCHANGED("word-spacing: 2px"),
    APPLY_UNCHANGED("word-wrap: break-word"),
    APPLY_UNCHANGED("wrap-flow: both"),
    APPLY_UNCHANGED("wrap-through: none"),
    APPLY_UNCHANGED("writing-mode: vertical-rl"),
    APPLY_UNCHANGED("--accent: red"),
    APPLY_UNCHANGED("bogus: 1px"), // kept as a custom declaration
};

// Several ignored names have relatives that do apply: the logical insets beside left and bottom,
// or text-decoration-style beside the line and the colour. A property that gains support has to
// leave this table, since its row would then fail.
TEST(DeclarationApplyDispatch, IgnoredProperties) { run_apply_cases(kIgnored); }

TEST(DeclarationApplyDispatch, ContentIsIgnored) {
    // Without this check the test would also pass if the parser had rejected the declaration, and
    // it would then prove nothing about content.
    ASSERT_TRUE(grammar_parses("content: 'x'"));
    ResolvedStyle s = seeded_style();
    apply_css("content: 'x'", s);
    expect_same_style(seeded_style(), s);
}

// The inputs cover an unknown unit, an unknown colour word, calc(), and a shorthand with one
// colour too many. A rejected shorthand must not apply its valid parts, so the 1px and solid of
// the last one are dropped as well.
TEST(DeclarationApplyDispatch, UnparsedDeclarationsChangeNothing) {
    ApplyEnv env;
    env.allow_unparsed = true;
    for (const char* css : {"width: 10qq", "color: nonsense", "margin: calc(1px + 2px)",
                            "border: 1px solid red red"}) {
        // Adds the CSS text to any failure message inside the loop, which would otherwise not tell
        // the inputs apart.
        SCOPED_TRACE(css);
        CssParse parse;
        // Makes sure the parser really marked the declaration as undefined. A declaration that
        // parsed and was then ignored would also leave the style unchanged.
        ASSERT_EQ(parse.declaration(css).type, ORV_CSS_PROPERTY__UNDEF);
        ResolvedStyle s = seeded_style();
        apply_css(css, s, env);
        expect_same_style(seeded_style(), s);
    }
}

TEST(DeclarationApplyDispatch, MissingDeclarationOrRecordIsTolerated) {
    ResolvedStyle s = seeded_style();
    char use[2] = {0, 0};
    // Called directly, since CSS text cannot produce a null declaration. The second null is the
    // parent, and the last three numbers are the font size and the viewport sides.
    orvaneui::detail::apply_lexbor_declaration(nullptr, s, nullptr, true, use, 16, 800, 600);

    lxb_css_rule_declaration_t bare{};
    // These ids cover a single colour, a four-sided length, a four-sided colour, a list and a
    // shorthand, which read differently shaped values.
    for (std::uintptr_t id : {std::uintptr_t{ORV_CSS_PROPERTY_COLOR}, std::uintptr_t{ORV_CSS_PROPERTY_MARGIN},
                              std::uintptr_t{ORV_CSS_PROPERTY_BORDER_COLOR},
                              std::uintptr_t{ORV_CSS_PROPERTY_BOX_SHADOW}, std::uintptr_t{ORV_CSS_PROPERTY_FONT}}) {
        bare.type = id;
        // The type promises a value but the pointer is null, so the converter has to test it
        // before reading.
        bare.u.user = nullptr;
        orvaneui::detail::apply_lexbor_declaration(&bare, s, nullptr, true, use, 16, 800, 600);
    }
    expect_same_style(seeded_style(), s);
    // Nothing was converted, so neither viewport mark may be set.
    EXPECT_EQ(use[0], 0);
    EXPECT_EQ(use[1], 0);
}

// The type is used to look up a handler, so an id past the table's end must be refused before the
// lookup.
TEST(DeclarationApplyDispatch, IdsBeyondTheTableAreIgnored) {
    // A record that would set a colour if its id were read as color.
    CssParse parse;
    const orvaneui::test::CssDeclaration color = parse.declaration("color: red");
    ASSERT_EQ(color.type, ORV_CSS_PROPERTY_COLOR);
    // A shallow copy lets the loop change the type without touching the parsed rule. The value
    // pointer is still shared, so the parse object has to outlive the copy.
    lxb_css_rule_declaration_t copy = *color.rule;
    // The ids are the first one past the end, one further out, and the largest possible. Read as a
    // signed number the last would be -1 and slip past a check of the upper bound alone.
    for (std::uintptr_t id : {std::uintptr_t{ORV_CSS_PROPERTY__LAST_ENTRY}, std::uintptr_t{200},
                              ~std::uintptr_t{0}}) {
        copy.type = id;
        ResolvedStyle s = seeded_style();
        orvaneui::detail::apply_lexbor_declaration(&copy, s, nullptr, true, nullptr, 16, 800, 600);
        expect_same_style(seeded_style(), s);
    }
}

// One declaration with the two marks it should leave: 1 if the result depends on that side of the
// viewport, 0 if not.
struct ViewportCase {
    const char* css;
    char width_used;
    char height_used;
};

// vi counts as width and vb as height. vmin and vmax set both marks, because a change to either
// side can alter which one is smaller or larger. A declaration with several lengths collects the
// marks of all of them, as "gap: 1vw 1vh" does. em and rem set none.
const ViewportCase kViewportUse[] = {
    {"width: 50vw", 1, 0},
    {"height: 10vh", 0, 1},
    {"margin: 10vmin", 1, 1},
    {"padding-top: 2vb", 0, 1},
    {"line-height: 2vi", 1, 0},
    {"letter-spacing: 1vmax", 1, 1},
    {"gap: 1vw 1vh", 1, 1},
    {"border: 1vh solid", 0, 1},
    {"border-top-width: 1vw", 1, 0},
    {"font-size: 5vw", 1, 0},
    {"font-size: 2em", 0, 0},
    {"margin: 1px 2rem", 0, 0},
    // Insets, shadows and transforms record theirs too: a resize resolves them again.
    {"left: 10vw", 1, 0},
    {"box-shadow: 1vw 1vh", 1, 1},
    {"transform: translate(10vw, 10vh)", 1, 1},
    {"transform-origin: 10vw 10vh", 1, 1},
};

TEST(DeclarationApplyDispatch, ViewportUseMarks) {
    for (const ViewportCase& k : kViewportUse) {
        SCOPED_TRACE(k.css);
        // Zeroed for each row, so a mark left by the row before cannot make this one pass.
        char use[2] = {0, 0};
        ApplyEnv env;
        env.viewport_use = use;
        ResolvedStyle s = seeded_style();
        apply_css(k.css, s, env);
        EXPECT_EQ(use[0], k.width_used);
        EXPECT_EQ(use[1], k.height_used);
    }
}

TEST(DeclarationApplyDispatch, ViewportUnitsAgainstTheViewportGiven) {
    char use[2] = {0, 0};
    ApplyEnv env;
    env.viewport_width = 800;
    env.viewport_height = 0;
    env.viewport_use = use;
    ResolvedStyle s = seeded_style();
    // 50vw of 800 is 400. 10vh has no height to work with, so the top margin keeps its seeded 7,
    // but the mark still records that the declaration depends on the height.
    apply_css("margin-top: 10vh; width: 50vw", s, env);
    EXPECT_EQ(s.computed.margin_top, 7) << "a viewport side of 0 does not convert";
    EXPECT_EQ(s.computed.width, 400);
    EXPECT_EQ(use[0], 1);
    EXPECT_EQ(use[1], 1) << "the height mark is made even though the height is 0";
}

// The first layer is written to the flat animated fields. With more than one layer the whole list,
// first layer included, is also kept in box_shadows.
TEST(DeclarationApplyDispatch, BoxShadowLayers) {
    ResolvedStyle s = seeded_style();
    apply_css("box-shadow: 2px 2px 4px red, inset 0 0 1px blue", s);
    ResolvedStyle expected = seeded_style();
    expected.animated.box_shadow_color = kRed;
    expected.animated.box_shadow_x = 2;
    expected.animated.box_shadow_y = 2;
    expected.animated.box_shadow_blur = 4;
    expected.animated.box_shadow_spread = 0;
    expected.animated.box_shadow_inset = 0;
    // Only the number of layers is set up here; the colours, blur and inset flag of the real list
    // are checked one by one below.
    expected.box_shadows = std::make_shared<const std::vector<BoxShadowLayer>>(2);
    expect_same_style(expected, s);
    // The list is dereferenced next, so the test has to stop here if it is missing.
    ASSERT_TRUE(s.box_shadows);
    const BoxShadowLayer& second = (*s.box_shadows)[1];
    EXPECT_EQ(second.color, kBlue);
    EXPECT_EQ(second.blur, 1);
    EXPECT_EQ(second.inset, 1);
    EXPECT_EQ((*s.box_shadows)[0].color, kRed);
}

// A shadow whose offsets do not convert is dropped completely, which leaves the same zeros as
// none. An unconvertible blur only becomes 0 and the shadow stays, as in "1em 1em 1in" with
// offsets of 16. That row names no colour and so gets the text colour. inherit keeps the old
// fields.
const ApplyCase kBoxShadows[] = {
    APPLY_CASE("box-shadow: 1px 1px red", a.box_shadow_color = kRed; a.box_shadow_x = 1; a.box_shadow_y = 1;
               a.box_shadow_blur = 0; a.box_shadow_spread = 0; a.box_shadow_inset = 0),
    APPLY_CASE("box-shadow: 1in 1in", a.box_shadow_color = 0; a.box_shadow_x = 0; a.box_shadow_y = 0;
               a.box_shadow_blur = 0; a.box_shadow_spread = 0; a.box_shadow_inset = 0),
    APPLY_CASE("box-shadow: 1em 1em 1in", a.box_shadow_color = kText; a.box_shadow_x = 16; a.box_shadow_y = 16;
               a.box_shadow_blur = 0; a.box_shadow_spread = 0; a.box_shadow_inset = 0),
    APPLY_CASE("box-shadow: none", a.box_shadow_color = 0; a.box_shadow_x = 0; a.box_shadow_y = 0;
               a.box_shadow_blur = 0; a.box_shadow_spread = 0; a.box_shadow_inset = 0),
    APPLY_UNCHANGED("box-shadow: inherit"),
};

TEST(DeclarationApplyDispatch, BoxShadowFirstLayer) { run_apply_cases(kBoxShadows); }

// Any of these declarations has to drop a list set earlier, even inherit, which leaves the flat
// fields alone. A single layer fits in those fields and needs no list.
TEST(DeclarationApplyDispatch, BoxShadowReleasesTheOldList) {
    for (const char* css : {"box-shadow: inherit", "box-shadow: 1px 1px red", "box-shadow: none"}) {
        SCOPED_TRACE(css);
        ResolvedStyle s = seeded_style();
        apply_css("box-shadow: 1px 1px red, 2px 2px blue", s);
        ASSERT_TRUE(s.box_shadows);
        // Both styles now point to the same list. Applying the next declaration must let go of the
        // pointer in s and not empty the list itself, or the copy would lose its two layers.
        const ResolvedStyle shared = s; // a copy keeps its list
        apply_css(css, s);
        EXPECT_FALSE(s.box_shadows);
        ASSERT_TRUE(shared.box_shadows);
        EXPECT_EQ(shared.box_shadows->size(), 2u);
    }
}

TEST(DeclarationApplyDispatch, Transforms) {
    ResolvedStyle s = seeded_style();
    // Pixels and percentages have separate fields, so the 50% ends up in translate_y_percent and
    // translate_y is 0. A single scale number applies to both axes, and the angle is stored in
    // radians.
    apply_css("transform: translate(10px, 50%) scale(2) rotate(90deg)", s);
    EXPECT_FLOAT_EQ(s.animated.translate_x, 10);
    EXPECT_FLOAT_EQ(s.animated.translate_y, 0);
    EXPECT_FLOAT_EQ(s.animated.translate_x_percent, 0);
    EXPECT_FLOAT_EQ(s.animated.translate_y_percent, 50);
    EXPECT_FLOAT_EQ(s.animated.scale_x, 2);
    EXPECT_FLOAT_EQ(s.animated.scale_y, 2);
    EXPECT_NEAR(s.animated.rotate, std::numbers::pi / 2, 1e-6);
    EXPECT_FLOAT_EQ(s.animated.origin_x, 9) << "the origin is its own property";

    // Applied on top of the transform above, so none has to undo it. Scale goes back to 1 and not
    // 0, which would shrink the element to nothing.
    apply_css("transform: none", s);
    EXPECT_FLOAT_EQ(s.animated.translate_x, 0);
    EXPECT_FLOAT_EQ(s.animated.translate_y_percent, 0);
    EXPECT_FLOAT_EQ(s.animated.scale_x, 1);
    EXPECT_FLOAT_EQ(s.animated.rotate, 0);

    s = seeded_style();
    // With font size 10, 1em is 10 pixels and not the 16 of the default.
    apply_css("transform: translate(1em)", s, ApplyEnv{.font_size = 10});
    EXPECT_FLOAT_EQ(s.animated.translate_x, 10);
}

// Each axis has a pixel and a percent field, and writing one zeroes the other. Without that a
// seeded value could survive next to the new one. 2em is 2 x 16 = 32.
const ApplyCase kTransformOrigins[] = {
    APPLY_CASE("transform-origin: 10px 50%", a.origin_x = 10; a.origin_x_percent = 0; a.origin_y = 0;
               a.origin_y_percent = 50),
    APPLY_CASE("transform-origin: 2em 3px", a.origin_x = 32; a.origin_x_percent = 0; a.origin_y = 3;
               a.origin_y_percent = 0),
};

TEST(DeclarationApplyDispatch, TransformOrigin) { run_apply_cases(kTransformOrigins); }

TEST(DeclarationApplyDispatch, BackgroundGradients) {
    ASSERT_TRUE(grammar_parses("background-image: linear-gradient(red, blue)"));

    ResolvedStyle s = seeded_style();
    apply_css("background-image: linear-gradient(red, blue)", s);
    // The kinds are 0 for no gradient, 1 for linear and 2 for radial.
    EXPECT_EQ(int(s.animated.gradient_kind), 1);
    // No direction was given, so the CSS default of top to bottom applies, which is 180 degrees.
    EXPECT_EQ(s.animated.gradient_angle, 180);
    EXPECT_EQ(s.animated.gradient_start_color, kRed);
    EXPECT_EQ(s.animated.gradient_end_color, kBlue);
    EXPECT_EQ(s.animated.gradient_radius, 100);
    // Two stops fit in the start and end colours. A separate stop list is made only when there are
    // more, as with the three stops of the radial gradient below.
    EXPECT_FALSE(s.gradient_stops);
    EXPECT_FALSE(s.background_layers);
    EXPECT_EQ(s.animated.background_color, 0x445566ffu) << "background-image has no colour part";

    // The radial (bottom) layer fills the fields, the linear one is a layer.
    s = seeded_style();
    apply_css("background: linear-gradient(red, blue), radial-gradient(blue, red, blue) white", s);
    // The colour comes after the last layer in the shorthand and goes to background_color, apart
    // from the gradients.
    EXPECT_EQ(s.animated.background_color, 0xffffffffu);
    EXPECT_EQ(int(s.animated.gradient_kind), 2);
    EXPECT_EQ(s.animated.gradient_start_color, kBlue);
    ASSERT_TRUE(s.gradient_stops);
    EXPECT_EQ(s.gradient_stops->size(), 3u);
    ASSERT_TRUE(s.background_layers);
    ASSERT_EQ(s.background_layers->size(), 1u);
    EXPECT_EQ(int((*s.background_layers)[0].kind), 1);
    // An extra layer has no start and end fields of the style to use, so it keeps even two stops
    // in its own list.
    EXPECT_EQ((*s.background_layers)[0].stops.size(), 2u);

    // Two fading linear layers are a grid pattern, not layers.
    s = seeded_style();
    apply_css("background-image: linear-gradient(rgba(0, 0, 0, 0.2) 1px, transparent 1px), "
              "linear-gradient(90deg, rgba(0, 0, 0, 0.2) 1px, transparent 1px)",
              s);
    // An alpha of 0.2 is 0.2 x 255 = 51, which is 0x33.
    EXPECT_EQ(s.animated.grid_pattern_color, 0x00000033u);
    EXPECT_FALSE(s.background_layers);

    // A plain colour clears the gradient.
    s = seeded_style();
    // Three stops are used so that a stop list exists before the second declaration, which has to
    // release it as well as reset the kind.
    apply_css("background: linear-gradient(red, blue, red); background: red", s);
    EXPECT_EQ(int(s.animated.gradient_kind), 0);
    EXPECT_FALSE(s.gradient_stops);
    EXPECT_EQ(s.animated.background_color, kRed);
}

TEST(DeclarationApplyDispatch, Animations) {
    ASSERT_TRUE(grammar_parses("animation: spin 2s"));

    ResolvedStyle s = seeded_style();
    // The shorthand resets what it does not name: the seeded duration of 3 becomes 2, and count,
    // delay, timing and play state get their initial values.
    apply_css("animation: spin 2s", s);
    // The style stores a hash of the name and not its text, so the expected value comes from the
    // same hash function.
    EXPECT_EQ(s.animation.name_hash, orvaneui::detail::animation_name_hash("spin"));
    EXPECT_EQ(s.animation.has_name, 1);
    EXPECT_FLOAT_EQ(s.animation.duration, 2);
    EXPECT_FLOAT_EQ(s.animation.iteration_count, 1);
    EXPECT_FLOAT_EQ(s.animation.delay, 0);
    EXPECT_EQ(int(s.animation.timing), 0);
    EXPECT_EQ(s.animation.paused, 0);

    s = seeded_style();
    // none clears both the hash and has_name.
    apply_css("animation-name: none", s);
    EXPECT_EQ(s.animation.name_hash, 0u);
    EXPECT_EQ(s.animation.has_name, 0);
    EXPECT_FLOAT_EQ(s.animation.duration, 3) << "a longhand writes its own field only";

    s = seeded_style();
    // All the longhands are applied to one style in a row, so one that reset its neighbours would
    // show up in the checks below.
    apply_css("animation-name: pulse; animation-duration: 1.5s; animation-delay: -1s; "
              "animation-iteration-count: infinite; animation-timing-function: linear; "
              "animation-direction: alternate; animation-fill-mode: both; animation-play-state: running",
              s);
    EXPECT_EQ(s.animation.name_hash, orvaneui::detail::animation_name_hash("pulse"));
    EXPECT_FLOAT_EQ(s.animation.duration, 1.5f);
    EXPECT_FLOAT_EQ(s.animation.delay, -1);
    // infinite is stored as a count of 0.
    EXPECT_FLOAT_EQ(s.animation.iteration_count, 0);
    EXPECT_EQ(int(s.animation.timing), 1);
    EXPECT_EQ(int(s.animation.direction), 2);
    EXPECT_EQ(int(s.animation.fill_mode), 3);
    EXPECT_EQ(s.animation.paused, 0);
}

} // namespace
