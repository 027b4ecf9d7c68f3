// Direction and writing-mode properties: direction, unicode-bidi, writing-mode,
// text-orientation and text-combine-upright.
#include "css/grammar/property_state_support.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

using namespace orvaneui::detail::css;

extern "C" {

// The brace list holds the keywords accepted for this property, and the record's type field is
// handed over for the result. The other one-keyword parsers in this file have the same shape, so
// accepting another keyword means extending its list.
bool lxb_css_property_state_direction(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                      void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_direction_t>(ctx)->type,
                                {LXB_CSS_VALUE_LTR, LXB_CSS_VALUE_RTL});
}

bool lxb_css_property_state_unicode_bidi(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                         void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_unicode_bidi_t>(ctx)->type,
                                {LXB_CSS_VALUE_NORMAL, LXB_CSS_VALUE_EMBED, LXB_CSS_VALUE_ISOLATE,
                                 LXB_CSS_VALUE_BIDI_OVERRIDE, LXB_CSS_VALUE_ISOLATE_OVERRIDE,
                                 LXB_CSS_VALUE_PLAINTEXT});
}

bool lxb_css_property_state_writing_mode(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                         void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_writing_mode_t>(ctx)->type,
                                {LXB_CSS_VALUE_HORIZONTAL_TB, LXB_CSS_VALUE_VERTICAL_RL,
                                 LXB_CSS_VALUE_VERTICAL_LR, LXB_CSS_VALUE_SIDEWAYS_RL,
                                 LXB_CSS_VALUE_SIDEWAYS_LR});
}

bool lxb_css_property_state_text_orientation(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                             void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_text_orientation_t>(ctx)->type,
                                {LXB_CSS_VALUE_MIXED, LXB_CSS_VALUE_UPRIGHT, LXB_CSS_VALUE_SIDEWAYS});
}

// Accepts none, all, a CSS-wide keyword, or digits with an optional count after it. It can't use
// parse_single_keyword like its neighbours, because the count is a second token that goes into its
// own field.
bool lxb_css_property_state_text_combine_upright(lxb_css_parser_t* parser,
                                                 const lxb_css_syntax_token_t* token, void* ctx) {
    auto* rec = record_of<lxb_css_property_text_combine_upright_t>(ctx);
    const lxb_css_value_type_t id = keyword_of(token);

    // These keywords are complete by themselves, so the token is consumed and nothing after it is
    // looked at here.
    if (is_css_wide(id) || id == LXB_CSS_VALUE_NONE || id == LXB_CSS_VALUE_ALL) {
        set_keyword(rec->type, id);
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    if (id != LXB_CSS_VALUE_DIGITS) return orvaneui::detail::css_fail_at(parser, token);

    // From here token means the one after digits, so a later failure is reported at the count and
    // not at the keyword. A null token is treated as running out of memory, not as the end of the
    // value.
    set_keyword(rec->type, id);
    token = consume_next(parser);
    if (token == nullptr) return lxb_css_parser_memory_fail(parser);

    // A number that is not whole, or any other token, is left for the end check.
    long digits;
    // Only 2 and 4 are valid counts: "digits 4" stores 4, while "digits 3" fails the declaration.
    // With a bare "digits" this branch is skipped and rec->digits.num keeps whatever value the
    // record already had, since nothing here writes a default.
    if (read_integer(token, &digits)) {
        if (digits != 2 && digits != 4) return orvaneui::detail::css_fail_at(parser, token);
        rec->digits.num = static_cast<decltype(rec->digits.num)>(digits);
        lxb_css_syntax_parser_consume(parser);
    }
    return lxb_css_parser_success(parser);
}

} // extern "C"
