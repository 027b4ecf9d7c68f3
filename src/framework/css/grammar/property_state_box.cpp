// Value parsers of the box, layout, flex, float and colour properties, and of
// the two marker rows.
#include <lexbor/core/str.h>

#include <string_view>

#include "css/grammar/property_functions.hpp"
#include "css/grammar/keyword_ids.hpp"
#include "css/grammar/property_state_support.hpp"

using orvaneui::detail::css_declaration_record;
using orvaneui::detail::css_is_wide_keyword;
using orvaneui::detail::css_keyword_id;
using orvaneui::detail::css_keyword_in;
using orvaneui::detail::css_keyword_state;
using orvaneui::detail::css_read_integer;
using orvaneui::detail::css_read_length;
using orvaneui::detail::css_read_length_percentage;

namespace {

// Value readers that lexbor's parser calls with the current token and the declaration as ctx,
// whose typed record they fill. A reader checks tokens from left to right, writes what it accepts,
// consumes it and reports success, or fails at the token it can't use. Tokens after a complete
// value are often left unread, so a successful return doesn't prove that the declaration ended
// there. Small shared helpers cover keywords, integers, sizes, colours and flex factors, while the
// shorthands (border, border-color, flex, flex-flow) and display and float walk their tokens
// themselves. A null token from the parser is handled as a memory failure, not as the end of
// input.
bool is_end(const lxb_css_syntax_token_t* token) {
    return token->type == LXB_CSS_SYNTAX_TOKEN__END;
}

// The memory failure the colour reader already reported ends the parse.
bool color_failed(lxb_css_parser_t* parser, lxb_status_t status) {
    // Returns true without calling the parser again, so the reported memory error isn't replaced
    // by an ordinary value failure.
    if (status == LXB_STATUS_ERROR_MEMORY_ALLOCATION) return true;
    return lxb_css_parser_failed(parser);
}

// CSS-wide keywords, `keywords` or an integer, into an integer-type record.
bool integer_type_state(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx,
                        std::initializer_list<lxb_css_value_type_t> keywords) {
    // order, z-index and float-defer all write through this one type, so their records must share
    // its layout.
    auto* record = css_declaration_record<lxb_css_value_integer_type_t>(ctx);
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        // An identifier is settled here, for good or bad, and never reaches the integer reader
        // below.
        return css_keyword_state(parser, token, &record->type, keywords);
    }
    long integer = 0;
    // The integer goes into a local first, so a rejected token leaves the record's type and number
    // unwritten.
    if (!css_read_integer(token, &integer)) return orvaneui::detail::css_fail_at(parser, token);
    record->type = LXB_CSS_VALUE__INTEGER;
    record->integer.num = integer;
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

// Sizing properties: CSS-wide keywords, `keywords`, a length, 0 or a
// percentage.
bool sizing_state(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx,
                  std::initializer_list<lxb_css_value_type_t> keywords) {
    // Width's record stands in for every property built on this helper, from height to flex-basis
    // and float-offset. Their records must keep the same layout.
    auto* record = css_declaration_record<lxb_css_property_width_t>(ctx);
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        // An identifier outside `keywords` isn't tried again as a length, so the list passed in
        // decides alone which names a property takes.
        return css_keyword_state(parser, token, &record->type, keywords);
    }
    // The handler consumes the token when it accepts it, which is why no consume call follows
    // here, unlike in the integer helper.
    if (!lxb_css_property_state_length_percentage_handler(parser, token, record)) {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    return lxb_css_parser_success(parser);
}

// Reads one colour or a CSS-wide keyword into a colour record. It serves color and the four
// border-*-color properties; border-color has its own loop because it takes up to four.
bool color_state(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* color = css_declaration_record<lxb_css_value_color_t>(ctx);
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        // Only CSS-wide keywords are taken here. Any other identifier, such as a named colour,
        // falls through to the colour reader.
        const lxb_css_value_type_t id = css_keyword_id(token);
        if (css_is_wide_keyword(id)) {
            color->type = id;
            lxb_css_syntax_parser_consume(parser);
            return lxb_css_parser_success(parser);
        }
    }
    lxb_status_t status = LXB_STATUS_OK;
    // The reader consumes the tokens of the colour itself. `status` is what lets color_failed tell
    // a memory failure from a value that just isn't a colour.
    if (!lxb_css_property_state_color_value(parser, token, color, &status)) {
        return color_failed(parser, status);
    }
    return lxb_css_parser_success(parser);
}

// A number not below 0, into a number-type record.
bool flex_factor_state(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token, void* ctx) {
    auto* record = css_declaration_record<lxb_css_value_number_type_t>(ctx);
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        // The empty list leaves CSS-wide keywords as the only identifiers a flex factor takes.
        return css_keyword_state(parser, token, &record->type, {});
    }
    // The type test has to come first, because the number accessor only makes sense on a number
    // token. So 0 and 0.5 pass, while -1, 2px and 50% fail.
    if (token->type != LXB_CSS_SYNTAX_TOKEN_NUMBER || lxb_css_syntax_token_number(token)->num < 0) {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    record->type = LXB_CSS_VALUE__NUMBER;
    record->number.num = lxb_css_syntax_token_number(token)->num;
    // is_float is copied along with the number, so a value written as 1 stays distinguishable from
    // one written as 1.0.
    record->number.is_float = lxb_css_syntax_token_number(token)->is_float;
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

// Copies a number token into a record value. The caller must have checked that the token is a
// number, and must call this before it moves the parser on to the next token.
lxb_css_value_number_type_t number_of(const lxb_css_syntax_token_t* token) {
    lxb_css_value_number_type_t v{};
    v.type = LXB_CSS_VALUE__NUMBER;
    v.number.num = lxb_css_syntax_token_number(token)->num;
    v.number.is_float = lxb_css_syntax_token_number(token)->is_float;
    return v;
}

// display keyword groups.
enum class DisplayGroup { kAlone, kOuter, kInner, kFlow, kListItem, kOther };

// Sorts a keyword by how it may combine in a display value. kAlone holds the keywords that are a
// whole value by themselves, including single names such as inline-block that already state both
// the outside and the inside. The result feeds display_may_follow, so a new keyword must be put in
// a group here before the display reader will accept it.
DisplayGroup display_group(lxb_css_value_type_t id) {
    if (css_is_wide_keyword(id)) return DisplayGroup::kAlone;
    switch (id) {
    case LXB_CSS_VALUE_NONE:
    case LXB_CSS_VALUE_CONTENTS:
    case LXB_CSS_VALUE_TABLE_ROW_GROUP:
    case LXB_CSS_VALUE_TABLE_HEADER_GROUP:
    case LXB_CSS_VALUE_TABLE_FOOTER_GROUP:
    case LXB_CSS_VALUE_TABLE_ROW:
    case LXB_CSS_VALUE_TABLE_CELL:
    case LXB_CSS_VALUE_TABLE_COLUMN_GROUP:
    case LXB_CSS_VALUE_TABLE_COLUMN:
    case LXB_CSS_VALUE_TABLE_CAPTION:
    case LXB_CSS_VALUE_RUBY_BASE:
    case LXB_CSS_VALUE_RUBY_TEXT:
    case LXB_CSS_VALUE_RUBY_BASE_CONTAINER:
    case LXB_CSS_VALUE_RUBY_TEXT_CONTAINER:
    case LXB_CSS_VALUE_INLINE_BLOCK:
    case LXB_CSS_VALUE_INLINE_TABLE:
    case LXB_CSS_VALUE_INLINE_FLEX:
    case LXB_CSS_VALUE_INLINE_GRID: return DisplayGroup::kAlone;
    case LXB_CSS_VALUE_BLOCK:
    case LXB_CSS_VALUE_INLINE:
    case LXB_CSS_VALUE_RUN_IN: return DisplayGroup::kOuter;
    case LXB_CSS_VALUE_TABLE:
    case LXB_CSS_VALUE_FLEX:
    case LXB_CSS_VALUE_GRID:
    case LXB_CSS_VALUE_RUBY: return DisplayGroup::kInner;
    // Kept apart from kInner because these two may be joined with list-item: `flow list-item` is
    // accepted and `flex list-item` is not.
    case LXB_CSS_VALUE_FLOW:
    case LXB_CSS_VALUE_FLOW_ROOT: return DisplayGroup::kFlow;
    case LXB_CSS_VALUE_LIST_ITEM: return DisplayGroup::kListItem;
    // Covers ids with no place in display. It also serves the display reader as the mark for a
    // position not read yet, so it must never be an acceptable group.
    default: return DisplayGroup::kOther;
    }
}

// Whether `next` may follow the groups read so far.
bool display_may_follow(DisplayGroup first, DisplayGroup second, DisplayGroup next) {
    using G = DisplayGroup;
    // kOther in `second` means that just one keyword has been read. After `block`, `flex` or
    // `list-item` may follow but `inline` may not; after `flex`, only an outer keyword may.
    if (second == G::kOther) { // choosing the second keyword
        switch (first) {
        case G::kOuter: return next == G::kInner || next == G::kFlow || next == G::kListItem;
        case G::kFlow: return next == G::kOuter || next == G::kListItem;
        case G::kInner: return next == G::kOuter;
        case G::kListItem: return next == G::kOuter || next == G::kFlow;
        default: return false;
        }
    }
    // The third completes outer, flow and list-item, one of each.
    const bool pair_of_three = (first == G::kOuter || first == G::kFlow || first == G::kListItem) &&
                               (second == G::kOuter || second == G::kFlow ||
                                second == G::kListItem);
    // `block flex` stops here, since a kInner keyword never takes part in a three-keyword value.
    if (!pair_of_three) return false;
    // The first two groups already differ, so requiring the third to differ from both leaves one
    // choice. After `inline flow` only list-item fits, giving `inline flow list-item`.
    return (next == G::kOuter || next == G::kFlow || next == G::kListItem) && next != first &&
           next != second;
}

} // namespace

extern "C" {

// Markers

bool lxb_css_property_state__undef(lxb_css_parser_t* parser, const lxb_css_syntax_token_t*,
                                   void*) {
    // This row accepts no value at all: it fails without looking at the token or the record.
    return lxb_css_parser_failed(parser);
}

// Stores the value as text instead of interpreting it. Every token up to the end is serialised and
// appended, so there is no syntax this reader rejects; the only failures it reports are memory
// failures.
bool lxb_css_property_state__custom(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                    void* ctx) {
    auto* custom = css_declaration_record<lxb_css_property__custom_t>(ctx);
    lexbor_mraw_t* mraw = parser->memory->mraw;
    // The string is created only if the record has none, otherwise text is added to what is there.
    // Creating it before the loop gives an empty value an empty string instead of a null pointer.
    // Its storage belongs to the parser's memory pool.
    if (custom->value.data == nullptr && lexbor_str_init(&custom->value, mraw, 0) == nullptr) {
        return lxb_css_parser_memory_fail(parser);
    }
    while (!is_end(token)) {
        if (lxb_css_syntax_token_serialize_str(token, &custom->value, mraw) != LXB_STATUS_OK) {
            return lxb_css_parser_memory_fail(parser);
        }
        // The token must be serialised before it is consumed. The next one is fetched with the
        // call that keeps whitespace, unlike the _wo_ws call used elsewhere, so spaces between
        // tokens stay in the text.
        lxb_css_syntax_parser_consume(parser);
        token = lxb_css_syntax_parser_token(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    }
    return lxb_css_parser_success(parser);
}

// Single keywords

#define ORV_KEYWORD_STATE(stem, ...)                                                               \
    bool lxb_css_property_state_##stem(lxb_css_parser_t* parser,                                   \
                                       const lxb_css_syntax_token_t* token, void* ctx) {           \
        return css_keyword_state(parser, token,                                                    \
                                 &css_declaration_record<lxb_css_property_##stem##_t>(ctx)->type,  \
                                 {__VA_ARGS__});                                                   \
    }

// Each line below expands to a reader that stores one keyword in the property's own record. Tokens
// are passed on without a type check, so css_keyword_state must also deal with those that aren't
// identifiers. CSS-wide keywords are accepted in addition to the list.
ORV_KEYWORD_STATE(visibility, LXB_CSS_VALUE_VISIBLE, LXB_CSS_VALUE_HIDDEN, LXB_CSS_VALUE_COLLAPSE)
ORV_KEYWORD_STATE(box_sizing, LXB_CSS_VALUE_CONTENT_BOX, LXB_CSS_VALUE_BORDER_BOX)
ORV_KEYWORD_STATE(position, LXB_CSS_VALUE_STATIC, LXB_CSS_VALUE_RELATIVE, LXB_CSS_VALUE_ABSOLUTE,
                  LXB_CSS_VALUE_STICKY, LXB_CSS_VALUE_FIXED)
ORV_KEYWORD_STATE(flex_direction, LXB_CSS_VALUE_ROW, LXB_CSS_VALUE_ROW_REVERSE,
                  LXB_CSS_VALUE_COLUMN, LXB_CSS_VALUE_COLUMN_REVERSE)
ORV_KEYWORD_STATE(flex_wrap, LXB_CSS_VALUE_NOWRAP, LXB_CSS_VALUE_WRAP, LXB_CSS_VALUE_WRAP_REVERSE)

#undef ORV_KEYWORD_STATE

namespace {

// The keywords of a content-distribution property. lexbor's table has no id
// for space-evenly, so it is read here and stored under our own id.
bool content_distribution_state(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                lxb_css_value_type_t* out, std::initializer_list<lxb_css_value_type_t> allowed) {
    // The string accessor is only meaningful for a token that carries a name, so other types skip
    // straight to the shared helper.
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        const lxb_css_syntax_token_string_t* name = lxb_css_syntax_token_string(token);
        constexpr std::string_view evenly = "space-evenly";
        // The lengths are compared first because the comparison looks at just 12 characters.
        // Without this test `space-evenly-x` would match on its first 12, and a shorter name could
        // be read past its end. Letter case is ignored.
        if (name->length == evenly.size() &&
            lexbor_str_data_ncasecmp(name->data, reinterpret_cast<const lxb_char_t*>(evenly.data()),
                                     evenly.size())) {
            *out = ORV_CSS_VALUE_SPACE_EVENLY;
            lxb_css_syntax_parser_consume(parser);
            return lxb_css_parser_success(parser);
        }
    }
    // Everything else goes through the shared helper, including tokens that aren't identifiers,
    // which it has to reject.
    return css_keyword_state(parser, token, out, allowed);
}

} // namespace

bool lxb_css_property_state_justify_content(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                            void* ctx) {
    // This list has no stretch, so `justify-content: stretch` fails although align-content accepts
    // it.
    return content_distribution_state(
        parser, token, &css_declaration_record<lxb_css_property_justify_content_t>(ctx)->type,
        {LXB_CSS_VALUE_FLEX_START, LXB_CSS_VALUE_FLEX_END, LXB_CSS_VALUE_CENTER, LXB_CSS_VALUE_SPACE_BETWEEN,
         LXB_CSS_VALUE_SPACE_AROUND, LXB_CSS_VALUE_START, LXB_CSS_VALUE_END});
}

bool lxb_css_property_state_align_content(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                          void* ctx) {
    // The same keywords as justify-content, plus stretch. space-evenly is missing from both lists
    // because the helper accepts it before it looks at them.
    return content_distribution_state(
        parser, token, &css_declaration_record<lxb_css_property_align_content_t>(ctx)->type,
        {LXB_CSS_VALUE_FLEX_START, LXB_CSS_VALUE_FLEX_END, LXB_CSS_VALUE_CENTER, LXB_CSS_VALUE_SPACE_BETWEEN,
         LXB_CSS_VALUE_SPACE_AROUND, LXB_CSS_VALUE_START, LXB_CSS_VALUE_END, LXB_CSS_VALUE_STRETCH});
}

// The same body as the earlier macro, which was undefined before the two content properties that
// need their own helper. A change to one definition must be made in the other too.
#define ORV_KEYWORD_STATE(stem, ...)                                                               \
    bool lxb_css_property_state_##stem(lxb_css_parser_t* parser,                                   \
                                       const lxb_css_syntax_token_t* token, void* ctx) {           \
        return css_keyword_state(parser, token,                                                    \
                                 &css_declaration_record<lxb_css_property_##stem##_t>(ctx)->type,  \
                                 {__VA_ARGS__});                                                   \
    }

// align-self takes what align-items takes plus auto. The four overflow properties share the same
// five keywords, so a keyword added to one of them most likely belongs in all four lists.
ORV_KEYWORD_STATE(align_items, LXB_CSS_VALUE_FLEX_START, LXB_CSS_VALUE_FLEX_END,
                  LXB_CSS_VALUE_CENTER, LXB_CSS_VALUE_STRETCH, LXB_CSS_VALUE_BASELINE,
                  LXB_CSS_VALUE_START, LXB_CSS_VALUE_END)
ORV_KEYWORD_STATE(align_self, LXB_CSS_VALUE_FLEX_START, LXB_CSS_VALUE_FLEX_END,
                  LXB_CSS_VALUE_CENTER, LXB_CSS_VALUE_STRETCH, LXB_CSS_VALUE_BASELINE,
                  LXB_CSS_VALUE_START, LXB_CSS_VALUE_END, LXB_CSS_VALUE_AUTO)
ORV_KEYWORD_STATE(clear, LXB_CSS_VALUE_TOP, LXB_CSS_VALUE_BOTTOM, LXB_CSS_VALUE_NONE,
                  LXB_CSS_VALUE_INLINE_START, LXB_CSS_VALUE_INLINE_END,
                  LXB_CSS_VALUE_BLOCK_START, LXB_CSS_VALUE_BLOCK_END, LXB_CSS_VALUE_LEFT,
                  LXB_CSS_VALUE_RIGHT)
ORV_KEYWORD_STATE(float_reference, LXB_CSS_VALUE_INLINE, LXB_CSS_VALUE_COLUMN,
                  LXB_CSS_VALUE_REGION, LXB_CSS_VALUE_PAGE)
ORV_KEYWORD_STATE(wrap_flow, LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_BOTH, LXB_CSS_VALUE_MINIMUM,
                  LXB_CSS_VALUE_MAXIMUM, LXB_CSS_VALUE_CLEAR, LXB_CSS_VALUE_START,
                  LXB_CSS_VALUE_END)
ORV_KEYWORD_STATE(wrap_through, LXB_CSS_VALUE_NONE, LXB_CSS_VALUE_WRAP)
ORV_KEYWORD_STATE(overflow_x, LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_HIDDEN, LXB_CSS_VALUE_VISIBLE,
                  LXB_CSS_VALUE_CLIP, LXB_CSS_VALUE_SCROLL)
ORV_KEYWORD_STATE(overflow_y, LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_HIDDEN, LXB_CSS_VALUE_VISIBLE,
                  LXB_CSS_VALUE_CLIP, LXB_CSS_VALUE_SCROLL)
ORV_KEYWORD_STATE(overflow_block, LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_HIDDEN,
                  LXB_CSS_VALUE_VISIBLE, LXB_CSS_VALUE_CLIP, LXB_CSS_VALUE_SCROLL)
ORV_KEYWORD_STATE(overflow_inline, LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_HIDDEN,
                  LXB_CSS_VALUE_VISIBLE, LXB_CSS_VALUE_CLIP, LXB_CSS_VALUE_SCROLL)

#undef ORV_KEYWORD_STATE

// Integers

bool lxb_css_property_state_order(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                  void* ctx) {
    // No keywords of its own: `order: auto` fails, while `order: -1` is read as an integer.
    return integer_type_state(parser, token, ctx, {});
}

bool lxb_css_property_state_z_index(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                    void* ctx) {
    // auto is stored as a keyword type and leaves the number unwritten, so code that reads the
    // record must check the type before it uses the integer.
    return integer_type_state(parser, token, ctx, {LXB_CSS_VALUE_AUTO});
}

bool lxb_css_property_state_float_defer(lxb_css_parser_t* parser,
                                        const lxb_css_syntax_token_t* token, void* ctx) {
    // Takes last and none besides an integer.
    return integer_type_state(parser, token, ctx, {LXB_CSS_VALUE_LAST, LXB_CSS_VALUE_NONE});
}

// Sizes

#define ORV_SIZING_STATE(stem, ...)                                                                \
    bool lxb_css_property_state_##stem(lxb_css_parser_t* parser,                                   \
                                       const lxb_css_syntax_token_t* token, void* ctx) {           \
        return sizing_state(parser, token, ctx, {__VA_ARGS__});                                    \
    }

// The lists differ in their first keyword: max-width and max-height take none where the others
// take auto, so `max-width: auto` fails. flex-basis adds content. float-offset passes an empty
// list, which leaves it CSS-wide keywords, lengths, 0 and percentages.
ORV_SIZING_STATE(width, LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_MIN_CONTENT, LXB_CSS_VALUE_MAX_CONTENT)
ORV_SIZING_STATE(height, LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_MIN_CONTENT, LXB_CSS_VALUE_MAX_CONTENT)
ORV_SIZING_STATE(min_width, LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_MIN_CONTENT,
                 LXB_CSS_VALUE_MAX_CONTENT)
ORV_SIZING_STATE(min_height, LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_MIN_CONTENT,
                 LXB_CSS_VALUE_MAX_CONTENT)
ORV_SIZING_STATE(max_width, LXB_CSS_VALUE_NONE, LXB_CSS_VALUE_MIN_CONTENT,
                 LXB_CSS_VALUE_MAX_CONTENT)
ORV_SIZING_STATE(max_height, LXB_CSS_VALUE_NONE, LXB_CSS_VALUE_MIN_CONTENT,
                 LXB_CSS_VALUE_MAX_CONTENT)
ORV_SIZING_STATE(flex_basis, LXB_CSS_VALUE_AUTO, LXB_CSS_VALUE_MIN_CONTENT,
                 LXB_CSS_VALUE_MAX_CONTENT, LXB_CSS_VALUE_CONTENT)
ORV_SIZING_STATE(float_offset)

#undef ORV_SIZING_STATE

// Sides

#define ORV_SIDE_STATE(stem, with_auto)                                                            \
    bool lxb_css_property_state_##stem(lxb_css_parser_t* parser,                                   \
                                       const lxb_css_syntax_token_t* token, void* ctx) {           \
        return lxb_css_property_state_side_handler(                                                \
            parser, token, static_cast<lxb_css_rule_declaration_t*>(ctx), with_auto);              \
    }

ORV_SIDE_STATE(margin_top, true)
ORV_SIDE_STATE(margin_right, true)
ORV_SIDE_STATE(margin_bottom, true)
ORV_SIDE_STATE(margin_left, true)
ORV_SIDE_STATE(padding_top, false)
ORV_SIDE_STATE(padding_right, false)
ORV_SIDE_STATE(padding_bottom, false)
ORV_SIDE_STATE(padding_left, false)
ORV_SIDE_STATE(top, true)
ORV_SIDE_STATE(right, true)
ORV_SIDE_STATE(bottom, true)
ORV_SIDE_STATE(left, true)
ORV_SIDE_STATE(inset_block_start, true)
ORV_SIDE_STATE(inset_block_end, true)
ORV_SIDE_STATE(inset_inline_start, true)
ORV_SIDE_STATE(inset_inline_end, true)

#undef ORV_SIDE_STATE

bool lxb_css_property_state_margin(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                   void* ctx) {
    // The last argument is the with_auto flag of the macro above: margins may be auto, as may the
    // single margin sides and the inset properties.
    return lxb_css_property_state_sides_handler(
        parser, token, static_cast<lxb_css_rule_declaration_t*>(ctx), true);
}

bool lxb_css_property_state_padding(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                    void* ctx) {
    // Padding passes false, in line with its four single sides, because auto is not a padding
    // value.
    return lxb_css_property_state_sides_handler(
        parser, token, static_cast<lxb_css_rule_declaration_t*>(ctx), false);
}

// Colours

#define ORV_COLOR_STATE(stem)                                                                      \
    bool lxb_css_property_state_##stem(lxb_css_parser_t* parser,                                   \
                                       const lxb_css_syntax_token_t* token, void* ctx) {           \
        return color_state(parser, token, ctx);                                                    \
    }

// These five hold a single colour and read their record through the plain colour type, so they
// share one helper.
ORV_COLOR_STATE(color)
ORV_COLOR_STATE(border_top_color)
ORV_COLOR_STATE(border_right_color)
ORV_COLOR_STATE(border_bottom_color)
ORV_COLOR_STATE(border_left_color)

#undef ORV_COLOR_STATE

bool lxb_css_property_state_border_color(lxb_css_parser_t* parser,
                                         const lxb_css_syntax_token_t* token, void* ctx) {
    auto* record = css_declaration_record<lxb_css_property_border_color_t>(ctx);
    // A CSS-wide keyword counts only as the first token, where it stands for all four sides. Other
    // identifiers go on to the loop as possible colour names.
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT && css_is_wide_keyword(css_keyword_id(token))) {
        const lxb_css_value_type_t id = css_keyword_id(token);
        record->top.type = record->right.type = record->bottom.type = record->left.type = id;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    // Colours are gathered in a local array, so the record stays untouched if a later colour turns
    // out to be wrong.
    lxb_css_value_color_t colors[4] = {};
    std::size_t count = 0;
    while (!is_end(token)) {
        // A token left over after four colours is an error. Testing before the read also keeps
        // colors[count] inside the array.
        if (count == 4) return orvaneui::detail::css_fail_at(parser, token);
        lxb_status_t status = LXB_STATUS_OK;
        if (!lxb_css_property_state_color_value(parser, token, &colors[count], &status)) {
            return color_failed(parser, status);
        }
        ++count;
        // The colour reader has already consumed its tokens, so this only fetches the next one
        // that isn't whitespace.
        token = lxb_css_syntax_parser_token_wo_ws(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    }
    // The loop never ran, so the value was empty.
    if (count == 0) return orvaneui::detail::css_fail_at(parser, token);
    // Sides by count: top, right (from top), bottom (from top), left (from right).
    record->top = colors[0];
    // With two colours, red and blue, top and bottom become red, and right and left blue. With
    // one, all four sides get it.
    record->right = count >= 2 ? colors[1] : colors[0];
    record->bottom = count >= 3 ? colors[2] : colors[0];
    // Left copies the side already worked out for right, so right must be set first. For red,
    // blue, green the sides are top red, right blue, bottom green and left blue.
    record->left = count == 4 ? colors[3] : record->right;
    return lxb_css_parser_success(parser);
}

bool lxb_css_property_state_border(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                   void* ctx) {
    auto* border = css_declaration_record<lxb_css_property_border_t>(ctx);
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT && css_is_wide_keyword(css_keyword_id(token))) {
        // The style field carries the keyword for the whole shorthand; width and colour aren't
        // written.
        border->style = css_keyword_id(token);
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    // At most three components are read, all into the same record. `1px solid red` takes three
    // rounds and succeeds at the end test of the third.
    for (int component = 0; component < 3; ++component) {
        if (!lxb_css_property_state_border_handler(parser, token, border)) {
            // This handler has no status argument, so a memory failure is recognised from the
            // parser's own status. Returning at once keeps that status in place.
            if (parser->status == LXB_STATUS_ERROR_MEMORY_ALLOCATION) return true;
            return orvaneui::detail::css_fail_at(parser, token);
        }
        token = lxb_css_syntax_parser_token_wo_ws(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        // The end is tested after each component, so one or two are enough: `solid` alone is a
        // complete value.
        if (is_end(token)) return lxb_css_parser_success(parser);
    }
    // Reached when something still follows the third component.
    return orvaneui::detail::css_fail_at(parser, token);
}

// The four single-side shorthands hand over to the border reader, so their records must have the
// layout of the border record.
bool lxb_css_property_state_border_top(lxb_css_parser_t* parser,
                                       const lxb_css_syntax_token_t* token, void* ctx) {
    return lxb_css_property_state_border(parser, token, ctx);
}

bool lxb_css_property_state_border_right(lxb_css_parser_t* parser,
                                         const lxb_css_syntax_token_t* token, void* ctx) {
    return lxb_css_property_state_border(parser, token, ctx);
}

bool lxb_css_property_state_border_bottom(lxb_css_parser_t* parser,
                                          const lxb_css_syntax_token_t* token, void* ctx) {
    return lxb_css_property_state_border(parser, token, ctx);
}

bool lxb_css_property_state_border_left(lxb_css_parser_t* parser,
                                        const lxb_css_syntax_token_t* token, void* ctx) {
    return lxb_css_property_state_border(parser, token, ctx);
}

// Display

bool lxb_css_property_state_display(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                    void* ctx) {
    auto* display = css_declaration_record<lxb_css_property_display_t>(ctx);
    if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT) return orvaneui::detail::css_fail_at(parser, token);
    // Slots are filled in the order written, not by meaning: `flow block` puts flow in a and block
    // in b. Code that reads the record can't assume that a is the outer keyword.
    lxb_css_value_type_t* slots[] = {&display->a, &display->b, &display->c};
    DisplayGroup groups[2] = {DisplayGroup::kOther, DisplayGroup::kOther};
    for (std::size_t i = 0; i < 3; ++i) {
        const lxb_css_value_type_t id = css_keyword_id(token);
        const DisplayGroup group = display_group(id);
        // Any known group may open the value; later keywords must also fit those before them.
        if (i == 0) {
            if (group == DisplayGroup::kOther) return orvaneui::detail::css_fail_at(parser, token);
        } else if (!display_may_follow(groups[0], groups[1], group)) {
            return orvaneui::detail::css_fail_at(parser, token);
        }
        *slots[i] = id;
        // Only two groups are kept, since nothing is checked against the third.
        if (i < 2) groups[i] = group;
        // display_may_follow never lets kAlone through, so this can only happen on the first
        // keyword. `none` ends here without a look at what follows.
        if (group == DisplayGroup::kAlone) {
            lxb_css_syntax_parser_consume(parser);
            return lxb_css_parser_success(parser);
        }
        token = orvaneui::detail::css_next_token(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        // One or two keywords are enough. A token that isn't an identifier closes the value here
        // and is left unread.
        if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT) return lxb_css_parser_success(parser);
    }
    // Reached only if a fourth identifier follows three accepted keywords.
    return orvaneui::detail::css_fail_at(parser, token);
}

// Flex

bool lxb_css_property_state_flex_grow(lxb_css_parser_t* parser,
                                      const lxb_css_syntax_token_t* token, void* ctx) {
    return flex_factor_state(parser, token, ctx);
}

bool lxb_css_property_state_flex_shrink(lxb_css_parser_t* parser,
                                        const lxb_css_syntax_token_t* token, void* ctx) {
    return flex_factor_state(parser, token, ctx);
}

bool lxb_css_property_state_flex_flow(lxb_css_parser_t* parser,
                                      const lxb_css_syntax_token_t* token, void* ctx) {
    auto* flow = css_declaration_record<lxb_css_property_flex_flow_t>(ctx);
    auto is_direction = [](lxb_css_value_type_t id) {
        return css_keyword_in(id, {LXB_CSS_VALUE_ROW, LXB_CSS_VALUE_ROW_REVERSE,
                                   LXB_CSS_VALUE_COLUMN, LXB_CSS_VALUE_COLUMN_REVERSE});
    };
    auto is_wrap = [](lxb_css_value_type_t id) {
        return css_keyword_in(id, {LXB_CSS_VALUE_NOWRAP, LXB_CSS_VALUE_WRAP,
                                   LXB_CSS_VALUE_WRAP_REVERSE});
    };
    if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT) return orvaneui::detail::css_fail_at(parser, token);
    lxb_css_value_type_t id = css_keyword_id(token);
    // Remembers which half came first, so that the second keyword must be the other one. `wrap
    // row` and `row wrap` both pass, while `row column` fails.
    bool direction_first;
    if (css_is_wide_keyword(id) || is_direction(id)) {
        flow->type_direction = id;
        direction_first = true;
    } else if (is_wrap(id)) {
        flow->wrap = id;
        direction_first = false;
    } else {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    token = orvaneui::detail::css_next_token(parser);
    if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    // The second half is optional. If it is left out, its field is not written here.
    if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT) return lxb_css_parser_success(parser);
    id = css_keyword_id(token);
    if (direction_first && is_wrap(id)) {
        flow->wrap = id;
    } else if (!direction_first && is_direction(id)) {
        flow->type_direction = id;
    } else {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

bool lxb_css_property_state_flex(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                 void* ctx) {
    auto* flex = css_declaration_record<lxb_css_property_flex_t>(ctx);
    // `content` has its own test because it is tried separately from the keywords of the width
    // handler, in both orders of the shorthand.
    auto is_content = [](const lxb_css_syntax_token_t* t) {
        return t->type == LXB_CSS_SYNTAX_TOKEN_IDENT && css_keyword_id(t) == LXB_CSS_VALUE_CONTENT;
    };

    // A leading number is grow, followed by an optional shrink and an optional basis. A value that
    // starts with a basis is handled further down.
    if (token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER) {
        flex->grow = number_of(token);
        token = orvaneui::detail::css_next_token(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        bool shrink_read = false;
        if (token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER) {
            flex->shrink = number_of(token);
            shrink_read = true;
            token = orvaneui::detail::css_next_token(parser);
            if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        }
        // The handler consumes a basis it accepts. If it refuses, the same token is examined again
        // by the tests below, so it must still be the current one.
        if (lxb_css_property_state_width_handler(parser, token, &flex->basis)) {
            return lxb_css_parser_success(parser);
        }
        if (is_content(token)) {
            flex->basis.type = LXB_CSS_VALUE_CONTENT;
            lxb_css_syntax_parser_consume(parser);
            return lxb_css_parser_success(parser);
        }
        if (is_end(token)) {
            // A basis left out after the factors becomes 0%, not auto: `flex: 1` gives grow 1 and
            // basis 0%.
            flex->basis.type = LXB_CSS_VALUE__PERCENTAGE;
            flex->basis.u.percentage.num = 0;
            flex->basis.u.percentage.is_float = false;
            return lxb_css_parser_success(parser);
        }
        if (shrink_read && token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER) {
            // grow shrink number: the first number was a unitless basis.
            flex->basis.type = LXB_CSS_VALUE__NUMBER;
            // The order of these moves matters: grow must reach the basis before shrink overwrites
            // it. For `5 2 3`, first read as grow 5 and shrink 2, the result is basis 5 without a
            // unit, grow 2 and shrink 3.
            flex->basis.u.length.num = flex->grow.number.num;
            flex->basis.u.length.is_float = flex->grow.number.is_float;
            flex->basis.u.length.unit = LXB_CSS_UNIT__UNDEF;
            flex->grow = flex->shrink;
            flex->shrink = number_of(token);
            lxb_css_syntax_parser_consume(parser);
            return lxb_css_parser_success(parser);
        }
        return orvaneui::detail::css_fail_at(parser, token);
    }

    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        const lxb_css_value_type_t id = css_keyword_id(token);
        // These keywords describe the whole shorthand and go into its type. Others, such as auto,
        // are a basis and continue below.
        if (css_is_wide_keyword(id) || id == LXB_CSS_VALUE_NONE) {
            flex->type = id;
            lxb_css_syntax_parser_consume(parser);
            return lxb_css_parser_success(parser);
        }
    }
    if (is_content(token)) {
        flex->basis.type = LXB_CSS_VALUE_CONTENT;
        lxb_css_syntax_parser_consume(parser);
    } else if (!lxb_css_property_state_width_handler(parser, token, &flex->basis)) {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    // Both factors are set to 1 before looking for numbers, so `flex: auto` gives 1 1 auto and
    // `flex: 10px 2` gives grow 2, shrink 1 and basis 10px.
    flex->grow = lxb_css_value_number_type_t{LXB_CSS_VALUE__NUMBER, {1.0, false}};
    flex->shrink = lxb_css_value_number_type_t{LXB_CSS_VALUE__NUMBER, {1.0, false}};
    // The basis has already been consumed in both branches above, so this only fetches.
    // css_next_token, which also moves past the current token, would lose the first factor.
    token = lxb_css_syntax_parser_token_wo_ws(parser);
    if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    if (token->type != LXB_CSS_SYNTAX_TOKEN_NUMBER) return lxb_css_parser_success(parser);
    flex->grow = number_of(token);
    token = orvaneui::detail::css_next_token(parser);
    if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    if (token->type != LXB_CSS_SYNTAX_TOKEN_NUMBER) return lxb_css_parser_success(parser);
    flex->shrink = number_of(token);
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

// Float

bool lxb_css_property_state_float(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                  void* ctx) {
    auto* record = css_declaration_record<lxb_css_property_float_t>(ctx);
    // The list includes snap-block and snap-inline as plain keywords, so they may be written
    // without parentheses. Their function forms are read below.
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        return css_keyword_state(
            parser, token, &record->type,
            {LXB_CSS_VALUE_TOP, LXB_CSS_VALUE_BOTTOM, LXB_CSS_VALUE_NONE,
             LXB_CSS_VALUE_INLINE_START, LXB_CSS_VALUE_INLINE_END, LXB_CSS_VALUE_BLOCK_START,
             LXB_CSS_VALUE_BLOCK_END, LXB_CSS_VALUE_LEFT, LXB_CSS_VALUE_RIGHT,
             LXB_CSS_VALUE_SNAP_BLOCK, LXB_CSS_VALUE_SNAP_INLINE});
    }
    if (token->type != LXB_CSS_SYNTAX_TOKEN_FUNCTION) return orvaneui::detail::css_fail_at(parser, token);
    // The same lookup serves function tokens, so the function and the plain keyword share one id,
    // and record->type alone doesn't tell which form was written.
    const lxb_css_value_type_t function = css_keyword_id(token);
    if (function != LXB_CSS_VALUE_SNAP_BLOCK && function != LXB_CSS_VALUE_SNAP_INLINE) {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    record->type = function;

    token = orvaneui::detail::css_next_token(parser);
    if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    lxb_css_value_length_t length{};
    // A bare 0 is accepted as a length without a unit. The zero-initialised value already holds
    // the 0, so only is_float needs copying.
    if (orvaneui::detail::css_is_zero_number(token)) {
        length.is_float = lxb_css_syntax_token_number(token)->is_float;
    } else if (!css_read_length(token, &length)) {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    record->length.type = LXB_CSS_VALUE__LENGTH;
    record->length.length = length;

    token = orvaneui::detail::css_next_token(parser);
    if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    // The second argument is optional, but a comma demands it: `snap-block(2em,)` fails because
    // the closing parenthesis isn't an identifier.
    if (token->type == LXB_CSS_SYNTAX_TOKEN_COMMA) {
        token = orvaneui::detail::css_next_token(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT) return orvaneui::detail::css_fail_at(parser, token);
        const lxb_css_value_type_t snap = css_keyword_id(token);
        // The keywords depend on the function: start, end or near for snap-block, and left, right
        // or near for snap-inline. So `snap-inline(2em, start)` fails.
        const bool allowed =
            function == LXB_CSS_VALUE_SNAP_BLOCK
                ? css_keyword_in(snap, {LXB_CSS_VALUE_START, LXB_CSS_VALUE_END, LXB_CSS_VALUE_NEAR})
                : css_keyword_in(snap,
                                 {LXB_CSS_VALUE_LEFT, LXB_CSS_VALUE_RIGHT, LXB_CSS_VALUE_NEAR});
        if (!allowed) return orvaneui::detail::css_fail_at(parser, token);
        // Written only when a second argument is present; `snap-block(2em)` leaves this field as
        // it was.
        record->snap_type = snap;
        token = orvaneui::detail::css_next_token(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    }
    // Both forms meet here with the token after the last argument. Anything but the closing
    // parenthesis, such as a third argument, fails.
    if (token->type != LXB_CSS_SYNTAX_TOKEN_R_PARENTHESIS) return orvaneui::detail::css_fail_at(parser, token);
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

} // extern "C"
