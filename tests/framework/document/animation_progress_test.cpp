/*
 * Checks the mapping from an animation's style values and a time in seconds to an eased position
 * between 0 and 1. The first tests call the easing and clamping functions directly; the rest build
 * an Animation with named() and query it through at(), which gathers the returned running flag,
 * the position and the active flag in one Answer. Running tells whether the animation still needs
 * frames, and active whether its position applies at all, so the two can differ in either
 * direction. The cases take an animation through delay, iterations and end, then cover endless and
 * paused ones.
 */
#include "document/animation_progress.hpp"

#include "document/animation_easing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace orvaneui {
namespace {

using Animation = detail::ResolvedStyle::CssAnimation;

// These raw numbers have to agree with the enums of CssAnimation, since named() casts them without
// a check.
constexpr std::uint8_t kEase = 0, kLinear = 1, kEaseIn = 2, kEaseOut = 3, kEaseInOut = 4, kStepStart = 5,
                       kStepEnd = 6;
constexpr std::uint8_t kNormal = 0, kReverse = 1, kAlternate = 2, kAlternateReverse = 3;
constexpr std::uint8_t kFillNone = 0, kForwards = 1, kBackwards = 2, kBoth = 3;

// The defaults give one linear, forward iteration without fill, so the expected progress equals
// the raw position unless a case changes something. A count of 0 means endless.
Animation named(float duration, float delay = 0, float count = 1, std::uint8_t direction = kNormal,
                std::uint8_t fill = kFillNone, std::uint8_t timing = kLinear) {
    Animation a;
    a.name_hash = 0x1234u;
    a.has_name = 1;
    a.duration = duration;
    a.delay = delay;
    a.iteration_count = count;
    a.direction = Animation::Direction(direction);
    a.fill_mode = Animation::FillMode(fill);
    a.timing = Animation::Timing(timing);
    return a;
}

struct Answer {
    bool running;
    float progress;
    bool active;
};

Answer at(const Animation& a, double seconds) {
    Answer r{};
    // -1 lies outside the valid range, so a call that returns without writing the progress fails
    // the checks that expect 0.
    r.progress = -1;
    r.running = animation_progress_at(a, seconds, r.progress, r.active);
    return r;
}

TEST(AnimationEasing, CurvesAtKnownPoints) {
    struct Case {
        std::uint8_t timing;
        float x;
        float want;
    };
    // The step curves jump at the ends: step-start is 0 only at exactly 0 and already 1 at 0.001,
    // while step-end stays 0 at 0.999 and becomes 1 at 1. Input outside the range is clamped
    // first, so -0.5 gives 0 and 1.5 gives 1.
    const Case cases[] = {
        {kLinear, 0.3f, 0.3f},       {kEase, 0.5f, 0.8024f},      {kEaseIn, 0.5f, 0.3153f},
        {kEaseOut, 0.5f, 0.6847f},   {kEaseInOut, 0.5f, 0.5f},    {kEaseInOut, 0.25f, 0.1291f},
        {kEase, 0.0f, 0.0f},         {kEase, 1.0f, 1.0f},         {kStepStart, 0.0f, 0.0f},
        {kStepStart, 0.001f, 1.0f},  {kStepEnd, 0.999f, 0.0f},    {kStepEnd, 1.0f, 1.0f},
        {kLinear, -0.5f, 0.0f},      {kLinear, 1.5f, 1.0f},       {9, 0.5f, 0.8024f}, // unknown: ease
    };
    for (const Case& c : cases) {
        // The int cast makes the failure message show a number, because a uint8_t would be
        // streamed as a character.
        EXPECT_NEAR(ease_animation_progress(c.timing, c.x), c.want, 2e-3f) << int(c.timing) << " at " << c.x;
    }
}

TEST(AnimationEasing, ClampTreatsNanAsZero) {
    // NaN compares false with everything, so a clamp made of ordinary comparisons could hand it
    // through.
    EXPECT_EQ(clamp01(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(clamp01(-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(clamp01(std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ(clamp01(0.25f), 0.25f);
    EXPECT_EQ(ease_animation_progress(kEase, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(AnimationProgress, NothingWithoutANameOrADuration) {
    // Each of the four lacks one requirement: the name flag, a non-zero name hash, or a duration
    // above zero.
    Animation a = named(1);
    a.has_name = 0;
    Animation b = named(1);
    b.name_hash = 0;
    Animation c = named(0);
    Animation d = named(-1);
    for (const Animation& x : {a, b, c, d}) {
        const Answer r = at(x, 0.5);
        EXPECT_FALSE(r.running);
        EXPECT_FALSE(r.active);
        EXPECT_EQ(r.progress, 0.0f);
    }
}

TEST(AnimationProgress, DelayWithoutBackwardsFill) {
    // At 0.2 the delay is still going on, so frames are needed though nothing applies yet. At 1.0
    // half a second of the one-second iteration has passed, which gives 0.5.
    const Animation a = named(1, 0.5f);
    Answer r = at(a, 0.2);
    EXPECT_TRUE(r.running);
    EXPECT_FALSE(r.active);
    EXPECT_EQ(r.progress, 0.0f);
    r = at(a, 1.0);
    EXPECT_TRUE(r.running);
    EXPECT_TRUE(r.active);
    EXPECT_FLOAT_EQ(r.progress, 0.5f);
}

TEST(AnimationProgress, BackwardsFillHoldsTheFirstFrameOfTheDirection) {
    struct Case {
        std::uint8_t direction, fill;
        bool active;
        float progress;
    };
    // With a delay of 2, time 1.0 falls before the start. Both reversed directions begin at 1, so
    // a backwards fill holds 1 for them; without that fill the progress is 0 whatever the
    // direction.
    const Case cases[] = {
        {kNormal, kBackwards, true, 0.0f},  {kReverse, kBackwards, true, 1.0f},
        {kAlternate, kBoth, true, 0.0f},    {kAlternateReverse, kBoth, true, 1.0f},
        {kReverse, kForwards, false, 0.0f}, {kReverse, kFillNone, false, 0.0f},
    };
    for (const Case& c : cases) {
        const Answer r = at(named(1, 2, 1, c.direction, c.fill), 1.0);
        EXPECT_TRUE(r.running);
        EXPECT_EQ(r.active, c.active) << int(c.direction) << "/" << int(c.fill);
        EXPECT_FLOAT_EQ(r.progress, c.progress) << int(c.direction) << "/" << int(c.fill);
    }
}

TEST(AnimationProgress, DirectionsWhileRunning) {
    struct Case {
        std::uint8_t direction;
        double seconds;
        float progress;
    };
    // Time 1.25 is position 0.25 of iteration 1. Alternate mirrors odd iterations and gives 0.75,
    // alternate-reverse mirrors even ones and leaves 0.25.
    const Case cases[] = {
        {kNormal, 0.25, 0.25f},           {kNormal, 1.25, 0.25f},           {kReverse, 0.25, 0.75f},
        {kReverse, 1.25, 0.75f},          {kAlternate, 0.25, 0.25f},        {kAlternate, 1.25, 0.75f},
        {kAlternate, 2.25, 0.25f},        {kAlternateReverse, 0.25, 0.75f}, {kAlternateReverse, 1.25, 0.25f},
        {kAlternateReverse, 2.25, 0.75f},
    };
    for (const Case& c : cases) {
        const Answer r = at(named(1, 0, 3, c.direction), c.seconds);
        EXPECT_TRUE(r.running);
        EXPECT_TRUE(r.active);
        EXPECT_NEAR(r.progress, c.progress, 1e-6f) << int(c.direction) << " at " << c.seconds;
    }
}

TEST(AnimationProgress, FinishedWithForwardsFill) {
    struct Case {
        float count;
        std::uint8_t direction;
        float progress; // position in the final iteration, after mirroring
    };
    // A whole count ends at position 1.0 of its last iteration, not at 0 of the next one, and that
    // last iteration's parity decides the mirroring.
    const Case cases[] = {
        {2.5f, kAlternate, 0.5f},          // iteration 2, even
        {2.25f, kAlternate, 0.25f},        // iteration 2, even: not mirrored
        {3.25f, kAlternate, 0.75f},        // iteration 3, odd: mirrored
        {2.0f, kAlternate, 0.0f},          // 1.0 in iteration 1, odd: mirrored
        {3.0f, kAlternate, 1.0f},          // 1.0 in iteration 2
        {1.0f, kNormal, 1.0f},             {1.0f, kReverse, 0.0f},
        {2.0f, kAlternateReverse, 1.0f},   // iteration 1, odd: not mirrored
        {0.5f, kNormal, 0.5f},             // half an iteration
    };
    for (const Case& c : cases) {
        for (std::uint8_t fill : {kForwards, kBoth}) {
            const Answer r = at(named(1, 0, c.count, c.direction, fill), 100.0);
            EXPECT_FALSE(r.running);
            EXPECT_TRUE(r.active);
            EXPECT_NEAR(r.progress, c.progress, 1e-6f) << c.count << " dir " << int(c.direction);
        }
    }
}

TEST(AnimationProgress, FinishedWithoutForwardsFillStops) {
    for (std::uint8_t fill : {kFillNone, kBackwards}) {
        // The end itself no longer belongs to the run, and a backwards fill covers only the delay.
        const Answer r = at(named(1, 0, 2, kNormal, fill), 2.0); // exactly at the end
        EXPECT_FALSE(r.running);
        EXPECT_FALSE(r.active);
        EXPECT_EQ(r.progress, 0.0f);
    }
}

TEST(AnimationProgress, EasedProgress) {
    // One second of two is raw position 0.5, which ease-in maps to about 0.3153.
    const Answer r = at(named(2, 0, 1, kNormal, kFillNone, kEaseIn), 1.0);
    EXPECT_NEAR(r.progress, 0.3153f, 2e-3f);
    const Answer end = at(named(1, 0, 1, kNormal, kForwards, kStepEnd), 5.0);
    EXPECT_EQ(end.progress, 1.0f);
    const Answer start = at(named(1, 0, 1, kNormal, kFillNone, kStepStart), 0.0);
    EXPECT_EQ(start.progress, 0.0f);
}

TEST(AnimationProgress, InfiniteIterationsRunForever) {
    // At 1e300 a double can no longer hold a fraction of a second, and infinity has no position in
    // an iteration, so only the bounds are checked.
    for (double t : {0.0, 10.5, 1e6 + 0.25, 1e300, std::numeric_limits<double>::infinity()}) {
        const Answer r = at(named(1, 0, 0, kAlternate), t);
        EXPECT_TRUE(r.running) << t;
        EXPECT_TRUE(r.active) << t;
        EXPECT_GE(r.progress, 0.0f) << t;
        EXPECT_LE(r.progress, 1.0f) << t;
    }
    EXPECT_NEAR(at(named(1, 0, 0), 1e6 + 0.25).progress, 0.25f, 1e-6f);
}

TEST(AnimationProgress, PausedIsEvaluatedAtTimeZeroAndNeedsNoFrames) {
    Animation a = named(1, 0, 1, kReverse);
    a.paused = 1;
    Answer r = at(a, 0.6);
    EXPECT_FALSE(r.running);
    EXPECT_TRUE(r.active);
    EXPECT_FLOAT_EQ(r.progress, 1.0f); // position 0, reversed
    // Were time 0.6 used, the delay of 0.5 would be over and the animation active; at time 0 it is
    // still waiting.
    a.delay = 0.5f;
    r = at(a, 0.6);
    EXPECT_FALSE(r.running);
    EXPECT_FALSE(r.active);
    // A negative delay starts the animation part way in: time 0 is position 0.25, which reversed
    // gives 0.75.
    a.delay = -0.25f;
    r = at(a, 0.6);
    EXPECT_FALSE(r.running);
    EXPECT_NEAR(r.progress, 0.75f, 1e-6f);
}

} // namespace
} // namespace orvaneui
