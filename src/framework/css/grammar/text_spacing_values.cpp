// Spacing of text: tab-size, word-spacing, letter-spacing, line-height and
// text-indent.
#include "css/grammar/property_state_support.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

using namespace orvaneui::detail::css;

namespace {

// normal, 0 or a length; 0 is kept as a length without unit.
bool parse_spacing(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                   lxb_css_value_length_type_t* rec) {
    const lxb_css_value_type_t id = keyword_of(token);
    if (is_css_wide(id) || id == LXB_CSS_VALUE_NORMAL) {
        rec->type = id;
    } else if (read_length(token, &rec->length)) {
        rec->type = LXB_CSS_VALUE__LENGTH;
    } else if (is_zero_number(token)) {
        rec->type = LXB_CSS_VALUE__LENGTH;
        rec->length = {0.0, token->types.number.is_float, LXB_CSS_UNIT__UNDEF};
    } else {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

} // namespace

extern "C" {

bool lxb_css_property_state_tab_size(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                     void* ctx) {
    auto* rec = record_of<lxb_css_property_tab_size_t>(ctx);
    const lxb_css_value_type_t id = keyword_of(token);
    if (is_css_wide(id)) {
        rec->type = id;
    } else if (is_number(token)) {
        rec->type = LXB_CSS_VALUE__NUMBER;
        rec->u.number = number_of(token);
    } else if (read_length(token, &rec->u.length)) {
        rec->type = LXB_CSS_VALUE__LENGTH;
    } else {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

bool lxb_css_property_state_word_spacing(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                         void* ctx) {
    return parse_spacing(parser, token, record_of<lxb_css_property_word_spacing_t>(ctx));
}

bool lxb_css_property_state_letter_spacing(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                           void* ctx) {
    return parse_spacing(parser, token, record_of<lxb_css_property_letter_spacing_t>(ctx));
}

bool lxb_css_property_state_line_height(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                        void* ctx) {
    auto* rec = record_of<lxb_css_property_line_height_t>(ctx);
    const lxb_css_value_type_t id = keyword_of(token);
    if (is_css_wide(id) || id == LXB_CSS_VALUE_NORMAL) {
        rec->type = id;
    } else if (is_number(token)) {
        rec->type = LXB_CSS_VALUE__NUMBER;
        rec->u.number = number_of(token);
    } else if (is_percentage(token)) {
        rec->type = LXB_CSS_VALUE__PERCENTAGE;
        rec->u.percentage = number_of(token);
    } else if (read_length(token, &rec->u.length)) {
        rec->type = LXB_CSS_VALUE__LENGTH;
    } else {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

// One length-percentage with hanging and each-line around it, each at most once.
bool lxb_css_property_state_text_indent(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                        void* ctx) {
    auto* rec = record_of<lxb_css_property_text_indent_t>(ctx);
    const lxb_css_value_type_t first = keyword_of(token);
    if (is_css_wide(first)) {
        set_keyword(rec->type, first);
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }

    for (;;) {
        if (is_ident(token)) {
            const lxb_css_value_type_t id = keyword_of(token);
            if (id == LXB_CSS_VALUE_HANGING && rec->hanging == 0) {
                set_keyword(rec->hanging, id);
            } else if (id == LXB_CSS_VALUE_EACH_LINE && rec->each_line == 0) {
                set_keyword(rec->each_line, id);
            } else {
                return orvaneui::detail::css_fail_at(parser, token);
            }
        } else if (rec->type == 0 && read_length_percentage(token, &rec->length)) {
            set_keyword(rec->type, LXB_CSS_VALUE__LENGTH);
        } else {
            break;
        }
        token = consume_next(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    }

    if (rec->type == 0) return orvaneui::detail::css_fail_at(parser, token);
    return lxb_css_parser_success(parser);
}

} // extern "C"
