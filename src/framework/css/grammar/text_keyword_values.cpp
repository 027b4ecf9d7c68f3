// Text properties whose value is a single keyword: alignment, justification,
// white space, line breaking, hyphenation and overflow of text.
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

using namespace orvaneui::detail::css;

extern "C" {

bool lxb_css_property_state_text_align(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                       void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_text_align_t>(ctx)->type,
                                {LXB_CSS_VALUE_CENTER, LXB_CSS_VALUE_LEFT, LXB_CSS_VALUE_RIGHT,
                                 LXB_CSS_VALUE_START, LXB_CSS_VALUE_END, LXB_CSS_VALUE_JUSTIFY,
                                 LXB_CSS_VALUE_MATCH_PARENT, LXB_CSS_VALUE_JUSTIFY_ALL});
}

bool lxb_css_property_state_text_align_all(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                           void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_text_align_all_t>(ctx)->type,
                                {LXB_CSS_VALUE_CENTER, LXB_CSS_VALUE_LEFT, LXB_CSS_VALUE_RIGHT,
                                 LXB_CSS_VALUE_START, LXB_CSS_VALUE_END, LXB_CSS_VALUE_JUSTIFY,
                                 LXB_CSS_VALUE_MATCH_PARENT});
}

bool lxb_css_property_state_text_align_last(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                            void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_text_align_last_t>(ctx)->type,
                                {LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_CENTER, LXB_CSS_VALUE_LEFT,
                                 LXB_CSS_VALUE_RIGHT, LXB_CSS_VALUE_START, LXB_CSS_VALUE_END,
                                 LXB_CSS_VALUE_JUSTIFY, LXB_CSS_VALUE_MATCH_PARENT});
}

bool lxb_css_property_state_text_justify(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                         void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_text_justify_t>(ctx)->type,
                                {LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_NONE, LXB_CSS_VALUE_INTER_WORD,
                                 LXB_CSS_VALUE_INTER_CHARACTER});
}

bool lxb_css_property_state_white_space(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                        void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_white_space_t>(ctx)->type,
                                {LXB_CSS_VALUE_NORMAL, LXB_CSS_VALUE_NOWRAP, LXB_CSS_VALUE_PRE,
                                 LXB_CSS_VALUE_PRE_WRAP, LXB_CSS_VALUE_BREAK_SPACES, LXB_CSS_VALUE_PRE_LINE});
}

bool lxb_css_property_state_word_break(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                       void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_word_break_t>(ctx)->type,
                                {LXB_CSS_VALUE_NORMAL, LXB_CSS_VALUE_BREAK_WORD, LXB_CSS_VALUE_KEEP_ALL,
                                 LXB_CSS_VALUE_BREAK_ALL});
}

bool lxb_css_property_state_line_break(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                       void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_line_break_t>(ctx)->type,
                                {LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_NORMAL, LXB_CSS_VALUE_LOOSE,
                                 LXB_CSS_VALUE_STRICT, LXB_CSS_VALUE_ANYWHERE});
}

bool lxb_css_property_state_hyphens(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                    void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_hyphens_t>(ctx)->type,
                                {LXB_CSS_VALUE_NONE, LXB_CSS_VALUE_MANUAL, LXB_CSS_VALUE_AUTO});
}

bool lxb_css_property_state_overflow_wrap(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                          void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_overflow_wrap_t>(ctx)->type,
                                {LXB_CSS_VALUE_NORMAL, LXB_CSS_VALUE_ANYWHERE, LXB_CSS_VALUE_BREAK_WORD});
}

bool lxb_css_property_state_word_wrap(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                      void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_word_wrap_t>(ctx)->type,
                                {LXB_CSS_VALUE_NORMAL, LXB_CSS_VALUE_ANYWHERE, LXB_CSS_VALUE_BREAK_WORD});
}

bool lxb_css_property_state_text_overflow(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                          void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_text_overflow_t>(ctx)->type,
                                {LXB_CSS_VALUE_CLIP, LXB_CSS_VALUE_ELLIPSIS});
}

} // extern "C"
