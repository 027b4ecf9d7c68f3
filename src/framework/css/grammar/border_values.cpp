// border-style, border-width, the four side widths and border-collapse.
#include "css/grammar/box_value_readers.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/property_state_support.hpp"

namespace {

using namespace orvaneui::detail;

// One to four values over top, right, bottom, left: a missing bottom repeats
// the top, a missing right the top, a missing left the right.
template <typename T>
void spread_sides(const T* values, unsigned count, T* top, T* right, T* bottom, T* left) {
    *top = values[0];
    *right = count > 1 ? values[1] : values[0];
    *bottom = count > 2 ? values[2] : values[0];
    *left = count > 3 ? values[3] : *right;
}

// Works as a range test, so it relies on the keyword ids from none to outset standing next to each
// other in the enum. An id outside that block, such as the undefined id given for a token that is
// not an identifier, makes it false.
bool is_border_style(lxb_css_value_type_t id) {
    return id >= LXB_CSS_VALUE_NONE && id <= LXB_CSS_VALUE_OUTSET;
}

// thin, medium, thick, a length or any number. Consumes when it accepts.
bool read_border_width(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                       lxb_css_value_length_type_t* out) {
    // Each accepted case fills `out` while the token is still current, then breaks to the shared
    // consume at the end. A refusal returns before that, so the caller still holds the same token
    // and can report the failure at it.
    switch (token->type) {
    case LXB_CSS_SYNTAX_TOKEN_IDENT: {
        const lxb_css_value_type_t id = css_keyword_id(token);
        if (!css_keyword_in(id, {LXB_CSS_VALUE_THIN, LXB_CSS_VALUE_MEDIUM, LXB_CSS_VALUE_THICK})) {
            return false;
        }
        // A keyword is stored as its id alone; `length` is not written, so it carries meaning only
        // for the number and length types.
        out->type = id;
        break;
    }
    case LXB_CSS_SYNTAX_TOKEN_NUMBER:
        // A bare number keeps its own type and an undefined unit, which tells it apart from a real
        // length: "2" gives type number, num 2, while "2px" takes the dimension case below.
        out->type = LXB_CSS_VALUE__NUMBER;
        out->length.num = lxb_css_syntax_token_number(token)->num;
        out->length.is_float = lxb_css_syntax_token_number(token)->is_float;
        out->length.unit = LXB_CSS_UNIT__UNDEF;
        break;
    case LXB_CSS_SYNTAX_TOKEN_DIMENSION:
        // The type is set only after the unit has been accepted, so a dimension that is not a
        // length is refused with the type unchanged.
        if (!css_read_length(token, &out->length)) return false;
        out->type = LXB_CSS_VALUE__LENGTH;
        break;
    default:
        return false;
    }
    lxb_css_syntax_parser_consume(parser);
    return true;
}

// Shared body of the four single-side properties. The declaration record is one width, and a
// CSS-wide keyword goes into the same `type` field that otherwise tells keyword, number and length
// apart.
bool side_width(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* width = css_declaration_record<lxb_css_value_length_type_t>(ctx);
    const lxb_css_value_type_t id = css_ident_keyword(token);
    if (css_is_wide_keyword(id)) {
        width->type = id;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    if (!read_border_width(parser, token, width)) return orvaneui::detail::css_fail_at(parser, token);
    return lxb_css_parser_success(parser);
}

} // namespace

extern "C" {

bool lxb_css_property_state_border_style(lxb_css_parser_t* parser,
                                         const lxb_css_syntax_token_t* token, void* ctx) {
    auto* style = css_declaration_record<lxb_css_property_border_style_t>(ctx);
    lxb_css_value_type_t id = css_ident_keyword(token);
    // A CSS-wide keyword stands for the whole shorthand, so it is tested before the loop and
    // copied to all four sides.
    if (css_is_wide_keyword(id)) {
        style->top = style->right = style->bottom = style->left = id;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    // Values are collected here first because the side each one belongs to depends on how many
    // there are. The record is written only once the end of the value has been reached.
    lxb_css_value_type_t values[4] = {};
    unsigned count = 0;
    for (;;) {
        id = css_ident_keyword(token);
        // Also catches an empty value: the end token is no identifier, gets the undefined id and
        // fails here, so `count` is at least 1 when the loop is left.
        if (!is_border_style(id)) return orvaneui::detail::css_fail_at(parser, token);
        values[count++] = id;
        token = css_next_token(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        if (css_is_end(token)) break;
        // Tested after the end check, so exactly four values pass and a fifth token fails before
        // it could be written to values[4].
        if (count == 4) return orvaneui::detail::css_fail_at(parser, token);
    }
    // With "solid dashed dotted" count is 3: top is solid, right dashed, bottom dotted, and left
    // repeats right, so dashed.
    spread_sides(values, count, &style->top, &style->right, &style->bottom, &style->left);
    return lxb_css_parser_success(parser);
}

bool lxb_css_property_state_border_width(lxb_css_parser_t* parser,
                                         const lxb_css_syntax_token_t* token, void* ctx) {
    auto* width = css_declaration_record<lxb_css_property_border_width_t>(ctx);
    const lxb_css_value_type_t id = css_ident_keyword(token);
    if (css_is_wide_keyword(id)) {
        width->top.type = width->right.type = width->bottom.type = width->left.type = id;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    lxb_css_value_length_type_t values[4] = {};
    unsigned count = 0;
    for (;;) {
        // The slot index stays within 0 to 3, since the count test at the bottom of the loop
        // leaves before a fifth read.
        if (!read_border_width(parser, token, &values[count])) return orvaneui::detail::css_fail_at(parser, token);
        ++count;
        // Fetches without consuming, because read_border_width has already consumed the value it
        // accepted. Consuming again here would drop the next width.
        token = lxb_css_syntax_parser_token_wo_ws(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        if (css_is_end(token)) break;
        if (count == 4) return orvaneui::detail::css_fail_at(parser, token);
    }
    // For "1px 2px" count is 2: top and bottom become 1px, right and left 2px. Whole width structs
    // are copied, so type, number and unit stay together.
    spread_sides(values, count, &width->top, &width->right, &width->bottom, &width->left);
    return lxb_css_parser_success(parser);
}

// The four side properties share one record type and one grammar, so each entry point just
// forwards to side_width; a change there affects all of them.
bool lxb_css_property_state_border_top_width(lxb_css_parser_t* parser,
                                             const lxb_css_syntax_token_t* token, void* ctx) {
    return side_width(parser, token, ctx);
}

bool lxb_css_property_state_border_right_width(lxb_css_parser_t* parser,
                                               const lxb_css_syntax_token_t* token, void* ctx) {
    return side_width(parser, token, ctx);
}

bool lxb_css_property_state_border_bottom_width(lxb_css_parser_t* parser,
                                                const lxb_css_syntax_token_t* token, void* ctx) {
    return side_width(parser, token, ctx);
}

bool lxb_css_property_state_border_left_width(lxb_css_parser_t* parser,
                                              const lxb_css_syntax_token_t* token, void* ctx) {
    return side_width(parser, token, ctx);
}

bool lxb_css_property_state_border_collapse(lxb_css_parser_t* parser,
                                            const lxb_css_syntax_token_t* token, void* ctx) {
    auto* collapse = css_declaration_record<lxb_css_property_border_collapse_t>(ctx);
    // Refuses function tokens before the keyword lookup, so "collapse(" cannot pass for the
    // keyword.
    if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT) return orvaneui::detail::css_fail_at(parser, token);
    const lxb_css_value_type_t id = css_keyword_id(token);
    if (id == LXB_CSS_VALUE_COLLAPSE || css_is_wide_keyword(id)) {
        collapse->type = id;
    } else if (css_token_text_is(token, "separate", 8)) {
        // Readers of the record must take the undefined type as separate, not as a value that was
        // never set.
        collapse->type = LXB_CSS_VALUE__UNDEF; // separate has no keyword id
    } else {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

} // extern "C"
