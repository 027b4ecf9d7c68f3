// font-family: a comma-separated list of family names and generic families.
#include "css/grammar/property_state_support.hpp"
#include "css/grammar/font_family_list.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

namespace orvaneui::detail::css {

bool append_family_entry(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                         lxb_css_property_font_family_t* list) {
    lexbor_mraw_t* mraw = parser->memory->mraw;
    auto* entry = static_cast<lxb_css_property_family_name_t*>(
        lexbor_mraw_calloc(mraw, sizeof(lxb_css_property_family_name_t)));
    if (entry == nullptr) return false;

    const lxb_css_value_type_t id = keyword_of(token);
    if (id != LXB_CSS_VALUE__UNDEF) {
        // The generic flag tells readers which union member is in use: the keyword type here, the
        // copied string in the other branch.
        entry->generic = true;
        set_keyword(entry->u.type, id);
    } else {
        auto* text = const_cast<lxb_css_syntax_token_string_t*>(&token->types.string);
        if (lxb_css_syntax_token_string_dup(text, &entry->u.str, mraw) != LXB_STATUS_OK) {
            // The entry is not linked yet, so freeing it is enough to leave the list unchanged.
            lexbor_mraw_free(mraw, entry);
            return false;
        }
    }

    // Linking waits until the name copy has succeeded. For the first entry prev is null, and first
    // and last both end up pointing at it.
    entry->prev = list->last;
    if (list->last != nullptr) {
        list->last->next = entry;
    } else {
        list->first = entry;
    }
    list->last = entry;
    list->count += 1;
    return true;
}

} // namespace orvaneui::detail::css

using namespace orvaneui::detail::css;

extern "C" {

bool lxb_css_property_state_font_family(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                        void* ctx) {
    auto* list = record_of<lxb_css_property_font_family_t>(ctx);
    for (;;) {
        // Checked on every pass, so an empty value and a trailing comma, as in "Arial,", both fail
        // here on the end token.
        if (token->type != LXB_CSS_SYNTAX_TOKEN_STRING && token->type != LXB_CSS_SYNTAX_TOKEN_IDENT) {
            return orvaneui::detail::css_fail_at(parser, token);
        }
        // The entry is built while its token is still current, because consume_next moves the
        // parser on.
        if (!append_family_entry(parser, token, list)) return lxb_css_parser_memory_fail(parser);

        // A family written as several identifiers is refused: only a comma or the end may follow.
        token = consume_next(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        // The token that is not a comma stays unconsumed: in an unquoted Open Sans, Open is
        // appended and Sans is left for the end check.
        if (token->type != LXB_CSS_SYNTAX_TOKEN_COMMA) return lxb_css_parser_success(parser);
        token = consume_next(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    }
}

} // extern "C"
