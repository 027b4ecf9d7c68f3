// Font longhands: font-weight, font-stretch, font-size and font-style.
#include "css/grammar/property_state_support.hpp"
#include "css/grammar/font_values.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

#include <cmath>

namespace orvaneui::detail::css {

bool is_font_weight_number(const lxb_css_syntax_token_t* token) {
    // The token kind is tested first because types is a union, and its number member is meaningful
    // only for a number token. Fractions within the range pass, such as 450.5.
    return is_number(token) && token->types.number.num >= 1.0 && token->types.number.num <= 1000.0;
}

bool is_font_size_keyword(lxb_css_value_type_t id) {
    return keyword_in(id, {LXB_CSS_VALUE_MEDIUM, LXB_CSS_VALUE_XX_SMALL, LXB_CSS_VALUE_X_SMALL,
                           LXB_CSS_VALUE_SMALL, LXB_CSS_VALUE_LARGE, LXB_CSS_VALUE_X_LARGE,
                           LXB_CSS_VALUE_XX_LARGE, LXB_CSS_VALUE_XXX_LARGE, LXB_CSS_VALUE_LARGER,
                           LXB_CSS_VALUE_SMALLER, LXB_CSS_VALUE_MATH});
}

bool read_font_size(const lxb_css_syntax_token_t* token, lxb_css_value_length_percentage_type_t* size) {
    const lxb_css_value_type_t id = keyword_of(token);
    if (is_font_size_keyword(id)) {
        size->type = id;
        return true;
    }
    // Read into a local first, so that a refused token leaves the caller's size untouched.
    lxb_css_value_length_percentage_t value{};
    if (!read_length_percentage(token, &value)) return false;
    // The sign is taken from the union member that was filled. 0 and 0% pass, while -1px and -5%
    // are refused.
    const double num = value.type == LXB_CSS_VALUE__PERCENTAGE ? value.u.percentage.num : value.u.length.num;
    if (num < 0.0) return false;
    // The outer type says length even for a percentage; the nested type tells them apart. 120% is
    // stored as an outer _LENGTH with an inner _PERCENTAGE holding 120.
    size->type = LXB_CSS_VALUE__LENGTH;
    size->length = value;
    return true;
}

} // namespace orvaneui::detail::css

using namespace orvaneui::detail::css;

extern "C" {

bool lxb_css_property_state_font_weight(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                        void* ctx) {
    auto* rec = record_of<lxb_css_property_font_weight_t>(ctx);
    const lxb_css_value_type_t id = keyword_of(token);
    // Keywords are stored by their own id and not turned into numbers, so bold stays BOLD while
    // 700 becomes a _NUMBER with its value. A reader of the record must handle both forms.
    if (is_css_wide(id) ||
        keyword_in(id, {LXB_CSS_VALUE_NORMAL, LXB_CSS_VALUE_BOLD, LXB_CSS_VALUE_BOLDER, LXB_CSS_VALUE_LIGHTER})) {
        rec->type = id;
    } else if (is_font_weight_number(token)) {
        rec->type = LXB_CSS_VALUE__NUMBER;
        rec->number = number_of(token);
    } else {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    // Reached only for an accepted value; the refusal above reports a token that has not been
    // consumed.
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

bool lxb_css_property_state_font_stretch(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                         void* ctx) {
    auto* rec = record_of<lxb_css_property_font_stretch_t>(ctx);
    const lxb_css_value_type_t id = keyword_of(token);
    if (is_css_wide(id) ||
        keyword_in(id, {LXB_CSS_VALUE_NORMAL, LXB_CSS_VALUE_ULTRA_CONDENSED, LXB_CSS_VALUE_EXTRA_CONDENSED,
                        LXB_CSS_VALUE_CONDENSED, LXB_CSS_VALUE_SEMI_CONDENSED, LXB_CSS_VALUE_SEMI_EXPANDED,
                        LXB_CSS_VALUE_EXPANDED, LXB_CSS_VALUE_EXTRA_EXPANDED, LXB_CSS_VALUE_ULTRA_EXPANDED})) {
        // The percentage has a lower bound only: 0% and 250% are both accepted and -1% is refused.
        // Keywords keep their id, so condensed is not converted to a percentage.
        rec->type = id;
    } else if (is_percentage(token) && token->types.percentage.num >= 0.0) {
        rec->type = LXB_CSS_VALUE__PERCENTAGE;
        rec->percentage = number_of(token);
    } else {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

bool lxb_css_property_state_font_size(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                      void* ctx) {
    auto* rec = record_of<lxb_css_property_font_size_t>(ctx);
    const lxb_css_value_type_t id = keyword_of(token);
    // CSS-wide keywords are handled here and not in read_font_size because the font shorthand
    // shares that reader: "bold inherit Arial" must fail there, as inherit cannot stand in for the
    // size alone.
    if (is_css_wide(id)) {
        rec->type = id;
    } else if (!read_font_size(token, rec)) {
        // The record is itself the size type that the shorthand nests, so the same reader fills it
        // directly.
        return orvaneui::detail::css_fail_at(parser, token);
    }
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

bool lxb_css_property_state_font_style(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                       void* ctx) {
    auto* rec = record_of<lxb_css_property_font_style_t>(ctx);
    const lxb_css_value_type_t id = keyword_of(token);
    // These keywords take no argument, so they finish at once; only oblique goes on to look for an
    // angle.
    if (is_css_wide(id) || id == LXB_CSS_VALUE_NORMAL || id == LXB_CSS_VALUE_ITALIC) {
        rec->type = id;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    if (id != LXB_CSS_VALUE_OBLIQUE) return orvaneui::detail::css_fail_at(parser, token);

    // The type is set before the angle is looked for, so a lone oblique is already complete and
    // its angle is simply not written.
    rec->type = id;
    token = consume_next(parser);
    if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    // Without an angle the next token is left for the end check.
    lxb_css_value_angle_t angle{};
    // A token that is no angle is not an error here: in "oblique 12px" the 12px stays unconsumed
    // and this function still returns success.
    if (read_angle(token, &angle)) {
        // Both ends are included: -90deg and 90deg pass, 90.5deg is refused. The check comes
        // before the store, so a refused angle never reaches the record.
        if (std::fabs(angle.num) > 90.0) return orvaneui::detail::css_fail_at(parser, token);
        rec->angle = angle;
        lxb_css_syntax_parser_consume(parser);
    }
    return lxb_css_parser_success(parser);
}

} // extern "C"

