// overflow: one keyword for both axes.
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

using namespace orvaneui::detail::css;

extern "C" {

bool lxb_css_property_state_overflow(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    // The reader gets the record's type field to fill, and the list names the overflow keywords it
    // may store there; a further keyword has to be added here.
    return parse_single_keyword(parser, token, record_of<lxb_css_property_overflow_t>(ctx)->type,
                                {LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_HIDDEN, LXB_CSS_VALUE_VISIBLE,
                                 LXB_CSS_VALUE_CLIP, LXB_CSS_VALUE_SCROLL});
}

} // extern "C"
