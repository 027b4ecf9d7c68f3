// Animation records converted into ResolvedStyle::CssAnimation. The records
// are built here in the shape the animation parsers store them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "css/compute/animation_conversion.hpp"
#include "support/css_parse_fixture.hpp"

namespace {

using namespace orvaneui::detail;
using Animation = ResolvedStyle::CssAnimation;

// The record points at the caller's characters without copying them, so `name` must outlive it;
// the tests pass string literals. An empty string still sets name_set, with length 0, which
// differs from passing null.
lxb_css_property_animation_t record(const char* name = nullptr) {
    lxb_css_property_animation_t r{};
    r.iteration_count = 1; // as the row's create sets it
    if (name != nullptr) {
        r.name.data = reinterpret_cast<lxb_char_t*>(const_cast<char*>(name));
        r.name.length = std::strlen(name);
        r.name_set = 1;
    }
    return r;
}

// Settings that a declaration must overwrite or keep.
Animation earlier() {
    // The values differ from the zeros a reset leaves behind, so a field that was not written
    // shows up as 77, 9, 2 or 1.
    Animation a;
    a.name_hash = 77;
    a.has_name = 1;
    a.duration = 9;
    a.delay = 9;
    a.iteration_count = 9;
    a.timing = Animation::Timing(2);
    a.direction = Animation::Direction(2);
    a.fill_mode = Animation::FillMode(2);
    a.paused = 1;
    return a;
}

TEST(AnimationConversion, Shorthand) {
    // animation: spin 2s linear infinite
    lxb_css_property_animation_t r = record("spin");
    r.duration = 2;
    r.timing = 1;
    // A count of 0 is how an infinite animation is recorded, and it is stored as 0 too.
    r.iteration_count = 0;
    Animation a = earlier();
    animation_from_lexbor(r, a);
    EXPECT_EQ(a.name_hash, 0x0914d819u); // FNV-1a 32 of "spin"
    EXPECT_EQ(a.has_name, 1);
    EXPECT_TRUE(a.runs());
    EXPECT_EQ(a.duration, 2.0f);
    // The record leaves the delay, direction, fill mode and play state at zero, and the shorthand
    // writes those zeros over the earlier 9, 2, 2 and 1.
    EXPECT_EQ(a.delay, 0.0f);
    EXPECT_EQ(a.iteration_count, 0.0f);
    EXPECT_EQ(int(a.timing), 1);
    EXPECT_EQ(int(a.direction), 0);
    EXPECT_EQ(int(a.fill_mode), 0);
    EXPECT_EQ(a.paused, 0);
}

// An omitted count arrives as the 1 that record() sets, so it stays distinct from the 0 used for
// infinite.
TEST(AnimationConversion, ShorthandKeepsTheCountOfOne) {
    // animation: spin 2s
    lxb_css_property_animation_t r = record("spin");
    r.duration = 2;
    Animation a;
    animation_from_lexbor(r, a);
    EXPECT_EQ(a.iteration_count, 1.0f);
}

// Negative durations and counts become 0, while a negative delay is kept because CSS lets an
// animation start part-way through. Codes past the end fall back to 0: timing 7 and direction 4
// do, whereas the second half shows that 6 and 3 are still accepted. Only play state 1 pauses; 2
// does not.
TEST(AnimationConversion, ShorthandClampsAndFallsBack) {
    lxb_css_property_animation_t r = record("fade");
    r.duration = -1;
    r.delay = -2.5;
    r.iteration_count = -3;
    r.timing = 7;
    r.direction = 4;
    r.fill_mode = 3;
    r.play_state = 2;
    Animation a = earlier();
    animation_from_lexbor(r, a);
    EXPECT_EQ(a.name_hash, 0xf16d8413u);
    EXPECT_EQ(a.duration, 0.0f);
    EXPECT_EQ(a.delay, -2.5f);
    EXPECT_EQ(a.iteration_count, 0.0f);
    EXPECT_EQ(int(a.timing), 0);
    EXPECT_EQ(int(a.direction), 0);
    EXPECT_EQ(int(a.fill_mode), 3);
    EXPECT_EQ(a.paused, 0);
    r.play_state = 1;
    r.timing = 6;
    r.direction = 3;
    // The second call runs over the first one's result, so the new values must replace the
    // fallbacks just stored.
    animation_from_lexbor(r, a);
    EXPECT_EQ(a.paused, 1);
    EXPECT_EQ(int(a.timing), 6);
    EXPECT_EQ(int(a.direction), 3);
}

TEST(AnimationConversion, ShorthandWithoutNameKeepsTheName) {
    // The first record has no name at all, the second has its flag set on a name of length 0; both
    // must leave the earlier name in place.
    for (lxb_css_property_animation_t r : {record(), record("")}) {
        Animation a = earlier();
        animation_from_lexbor(r, a);
        EXPECT_EQ(a.name_hash, 77u);
        EXPECT_EQ(a.has_name, 1);
    }
    // A name string with the flag cleared (animation: fade none) is no name.
    lxb_css_property_animation_t r = record("fade");
    r.name_set = 0;
    Animation a = earlier();
    animation_from_lexbor(r, a);
    EXPECT_EQ(a.name_hash, 77u);
}

// A hash of 0 is what `animation-name: none` leaves, so a real name that hashes to 0 is moved to 1
// to stay distinguishable from no name.
TEST(AnimationConversion, HashOfZeroIsStoredAsOne) {
    Animation a;
    animation_from_lexbor(record("+!=yG"), a); // FNV-1a 32 is 0
    EXPECT_EQ(a.name_hash, 1u);
    EXPECT_EQ(a.has_name, 1);
}

// One record with all its fields filled is applied under each longhand id in turn. Comparing the
// whole Animation shows that an id writes its own field and leaves the others as earlier() set
// them, and that an unrelated id such as box-shadow changes nothing.
TEST(AnimationConversion, Longhands) {
    lxb_css_property_animation_t r = record("my anim");
    r.duration = -4;
    r.delay = -1;
    r.iteration_count = -1;
    r.timing = 3;
    r.direction = 1;
    r.fill_mode = 2;
    r.play_state = 1;

    struct Case {
        std::uintptr_t id;
        Animation want;
    };
    // Builds an expected value as earlier() plus a single change, so each row names only the field
    // its property may touch.
    auto with = [](auto change) {
        Animation a = earlier();
        change(a);
        return a;
    };
    const Case cases[] = {
        {ORV_CSS_PROPERTY_ANIMATION_NAME,
         with([](Animation& a) { a.name_hash = 0xf8d326b4u; })},
        {ORV_CSS_PROPERTY_ANIMATION_DURATION, with([](Animation& a) { a.duration = 0; })},
        {ORV_CSS_PROPERTY_ANIMATION_DELAY, with([](Animation& a) { a.delay = -1; })},
        {ORV_CSS_PROPERTY_ANIMATION_ITERATION_COUNT,
         with([](Animation& a) { a.iteration_count = 0; })},
        {ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION, with([](Animation& a) { a.timing = Animation::Timing(3); })},
        {ORV_CSS_PROPERTY_ANIMATION_DIRECTION, with([](Animation& a) { a.direction = Animation::Direction(1); })},
        {ORV_CSS_PROPERTY_ANIMATION_FILL_MODE, with([](Animation& a) { a.fill_mode = Animation::FillMode(2); })},
        {ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE, with([](Animation& a) { a.paused = 1; })},
        {ORV_CSS_PROPERTY_BOX_SHADOW, earlier()},
    };
    for (const Case& c : cases) {
        Animation a = earlier();
        apply_animation_property(c.id, r, a);
        EXPECT_EQ(a, c.want) << c.id;
    }

    // The shorthand id goes through the same entry point but takes the whole record, with the same
    // clamping: duration -4 and count -1 both end as 0.
    Animation shorthand = earlier();
    apply_animation_property(ORV_CSS_PROPERTY_ANIMATION, r, shorthand);
    EXPECT_EQ(shorthand.duration, 0.0f);
    EXPECT_EQ(shorthand.iteration_count, 0.0f);
    EXPECT_EQ(shorthand.name_hash, 0xf8d326b4u);
}

TEST(AnimationConversion, LonghandOutOfRangeCodes) {
    lxb_css_property_animation_t r = record();
    r.timing = 100;
    r.direction = 100;
    r.fill_mode = 100;
    r.play_state = 100;
    Animation a = earlier();
    // All four ids act on the same Animation, each resetting its own field from the earlier 2 or 1
    // to 0.
    for (std::uintptr_t id : {ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION,
                              ORV_CSS_PROPERTY_ANIMATION_DIRECTION,
                              ORV_CSS_PROPERTY_ANIMATION_FILL_MODE,
                              ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE}) {
        apply_animation_property(id, r, a);
    }
    EXPECT_EQ(int(a.timing), 0);
    EXPECT_EQ(int(a.direction), 0);
    EXPECT_EQ(int(a.fill_mode), 0);
    EXPECT_EQ(a.paused, 0);
}

// Here a missing name is a statement of its own and clears the stored one, unlike in the
// shorthand, where it keeps the earlier name. The duration of 9 survives, yet runs() is false
// without a name.
TEST(AnimationConversion, NameLonghandWithoutNameClearsIt) {
    // animation-name: none
    Animation a = earlier();
    apply_animation_property(ORV_CSS_PROPERTY_ANIMATION_NAME, record(), a);
    EXPECT_EQ(a.name_hash, 0u);
    EXPECT_EQ(a.has_name, 0);
    EXPECT_FALSE(a.runs());
    EXPECT_EQ(a.duration, 9.0f);
}

// The same rules over values that lexbor's declaration parser produced.
class ParsedAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a parser that does not
        // know these properties is reported here once.
        ASSERT_EQ(css_.declaration("animation-duration: 1s").type, ORV_CSS_PROPERTY_ANIMATION_DURATION);
    }

    // Applies `text` over the settings of earlier().
    Animation apply(const std::string& text) {
        const orvaneui::test::CssDeclaration d = css_.declaration(text);
        // These are EXPECTs because an ASSERT cannot be used in a function that returns a value.
        // The range check relies on the animation ids being contiguous, from the shorthand up to
        // play-state.
        EXPECT_GE(d.type, ORV_CSS_PROPERTY_ANIMATION) << text;
        EXPECT_LE(d.type, ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE) << text;
        Animation a = earlier();
        // The value may be read as an animation record only when the type says it is one;
        // otherwise the settings of earlier() are returned unchanged.
        if (d.type >= ORV_CSS_PROPERTY_ANIMATION &&
            d.type <= ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE) {
            apply_animation_property(d.type, d.as<lxb_css_property_animation_t>(), a);
        }
        return a;
    }

    orvaneui::test::CssParse css_;
};

TEST_F(ParsedAnimation, Shorthand) {
    const Animation a = apply("animation: spin 2s linear infinite");
    EXPECT_EQ(a.name_hash, 0x0914d819u);
    EXPECT_EQ(a.has_name, 1);
    EXPECT_EQ(a.duration, 2.0f);
    EXPECT_EQ(int(a.timing), 1);
    EXPECT_EQ(a.iteration_count, 0.0f);
    EXPECT_EQ(a.paused, 0);

    EXPECT_EQ(apply("animation: spin 2s").iteration_count, 1.0f);
    // Times are stored in seconds, and their order decides their meaning: the first, 500ms, is the
    // duration 0.5, the second, -1s, the delay.
    const Animation delayed = apply("animation: 500ms -1s fade alternate both paused");
    EXPECT_EQ(delayed.duration, 0.5f);
    EXPECT_EQ(delayed.delay, -1.0f);
    EXPECT_EQ(delayed.name_hash, 0xf16d8413u);
    EXPECT_EQ(int(delayed.direction), 2);
    EXPECT_EQ(int(delayed.fill_mode), 3);
    EXPECT_EQ(delayed.paused, 1);

    const Animation none = apply("animation: none");
    EXPECT_EQ(none.name_hash, 77u); // no name given: the earlier one stays
    // The other settings are still reset, here from the 2 of earlier().
    EXPECT_EQ(int(none.fill_mode), 0);
}

TEST_F(ParsedAnimation, Longhands) {
    EXPECT_EQ(apply("animation-iteration-count: -1").iteration_count, 0.0f);
    EXPECT_EQ(apply("animation-iteration-count: 2.5").iteration_count, 2.5f);
    EXPECT_EQ(apply("animation-duration: 250ms").duration, 0.25f);
    EXPECT_EQ(apply("animation-delay: -2s").delay, -2.0f);
    // step-end has the code 6, the highest timing code that the record tests above accept.
    EXPECT_EQ(int(apply("animation-timing-function: step-end").timing), 6);
    EXPECT_EQ(int(apply("animation-direction: reverse").direction), 1);
    EXPECT_EQ(int(apply("animation-fill-mode: forwards").fill_mode), 1);
    EXPECT_EQ(apply("animation-play-state: running").paused, 0);
    const Animation unnamed = apply("animation-name: none");
    EXPECT_EQ(unnamed.name_hash, 0u);
    EXPECT_EQ(unnamed.has_name, 0);
    // The quotes are not part of the hashed name: the result equals that of the plain record "my
    // anim".
    EXPECT_EQ(apply("animation-name: \"my anim\"").name_hash, 0xf8d326b4u);
}

} // namespace
