// opacity: a number or a percentage, kept as written; the style engine clamps it.
#include "css/grammar/property_state_support.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

using namespace orvaneui::detail::css;

extern "C" {

bool lxb_css_property_state_opacity(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* rec = record_of<lxb_css_property_opacity_t>(ctx);
    const lxb_css_value_type_t id = keyword_of(token);
    // CSS-wide keywords need only the type; the union is left alone.
    if (is_css_wide(id)) {
        rec->type = id;
    } else if (is_number(token)) {
        // The type tells readers which union member is valid, so the two must be set together. 50%
        // stays a percentage and is not turned into 0.5.
        rec->type = LXB_CSS_VALUE__NUMBER;
        rec->u.number = number_of(token);
    } else if (is_percentage(token)) {
        rec->type = LXB_CSS_VALUE__PERCENTAGE;
        rec->u.percentage = number_of(token);
    } else {
        // Reached before the record is written or the token consumed.
        return orvaneui::detail::css_fail_at(parser, token);
    }
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

} // extern "C"
