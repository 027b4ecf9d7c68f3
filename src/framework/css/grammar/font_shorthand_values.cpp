// The font shorthand: [style or weight] size [/ line-height] family list.
#include "css/grammar/property_state_support.hpp"
#include "css/grammar/font_family_list.hpp"
#include "css/grammar/font_values.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

using namespace orvaneui::detail::css;

namespace {

// Leaves the token unconsumed, so the caller advances. A plain number is tested before a length,
// which means that a line height of 0 is stored as a number and not as a zero length.
bool read_line_height(const lxb_css_syntax_token_t* token, lxb_css_value_number_length_percentage_t* out) {
    if (keyword_of(token) == LXB_CSS_VALUE_NORMAL) {
        out->type = LXB_CSS_VALUE_NORMAL;
    } else if (is_number(token)) {
        out->type = LXB_CSS_VALUE__NUMBER;
        out->u.number = number_of(token);
    } else if (is_percentage(token)) {
        out->type = LXB_CSS_VALUE__PERCENTAGE;
        out->u.percentage = number_of(token);
    } else if (read_length(token, &out->u.length)) {
        out->type = LXB_CSS_VALUE__LENGTH;
    } else {
        return false;
    }
    return true;
}

} // namespace

extern "C" {

bool lxb_css_property_state_font(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* rec = record_of<lxb_css_property_font_t>(ctx);
    // Defaults for the parts that may be left out: "16px Arial" keeps all three as normal.
    rec->style = LXB_CSS_VALUE_NORMAL;
    rec->weight.type = LXB_CSS_VALUE_NORMAL;
    rec->line_height.type = LXB_CSS_VALUE_NORMAL;

    // At most one style or weight word before the size.
    const lxb_css_value_type_t id = keyword_of(token);
    bool prefix = true;
    // A bare number from 1 to 1000 in first place is the weight, as in "700 16px Arial". A 0 lies
    // outside that range and goes on to be read as the size.
    if (is_font_weight_number(token)) {
        rec->weight.type = LXB_CSS_VALUE__NUMBER;
        rec->weight.number = number_of(token);
    } else if (is_css_wide(id)) {
        // A CSS-wide keyword is the whole value, so the size and family are not read.
        rec->type = id;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    } else if (keyword_in(id, {LXB_CSS_VALUE_BOLD, LXB_CSS_VALUE_BOLDER, LXB_CSS_VALUE_LIGHTER})) {
        rec->weight.type = id;
    } else if (id == LXB_CSS_VALUE_ITALIC || id == LXB_CSS_VALUE_OBLIQUE) {
        rec->style = id;
    } else {
        prefix = false;
    }
    // Advances only when a prefix word was used; otherwise the current token is itself the size.
    if (prefix && (token = consume_next(parser)) == nullptr) return lxb_css_parser_memory_fail(parser);

    if (!read_font_size(token, &rec->size)) return orvaneui::detail::css_fail_at(parser, token);
    // Zero separates a font that was written out from the CSS-wide branch, which stores its
    // keyword id here.
    rec->type = 0;
    if ((token = consume_next(parser)) == nullptr) return lxb_css_parser_memory_fail(parser);

    if (is_delim(token, '/')) {
        if ((token = consume_next(parser)) == nullptr) return lxb_css_parser_memory_fail(parser);
        if (!read_line_height(token, &rec->line_height)) return orvaneui::detail::css_fail_at(parser, token);
        // Steps past the line height, so that the family loop starts on the first name, just as it
        // does when there is no slash.
        if ((token = consume_next(parser)) == nullptr) return lxb_css_parser_memory_fail(parser);
    }

    // Commas separate entries but are not required between identifiers.
    for (;;) {
        switch (token->type) {
        case LXB_CSS_SYNTAX_TOKEN_STRING:
        case LXB_CSS_SYNTAX_TOKEN_IDENT:
            // Each token makes its own entry: "16px Open Sans" gives two, Open and Sans.
            if (!append_family_entry(parser, token, &rec->family)) return lxb_css_parser_memory_fail(parser);
            break;
        case LXB_CSS_SYNTAX_TOKEN_COMMA:
            break;
        case LXB_CSS_SYNTAX_TOKEN__END:
            // At least one family is required, so "bold 16px" and "16px ," are both refused at the
            // end token.
            if (rec->family.first == nullptr) return orvaneui::detail::css_fail_at(parser, token);
            return lxb_css_parser_success(parser);
        default:
            return orvaneui::detail::css_fail_at(parser, token);
        }
        if ((token = consume_next(parser)) == nullptr) return lxb_css_parser_memory_fail(parser);
    }
}

} // extern "C"
