// Value parsers of the animation shorthand and its eight longhands, through
// lexbor's declaration parser: records and text.
#include <gtest/gtest.h>

#include <string>

#include "css/grammar/animation_values.hpp"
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

using Animation = lxb_css_property_animation_t;

// The flag decides, not the text: "animation: none" leaves the name unset, while a quoted "none"
// is a real name. The copy uses the stored length instead of relying on a terminator.
std::string name_of(const Animation& a) {
    if (a.name_set != 1) return "(unset)";
    return std::string(reinterpret_cast<const char*>(a.name.data), a.name.length);
}

// Every field of the record; name "(unset)" when the name-set flag is 0.
struct Expected {
    const char* name = "(unset)";
    // Both times are in seconds, so 500ms is expected as 0.5; the delay may be negative.
    double duration = 0;
    double delay = 0;
    // 1 is the value when nothing is given, and 0 stands for infinite. A written 0 count gives the
    // same 0.
    double iterations = 1;
    // Codes: 0 ease, 1 linear, 2 ease-in, 3 ease-out, 4 ease-in-out, 5 step-start, 6 step-end.
    std::uint32_t timing = 0;
    // Codes: 0 normal, 1 reverse, 2 alternate, 3 alternate-reverse.
    std::uint32_t direction = 0;
    // Codes: 0 none, 1 forwards, 2 backwards, 3 both.
    std::uint32_t fill_mode = 0;
    // Codes: 0 running, 1 paused.
    std::uint32_t play_state = 0;
};

struct Case {
    const char* declaration;
    // The property id the declaration has to come back with; a refused value would come back as
    // #undef instead.
    std::uintptr_t row;
    Expected want;
};

// Starts an expectation from the defaults with only the name set. The builders take and return
// Expected by value, so they nest: keywords(with(named("spin"), 2, 0, 0), 1, 0, 0, 0) is spin, 2s,
// infinite, linear.
Expected named(const char* name) {
    Expected e;
    e.name = name;
    return e;
}

// Sets all three numbers at once, so a row that does not mention a count has to pass 1 to keep the
// default; 0 would mean infinite.
Expected with(Expected e, double duration, double delay, double iterations) {
    e.duration = duration;
    e.delay = delay;
    e.iterations = iterations;
    return e;
}

// Overwrites all four codes, in the order timing, direction, fill mode, play state; pass 0 for
// those the declaration leaves out.
Expected keywords(Expected e, std::uint32_t timing, std::uint32_t direction,
                  std::uint32_t fill_mode, std::uint32_t play_state) {
    e.timing = timing;
    e.direction = direction;
    e.fill_mode = fill_mode;
    e.play_state = play_state;
    return e;
}

constexpr std::uintptr_t kShort = ORV_CSS_PROPERTY_ANIMATION;

// In the shorthand the first time is the duration and the second the delay, wherever they stand. A
// unitless 0 fills a free time slot first, so in "0 0 0 fade" only the third 0 is the count,
// whereas in "2 1s" the 2 is the count at once. An unquoted none never becomes the name: "none
// fade" and "fade none" both give fade. A quoted string is always the name, even when it spells a
// keyword. Keywords and units ignore case, but names keep theirs, as in Slide-In.
const Case kAccepted[] = {
    {"animation: spin 2s linear infinite", kShort, keywords(with(named("spin"), 2, 0, 0), 1, 0, 0, 0)},
    {"animation: 500ms 1s fade", kShort, with(named("fade"), 0.5, 1, 1)},
    {"animation: 2s 3", kShort, with(Expected{}, 2, 0, 3)},
    {"animation: 0 0 0 fade", kShort, with(named("fade"), 0, 0, 0)},
    {"animation: fade", kShort, named("fade")},
    {"animation: none", kShort, Expected{}},
    {"animation: fade none", kShort, named("fade")},
    {"animation: none fade", kShort, named("fade")},
    {"animation: backwards none", kShort, keywords(Expected{}, 0, 0, 2, 0)},
    {"animation: 'my anim' 1s", kShort, with(named("my anim"), 1, 0, 1)},
    {"animation: \"none\"", kShort, named("none")},
    {"animation: \"linear\" ease-out", kShort, keywords(named("linear"), 3, 0, 0, 0)},
    {"animation: Slide-In EASE-IN-OUT", kShort, keywords(named("Slide-In"), 4, 0, 0, 0)},
    {"animation: reverse both paused 2.5 step-end", kShort,
     keywords(with(Expected{}, 0, 0, 2.5), 6, 1, 3, 1)},
    {"animation: alternate-reverse forwards running step-start x", kShort,
     keywords(named("x"), 5, 3, 1, 0)},
    // A keyword whose component is already set is taken as the name.
    {"animation: linear ease", kShort, keywords(named("ease"), 1, 0, 0, 0)},
    {"animation: infinite infinite", kShort, with(named("infinite"), 0, 0, 0)},
    {"animation: paused running", kShort, keywords(named("running"), 0, 0, 0, 1)},
    // CSS-wide keywords are names here.
    {"animation: inherit", kShort, named("inherit")},
    {"animation: -1s -250ms", kShort, with(Expected{}, -1, -0.25, 1)},
    {"animation: 1S 2MS", kShort, with(Expected{}, 1, 0.002, 1)},
    {"animation: 2 1s", kShort, with(Expected{}, 1, 0, 2)},
    {"animation-name: spin", ORV_CSS_PROPERTY_ANIMATION_NAME, named("spin")},
    {"animation-name: inherit", ORV_CSS_PROPERTY_ANIMATION_NAME, named("inherit")},
    {"animation-name: NONE", ORV_CSS_PROPERTY_ANIMATION_NAME, Expected{}},
    {"animation-name: 'a b'", ORV_CSS_PROPERTY_ANIMATION_NAME, named("a b")},
    {"animation-name: linear", ORV_CSS_PROPERTY_ANIMATION_NAME, named("linear")},
    {"animation-duration: 2s", ORV_CSS_PROPERTY_ANIMATION_DURATION, with(Expected{}, 2, 0, 1)},
    {"animation-duration: 250ms", ORV_CSS_PROPERTY_ANIMATION_DURATION, with(Expected{}, 0.25, 0, 1)},
    {"animation-duration: 0", ORV_CSS_PROPERTY_ANIMATION_DURATION, Expected{}},
    {"animation-delay: -1s", ORV_CSS_PROPERTY_ANIMATION_DELAY, with(Expected{}, 0, -1, 1)},
    {"animation-delay: 1.5s", ORV_CSS_PROPERTY_ANIMATION_DELAY, with(Expected{}, 0, 1.5, 1)},
    {"animation-timing-function: ease", ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION, Expected{}},
    {"animation-timing-function: linear", ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION,
     keywords(Expected{}, 1, 0, 0, 0)},
    {"animation-timing-function: ease-in", ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION,
     keywords(Expected{}, 2, 0, 0, 0)},
    {"animation-timing-function: ease-out", ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION,
     keywords(Expected{}, 3, 0, 0, 0)},
    {"animation-timing-function: Ease-In-Out", ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION,
     keywords(Expected{}, 4, 0, 0, 0)},
    {"animation-timing-function: step-start", ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION,
     keywords(Expected{}, 5, 0, 0, 0)},
    {"animation-timing-function: step-end", ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION,
     keywords(Expected{}, 6, 0, 0, 0)},
    {"animation-iteration-count: -1", ORV_CSS_PROPERTY_ANIMATION_ITERATION_COUNT,
     with(Expected{}, 0, 0, -1)},
    {"animation-iteration-count: 2.5", ORV_CSS_PROPERTY_ANIMATION_ITERATION_COUNT,
     with(Expected{}, 0, 0, 2.5)},
    {"animation-iteration-count: infinite", ORV_CSS_PROPERTY_ANIMATION_ITERATION_COUNT,
     with(Expected{}, 0, 0, 0)},
    {"animation-direction: normal", ORV_CSS_PROPERTY_ANIMATION_DIRECTION, Expected{}},
    {"animation-direction: reverse", ORV_CSS_PROPERTY_ANIMATION_DIRECTION,
     keywords(Expected{}, 0, 1, 0, 0)},
    {"animation-direction: alternate", ORV_CSS_PROPERTY_ANIMATION_DIRECTION,
     keywords(Expected{}, 0, 2, 0, 0)},
    {"animation-direction: alternate-reverse", ORV_CSS_PROPERTY_ANIMATION_DIRECTION,
     keywords(Expected{}, 0, 3, 0, 0)},
    {"animation-fill-mode: none", ORV_CSS_PROPERTY_ANIMATION_FILL_MODE, Expected{}},
    {"animation-fill-mode: forwards", ORV_CSS_PROPERTY_ANIMATION_FILL_MODE,
     keywords(Expected{}, 0, 0, 1, 0)},
    {"animation-fill-mode: backwards", ORV_CSS_PROPERTY_ANIMATION_FILL_MODE,
     keywords(Expected{}, 0, 0, 2, 0)},
    {"animation-fill-mode: BOTH", ORV_CSS_PROPERTY_ANIMATION_FILL_MODE,
     keywords(Expected{}, 0, 0, 3, 0)},
    {"animation-play-state: running", ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE, Expected{}},
    {"animation-play-state: paused", ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE,
     keywords(Expected{}, 0, 0, 0, 1)},
};

TEST(AnimationValues, AcceptedRecords) {
    for (const Case& c : kAccepted) {
        SCOPED_TRACE(c.declaration);
        CssParse css;
        CssDeclaration d = css.declaration(c.declaration);
        // Guards the record access below. A wrong type ends the whole test, so the rows after it
        // are not run.
        ASSERT_EQ(d.type, c.row);
        // The longhands fill the same record as the shorthand, so one set of checks fits all rows.
        // Fields a longhand does not set must hold the defaults: "animation-duration: 250ms" still
        // expects a count of 1.
        const auto& a = d.as<Animation>();
        EXPECT_EQ(name_of(a), c.want.name);
        // Milliseconds are scaled to seconds, so the comparison allows for rounding in values such
        // as 0.002 for 2ms.
        EXPECT_DOUBLE_EQ(a.duration, c.want.duration);
        EXPECT_DOUBLE_EQ(a.delay, c.want.delay);
        EXPECT_DOUBLE_EQ(a.iteration_count, c.want.iterations);
        EXPECT_EQ(a.timing, c.want.timing);
        EXPECT_EQ(a.direction, c.want.direction);
        EXPECT_EQ(a.fill_mode, c.want.fill_mode);
        EXPECT_EQ(a.play_state, c.want.play_state);
    }
}

// The shorthand takes one animation, so a comma fails it, and so does a value with no free slot
// left: a second name, a third time or a second count. Longhands are stricter: a duration of 1
// needs a unit although 0 does not, and a keyword of another component is refused, as with
// "animation-direction: forwards". CSS-wide keywords pass where a name is allowed but fail for
// duration, timing and direction. A quoted keyword is a string and does not match.
const Refused kRefused[] = {
    {"animation: a 1s, b 2s", kShort},
    {"animation:", kShort},
    {"animation: 1sec", kShort},
    {"animation: fade fade", kShort},
    {"animation: 'a' b", kShort},
    {"animation: 1s 2s 3s", kShort},
    {"animation: 1 2", kShort},
    {"animation: fade 1px", kShort},
    {"animation: fade,", kShort},
    {"animation: 10%", kShort},
    {"animation: cubic-bezier(0, 0, 1, 1)", kShort},
    {"animation: fade #fff", kShort},
    {"animation-name: a b", ORV_CSS_PROPERTY_ANIMATION_NAME},
    {"animation-name:", ORV_CSS_PROPERTY_ANIMATION_NAME},
    {"animation-name: 5", ORV_CSS_PROPERTY_ANIMATION_NAME},
    {"animation-name: a, b", ORV_CSS_PROPERTY_ANIMATION_NAME},
    {"animation-duration: inherit", ORV_CSS_PROPERTY_ANIMATION_DURATION},
    {"animation-duration: 1", ORV_CSS_PROPERTY_ANIMATION_DURATION},
    {"animation-duration: 1sec", ORV_CSS_PROPERTY_ANIMATION_DURATION},
    {"animation-duration: 2s 3s", ORV_CSS_PROPERTY_ANIMATION_DURATION},
    {"animation-duration: 1s, 2s", ORV_CSS_PROPERTY_ANIMATION_DURATION},
    {"animation-delay: auto", ORV_CSS_PROPERTY_ANIMATION_DELAY},
    {"animation-delay: 50%", ORV_CSS_PROPERTY_ANIMATION_DELAY},
    {"animation-timing-function: cubic-bezier(0, 0, 1, 1)",
     ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION},
    {"animation-timing-function: steps(4)", ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION},
    {"animation-timing-function: initial", ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION},
    {"animation-timing-function: ease ease", ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION},
    {"animation-iteration-count: auto", ORV_CSS_PROPERTY_ANIMATION_ITERATION_COUNT},
    {"animation-iteration-count: 1s", ORV_CSS_PROPERTY_ANIMATION_ITERATION_COUNT},
    {"animation-iteration-count: 2 3", ORV_CSS_PROPERTY_ANIMATION_ITERATION_COUNT},
    {"animation-direction: forwards", ORV_CSS_PROPERTY_ANIMATION_DIRECTION},
    {"animation-direction: unset", ORV_CSS_PROPERTY_ANIMATION_DIRECTION},
    {"animation-fill-mode: normal", ORV_CSS_PROPERTY_ANIMATION_FILL_MODE},
    {"animation-fill-mode: 'both'", ORV_CSS_PROPERTY_ANIMATION_FILL_MODE},
    {"animation-play-state: none", ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE},
    {"animation-play-state: paused running", ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE},
};

TEST(AnimationValues, RefusedValuesBecomeUndef) { ExpectRefused(kRefused); }

TEST(AnimationValues, FailureFailsOnlyItsDeclaration) {
    CssParse css;
    // Good and bad values alternate, so each refused one is followed by a declaration that has to
    // parse; this shows that the parser picks up again after the semicolon.
    auto decls = css.declarations(
        "animation: a 1s, b 2s; animation-name: spin; animation-duration: inherit; "
        "animation-iteration-count: infinite");
    // Refused declarations keep their place in the list, so the indexes below follow source order.
    // The size has to be right before any of them is used.
    ASSERT_EQ(decls.size(), 4u);
    EXPECT_EQ(decls[0].type, ORV_CSS_PROPERTY__UNDEF);
    EXPECT_EQ(decls[1].type, ORV_CSS_PROPERTY_ANIMATION_NAME);
    EXPECT_EQ(decls[2].type, ORV_CSS_PROPERTY__UNDEF);
    EXPECT_EQ(decls[3].type, ORV_CSS_PROPERTY_ANIMATION_ITERATION_COUNT);
    // A refused declaration still prints its property name and the value as written, including the
    // part after the comma that made it fail.
    EXPECT_EQ(css_serialize_declaration(decls[0]), "animation: a 1s, b 2s");
}

TEST(AnimationValues, NameIsCopiedOutOfTheSourceText) {
    CssParse css;
    // Covers both ways to write a name, a quoted string and a plain identifier.
    std::string text = "animation: 'slide in' 1s; animation-name: bounce";
    auto decls = css.declarations(text);
    // The new content has the same length, so it fits the existing capacity and overwrites the
    // buffer in place. A record still pointing there would now read a run of x.
    text.assign(text.size(), 'x'); // the records must not point into the text
    ASSERT_EQ(decls.size(), 2u);
    EXPECT_EQ(name_of(decls[0].as<Animation>()), "slide in");
    EXPECT_EQ(name_of(decls[1].as<Animation>()), "bounce");
}

// Only the name is printed, for the shorthand and the longhands alike: "spin 2s linear infinite"
// becomes "spin", and a record without a name prints "none" whatever else it holds. Quotes are
// dropped, so 'a b' prints as a b.
const RoundTrip kTexts[] = {
    {"animation: spin 2s linear infinite", "spin"},
    {"animation: none", "none"},
    {"animation: 2s", "none"},
    {"animation: fade none", "fade"},
    {"animation: 'a b' 1s", "a b"},
    {"animation-name: inherit", "inherit"},
    {"animation-name: none", "none"},
    {"animation-duration: 2s", "none"},
    {"animation-play-state: paused", "none"},
};

TEST(AnimationValues, SerializedText) { ExpectPrinted(kTexts); }

TEST(AnimationValues, ImportantDeclarationPrintsBack) {
    CssParse css;
    CssDeclaration d = css.declaration("animation: pulse 1s infinite !important");
    ASSERT_EQ(d.type, ORV_CSS_PROPERTY_ANIMATION);
    // The flag belongs to the declaration and not to the animation record, so !important must not
    // be taken as part of the value.
    EXPECT_TRUE(d.important);
    // 0 is the code for infinite, which shows that the count was parsed even though the text below
    // leaves it out.
    EXPECT_DOUBLE_EQ(d.as<Animation>().iteration_count, 0);
    EXPECT_EQ(css_serialize_declaration(d), "animation: pulse !important");
}

// The keyword readers consume nothing and refuse strings and other tokens.

struct KeywordProbe {
    // What each reader returned for the one token it was given; true means the token is a keyword
    // of that component.
    bool timing = false, direction = false, fill_mode = false;
    // 99 is not a code of any component, so a value still at 99 shows that the reader wrote
    // nothing. Code 0 could not show this, since it is a real keyword in all three.
    std::uint32_t timing_code = 99, direction_code = 99, fill_mode_code = 99;
    // The type of the token the parser stands on after the readers have run.
    lxb_css_syntax_token_type_t after = LXB_CSS_SYNTAX_TOKEN_UNDEF;
};

// A parser state that offers the same token to all three readers and stores the results in the
// probe passed as ctx. This works only as long as none of them moves the parser on.
bool keyword_state(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* p = static_cast<KeywordProbe*>(ctx);
    p->timing = lxb_css_property_state_animation_timing(token, &p->timing_code);
    p->direction = lxb_css_property_state_animation_direction_keyword(token, &p->direction_code);
    p->fill_mode = lxb_css_property_state_animation_fill_mode_keyword(token, &p->fill_mode_code);
    // Asks the parser for its current token again. If a reader had consumed the identifier or
    // string, its type would no longer show up here.
    p->after = lxb_css_syntax_parser_token_wo_ws(parser)->type;
    // Ends the state as failed, since the token was looked at but not consumed. The results are
    // already in the probe, so the failure does not affect the checks.
    return lxb_css_parser_failed(parser);
}

TEST(AnimationReaders, KeywordReadersConsumeNothing) {
    // One parser serves all four runs, but each run has its own probe so that its codes start at
    // 99 again.
    CssParse css;
    KeywordProbe reverse;
    css.run_value_state("reverse", keyword_state, &reverse);
    EXPECT_FALSE(reverse.timing);
    EXPECT_TRUE(reverse.direction);
    // reverse is a direction only, code 1 as in the animation-direction rows; the other two
    // readers have to turn the same token down.
    EXPECT_EQ(reverse.direction_code, 1u);
    EXPECT_FALSE(reverse.fill_mode);
    EXPECT_EQ(reverse.after, LXB_CSS_SYNTAX_TOKEN_IDENT);

    // Mixed case shows that matching ignores case. none has code 0, so the return value and the
    // change from 99 to 0 together prove the match.
    KeywordProbe none;
    css.run_value_state("None", keyword_state, &none);
    EXPECT_TRUE(none.fill_mode);
    EXPECT_EQ(none.fill_mode_code, 0u);
    EXPECT_FALSE(none.timing);

    KeywordProbe quoted;
    css.run_value_state("'linear'", keyword_state, &quoted);
    EXPECT_FALSE(quoted.timing);
    // A refusal must leave the caller's code untouched, even though the text inside the quotes is
    // a valid timing keyword.
    EXPECT_EQ(quoted.timing_code, 99u);
    EXPECT_EQ(quoted.after, LXB_CSS_SYNTAX_TOKEN_STRING);

    // ease-i begins with ease and is itself the beginning of ease-in, so a match on only part of
    // the word, from either side, would be caught here.
    KeywordProbe prefix;
    css.run_value_state("ease-i", keyword_state, &prefix);
    EXPECT_FALSE(prefix.timing);
}

} // namespace
