// Small readers over lexbor's value tokens, shared by the value parsers of the
// text, font, list-marker, content, opacity and overflow properties.
#pragma once

#include <lexbor/css/css.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace orvaneui::detail::css {

inline bool is_ident(const lxb_css_syntax_token_t* token) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_IDENT;
}

// Keyword id of an identifier token; 0 for any other token or an unknown name.
inline lxb_css_value_type_t keyword_of(const lxb_css_syntax_token_t* token) {
    if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT) return LXB_CSS_VALUE__UNDEF;
    const lxb_css_syntax_token_ident_t& ident = token->types.ident;
    return lxb_css_value_by_name(ident.data, ident.length);
}

inline bool is_css_wide(lxb_css_value_type_t id) {
    return id >= LXB_CSS_VALUE_INITIAL && id <= LXB_CSS_VALUE_REVERT;
}

inline bool keyword_in(lxb_css_value_type_t id, std::initializer_list<lxb_css_value_type_t> set) {
    if (id == LXB_CSS_VALUE__UNDEF) return false;
    for (lxb_css_value_type_t k : set) {
        if (k == id) return true;
    }
    return false;
}

inline bool is_number(const lxb_css_syntax_token_t* token) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER;
}

inline bool is_percentage(const lxb_css_syntax_token_t* token) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_PERCENTAGE;
}

inline bool is_zero_number(const lxb_css_syntax_token_t* token) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER && token->types.number.num == 0.0;
}

inline bool is_delim(const lxb_css_syntax_token_t* token, char c) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_DELIM &&
           token->types.delim.character == static_cast<lxb_codepoint_t>(c);
}

inline lxb_css_value_number_t number_of(const lxb_css_syntax_token_t* token) {
    return {token->types.number.num, token->types.number.is_float};
}

// A dimension whose unit is an absolute or relative length unit.
inline bool read_length(const lxb_css_syntax_token_t* token, lxb_css_value_length_t* out) {
    if (token->type != LXB_CSS_SYNTAX_TOKEN_DIMENSION) return false;
    const lxb_css_syntax_token_dimension_t& dim = token->types.dimension;
    const lxb_css_data_t* unit = lxb_css_unit_absolute_relative_by_name(dim.str.data, dim.str.length);
    if (unit == nullptr) return false;
    out->num = dim.num.num;
    out->is_float = dim.num.is_float;
    out->unit = static_cast<lxb_css_unit_t>(unit->unique);
    return true;
}

// A dimension whose unit is an angle unit.
inline bool read_angle(const lxb_css_syntax_token_t* token, lxb_css_value_angle_t* out) {
    if (token->type != LXB_CSS_SYNTAX_TOKEN_DIMENSION) return false;
    const lxb_css_syntax_token_dimension_t& dim = token->types.dimension;
    const lxb_css_data_t* unit = lxb_css_unit_angle_by_name(dim.str.data, dim.str.length);
    if (unit == nullptr) return false;
    out->num = dim.num.num;
    out->is_float = dim.num.is_float;
    out->unit = static_cast<lxb_css_unit_angle_t>(unit->unique);
    return true;
}

// A number token whose value is a whole number; conversion saturates at the
// limits of a 64-bit integer, so huge values compare unequal and are refused.
inline bool read_integer(const lxb_css_syntax_token_t* token, std::int64_t* out) {
    if (token->type != LXB_CSS_SYNTAX_TOKEN_NUMBER) return false;
    const double num = token->types.number.num;
    if (std::isnan(num)) return false;
    std::int64_t value;
    if (num >= 9223372036854775807.0) {
        value = std::numeric_limits<std::int64_t>::max();
    } else if (num <= -9223372036854775808.0) {
        value = std::numeric_limits<std::int64_t>::min();
    } else {
        value = static_cast<std::int64_t>(num);
    }
    if (static_cast<double>(value) != num) return false;
    *out = value;
    return true;
}

// Length, unitless 0 or percentage into a length-percentage.
inline bool read_length_percentage(const lxb_css_syntax_token_t* token,
                                   lxb_css_value_length_percentage_t* out) {
    if (read_length(token, &out->u.length)) {
        out->type = LXB_CSS_VALUE__LENGTH;
        return true;
    }
    if (is_zero_number(token)) {
        out->type = LXB_CSS_VALUE__NUMBER;
        out->u.length = {0.0, token->types.number.is_float, LXB_CSS_UNIT__UNDEF};
        return true;
    }
    if (is_percentage(token)) {
        out->type = LXB_CSS_VALUE__PERCENTAGE;
        out->u.percentage = number_of(token);
        return true;
    }
    return false;
}

// The record that lexbor created for the declaration through the row.
template <typename Record>
Record* record_of(void* declaration) {
    return static_cast<Record*>(static_cast<lxb_css_rule_declaration_t*>(declaration)->u.user);
}

// Keyword fields are typed as lexbor enums in some records and as plain ids in others.
template <typename Field>
void set_keyword(Field& field, lxb_css_value_type_t id) {
    field = static_cast<Field>(id);
}

// Next token after blanks; null only when the tokenizer failed.
inline const lxb_css_syntax_token_t* next_token(lxb_css_parser_t* parser) {
    return lxb_css_syntax_parser_token_wo_ws(parser);
}

// Consumes the current token and returns the next one after blanks.
inline const lxb_css_syntax_token_t* consume_next(lxb_css_parser_t* parser) {
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_syntax_parser_token_wo_ws(parser);
}

// One keyword, CSS-wide or from the set, as the whole value.
template <typename Field>
bool parse_single_keyword(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, Field& field,
                          std::initializer_list<lxb_css_value_type_t> set) {
    const lxb_css_value_type_t id = keyword_of(token);
    if (!is_css_wide(id) && !keyword_in(id, set)) return lxb_css_parser_failed(parser);
    set_keyword(field, id);
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

} // namespace orvaneui::detail::css
