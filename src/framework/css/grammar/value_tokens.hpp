// Reading the value forms that property parsers share from lexbor tokens:
// keywords, lengths, the unitless 0, percentages and integers.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include <lexbor/core/str.h>
#include <lexbor/css/syntax/token.h>
#include <lexbor/css/unit.h>
#include <lexbor/css/value.h>

namespace orvaneui::detail {

// Keyword id of an identifier or function name (0 when not a keyword or not
// such a token).
inline lxb_css_value_type_t css_keyword_id(const lxb_css_syntax_token_t* token) {
    if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT && token->type != LXB_CSS_SYNTAX_TOKEN_FUNCTION) {
        return LXB_CSS_VALUE__UNDEF;
    }
    const lxb_css_syntax_token_string_t* s = lxb_css_syntax_token_string(token);
    return lxb_css_value_by_name(s->data, s->length);
}

inline bool css_is_wide_keyword(lxb_css_value_type_t id) {
    return id >= LXB_CSS_VALUE_INITIAL && id <= LXB_CSS_VALUE_REVERT;
}

// Whole-text comparison of an identifier, function name or string, ASCII
// case-insensitive, for words compared as text rather than by keyword id.
inline bool css_token_text_is(const lxb_css_syntax_token_t* token, const char* word,
                              std::size_t word_length) {
    const lxb_css_syntax_token_string_t* s = lxb_css_syntax_token_string(token);
    return s->length == word_length &&
           lexbor_str_data_ncasecmp(s->data, reinterpret_cast<const lxb_char_t*>(word),
                                    word_length);
}

// A dimension with an absolute or relative length unit.
inline bool css_read_length(const lxb_css_syntax_token_t* token, lxb_css_value_length_t* out) {
    if (token->type != LXB_CSS_SYNTAX_TOKEN_DIMENSION) return false;
    const lxb_css_syntax_token_dimension_t* dim = lxb_css_syntax_token_dimension(token);
    const lxb_css_data_t* unit =
        lxb_css_unit_absolute_relative_by_name(dim->str.data, dim->str.length);
    if (unit == nullptr) return false;
    out->num = dim->num.num;
    out->is_float = dim->num.is_float;
    out->unit = static_cast<lxb_css_unit_t>(unit->unique);
    return true;
}

// A dimension with an angle unit (deg, grad, rad, turn).
inline bool css_read_angle(const lxb_css_syntax_token_t* token, lxb_css_value_angle_t* out) {
    if (token->type != LXB_CSS_SYNTAX_TOKEN_DIMENSION) return false;
    const lxb_css_syntax_token_dimension_t* dim = lxb_css_syntax_token_dimension(token);
    const lxb_css_data_t* unit = lxb_css_unit_angle_by_name(dim->str.data, dim->str.length);
    if (unit == nullptr) return false;
    out->num = dim->num.num;
    out->is_float = dim->num.is_float;
    out->unit = static_cast<lxb_css_unit_angle_t>(unit->unique);
    return true;
}

// A number token whose value is exactly zero.
inline bool css_is_zero_number(const lxb_css_syntax_token_t* token) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER && lxb_css_syntax_token_number(token)->num == 0;
}

// A number token holding a whole value; the conversion saturates at the
// limits of a 64-bit integer.
inline bool css_read_integer(const lxb_css_syntax_token_t* token, long* out) {
    if (token->type != LXB_CSS_SYNTAX_TOKEN_NUMBER) return false;
    const double num = lxb_css_syntax_token_number(token)->num;
    if (std::isnan(num)) return false;
    long value;
    if (num >= 9223372036854775807.0) {
        value = std::numeric_limits<long>::max();
    } else if (num <= -9223372036854775808.0) {
        value = std::numeric_limits<long>::min();
    } else {
        value = static_cast<long>(num);
    }
    if (static_cast<double>(value) != num) return false;
    *out = value;
    return true;
}

// length, 0 or percentage into a length-percentage.
inline bool css_read_length_percentage(const lxb_css_syntax_token_t* token,
                                       lxb_css_value_length_percentage_t* out) {
    switch (token->type) {
    case LXB_CSS_SYNTAX_TOKEN_DIMENSION:
        if (!css_read_length(token, &out->u.length)) return false;
        out->type = LXB_CSS_VALUE__LENGTH;
        return true;
    case LXB_CSS_SYNTAX_TOKEN_NUMBER:
        if (!css_is_zero_number(token)) return false;
        out->type = LXB_CSS_VALUE__NUMBER;
        out->u.length.num = 0;
        out->u.length.is_float = lxb_css_syntax_token_number(token)->is_float;
        out->u.length.unit = LXB_CSS_UNIT__UNDEF;
        return true;
    case LXB_CSS_SYNTAX_TOKEN_PERCENTAGE:
        out->type = LXB_CSS_VALUE__PERCENTAGE;
        out->u.percentage.num = lxb_css_syntax_token_percentage(token)->num;
        out->u.percentage.is_float = lxb_css_syntax_token_percentage(token)->is_float;
        return true;
    default: return false;
    }
}

} // namespace orvaneui::detail
