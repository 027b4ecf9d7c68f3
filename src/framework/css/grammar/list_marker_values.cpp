// List markers: list-style-type, and list-style, which reads the same single
// keyword. The marker names are outside lexbor's keyword table and get ids of
// their own.
#include "css/grammar/property_state_support.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

#include <string_view>

using namespace orvaneui::detail::css;

namespace {

// Pairs a marker name in lower case with the id stored in the record.
struct MarkerName {
    std::string_view text;
    lxb_css_value_type_t id;
};

constexpr MarkerName kMarkers[] = {
    {"disc", ORV_CSS_LIST_MARKER_DISC},
    {"circle", ORV_CSS_LIST_MARKER_CIRCLE},
    {"square", ORV_CSS_LIST_MARKER_SQUARE},
    {"decimal", ORV_CSS_LIST_MARKER_DECIMAL},
};

lxb_css_value_type_t marker_by_name(const lxb_char_t* data, std::size_t length) {
    for (const MarkerName& marker : kMarkers) {
        // Comparing lengths first stops a prefix from matching and keeps the comparison inside
        // both buffers. Case is ignored, so "DISC" finds disc.
        if (marker.text.size() == length &&
            lexbor_str_data_ncasecmp(reinterpret_cast<const lxb_char_t*>(marker.text.data()), data, length)) {
            return marker.id;
        }
    }
    // Zero can stand for "no match" because the marker ids start at 8192.
    return LXB_CSS_VALUE__UNDEF;
}

} // namespace

extern "C" {

bool lxb_css_property_state_list_style_type(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                            void* ctx) {
    auto* rec = record_of<lxb_css_property_list_style_type_t>(ctx);
    // Must come before the lookup below, which reads types.ident, a member that is only meaningful
    // for an identifier token.
    if (!is_ident(token)) return orvaneui::detail::css_fail_at(parser, token);

    lxb_css_value_type_t id = keyword_of(token);
    // The CSS-wide keywords and none keep lexbor's ids; other names are looked up by their text.
    if (!is_css_wide(id) && id != LXB_CSS_VALUE_NONE) {
        id = marker_by_name(token->types.ident.data, token->types.ident.length);
        if (id == LXB_CSS_VALUE__UNDEF) return orvaneui::detail::css_fail_at(parser, token);
    }
    rec->type = id;
    // Consumed last, since the lookup reads the name from the token; a refused token stays in
    // place.
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

} // extern "C"
