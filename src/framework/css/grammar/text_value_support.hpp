// Token steps of the text, font, list-marker, content, opacity and overflow
// value parsers, on top of the shared value-form readers.
#pragma once

#include <lexbor/css/css.h>

#include <cstdint>
#include <initializer_list>

#include "css/grammar/property_state_support.hpp"
#include "css/grammar/value_tokens.hpp"

namespace orvaneui::detail::css {

inline bool is_ident(const lxb_css_syntax_token_t* token) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_IDENT;
}

inline bool is_number(const lxb_css_syntax_token_t* token) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER;
}

inline bool is_percentage(const lxb_css_syntax_token_t* token) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_PERCENTAGE;
}

inline bool is_delim(const lxb_css_syntax_token_t* token, char c) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_DELIM &&
           token->types.delim.character == static_cast<lxb_codepoint_t>(c);
}

// Keyword id of an identifier; 0 for every other token, function names
// included, so that "underline(" is never taken for underline.
inline lxb_css_value_type_t keyword_of(const lxb_css_syntax_token_t* token) {
    if (!is_ident(token)) return LXB_CSS_VALUE__UNDEF;
    return css_keyword_id(token);
}

inline bool is_css_wide(lxb_css_value_type_t id) { return css_is_wide_keyword(id); }

inline bool keyword_in(lxb_css_value_type_t id, std::initializer_list<lxb_css_value_type_t> set) {
    return css_keyword_in(id, set);
}

// Value and is-float flag of a number or percentage token.
inline lxb_css_value_number_t number_of(const lxb_css_syntax_token_t* token) {
    return {token->types.number.num, token->types.number.is_float};
}

inline bool is_zero_number(const lxb_css_syntax_token_t* token) { return css_is_zero_number(token); }

inline bool read_length(const lxb_css_syntax_token_t* token, lxb_css_value_length_t* out) {
    return css_read_length(token, out);
}

inline bool read_angle(const lxb_css_syntax_token_t* token, lxb_css_value_angle_t* out) {
    return css_read_angle(token, out);
}

inline bool read_integer(const lxb_css_syntax_token_t* token, long* out) { return css_read_integer(token, out); }

inline bool read_length_percentage(const lxb_css_syntax_token_t* token, lxb_css_value_length_percentage_t* out) {
    return css_read_length_percentage(token, out);
}

template <typename Record>
Record* record_of(void* declaration) {
    return css_declaration_record<Record>(declaration);
}

// Keyword fields are typed as lexbor enums in some records and as plain ids in others.
template <typename Field>
void set_keyword(Field& field, lxb_css_value_type_t id) {
    field = static_cast<Field>(id);
}

// The current token after blanks; null only when the tokenizer failed.
inline const lxb_css_syntax_token_t* next_token(lxb_css_parser_t* parser) {
    return lxb_css_syntax_parser_token_wo_ws(parser);
}

// Consumes the current token and returns the next one after blanks.
inline const lxb_css_syntax_token_t* consume_next(lxb_css_parser_t* parser) {
    return css_next_token(parser);
}

// One keyword, CSS-wide or from the set, as the whole value.
inline bool parse_single_keyword(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                 lxb_css_value_type_t& field, std::initializer_list<lxb_css_value_type_t> set) {
    return css_keyword_state(parser, token, &field, set);
}

} // namespace orvaneui::detail::css
