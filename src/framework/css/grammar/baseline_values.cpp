// Baseline alignment: dominant-baseline, alignment-baseline, baseline-source,
// baseline-shift and the vertical-align shorthand over them.
#include "css/grammar/property_state_support.hpp"
#include "css/grammar/text_value_handlers.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

using namespace orvaneui::detail::css;

namespace {

// Reads the baseline properties into keyword and length records. The two _h readers take one token
// each and consume it only on acceptance, so a refused token can still be offered to another
// reader. The longhands accept a single value, while vertical-align combines both readers through
// read_alignment_and_shift, which may run before and after a first, last or CSS-wide word. This
// list shares no word with the shift keywords, so a keyword can match only one of the two readers.
constexpr std::initializer_list<lxb_css_value_type_t> kAlignmentKeywords = {
    LXB_CSS_VALUE_BASELINE,    LXB_CSS_VALUE_TEXT_BOTTOM, LXB_CSS_VALUE_ALPHABETIC,   LXB_CSS_VALUE_IDEOGRAPHIC,
    LXB_CSS_VALUE_MIDDLE,      LXB_CSS_VALUE_CENTRAL,     LXB_CSS_VALUE_MATHEMATICAL, LXB_CSS_VALUE_TEXT_TOP};

// An alignment keyword optionally followed by a shift, or a shift optionally
// followed by an alignment keyword. Leaves the first unread token in *token.
// False only when no next token could be read.
bool read_alignment_and_shift(lxb_css_parser_t* parser, const lxb_css_syntax_token_t** token,
                              lxb_css_property_vertical_align_t* rec, bool* any) {
    // For "middle 4px" this branch stores middle, steps on, stores 4px and leaves the token after
    // it in *token. *any is set to true but never cleared, so the caller must start it at false.
    lxb_css_value_type_t alignment = 0;
    if (lxb_css_property_state_alignment_baseline_h(parser, *token, &alignment)) {
        set_keyword(rec->alignment.type, alignment);
        *any = true;
        if ((*token = next_token(parser)) == nullptr) return false;
        // Read into a local so that a token that is no shift leaves rec->shift as it was.
        lxb_css_value_length_percentage_t shift{};
        if (lxb_css_property_state_baseline_shift_h(parser, *token, &shift)) {
            rec->shift = shift;
            if ((*token = next_token(parser)) == nullptr) return false;
        }
        return true;
    }

    // The alignment reader refused the token without consuming it, so the same token is tried as a
    // shift. "4px middle" therefore fills the record just as "middle 4px" does.
    lxb_css_value_length_percentage_t shift{};
    if (lxb_css_property_state_baseline_shift_h(parser, *token, &shift)) {
        rec->shift = shift;
        *any = true;
        if ((*token = next_token(parser)) == nullptr) return false;
        if (lxb_css_property_state_alignment_baseline_h(parser, *token, &alignment)) {
            set_keyword(rec->alignment.type, alignment);
            if ((*token = next_token(parser)) == nullptr) return false;
        }
    }
    // Also reached when neither part was found; *token and *any are then unchanged, so true alone
    // does not mean that something was read.
    return true;
}

} // namespace

extern "C" {

// A keyword is stored in the type alone; any other token has to read as a length or percentage.
// CSS-wide words are not in the list, so the baseline-shift longhand tests for them before calling
// this.
bool lxb_css_property_state_baseline_shift_h(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                             lxb_css_value_length_percentage_t* shift) {
    const lxb_css_value_type_t id = keyword_of(token);
    if (keyword_in(id, {LXB_CSS_VALUE_CENTER, LXB_CSS_VALUE_SUB, LXB_CSS_VALUE_SUPER, LXB_CSS_VALUE_TOP,
                        LXB_CSS_VALUE_BOTTOM})) {
        shift->type = id;
    } else if (!read_length_percentage(token, shift)) {
        return false;
    }
    lxb_css_syntax_parser_consume(parser);
    return true;
}

bool lxb_css_property_state_alignment_baseline_h(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                                 lxb_css_value_type_t* alignment) {
    const lxb_css_value_type_t id = keyword_of(token);
    if (!keyword_in(id, kAlignmentKeywords)) return false;
    *alignment = id;
    lxb_css_syntax_parser_consume(parser);
    return true;
}

// Differs from the alignment keywords by adding auto and hanging and leaving out baseline, so
// kAlignmentKeywords cannot stand in for this list.
bool lxb_css_property_state_dominant_baseline(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                              void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_dominant_baseline_t>(ctx)->type,
                                {LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_TEXT_BOTTOM, LXB_CSS_VALUE_ALPHABETIC,
                                 LXB_CSS_VALUE_IDEOGRAPHIC, LXB_CSS_VALUE_MIDDLE, LXB_CSS_VALUE_CENTRAL,
                                 LXB_CSS_VALUE_MATHEMATICAL, LXB_CSS_VALUE_TEXT_TOP, LXB_CSS_VALUE_HANGING});
}

bool lxb_css_property_state_alignment_baseline(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                               void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_alignment_baseline_t>(ctx)->type,
                                kAlignmentKeywords);
}

bool lxb_css_property_state_baseline_source(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                            void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_baseline_source_t>(ctx)->type,
                                {LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_FIRST, LXB_CSS_VALUE_LAST});
}

bool lxb_css_property_state_baseline_shift(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                           void* ctx) {
    auto* rec = record_of<lxb_css_property_baseline_shift_t>(ctx);
    const lxb_css_value_type_t id = keyword_of(token);
    if (is_css_wide(id)) {
        rec->type = id;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    if (!lxb_css_property_state_baseline_shift_h(parser, token, rec)) return orvaneui::detail::css_fail_at(parser, token);
    return lxb_css_parser_success(parser);
}

// Accepts the first, last or CSS-wide word before, between or after the other parts. For "first
// middle 4px" the first pass reads nothing, first goes into rec->type, and the second pass stores
// middle and 4px.
bool lxb_css_property_state_vertical_align(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                           void* ctx) {
    auto* rec = record_of<lxb_css_property_vertical_align_t>(ctx);
    bool any = false;
    if (!read_alignment_and_shift(parser, &token, rec, &any)) return lxb_css_parser_memory_fail(parser);

    // An identifier left by the first pass was neither an alignment nor a shift keyword, so it
    // must be one of the words kept in rec->type.
    if (is_ident(token)) {
        const lxb_css_value_type_t id = keyword_of(token);
        if (!is_css_wide(id) && id != LXB_CSS_VALUE_FIRST && id != LXB_CSS_VALUE_LAST) {
            return orvaneui::detail::css_fail_at(parser, token);
        }
        set_keyword(rec->type, id);
        // The word has only been looked at so far, so it is consumed here before the next token is
        // fetched; the _h readers consume their own.
        if ((token = consume_next(parser)) == nullptr) return lxb_css_parser_memory_fail(parser);
        if (!read_alignment_and_shift(parser, &token, rec, &any)) return lxb_css_parser_memory_fail(parser);
        // In "first middle sub top" the second pass takes middle and sub, and the leftover top
        // fails the value.
        if (is_ident(token)) return orvaneui::detail::css_fail_at(parser, token);
        return lxb_css_parser_success(parser);
    }
    // Without such a word, at least one alignment or shift must have been read; a lone comma ends
    // here.
    if (!any) return orvaneui::detail::css_fail_at(parser, token);
    return lxb_css_parser_success(parser);
}

} // extern "C"
