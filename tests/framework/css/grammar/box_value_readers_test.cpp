// The readers under the box-edge and transform parsers, run on their own:
// what they accept, report and leave unconsumed.
#include <gtest/gtest.h>

#include "css/grammar/box_value_readers.hpp"
#include "support/css_parse_fixture.hpp"

namespace {

using namespace orvaneui::test::css_expect;
using orvaneui::test::CssParse;

// Carries one reader call's inputs and results through the void* context of a value state. The
// count starts at 99, which four slots can never produce, so a reader that leaves it unwritten
// fails the count checks.
struct RadiusProbe {
    bool slash_allowed = true;
    bool result = false;
    unsigned count = 99;
    bool slash = false;
    // Four slots are the whole room for a list: four values pass and "1px 2px 3px 4px 5px" is
    // refused.
    LengthPercentage values[4] = {};
    lxb_css_syntax_token_type_t after = LXB_CSS_SYNTAX_TOKEN_UNDEF;
};

bool probe_radius_list(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* p = static_cast<RadiusProbe*>(ctx);
    p->result = lxb_css_property_state_radius_list(parser, token, p->values, p->slash_allowed,
                                                   &p->count, &p->slash);
    // The peek skips whitespace, so the recorded type is that of the first meaningful token the
    // reader left, wherever in the blanks it stopped.
    const lxb_css_syntax_token_t* next = lxb_css_syntax_parser_token_wo_ws(parser);
    p->after = next != nullptr ? next->type : LXB_CSS_SYNTAX_TOKEN_UNDEF;
    return lxb_css_parser_failed(parser);
}

RadiusProbe radius_list(const char* value, bool slash_allowed) {
    CssParse css;
    RadiusProbe p;
    p.slash_allowed = slash_allowed;
    css.run_value_state(value, probe_radius_list, &p);
    return p;
}

TEST(RadiusList, StopsAtTheEndOrAtTheSlash) {
    RadiusProbe p = radius_list("1px 2% 0", true);
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.count, 3u);
    EXPECT_FALSE(p.slash);
    EXPECT_TRUE(Same(p.values[0], length(1)));
    EXPECT_TRUE(Same(p.values[1], percent(2)));
    EXPECT_TRUE(Same(p.values[2], zero()));
    EXPECT_EQ(p.after, LXB_CSS_SYNTAX_TOKEN__END);

    p = radius_list("1px 2px / 3px", true);
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.count, 2u);
    EXPECT_TRUE(p.slash);
    // The dimension is 3px: the reader stops behind the slash and leaves the second list to its
    // caller, who learns from the slash flag that one is due.
    EXPECT_EQ(p.after, LXB_CSS_SYNTAX_TOKEN_DIMENSION); // the slash is consumed
}

TEST(RadiusList, Refusals) {
    // With slashes disallowed, a slash makes the whole list fail instead of ending it.
    EXPECT_FALSE(radius_list("1px / 2px", false).result);
    EXPECT_FALSE(radius_list("1px 2px 3px 4px 5px", true).result);
    EXPECT_FALSE(radius_list("/ 1px", true).result);
    EXPECT_FALSE(radius_list("1px auto", true).result);
    // A bare number passes only as zero, as "1px 2% 0" shows above; 3 has no unit and is refused.
    EXPECT_FALSE(radius_list("3", true).result);
    EXPECT_TRUE(radius_list("1px 2px 3px 4px", true).result);
    // A full list may still be ended by a slash. That nothing follows it is not this reader's
    // concern.
    EXPECT_TRUE(radius_list("1px 2px 3px 4px/", true).result);
}

struct GapProbe {
    bool css_wide_allowed = true;
    bool result = false;
    LengthPercentage value{};
    lxb_css_syntax_token_type_t after = LXB_CSS_SYNTAX_TOKEN_UNDEF;
};

bool probe_gap(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* p = static_cast<GapProbe*>(ctx);
    p->result = lxb_css_property_state_gap_value(parser, token, &p->value, p->css_wide_allowed);
    const lxb_css_syntax_token_t* next = lxb_css_syntax_parser_token_wo_ws(parser);
    p->after = next != nullptr ? next->type : LXB_CSS_SYNTAX_TOKEN_UNDEF;
    return lxb_css_parser_failed(parser);
}

GapProbe gap_value(const char* value, bool css_wide_allowed) {
    CssParse css;
    GapProbe p;
    p.css_wide_allowed = css_wide_allowed;
    css.run_value_state(value, probe_gap, &p);
    return p;
}

TEST(GapValueReader, CssWideOnlyWhenAllowed) {
    GapProbe p = gap_value("inherit", true);
    ASSERT_TRUE(p.result);
    EXPECT_TRUE(Same(p.value, keyword(LXB_CSS_VALUE_INHERIT)));
    EXPECT_EQ(p.after, LXB_CSS_SYNTAX_TOKEN__END);

    p = gap_value("inherit", false);
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.after, LXB_CSS_SYNTAX_TOKEN_IDENT); // left in place

    // normal is not a CSS-wide keyword, so the flag that blocks inherit has no effect on it.
    p = gap_value("normal", false);
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.value.type, LXB_CSS_VALUE_NORMAL);

    p = gap_value("7", true);
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.after, LXB_CSS_SYNTAX_TOKEN_NUMBER);
}

} // namespace
