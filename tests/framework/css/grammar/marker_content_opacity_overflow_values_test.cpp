// Value parsers and serializers of list-style-type, list-style, content,
// opacity and overflow, through lexbor's declaration parser.
#include "support/css_parse_fixture.hpp"
#include "support/param_name.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orvaneui::test {
namespace {

using orvaneui::test::css_expect::ExpectPrinted;
using orvaneui::test::css_expect::ExpectRefused;
using orvaneui::test::css_expect::Refused;
using orvaneui::test::css_expect::RoundTrip;

// Runs one declaration at a time through the parser and checks what comes back: the row id, the
// type at the start of the record, and the text the serializer prints. Accepted inputs sit in a
// parameterized table, refused ones in an array handed to ExpectRefused, and two further tests
// read the content and opacity records field by field. KeywordRecord lets a single test body read
// the type of every accepted property's record, which relies on each of those records starting
// with an lxb_css_value_type_t.
struct KeywordRecord {
    lxb_css_value_type_t type;
};

// One accepted declaration. The serialized text is the value without the property name and may
// differ from the input: "list-style-type: Square" prints "square".
struct TypeCase {
    const char* text;
    std::uintptr_t property;
    lxb_css_value_type_t type;
    const char* serialized;

    // GoogleTest finds this friend by argument-dependent lookup, so a failing case is shown by its
    // declaration text instead of the raw bytes of the struct.
    friend void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.text; }
};

class AddedValueAccepted : public ::testing::TestWithParam<TypeCase> {};

// The count and row id are asserted rather than expected, because reading the record as a
// KeywordRecord only makes sense once the declaration is known to be of the expected property.
TEST_P(AddedValueAccepted, StoresTypeAndSerializesBack) {
    const TypeCase& c = GetParam();
    ParsedDeclaration d(c.text);
    ASSERT_EQ(d.count(), 1u) << c.text;
    ASSERT_EQ(d.type(), c.property) << c.text;
    EXPECT_EQ(d.record<KeywordRecord>().type, c.type) << c.text;
    EXPECT_EQ(d.value_text(), c.serialized) << c.text;
}

// Keywords match in any letter case and print in lower case. Content strings print without their
// quotes; in the arrow case the first space ends the \2192 escape and the second one stays in the
// text. Opacity is kept as written, so 2 and -1 are not clamped to the range 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Added, AddedValueAccepted,
    ::testing::Values(
        TypeCase{"list-style-type: disc", ORV_CSS_PROPERTY_LIST_STYLE_TYPE, ORV_CSS_LIST_MARKER_DISC, "disc"},
        TypeCase{"list-style-type: Square", ORV_CSS_PROPERTY_LIST_STYLE_TYPE, ORV_CSS_LIST_MARKER_SQUARE,
                 "square"},
        TypeCase{"list-style-type: CIRCLE", ORV_CSS_PROPERTY_LIST_STYLE_TYPE, ORV_CSS_LIST_MARKER_CIRCLE,
                 "circle"},
        TypeCase{"list-style-type: decimal", ORV_CSS_PROPERTY_LIST_STYLE_TYPE, ORV_CSS_LIST_MARKER_DECIMAL,
                 "decimal"},
        TypeCase{"list-style-type: none", ORV_CSS_PROPERTY_LIST_STYLE_TYPE, LXB_CSS_VALUE_NONE, "none"},
        TypeCase{"list-style-type: inherit", ORV_CSS_PROPERTY_LIST_STYLE_TYPE, LXB_CSS_VALUE_INHERIT,
                 "inherit"},
        TypeCase{"list-style: decimal", ORV_CSS_PROPERTY_LIST_STYLE, ORV_CSS_LIST_MARKER_DECIMAL, "decimal"},
        TypeCase{"list-style: none", ORV_CSS_PROPERTY_LIST_STYLE, LXB_CSS_VALUE_NONE, "none"},
        TypeCase{"content: none", ORV_CSS_PROPERTY_CONTENT, LXB_CSS_VALUE_NONE, "none"},
        TypeCase{"content: normal", ORV_CSS_PROPERTY_CONTENT, LXB_CSS_VALUE_NORMAL, "normal"},
        TypeCase{"content: revert", ORV_CSS_PROPERTY_CONTENT, LXB_CSS_VALUE_REVERT, "revert"},
        TypeCase{"content: \"\\2192  next\"", ORV_CSS_PROPERTY_CONTENT, ORV_CSS_CONTENT_STRING,
                 "\xE2\x86\x92 next"},
        TypeCase{"content: 'a\"b'", ORV_CSS_PROPERTY_CONTENT, ORV_CSS_CONTENT_STRING, "a\"b"},
        TypeCase{"content: \"\"", ORV_CSS_PROPERTY_CONTENT, ORV_CSS_CONTENT_STRING, ""},
        TypeCase{"opacity: 0.5", ORV_CSS_PROPERTY_OPACITY, LXB_CSS_VALUE__NUMBER, "0.5"},
        TypeCase{"opacity: 2", ORV_CSS_PROPERTY_OPACITY, LXB_CSS_VALUE__NUMBER, "2"},
        TypeCase{"opacity: -1", ORV_CSS_PROPERTY_OPACITY, LXB_CSS_VALUE__NUMBER, "-1"},
        TypeCase{"opacity: 50%", ORV_CSS_PROPERTY_OPACITY, LXB_CSS_VALUE__PERCENTAGE, "50%"},
        TypeCase{"opacity: initial", ORV_CSS_PROPERTY_OPACITY, LXB_CSS_VALUE_INITIAL, "initial"},
        TypeCase{"overflow: clip", ORV_CSS_PROPERTY_OVERFLOW, LXB_CSS_VALUE_CLIP, "clip"},
        TypeCase{"overflow: hidden", ORV_CSS_PROPERTY_OVERFLOW, LXB_CSS_VALUE_HIDDEN, "hidden"},
        TypeCase{"overflow: Scroll", ORV_CSS_PROPERTY_OVERFLOW, LXB_CSS_VALUE_SCROLL, "scroll"},
        TypeCase{"overflow: auto", ORV_CSS_PROPERTY_OVERFLOW, LXB_CSS_VALUE_AUTO, "auto"},
        TypeCase{"overflow: visible", ORV_CSS_PROPERTY_OVERFLOW, LXB_CSS_VALUE_VISIBLE, "visible"},
        TypeCase{"overflow: unset", ORV_CSS_PROPERTY_OVERFLOW, LXB_CSS_VALUE_UNSET, "unset"}),
    test::NameFrom<&TypeCase::text>{});

// A refused value leaves an #undef declaration that remembers the property.
const Refused kAddedValueRefused[] = {
    {"list-style-type: lower-roman", ORV_CSS_PROPERTY_LIST_STYLE_TYPE},
    {"list-style-type: \"disc\"", ORV_CSS_PROPERTY_LIST_STYLE_TYPE},
    {"list-style-type: disc circle", ORV_CSS_PROPERTY_LIST_STYLE_TYPE},
    {"list-style-type: auto", ORV_CSS_PROPERTY_LIST_STYLE_TYPE},
    {"list-style-type: discs", ORV_CSS_PROPERTY_LIST_STYLE_TYPE},
    {"list-style: square inside", ORV_CSS_PROPERTY_LIST_STYLE},
    {"content: attr(title)", ORV_CSS_PROPERTY_CONTENT},
    {"content: \"a\" \"b\"", ORV_CSS_PROPERTY_CONTENT},
    {"content: open-quote", ORV_CSS_PROPERTY_CONTENT},
    {"content: auto", ORV_CSS_PROPERTY_CONTENT},
    {"opacity: 1px", ORV_CSS_PROPERTY_OPACITY},
    {"opacity: none", ORV_CSS_PROPERTY_OPACITY},
    {"opacity: 0.5 0.5", ORV_CSS_PROPERTY_OPACITY},
    {"overflow: hidden auto", ORV_CSS_PROPERTY_OVERFLOW},
    {"overflow: none", ORV_CSS_PROPERTY_OVERFLOW},
    {"overflow: overlay", ORV_CSS_PROPERTY_OVERFLOW},
};

// A good start is not enough, the whole value has to match: "discs" and "0.5 0.5" are refused
// although "disc" and "0.5" are accepted.
TEST(AddedValues, RefusedValuesBecomeUndef) { ExpectRefused(kAddedValueRefused); }

// Each é takes two bytes in UTF-8, so this three-character string has length 5. The comparison
// string is built from data and length together, so a wrong length fails even if the bytes are
// right.
TEST(Content, StringIsCopiedWithItsLength) {
    ParsedDeclaration d("content: \"\u00e9t\u00e9\"");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_CONTENT);
    const auto& rec = d.record<lxb_css_property_content_t>();
    EXPECT_EQ(rec.type, ORV_CSS_CONTENT_STRING);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.str.data), rec.str.length), "\u00e9t\u00e9");
}

// A percentage is stored as written, 25 and not 0.25. The is_float flag tells a number written
// with a fraction from a whole one: false for 25%, true for .75.
TEST(Opacity, KeepsValueAndFloatFlag) {
    ParsedDeclaration d("opacity: 25%");
    ASSERT_EQ(d.type(), ORV_CSS_PROPERTY_OPACITY);
    const auto& rec = d.record<lxb_css_property_opacity_t>();
    EXPECT_EQ(rec.u.percentage.num, 25.0);
    EXPECT_FALSE(rec.u.percentage.is_float);

    ParsedDeclaration f("opacity: .75");
    ASSERT_EQ(f.type(), ORV_CSS_PROPERTY_OPACITY);
    EXPECT_EQ(f.record<lxb_css_property_opacity_t>().u.number.num, 0.75);
    EXPECT_TRUE(f.record<lxb_css_property_opacity_t>().u.number.is_float);
}

} // namespace
} // namespace orvaneui::test
