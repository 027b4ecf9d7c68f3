// Token readers shared by the value parsers: sizing values, lengths and
// percentages, box sides and border components.
#include "css/grammar/property_functions.hpp"
#include "css/grammar/property_state_support.hpp"

using orvaneui::detail::css_is_wide_keyword;
using orvaneui::detail::css_keyword_id;
using orvaneui::detail::css_keyword_in;
using orvaneui::detail::css_read_length;
using orvaneui::detail::css_read_length_percentage;

namespace {

// One side value: a CSS-wide keyword, `auto` when allowed, a length, 0 or a
// percentage. Consumes it when accepted.
bool read_side(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
               lxb_css_value_length_percentage_t* side, bool with_auto) {
    // An identifier is settled here and never reaches the length reader. A refused keyword returns
    // false with the token unconsumed, so the caller can still hand that same token to
    // css_fail_at.
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        const lxb_css_value_type_t id = css_keyword_id(token);
        // With with_auto false, `auto` is refused like an unknown word, while `inherit` passes
        // either way.
        if (!css_is_wide_keyword(id) && !(with_auto && id == LXB_CSS_VALUE_AUTO)) return false;
        side->type = id;
        lxb_css_syntax_parser_consume(parser);
        return true;
    }
    // This handler consumes the token itself when it accepts it, so nothing is consumed here.
    return lxb_css_property_state_length_percentage_handler(parser, token, side);
}

} // namespace

extern "C" {

// Reports only whether the token was taken; unlike the side handlers it does not end the parser
// state, which is left to the caller. CSS-wide keywords are not in the set and return false like
// other identifiers.
bool lxb_css_property_state_width_handler(lxb_css_parser_t* parser,
                                          const lxb_css_syntax_token_t* token,
                                          lxb_css_property_width_t* width) {
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        const lxb_css_value_type_t id = css_keyword_id(token);
        if (!css_keyword_in(id, {LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_MIN_CONTENT,
                                 LXB_CSS_VALUE_MAX_CONTENT})) {
            return false;
        }
        width->type = id;
        lxb_css_syntax_parser_consume(parser);
        return true;
    }
    return lxb_css_property_state_length_percentage_handler(parser, token, width);
}

// Returns false without touching *lp or the token when the token is not a length, 0 or a
// percentage, so a caller may try another reading of the same token.
bool lxb_css_property_state_length_percentage_handler(lxb_css_parser_t* parser,
                                                      const lxb_css_syntax_token_t* token,
                                                      lxb_css_value_length_percentage_t* lp) {
    // Reading into a zeroed local keeps a half-read value out of the caller's record.
    lxb_css_value_length_percentage_t value{};
    if (!css_read_length_percentage(token, &value)) return false;
    *lp = value;
    lxb_css_syntax_parser_consume(parser);
    return true;
}

// A complete value state for one side: it ends in success or failure of the parser state itself,
// so callers must not do that again. It leaves checking for extra tokens after the value to
// lexbor.
bool lxb_css_property_state_side_handler(lxb_css_parser_t* parser,
                                         const lxb_css_syntax_token_t* token,
                                         lxb_css_rule_declaration_t* declar, bool with_auto) {
    auto* side = static_cast<lxb_css_value_length_percentage_t*>(declar->u.user);
    if (!read_side(parser, token, side, with_auto)) return orvaneui::detail::css_fail_at(parser, token);
    return lxb_css_parser_success(parser);
}

// Reads one to four values in the order top, right, bottom, left. Sides without a value are left
// as they were in the record: `1px 2px` sets top and right and does not copy them to bottom and
// left.
bool lxb_css_property_state_sides_handler(lxb_css_parser_t* parser,
                                          const lxb_css_syntax_token_t* token,
                                          lxb_css_rule_declaration_t* declar, bool with_auto) {
    // margin, padding and inset share this layout.
    auto* sides = static_cast<lxb_css_property_margin_t*>(declar->u.user);
    lxb_css_value_length_percentage_t* order[] = {&sides->top, &sides->right, &sides->bottom,
                                                  &sides->left};
    for (lxb_css_value_length_percentage_t* side : order) {
        // On the first pass the token may already be the end token, when the value is empty;
        // css_fail_at handles that case, where a plain failure would not return properly.
        if (!read_side(parser, token, side, with_auto)) return orvaneui::detail::css_fail_at(parser, token);
        // read_side has consumed the value, so this fetches the token after it, past any
        // whitespace. Null means the tokenizer could not deliver one and is reported as a memory
        // failure.
        token = lxb_css_syntax_parser_token_wo_ws(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        // Checking for the end after each value is what makes one, two, three and four values all
        // valid.
        if (token->type == LXB_CSS_SYNTAX_TOKEN__END) return lxb_css_parser_success(parser);
    }
    // Reached only when a token follows the fourth value, as the `5px` in `1px 2px 3px 4px 5px`.
    return orvaneui::detail::css_fail_at(parser, token);
}

// Takes one component per call, in any order, so `solid 1px red` needs three calls on the same
// record. A type of 0 means the component is not set yet, so the record has to start zeroed.
bool lxb_css_property_state_border_handler(lxb_css_parser_t* parser,
                                           const lxb_css_syntax_token_t* token,
                                           lxb_css_property_border_t* border) {
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        const lxb_css_value_type_t id = css_keyword_id(token);
        if (css_keyword_in(id, {LXB_CSS_VALUE_NONE, LXB_CSS_VALUE_HIDDEN, LXB_CSS_VALUE_DOTTED,
                                LXB_CSS_VALUE_DASHED, LXB_CSS_VALUE_SOLID, LXB_CSS_VALUE_DOUBLE,
                                LXB_CSS_VALUE_GROOVE, LXB_CSS_VALUE_RIDGE, LXB_CSS_VALUE_INSET,
                                LXB_CSS_VALUE_OUTSET})) {
            // A second style, as in `solid dashed`, is refused with its token unconsumed.
            if (border->style != 0) return false;
            border->style = id;
            lxb_css_syntax_parser_consume(parser);
            return true;
        }
        // Identifiers in neither keyword set, such as `red`, fall through to the colour reader at
        // the end.
        if (css_keyword_in(id, {LXB_CSS_VALUE_THIN, LXB_CSS_VALUE_MEDIUM, LXB_CSS_VALUE_THICK})) {
            if (border->width.type != 0) return false;
            border->width.type = id;
            lxb_css_syntax_parser_consume(parser);
            return true;
        }
    } else if (token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER) {
        // Keywords, numbers and lengths share the one width slot, so `thin 0` is refused at the
        // `0`.
        if (border->width.type != 0) return false;
        border->width.type = LXB_CSS_VALUE__NUMBER;
        border->width.length.num = lxb_css_syntax_token_number(token)->num;
        border->width.length.is_float = lxb_css_syntax_token_number(token)->is_float;
        border->width.length.unit = LXB_CSS_UNIT__UNDEF;
        lxb_css_syntax_parser_consume(parser);
        return true;
    } else if (token->type == LXB_CSS_SYNTAX_TOKEN_DIMENSION) {
        lxb_css_value_length_t length{};
        // A dimension that css_read_length does not accept is not refused here but passed on to
        // the colour reader.
        if (css_read_length(token, &length)) {
            if (border->width.type != 0) return false;
            border->width.type = LXB_CSS_VALUE__LENGTH;
            border->width.length = length;
            lxb_css_syntax_parser_consume(parser);
            return true;
        }
    }
    // Whatever is neither style nor width must be a colour, and only one fits: in `red blue` the
    // second returns false.
    if (border->color.type != 0) return false;
    lxb_status_t status = LXB_STATUS_OK;
    return lxb_css_property_state_color_value(parser, token, &border->color, &status);
}

} // extern "C"
