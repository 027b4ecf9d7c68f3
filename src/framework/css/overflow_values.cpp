// overflow: one keyword for both axes.
#include "css/pending_records.hpp"
#include "css/value_tokens.hpp"

#include <lexbor/css/css.h>

using namespace orvaneui::detail::css;

extern "C" {

// The record has a single type field, so separate keywords for the x and y axes would have nowhere
// to be stored.
bool lxb_css_property_state_overflow(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_overflow_t>(ctx)->type,
                                {LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_HIDDEN, LXB_CSS_VALUE_VISIBLE,
                                 LXB_CSS_VALUE_CLIP, LXB_CSS_VALUE_SCROLL});
}

// The cast is unchecked, so style must point to an overflow record; the status of lexbor's
// serializer is passed straight back.
lxb_status_t lxb_css_property_overflow_serialize(const void* style, lexbor_serialize_cb_f cb, void* ctx) {
    return lxb_css_value_serialize(static_cast<const lxb_css_property_overflow_t*>(style)->type, cb, ctx);
}

} // extern "C"
