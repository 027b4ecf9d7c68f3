// The token readers value parsers share.
#include <gtest/gtest.h>

#include "css/grammar/value_tokens.hpp"
#include "support/css_parse_fixture.hpp"

namespace {

using namespace orvaneui::detail;

// Carries the readings out of the callback through its ctx pointer, so the assertions can run
// after the parse. The flags start false, so a reader that was never reached shows up as a failed
// expectation.
struct Seen {
    bool text_separate = false, text_sep = false, length = false, angle = false, zero = false;
    bool integer = false;
    long integer_value = 0;
    lxb_css_value_length_t len{};
    lxb_css_value_angle_t ang{};
    lxb_css_value_type_t keyword = 0;
};

// Reads "Separate 2.5em 0.5turn 0 7" token by token.
bool read_all(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* s = static_cast<Seen*>(ctx);
    // The token is spelled "Separate", so this match must ignore case, while "sep", a mere prefix
    // of it, must not match on the next line.
    s->text_separate = css_token_text_is(token, "separate", 8);
    s->text_sep = css_token_text_is(token, "sep", 3);
    s->keyword = css_keyword_id(token);
    // The next token is fetched again after each consume, with whitespace skipped, because the old
    // pointer describes a token already used up.
    lxb_css_syntax_parser_consume(parser);
    token = lxb_css_syntax_parser_token_wo_ws(parser);
    // Both halves matter: 2.5em has to be accepted as a length and refused as an angle.
    s->length = css_read_length(token, &s->len) && !css_read_angle(token, &s->ang);
    lxb_css_syntax_parser_consume(parser);
    token = lxb_css_syntax_parser_token_wo_ws(parser);
    s->angle = css_read_angle(token, &s->ang);
    lxb_css_syntax_parser_consume(parser);
    token = lxb_css_syntax_parser_token_wo_ws(parser);
    s->zero = css_is_zero_number(token);
    lxb_css_syntax_parser_consume(parser);
    token = lxb_css_syntax_parser_token_wo_ws(parser);
    s->integer = css_read_integer(token, &s->integer_value);
    // The 7 is read but not consumed, and the state ends as failed; the readings are already
    // stored by then.
    return lxb_css_parser_failed(parser);
}

TEST(ValueTokens, Readers) {
    orvaneui::test::CssParse css;
    Seen seen;
    css.run_value_state("Separate 2.5em 0.5turn 0 7", read_all, &seen);
    EXPECT_TRUE(seen.text_separate);
    EXPECT_FALSE(seen.text_sep);
    EXPECT_EQ(seen.keyword, 0u); // not in lexbor's keyword table
    EXPECT_TRUE(seen.length);
    EXPECT_EQ(seen.len.num, 2.5);
    EXPECT_EQ(seen.len.unit, static_cast<lxb_css_unit_t>(LXB_CSS_UNIT_EM));
    EXPECT_TRUE(seen.angle);
    EXPECT_EQ(seen.ang.unit, LXB_CSS_UNIT_TURN);
    EXPECT_EQ(seen.ang.num, 0.5);
    EXPECT_TRUE(seen.zero);
    EXPECT_TRUE(seen.integer);
    EXPECT_EQ(seen.integer_value, 7);
}

} // namespace
