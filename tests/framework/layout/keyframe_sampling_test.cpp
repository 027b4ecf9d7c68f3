// Keyframe sampling on documents with real @keyframes rules: interpolated
// transforms and opacity, colours that switch at their offsets, tolerances.
#include "layout/keyframe_sampling.hpp"

#include "support/layout_fixture.hpp"
#include "document/block_helpers.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using KeyframeSampling = test::LaidOutDocument;

// The position within a pair of steps sets the blend. 0.25 lies halfway between 0 and 50%, so
// scale goes from 1 to 3 and gives 2, and opacity from 1 to 0 gives 0.5. 0.75 lies halfway between
// 3 and 2 and gives 2.5; reading scale_y there also shows that a single scale value sets both
// axes.
TEST_F(KeyframeSampling, ScaleAndOpacityMoveBetweenSteps) {
    load("<style>@keyframes grow{from{transform:scale(1);opacity:1}50%{transform:scale(3);opacity:0}"
         "to{transform:scale(2);opacity:.5}}#a{animation:grow 1s linear}</style><div id=a></div>");
    const int a = index("a");
    EXPECT_FLOAT_EQ(sample_keyframes(doc(), a, 0.25f).scale_x, 2.0f);
    EXPECT_FLOAT_EQ(sample_keyframes(doc(), a, 0.25f).opacity, 0.5f);
    EXPECT_FLOAT_EQ(sample_keyframes(doc(), a, 0.75f).scale_y, 2.5f);
    EXPECT_FLOAT_EQ(sample_keyframes(doc(), a, 0.5f).scale_x, 3.0f);
    EXPECT_FLOAT_EQ(sample_keyframes(doc(), a, 1.0f).scale_x, 2.0f);
    // Past the last step: the last step's style.
    EXPECT_FLOAT_EQ(sample_keyframes(doc(), a, 1.5f).opacity, 0.5f);
}

// A colour is held, not blended, until the next step's offset, so even 0.999 still gives red.
TEST_F(KeyframeSampling, ColoursSwitchAtTheirOffsets) {
    load("<style>@keyframes tint{0%{background-color:#ff0000}100%{background-color:#0000ff}}"
         "#a{animation:tint 1s}</style><div id=a></div>");
    const int a = index("a");
    EXPECT_EQ(sample_keyframes(doc(), a, 0.5f).background_color, 0xff0000ffu);
    EXPECT_EQ(sample_keyframes(doc(), a, 0.999f).background_color, 0xff0000ffu);
    // Just short of the last offset, yet it counts as reached. The tolerance is thus at least
    // about 5e-7 and, by the line above, below 0.001.
    EXPECT_EQ(sample_keyframes(doc(), a, 1.0f - 5e-7f).background_color, 0x0000ffffu);
}

// Step bodies are written with blanks and comments before the first
// declaration as often as without; each form applies the same values.
TEST_F(KeyframeSampling, StepBodiesMayStartWithBlanksOrComments) {
    const char* const bodies[] = {"opacity:.5;background-color:#ff0000", " opacity: .5; background-color: #ff0000 ",
                                  "\n  opacity: .5;\n  background-color: #ff0000;\n",
                                  "/* start */ opacity:.5; background-color:#ff0000"};
    for (const char* body : bodies) {
        load(std::string("<style>@keyframes k{0%{") + body + "}100%{opacity:1}}#a{animation:k 1s}</style><div id=a></div>");
        const int a = index("a");
        // Sampled at 0, where the step's own opacity applies unblended; halfway to the closing
        // step's 1 it would be 0.75.
        EXPECT_FLOAT_EQ(sample_keyframes(doc(), a, 0.0f).opacity, 0.5f) << body;
        // The closing step sets no colour, so the red can only come from the body under test.
        EXPECT_EQ(sample_keyframes(doc(), a, 0.5f).background_color, 0xff0000ffu) << body;
    }
}

// With no step at 0 the base style stands in for it: opacity 1 there and 0 at 50% give 0.5 at
// 0.25.
TEST_F(KeyframeSampling, StepsBeforeTheFirstOffsetStartFromTheBase) {
    load("<style>@keyframes late{50%{opacity:0}}#a{animation:late 1s;opacity:1}</style><div id=a></div>");
    const int a = index("a");
    EXPECT_FLOAT_EQ(sample_keyframes(doc(), a, 0.25f).opacity, 0.5f);
    EXPECT_FLOAT_EQ(sample_keyframes(doc(), a, 0.0f).opacity, 1.0f);
}

// Covers an animation whose name has no rule, a block with no animation and a null keyframe. The
// opacity of .3 makes the base of #a differ from a default style, so returning a default would
// fail.
TEST_F(KeyframeSampling, WithoutKeyframesTheBaseStyle) {
    load("<style>#a{animation:missing 1s;opacity:.3}</style><div id=a></div><div id=b></div>");
    EXPECT_EQ(sample_keyframes(doc(), index("a"), 0.5f), detail::base_animated(doc(), block("a")));
    EXPECT_EQ(sample_keyframes(doc(), index("b"), 0.5f), detail::base_animated(doc(), block("b")));
    EXPECT_EQ(animated_at_keyframe(doc(), index("a"), nullptr), detail::base_animated(doc(), block("a")));
}

// `from` keeps its defaults, with scale and opacity 1 and the offsets 0, so halfway scale_x is (1
// + 3) / 2 = 2. Colour and origin are taken from `from` although `to` sets both.
TEST(InterpolateAnimated, MovesTransformsAndOpacityOnly) {
    detail::AnimatedStyle from, to;
    to.translate_x = 10;
    to.translate_y_percent = 50;
    to.scale_x = 3;
    to.rotate = 1;
    to.opacity = 0;
    to.color = 0x11223344u;
    to.origin_x = 9;
    const detail::AnimatedStyle mid = interpolate_animated(from, to, 0.5f);
    EXPECT_FLOAT_EQ(mid.translate_x, 5);
    EXPECT_FLOAT_EQ(mid.translate_y_percent, 25);
    EXPECT_FLOAT_EQ(mid.scale_x, 2);
    EXPECT_FLOAT_EQ(mid.scale_y, 1);
    EXPECT_FLOAT_EQ(mid.rotate, 0.5f);
    EXPECT_FLOAT_EQ(mid.opacity, 0.5f);
    EXPECT_EQ(mid.color, from.color);
    EXPECT_FLOAT_EQ(mid.origin_x, 0);
}

} // namespace
} // namespace orvaneui
