// gap, row-gap, column-gap and inset.
#include "css/grammar/box_value_readers.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/property_state_support.hpp"

using namespace orvaneui::detail;

// normal, a CSS-wide keyword when allowed, a length, 0 or a percentage.
// Consumes the token when it accepts it.
extern "C" bool lxb_css_property_state_gap_value(lxb_css_parser_t* parser,
                                                 const lxb_css_syntax_token_t* token,
                                                 lxb_css_value_length_percentage_t* out,
                                                 bool css_wide_allowed) {
    // The flag exists for the second value of gap, the one place here that passes false; normal is
    // accepted either way.
    return css_keyword_or_length_percentage(parser, token, out, LXB_CSS_VALUE_NORMAL, css_wide_allowed);
}

namespace {

// Shared by row-gap and column-gap, whose records are used as a plain length-percentage. The
// reader has already consumed an accepted token, so there is no consume call before success.
bool single_gap(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                lxb_css_value_length_percentage_t* out) {
    if (!lxb_css_property_state_gap_value(parser, token, out, true)) {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    return lxb_css_parser_success(parser);
}

} // namespace

extern "C" {

bool lxb_css_property_state_gap(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                void* ctx) {
    auto* gap = css_declaration_record<lxb_css_property_gap_t>(ctx);
    if (!lxb_css_property_state_gap_value(parser, token, &gap->row, true)) {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    // A CSS-wide keyword covers both axes and must stand alone. Returning here means that no
    // second value is read: in "inherit 4px" the 4px stays unconsumed.
    if (css_is_wide_keyword(gap->row.type)) {
        gap->column = gap->row;
        return lxb_css_parser_success(parser);
    }
    token = lxb_css_syntax_parser_token_wo_ws(parser);
    if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    // One value serves both axes: "8px" gives a row and a column of 8px. Any token other than the
    // end must be a valid column value.
    if (css_is_end(token)) {
        gap->column = gap->row;
        return lxb_css_parser_success(parser);
    }
    // CSS-wide keywords are barred in second place, so "8px inherit" fails, while "8px normal" is
    // accepted with an 8px row and a normal column.
    if (!lxb_css_property_state_gap_value(parser, token, &gap->column, false)) {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    return lxb_css_parser_success(parser);
}

bool lxb_css_property_state_row_gap(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                    void* ctx) {
    return single_gap(parser, token, css_declaration_record<lxb_css_property_row_gap_t>(ctx));
}

bool lxb_css_property_state_column_gap(lxb_css_parser_t* parser,
                                       const lxb_css_syntax_token_t* token, void* ctx) {
    return single_gap(parser, token, css_declaration_record<lxb_css_property_column_gap_t>(ctx));
}

// Read exactly like margin; sides that were not written stay unset.
bool lxb_css_property_state_inset(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                  void* ctx) {
    // The shared sides handler takes the declaration itself, so ctx is cast to it and not resolved
    // to a record as in the gap functions.
    return lxb_css_property_state_sides_handler(parser, token,
                                                static_cast<lxb_css_rule_declaration_t*>(ctx), true);
}

} // extern "C"
