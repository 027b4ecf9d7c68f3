// content: a CSS-wide keyword, none, normal or one string. Generated content
// reads the declaration text; this record only keeps the value valid.
#include "css/grammar/property_state_support.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

using namespace orvaneui::detail::css;

extern "C" {

bool lxb_css_property_state_content(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* rec = record_of<lxb_css_property_content_t>(ctx);
    if (token->type == LXB_CSS_SYNTAX_TOKEN_STRING) {
        auto* text = const_cast<lxb_css_syntax_token_string_t*>(&token->types.string);
        if (lxb_css_syntax_token_string_dup(text, &rec->str, parser->memory->mraw) != LXB_STATUS_OK) {
            return lxb_css_parser_fail(parser, LXB_STATUS_ERROR_MEMORY_ALLOCATION);
        }
        rec->type = ORV_CSS_CONTENT_STRING;
    } else {
        const lxb_css_value_type_t id = keyword_of(token);
        if (!is_css_wide(id) && id != LXB_CSS_VALUE_NONE && id != LXB_CSS_VALUE_NORMAL) {
            return orvaneui::detail::css_fail_at(parser, token);
        }
        rec->type = id;
    }
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

} // extern "C"
