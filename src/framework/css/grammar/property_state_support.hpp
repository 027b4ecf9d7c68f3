// Steering helpers for value parsers: reaching the declaration's record,
// stepping through tokens and the keyword-only grammar.
#pragma once

#include <initializer_list>

#include <lexbor/css/parser.h>
#include <lexbor/css/rule.h>
#include <lexbor/css/syntax/parser.h>

#include "css/grammar/value_tokens.hpp"

namespace orvaneui::detail {

// The record of the declaration a value parser fills.
template <typename Record>
Record* css_declaration_record(void* ctx) {
    return static_cast<Record*>(static_cast<lxb_css_rule_declaration_t*>(ctx)->u.user);
}

// Consumes the current token and returns the next one, whitespace skipped;
// null when the tokenizer failed.
// Fails the value at `token`, the token the parser stands on. At the end
// token lexbor's failure state would ask for a token past the end and never
// return once another declaration follows, so there the declaration is
// marked failed and ends as a success of the state machine instead.
inline bool css_fail_at(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token) {
    if (token != nullptr && token->type == LXB_CSS_SYNTAX_TOKEN__END) {
        lxb_css_parser_failed_set(parser, true);
        return lxb_css_parser_success(parser);
    }
    return lxb_css_parser_failed(parser);
}

inline const lxb_css_syntax_token_t* css_next_token(lxb_css_parser_t* parser) {
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_syntax_parser_token_wo_ws(parser);
}

inline bool css_keyword_in(lxb_css_value_type_t id, std::initializer_list<lxb_css_value_type_t> set) {
    if (id == LXB_CSS_VALUE__UNDEF) return false;
    for (lxb_css_value_type_t k : set) {
        if (k == id) return true;
    }
    return false;
}

// One identifier: a CSS-wide keyword or one of `allowed`, stored in *out.
inline bool css_keyword_state(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                              lxb_css_value_type_t* out,
                              std::initializer_list<lxb_css_value_type_t> allowed) {
    if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT) return lxb_css_parser_failed(parser);
    const lxb_css_value_type_t id = css_keyword_id(token);
    if (!css_is_wide_keyword(id) && !css_keyword_in(id, allowed)) {
        return lxb_css_parser_failed(parser);
    }
    *out = id;
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

// `keyword` (or, when allowed, a CSS-wide keyword), a length, 0 or a
// percentage into *out; consumes the token when it accepts it.
inline bool css_keyword_or_length_percentage(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                             lxb_css_value_length_percentage_t* out, lxb_css_value_type_t keyword,
                                             bool css_wide_allowed) {
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        const lxb_css_value_type_t id = css_keyword_id(token);
        if (id != keyword && !(css_wide_allowed && css_is_wide_keyword(id))) return false;
        out->type = id;
    } else if (!css_read_length_percentage(token, out)) {
        return false;
    }
    lxb_css_syntax_parser_consume(parser);
    return true;
}

} // namespace orvaneui::detail
