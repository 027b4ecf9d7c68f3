// Expected values and table runners for value-parser tests: build the
// length-percentages a record should hold, and check declarations parsed
// through lexbor against them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include "css_parse_fixture.hpp"

namespace orvaneui::test::css_expect {

using LengthPercentage = lxb_css_value_length_percentage_t;

// Units come from three lexbor enums; take any of them.
inline LengthPercentage length(double num, unsigned unit = LXB_CSS_UNIT_PX) {
    // Value initialization zeroes the fields that are not set below, so no comparison reads an
    // indeterminate value.
    LengthPercentage v{};
    v.type = LXB_CSS_VALUE__LENGTH;
    v.u.length.num = num;
    v.u.length.unit = static_cast<lxb_css_unit_t>(unit);
    return v;
}

// A unitless 0, which is a number and not a length: Same tells it apart from length(0) by type.
// Number and unit both stay zero, and Same compares both.
inline LengthPercentage zero() {
    LengthPercentage v{};
    v.type = LXB_CSS_VALUE__NUMBER;
    return v;
}

inline LengthPercentage percent(double num) {
    LengthPercentage v{};
    v.type = LXB_CSS_VALUE__PERCENTAGE;
    v.u.percentage.num = num;
    return v;
}

// A keyword is carried by the type alone, so the union stays zeroed and Same does not look at it.
inline LengthPercentage keyword(lxb_css_value_type_t id) {
    LengthPercentage v{};
    v.type = id;
    return v;
}

inline const LengthPercentage kUnset{};

// Looks the keyword's id up by name in lexbor's own table, so tests can spell out the keyword
// instead of its constant.
inline lxb_css_value_type_t kw(const char* name) {
    return lxb_css_value_by_name(reinterpret_cast<const lxb_char_t*>(name), std::strlen(name));
}

// Compares the type first, because it decides which union member holds the value. Numbers are
// compared exactly, without tolerance. The result carries a message with both sides, so use it
// inside EXPECT_TRUE.
inline ::testing::AssertionResult Same(const LengthPercentage& got, const LengthPercentage& want) {
    if (got.type != want.type) {
        return ::testing::AssertionFailure() << "type " << got.type << ", want " << want.type;
    }
    if ((got.type == LXB_CSS_VALUE__LENGTH || got.type == LXB_CSS_VALUE__NUMBER) &&
        (got.u.length.num != want.u.length.num || got.u.length.unit != want.u.length.unit)) {
        return ::testing::AssertionFailure()
               << "length " << got.u.length.num << " unit " << got.u.length.unit << ", want "
               << want.u.length.num << " unit " << want.u.length.unit;
    }
    if (got.type == LXB_CSS_VALUE__PERCENTAGE && got.u.percentage.num != want.u.percentage.num) {
        return ::testing::AssertionFailure()
               << "percentage " << got.u.percentage.num << ", want " << want.u.percentage.num;
    }
    return ::testing::AssertionSuccess();
}

// The same check for a record whose type is a length, a number or a keyword. The default num and
// unit suit a keyword or a plain 0; a length needs its unit passed, as in SameWidth(w,
// LXB_CSS_VALUE__LENGTH, 2, LXB_CSS_UNIT_PX). For other types num and unit are ignored.
inline ::testing::AssertionResult SameWidth(const lxb_css_value_length_type_t& got, lxb_css_value_type_t type,
                                     double num = 0, unsigned unit = LXB_CSS_UNIT__UNDEF) {
    if (got.type != type) {
        return ::testing::AssertionFailure() << "type " << got.type << ", want " << type;
    }
    if ((type == LXB_CSS_VALUE__LENGTH || type == LXB_CSS_VALUE__NUMBER) &&
        (got.length.num != num || got.length.unit != unit)) {
        return ::testing::AssertionFailure() << "length " << got.length.num << " unit "
                                             << got.length.unit << ", want " << num << " unit " << unit;
    }
    return ::testing::AssertionSuccess();
}

template <typename Record>
struct Accepted {
    const char* declaration;
    std::function<void(const Record&)> check;
};

// Each declaration must parse as the row `id` and pass its check.
template <typename Record>
void ExpectAccepted(std::uintptr_t id, std::initializer_list<Accepted<Record>> cases) {
    for (const Accepted<Record>& c : cases) {
        SCOPED_TRACE(c.declaration);
        // A new parser for each case, so no state carries over from one declaration to the next.
        CssParse css;
        const CssDeclaration d = css.declaration(c.declaration);
        // Must hold before as<Record>() reads the payload. ASSERT returns from this helper, so a
        // mismatch also skips the remaining cases of the list.
        ASSERT_EQ(d.type, id);
        // The check gets the record while css is still alive; it should not keep the reference.
        c.check(d.as<Record>());
    }
}

// Each declaration must fail its value and survive as #undef of row `id`.
inline void ExpectRejected(std::uintptr_t id, std::initializer_list<const char*> declarations) {
    for (const char* text : declarations) {
        SCOPED_TRACE(text);
        CssParse css;
        const CssDeclaration d = css.declaration(text);
        ASSERT_EQ(d.type, ORV_CSS_PROPERTY__UNDEF);
        // The #undef record remembers which property was meant, which shows that the name was
        // recognized and only the value failed.
        EXPECT_EQ(d.as<lxb_css_property__undef_t>().type, id);
    }
}

// The printed text covers the value only, without the property name or the colon.
struct RoundTrip {
    const char* declaration;
    const char* printed;
};

inline void ExpectPrinted(std::initializer_list<RoundTrip> cases) {
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.declaration);
        CssParse css;
        const CssDeclaration d = css.declaration(c.declaration);
        // A refused declaration can still print its source text, so a case whose output equals its
        // input, such as "none", would prove nothing without this check.
        ASSERT_NE(d.type, ORV_CSS_PROPERTY__UNDEF);
        ASSERT_NE(d.type, ~std::uintptr_t{0});
        EXPECT_EQ(css_serialize_value(d), c.printed);
    }
}

} // namespace orvaneui::test::css_expect
