// Text decoration: the line, style and colour longhands and the
// text-decoration shorthand that takes them in any order.
#include "css/grammar/property_state_support.hpp"
#include "css/grammar/text_value_handlers.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

using namespace orvaneui::detail::css;

namespace {

constexpr std::initializer_list<lxb_css_value_type_t> kStyleKeywords = {
    LXB_CSS_VALUE_DOTTED, LXB_CSS_VALUE_DASHED, LXB_CSS_VALUE_SOLID, LXB_CSS_VALUE_DOUBLE, LXB_CSS_VALUE_WAVY};

} // namespace

extern "C" {

bool lxb_css_property_state_text_decoration_style_h(lxb_css_parser_t* parser,
                                                    const lxb_css_syntax_token_t* token,
                                                    lxb_css_value_type_t* style) {
    const lxb_css_value_type_t id = keyword_of(token);
    if (!keyword_in(id, kStyleKeywords)) return false;
    *style = id;
    lxb_css_syntax_parser_consume(parser);
    return true;
}

lxb_status_t lxb_css_property_state_text_decoration_line_h(lxb_css_parser_t* parser,
                                                           const lxb_css_syntax_token_t* token,
                                                           lxb_css_property_text_decoration_line_t* line) {
    lxb_css_value_type_t id = keyword_of(token);
    if (id == LXB_CSS_VALUE_NONE) {
        set_keyword(line->type, id);
        lxb_css_syntax_parser_consume(parser);
        return LXB_STATUS_OK;
    }

    bool first = true;
    for (;;) {
        decltype(line->underline)* field = nullptr;
        switch (id) {
        case LXB_CSS_VALUE_UNDERLINE: field = &line->underline; break;
        case LXB_CSS_VALUE_OVERLINE: field = &line->overline; break;
        case LXB_CSS_VALUE_LINE_THROUGH: field = &line->line_through; break;
        case LXB_CSS_VALUE_BLINK: field = &line->blink; break;
        default: break;
        }
        if (field == nullptr) return first ? LXB_STATUS_NEXT : LXB_STATUS_OK;
        if (*field != 0) return LXB_STATUS_STOP;
        set_keyword(*field, id);
        first = false;

        token = consume_next(parser);
        if (token == nullptr) return LXB_STATUS_ERROR_MEMORY_ALLOCATION;
        id = keyword_of(token);
    }
}

bool lxb_css_property_state_text_decoration_line(lxb_css_parser_t* parser,
                                                 const lxb_css_syntax_token_t* token, void* ctx) {
    auto* rec = record_of<lxb_css_property_text_decoration_line_t>(ctx);
    switch (lxb_css_property_state_text_decoration_line_h(parser, token, rec)) {
    case LXB_STATUS_OK: return lxb_css_parser_success(parser);
    case LXB_STATUS_NEXT: break;
    case LXB_STATUS_ERROR_MEMORY_ALLOCATION: return lxb_css_parser_memory_fail(parser);
    default: return orvaneui::detail::css_fail_at(parser, token);
    }

    const lxb_css_value_type_t id = keyword_of(token);
    if (!is_css_wide(id)) return orvaneui::detail::css_fail_at(parser, token);
    set_keyword(rec->type, id);
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

bool lxb_css_property_state_text_decoration_style(lxb_css_parser_t* parser,
                                                  const lxb_css_syntax_token_t* token, void* ctx) {
    return parse_single_keyword(parser, token, record_of<lxb_css_property_text_decoration_style_t>(ctx)->type,
                                kStyleKeywords);
}

bool lxb_css_property_state_text_decoration_color(lxb_css_parser_t* parser,
                                                  const lxb_css_syntax_token_t* token, void* ctx) {
    auto* rec = record_of<lxb_css_property_text_decoration_color_t>(ctx);
    const lxb_css_value_type_t id = keyword_of(token);
    if (is_css_wide(id)) {
        rec->type = id;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    lxb_status_t error = LXB_STATUS_OK;
    const bool read = lxb_css_property_state_color_value(parser, token, rec, &error);
    if (lxb_css_parser_status(parser) == LXB_STATUS_ERROR_MEMORY_ALLOCATION) {
        return lxb_css_parser_memory_fail(parser);
    }
    if (!read) return orvaneui::detail::css_fail_at(parser, token);
    return lxb_css_parser_success(parser);
}

// Line, style and colour in any order, each at most once: three passes, each
// trying the missing components in that order on the current token.
bool lxb_css_property_state_text_decoration(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                            void* ctx) {
    auto* rec = record_of<lxb_css_property_text_decoration_t>(ctx);
    const lxb_css_value_type_t first = keyword_of(token);
    if (is_css_wide(first)) {
        set_keyword(rec->line.type, first);
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }

    bool have_line = false;
    bool have_style = false;
    bool have_color = false;
    for (int pass = 0; pass < 3; ++pass) {
        bool found = false;
        if (!have_line) {
            switch (lxb_css_property_state_text_decoration_line_h(parser, token, &rec->line)) {
            case LXB_STATUS_OK: have_line = found = true; break;
            case LXB_STATUS_NEXT: break;
            case LXB_STATUS_ERROR_MEMORY_ALLOCATION: return lxb_css_parser_memory_fail(parser);
            default: return orvaneui::detail::css_fail_at(parser, token);
            }
            // The line handler already stands on the token after the line.
            if (found && (token = next_token(parser)) == nullptr) return lxb_css_parser_memory_fail(parser);
        }
        if (!found && !have_style) {
            lxb_css_value_type_t style = 0;
            if (lxb_css_property_state_text_decoration_style_h(parser, token, &style)) {
                set_keyword(rec->style.type, style);
                have_style = found = true;
                if ((token = next_token(parser)) == nullptr) return lxb_css_parser_memory_fail(parser);
            }
        }
        if (!found && !have_color) {
            lxb_status_t error = LXB_STATUS_OK;
            const bool read = lxb_css_property_state_color_value(parser, token, &rec->color, &error);
            if (lxb_css_parser_status(parser) == LXB_STATUS_ERROR_MEMORY_ALLOCATION) {
                return lxb_css_parser_memory_fail(parser);
            }
            if (read) {
                have_color = found = true;
                if ((token = next_token(parser)) == nullptr) return lxb_css_parser_memory_fail(parser);
            } else if (error != LXB_STATUS_OK) {
                return orvaneui::detail::css_fail_at(parser, token);
            }
        }
        if (!found) break;
    }

    if (!have_line && !have_style && !have_color) return orvaneui::detail::css_fail_at(parser, token);
    return lxb_css_parser_success(parser);
}

} // extern "C"
