/*
 * Checks how attribute text on parsed elements is turned into numbers, flags and class matches.
 * Most tests build a small HTML page, look its elements up by id and pass each to one detail
 * helper, so the HTML parser's treatment of quotes, whitespace and bare attributes is part of what
 * is exercised. The number reader is also called directly on plain strings to check the consumed
 * length and range flag that the attribute helper does not return. Each test owns its page, so
 * nothing carries over between them.
 */
#include "support/interaction_page.hpp"

#include "document/control_attributes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace orvaneui {
namespace {

using test::InteractionPage;

// No text in these tests parses to -42, so getting it back can only mean that nothing was read.
constexpr double kFallback = -42.0;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumberCase {
    const char* text;
    double expected;
};

// Each text goes into data-n of its own element; expected is what strtod
// would read from its start, or the fallback when it reads nothing.
const NumberCase kNumberCases[] = {
    {"3.5e1", 35.0},      {" 7", 7.0},         {"\t\n\f\r\v 2", 2.0}, {"12px", 12.0},
    {"px", kFallback},    {"-0.25", -0.25},     {"+5", 5.0},           {"+-5", kFallback},
    {"--5", kFallback},   {"-", kFallback},     {".5", 0.5},           {"5.", 5.0},
    {"e5", kFallback},    {"1e", 1.0},          {"1e+", 1.0},          {"0x1A", 26.0},
    {"-0X10", -16.0},     {"0x.8", 0.5},        {"0x1p3", 8.0},        {"0x", 0.0},
    {"0xg", 0.0},         {"0x-1", 0.0},        {"inf", kInf},         {"-Infinity", -kInf},
    {"1e400", kInf},      {"-1e400", -kInf},    {"1e-400", 0.0},       {"0x1p99999", kInf},
    {"4e-320", 4e-320},   {"1,5", 1.0},         {"  ", kFallback},
};

// All texts share one page, element n0 holding the first, n1 the second and so on. The quotes
// around data-n keep leading whitespace and empty-looking values intact. Comparison is exact,
// which suits infinities but not NaN, hence the separate test for that.
TEST(ElementAttrDouble, ReadsTheStartOfTheTextAsStrtodDoes) {
    std::string html;
    for (std::size_t i = 0; i < std::size(kNumberCases); ++i) {
        html += "<i id=n" + std::to_string(i) + " data-n=\"" + kNumberCases[i].text + "\"></i>";
    }
    InteractionPage page(html);
    for (std::size_t i = 0; i < std::size(kNumberCases); ++i) {
        const double got = detail::element_attr_double(page.el("n" + std::to_string(i)), "data-n", kFallback);
        EXPECT_EQ(got, kNumberCases[i].expected) << "text '" << kNumberCases[i].text << "'";
    }
}

TEST(ElementAttrDouble, NotANumberSpellingsAndLongTexts) {
    // With 400 zeros after the point this is 1e-401, far below the smallest subnormal double, so
    // it must round to 0 and not give the fallback. The next string is 1e400, above the largest
    // double, and must become infinity.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const std::string huge = "1" + std::string(400, '0');
    InteractionPage page("<i id=a data-n='nan'></i><i id=b data-n='-NaN(x)'></i><i id=c data-n='" + tiny +
                         "'></i><i id=d data-n='" + huge + "'></i><i id=e data-n='" + std::string(60, '0') + "1.5'>");
    // NaN never compares equal, not even to itself, so these two need isnan. Getting the fallback
    // would fail here too.
    EXPECT_TRUE(std::isnan(detail::element_attr_double(page.el("a"), "data-n", kFallback)));
    EXPECT_TRUE(std::isnan(detail::element_attr_double(page.el("b"), "data-n", kFallback)));
    EXPECT_EQ(detail::element_attr_double(page.el("c"), "data-n", kFallback), 0.0);
    EXPECT_EQ(detail::element_attr_double(page.el("d"), "data-n", kFallback), kInf);
    // Leading zeros beyond any fixed buffer still belong to the number.
    EXPECT_EQ(detail::element_attr_double(page.el("e"), "data-n", kFallback), 1.5);
}

TEST(ElementAttrDouble, MissingEmptyOrNullGivesTheFallback) {
    InteractionPage page("<i id=a data-n=''></i><i id=b></i>");
    // An attribute that is present but empty, one that is absent and a null element all end the
    // same way, so callers need no check of their own first.
    EXPECT_EQ(detail::element_attr_double(page.el("a"), "data-n", kFallback), kFallback);
    EXPECT_EQ(detail::element_attr_double(page.el("b"), "data-n", kFallback), kFallback);
    EXPECT_EQ(detail::element_attr_double(nullptr, "data-n", kFallback), kFallback);
}

// Presence with no value, an empty value, "1", "true" and "checked" count as set. Matching is
// case-sensitive, so "True" is not set, and the third state "mixed" counts as not set.
TEST(ElementAttrTrue, SetSpellingsOnly) {
    InteractionPage page("<i id=bare checked></i><i id=empty aria-checked=''></i><i id=one aria-checked=1></i>"
                         "<i id=t aria-checked=true></i><i id=c aria-checked=checked></i>"
                         "<i id=mixed aria-checked=mixed></i><i id=upper aria-checked=True></i>"
                         "<i id=f aria-checked=false></i><i id=zero aria-checked=0></i><i id=none></i>");
    EXPECT_TRUE(detail::element_attr_true(page.el("bare"), "checked"));
    for (const char* id : {"empty", "one", "t", "c"}) {
        EXPECT_TRUE(detail::element_attr_true(page.el(id), "aria-checked")) << id;
    }
    for (const char* id : {"mixed", "upper", "f", "zero", "none"}) {
        EXPECT_FALSE(detail::element_attr_true(page.el(id), "aria-checked")) << id;
    }
    EXPECT_FALSE(detail::element_attr_true(nullptr, "checked"));
}

TEST(ReadStrtod, CountsWhatItReadAndFlagsRangeErrors) {
    struct Case {
        const char* text;
        // Counts from the start of the text, leading whitespace included: " 42 " gives 3, one
        // space plus two digits, while the trailing space is left unread. An incomplete tail is
        // given back, so "0x" uses only the "0" and "1e" only the "1".
        std::size_t used;
        double value;
        // Tells a result that overflowed or underflowed from one that was spelled that way:
        // "1e400" and "inf" both give infinity, but only the first sets the flag.
        bool range_error;
    };
    const Case cases[] = {
        {"42", 2, 42, false},          {" 42 ", 3, 42, false},       {"42px", 2, 42, false},
        {"-0x10z", 5, -16, false},     {"0x", 1, 0, false},          {"1e", 1, 1, false},
        {"1e400", 5, kInf, true},      {"1e-400", 6, 0, true},       {"inf", 3, kInf, false},
        {"", 0, 0, false},             {"  ", 0, 0, false},          {"+-1", 0, 0, false},
    };
    for (const Case& c : cases) {
        double value = 0;
        bool range_error = false;
        EXPECT_EQ(detail::read_strtod(c.text, value, range_error), c.used) << c.text;
        // A count of 0 means no number was found; value and flag are then left unchecked, so
        // callers should look at the count first.
        if (c.used == 0) continue;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(range_error, c.range_error) << c.text;
    }
}

TEST(ClassListContains, WholeTokensSeparatedBySpaceTabOrLineFeed) {
    // The value mixes a tab, a line feed followed by spaces, and a trailing space, so runs of
    // separators and an end without a token are both covered.
    InteractionPage page("<i id=a class='tvr-menu\ttvr-menu__sub\n  open '></i><i id=b></i><i id=c class=''></i>");
    lxb_dom_element_t* a = page.el("a");
    EXPECT_TRUE(detail::class_list_contains(a, "tvr-menu"));
    EXPECT_TRUE(detail::class_list_contains(a, "tvr-menu__sub"));
    EXPECT_TRUE(detail::class_list_contains(a, "open"));
    // "tvr" is a prefix of a token and "menu" sits inside one, so a plain substring search would
    // wrongly accept both.
    EXPECT_FALSE(detail::class_list_contains(a, "tvr"));
    EXPECT_FALSE(detail::class_list_contains(a, "menu"));
    EXPECT_FALSE(detail::class_list_contains(a, "Open"));
    // A name containing a space can't equal a single token, and an empty name must not match the
    // gaps between separators.
    EXPECT_FALSE(detail::class_list_contains(a, "tvr-menu tvr-menu__sub"));
    EXPECT_FALSE(detail::class_list_contains(a, ""));
    EXPECT_FALSE(detail::class_list_contains(page.el("b"), "open"));
    EXPECT_FALSE(detail::class_list_contains(page.el("c"), "open"));
    EXPECT_FALSE(detail::class_list_contains(nullptr, "open"));
}

} // namespace
} // namespace orvaneui
