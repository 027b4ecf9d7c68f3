// border-radius and the four corner radii.
#include "css/grammar/box_value_readers.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/property_state_support.hpp"

namespace {

using namespace orvaneui::detail;

// Parses corner radii, each a horizontal and a vertical length or percentage. The shorthand reads
// one list of up to four values per axis, split by a slash, and spreads each list over the
// corners; the longhands read one or two values for a single corner. Both take a CSS-wide keyword
// first and store it in both axes, since the radius readers handle only lengths and percentages.
// Corner order is top-left, top-right, bottom-right, bottom-left throughout, and kCorners also
// sizes the value arrays.
constexpr unsigned kCorners = 4;

// A percentage, a number that is exactly 0 or a length; consumes when it accepts.
bool read_radius(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                 lxb_css_value_length_percentage_t* out) {
    if (!css_read_length_percentage(token, out)) return false;
    lxb_css_syntax_parser_consume(parser);
    return true;
}

// One to four values over top-left, top-right, bottom-right, bottom-left.
void spread_corners(const lxb_css_value_length_percentage_t* values, unsigned count,
                    lxb_css_value_length_percentage_t* const (&out)[kCorners]) {
    *out[0] = values[0];
    *out[1] = count > 1 ? values[1] : values[0];
    *out[2] = count > 2 ? values[2] : values[0];
    *out[3] = count > 3 ? values[3] : *out[1];
}

// Handles the CSS-wide keyword here and leaves actual radii to
// lxb_css_property_state_corner_radius, which has no keyword branch of its own.
bool corner_state(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* corner = css_declaration_record<lxb_css_property_border_corner_radius_t>(ctx);
    const lxb_css_value_type_t id = css_ident_keyword(token);
    if (css_is_wide_keyword(id)) {
        corner->horizontal.type = corner->vertical.type = id;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    return lxb_css_property_state_corner_radius(parser, token, corner);
}

} // namespace

extern "C" {

// Reads radii until the end of the value or an allowed slash. `values` must have room for kCorners
// entries, and only the first *count of them are written on success. False covers both a bad value
// and a failed token read; in the second case the parse has already been stopped, so callers must
// check the parser status.
bool lxb_css_property_state_radius_list(lxb_css_parser_t* parser,
                                        const lxb_css_syntax_token_t* token,
                                        lxb_css_value_length_percentage_t* values,
                                        bool slash_allowed, unsigned* count, bool* slash_met) {
    *count = 0;
    *slash_met = false;
    for (;;) {
        // The count is tested first so that a fifth radius is refused before values[4] could be
        // touched.
        if (*count == kCorners || !read_radius(parser, token, &values[*count])) return false;
        ++*count;
        token = lxb_css_syntax_parser_token_wo_ws(parser);
        if (token == nullptr) {
            lxb_css_parser_memory_fail(parser);
            return false;
        }
        if (css_is_end(token)) return true;
        // The slash is consumed here so that the caller's next token is the first vertical radius.
        // In the vertical list a slash is refused, so a value can hold only one.
        if (css_is_delim(token, '/')) {
            if (!slash_allowed) return false;
            lxb_css_syntax_parser_consume(parser);
            *slash_met = true;
            return true;
        }
    }
}

// For "10px 20px / 5px" the horizontal radii become 10, 20, 10, 20 and all four vertical radii
// become 5.
bool lxb_css_property_state_border_radius(lxb_css_parser_t* parser,
                                          const lxb_css_syntax_token_t* token, void* ctx) {
    auto* radius = css_declaration_record<lxb_css_property_border_radius_t>(ctx);
    lxb_css_property_border_corner_radius_t* const corners[kCorners] = {
        &radius->top_left, &radius->top_right, &radius->bottom_right, &radius->bottom_left};

    // No radius starts with an identifier, so a word that is not CSS-wide fails before any list is
    // read.
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        const lxb_css_value_type_t id = css_keyword_id(token);
        if (!css_is_wide_keyword(id)) return orvaneui::detail::css_fail_at(parser, token);
        for (auto* corner : corners) corner->horizontal.type = corner->vertical.type = id;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }

    lxb_css_value_length_percentage_t values[kCorners] = {};
    unsigned count = 0;
    bool slash = false;
    if (!lxb_css_property_state_radius_list(parser, token, values, true, &count, &slash)) {
        // A status other than OK means the list reader has already reported the memory failure;
        // returning true avoids reporting a second failure over it.
        if (lxb_css_parser_status(parser) != LXB_STATUS_OK) return true;
        return orvaneui::detail::css_fail_at(parser, token);
    }
    // Missing corners copy the opposite one: three values a b c give a, b, c, b, and a single
    // value fills all four.
    spread_corners(values, count,
                   {&corners[0]->horizontal, &corners[1]->horizontal, &corners[2]->horizontal,
                    &corners[3]->horizontal});
    if (!slash) {
        // Without a slash the vertical radii equal the horizontal ones, which must already be
        // spread at this point.
        for (auto* corner : corners) corner->vertical = corner->horizontal;
        return lxb_css_parser_success(parser);
    }

    token = lxb_css_syntax_parser_token_wo_ws(parser);
    if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    if (!lxb_css_property_state_radius_list(parser, token, values, false, &count, &slash)) {
        if (lxb_css_parser_status(parser) != LXB_STATUS_OK) return true;
        return orvaneui::detail::css_fail_at(parser, token);
    }
    // `values` still holds horizontal radii beyond the new count, but spreading reads only the
    // first `count` entries, so none of them leak into the vertical axis.
    spread_corners(values, count,
                   {&corners[0]->vertical, &corners[1]->vertical, &corners[2]->vertical,
                    &corners[3]->vertical});
    return lxb_css_parser_success(parser);
}

// Takes one or two radii with no slash between them: "5px 8px" is 5 across and 8 down, while "5px"
// alone is used for both axes.
bool lxb_css_property_state_corner_radius(lxb_css_parser_t* parser,
                                          const lxb_css_syntax_token_t* token,
                                          lxb_css_property_border_corner_radius_t* corner) {
    if (!read_radius(parser, token, &corner->horizontal)) return orvaneui::detail::css_fail_at(parser, token);
    token = lxb_css_syntax_parser_token_wo_ws(parser);
    if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    // The end token is left unconsumed, and the horizontal radius is copied because no second
    // value was given.
    if (css_is_end(token)) {
        corner->vertical = corner->horizontal;
        return lxb_css_parser_success(parser);
    }
    if (!read_radius(parser, token, &corner->vertical)) return orvaneui::detail::css_fail_at(parser, token);
    return lxb_css_parser_success(parser);
}

// The four corner longhands share one parser; ctx leads to a record for a single corner, so
// nothing below needs to know which corner it is.
bool lxb_css_property_state_border_top_left_radius(lxb_css_parser_t* parser,
                                                   const lxb_css_syntax_token_t* token, void* ctx) {
    return corner_state(parser, token, ctx);
}

bool lxb_css_property_state_border_top_right_radius(lxb_css_parser_t* parser,
                                                    const lxb_css_syntax_token_t* token, void* ctx) {
    return corner_state(parser, token, ctx);
}

bool lxb_css_property_state_border_bottom_right_radius(lxb_css_parser_t* parser,
                                                       const lxb_css_syntax_token_t* token,
                                                       void* ctx) {
    return corner_state(parser, token, ctx);
}

bool lxb_css_property_state_border_bottom_left_radius(lxb_css_parser_t* parser,
                                                      const lxb_css_syntax_token_t* token,
                                                      void* ctx) {
    return corner_state(parser, token, ctx);
}

} // extern "C"
