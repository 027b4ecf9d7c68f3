// transform (a list of up to eight 2D functions) and transform-origin.
#include <cstddef>
#include <cstdint>

#include "css/grammar/box_value_readers.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/property_state_support.hpp"

namespace {

using namespace orvaneui::detail;

constexpr unsigned kMaxTransformFunctions = 8;

struct FunctionName {
    const char* name;
    std::size_t length;
    std::uint32_t kind;
};

constexpr FunctionName kFunctionNames[] = {
    {"translate", 9, ORV_CSS_TRANSFORM_TRANSLATE}, {"translatex", 10, ORV_CSS_TRANSFORM_TRANSLATEX},
    {"translatey", 10, ORV_CSS_TRANSFORM_TRANSLATEY}, {"scale", 5, ORV_CSS_TRANSFORM_SCALE},
    {"scalex", 6, ORV_CSS_TRANSFORM_SCALEX},         {"scaley", 6, ORV_CSS_TRANSFORM_SCALEY},
    {"rotate", 6, ORV_CSS_TRANSFORM_ROTATE},         {"rotatex", 7, ORV_CSS_TRANSFORM_ROTATEX},
    {"rotatey", 7, ORV_CSS_TRANSFORM_ROTATEY},       {"rotatez", 7, ORV_CSS_TRANSFORM_ROTATEZ},
    {"matrix", 6, ORV_CSS_TRANSFORM_MATRIX},
};

// The next token after white space. A tokenizer failure stops the parse with
// a memory failure and gives null; the readers then refuse and the state
// function finds the parse stopped.
const lxb_css_syntax_token_t* next(lxb_css_parser_t* parser) {
    const lxb_css_syntax_token_t* token = lxb_css_syntax_parser_token_wo_ws(parser);
    if (token == nullptr) lxb_css_parser_memory_fail(parser);
    return token;
}

bool read_number(lxb_css_parser_t* parser, lxb_css_value_number_t* out) {
    const lxb_css_syntax_token_t* token = next(parser);
    if (token == nullptr || token->type != LXB_CSS_SYNTAX_TOKEN_NUMBER) return false;
    out->num = lxb_css_syntax_token_number(token)->num;
    out->is_float = lxb_css_syntax_token_number(token)->is_float;
    lxb_css_syntax_parser_consume(parser);
    return true;
}

bool read_translation(lxb_css_parser_t* parser, lxb_css_value_length_percentage_t* out) {
    const lxb_css_syntax_token_t* token = next(parser);
    return token != nullptr && lxb_css_property_state_length_percentage_handler(parser, token, out);
}

bool next_is_close_paren(lxb_css_parser_t* parser) {
    const lxb_css_syntax_token_t* token = next(parser);
    return token != nullptr && token->type == LXB_CSS_SYNTAX_TOKEN_R_PARENTHESIS;
}

// Consumes a comma when one comes next.
bool skip_optional_comma(lxb_css_parser_t* parser) {
    const lxb_css_syntax_token_t* token = next(parser);
    if (token == nullptr) return false;
    if (token->type == LXB_CSS_SYNTAX_TOKEN_COMMA) lxb_css_syntax_parser_consume(parser);
    return true;
}

bool read_function(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                   lxb_css_property_transform_function_t* fn) {
    for (const FunctionName& entry : kFunctionNames) {
        if (!css_token_text_is(token, entry.name, entry.length)) continue;
        switch (entry.kind) {
        case ORV_CSS_TRANSFORM_TRANSLATE:
        case ORV_CSS_TRANSFORM_TRANSLATEX:
        case ORV_CSS_TRANSFORM_TRANSLATEY:
            return lxb_css_property_state_transform_translate(parser, fn, entry.kind);
        case ORV_CSS_TRANSFORM_SCALE:
        case ORV_CSS_TRANSFORM_SCALEX:
        case ORV_CSS_TRANSFORM_SCALEY:
            return lxb_css_property_state_transform_scale(parser, fn, entry.kind);
        case ORV_CSS_TRANSFORM_MATRIX:
            return lxb_css_property_state_transform_matrix(parser, fn);
        default:
            if (!lxb_css_property_state_transform_rotate(parser, fn)) return false;
            fn->kind = entry.kind;
            return true;
        }
    }
    return false;
}

// One transform-origin keyword: center, top, bottom, left or right.
enum class Axis { none, center, x, y };

Axis origin_keyword(lxb_css_value_type_t id, double* percent) {
    switch (id) {
    case LXB_CSS_VALUE_CENTER: *percent = 50; return Axis::center;
    case LXB_CSS_VALUE_TOP: *percent = 0; return Axis::y;
    case LXB_CSS_VALUE_BOTTOM: *percent = 100; return Axis::y;
    case LXB_CSS_VALUE_LEFT: *percent = 0; return Axis::x;
    case LXB_CSS_VALUE_RIGHT: *percent = 100; return Axis::x;
    default: return Axis::none;
    }
}

} // namespace

extern "C" {

bool lxb_css_property_state_close_paren(lxb_css_parser_t* parser) {
    if (!next_is_close_paren(parser)) return false;
    lxb_css_syntax_parser_consume(parser);
    return true;
}

bool lxb_css_property_state_transform_translate(lxb_css_parser_t* parser,
                                                lxb_css_property_transform_function_t* fn,
                                                std::uint32_t kind) {
    fn->kind = kind;
    fn->x.type = LXB_CSS_VALUE__NUMBER;
    fn->x.u.length = {0, false, LXB_CSS_UNIT__UNDEF};
    fn->y = fn->x;
    lxb_css_syntax_parser_consume(parser); // the function token
    if (kind == ORV_CSS_TRANSFORM_TRANSLATEY) {
        return read_translation(parser, &fn->y) && lxb_css_property_state_close_paren(parser);
    }
    if (!read_translation(parser, &fn->x)) return false;
    if (kind == ORV_CSS_TRANSFORM_TRANSLATEX || next_is_close_paren(parser)) {
        return lxb_css_property_state_close_paren(parser);
    }
    return skip_optional_comma(parser) && read_translation(parser, &fn->y) &&
           lxb_css_property_state_close_paren(parser);
}

bool lxb_css_property_state_transform_scale(lxb_css_parser_t* parser,
                                            lxb_css_property_transform_function_t* fn,
                                            std::uint32_t kind) {
    fn->kind = kind;
    fn->numbers[0] = fn->numbers[1] = {1.0, false};
    lxb_css_syntax_parser_consume(parser);
    if (kind == ORV_CSS_TRANSFORM_SCALEY) {
        return read_number(parser, &fn->numbers[1]) && lxb_css_property_state_close_paren(parser);
    }
    if (!read_number(parser, &fn->numbers[0])) return false;
    if (kind == ORV_CSS_TRANSFORM_SCALEX) return lxb_css_property_state_close_paren(parser);
    fn->numbers[1] = fn->numbers[0];
    if (next_is_close_paren(parser)) return lxb_css_property_state_close_paren(parser);
    return skip_optional_comma(parser) && read_number(parser, &fn->numbers[1]) &&
           lxb_css_property_state_close_paren(parser);
}

bool lxb_css_property_state_transform_rotate(lxb_css_parser_t* parser,
                                             lxb_css_property_transform_function_t* fn) {
    fn->kind = ORV_CSS_TRANSFORM_ROTATE;
    lxb_css_syntax_parser_consume(parser);
    const lxb_css_syntax_token_t* token = next(parser);
    if (token == nullptr || !css_read_angle(token, &fn->angle)) return false;
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_property_state_close_paren(parser);
}

bool lxb_css_property_state_transform_matrix(lxb_css_parser_t* parser,
                                             lxb_css_property_transform_function_t* fn) {
    fn->kind = ORV_CSS_TRANSFORM_MATRIX;
    lxb_css_syntax_parser_consume(parser);
    for (unsigned i = 0; i < 6; ++i) {
        if (!read_number(parser, &fn->numbers[i])) return false;
        if (i < 5 && !skip_optional_comma(parser)) return false;
    }
    return lxb_css_property_state_close_paren(parser);
}

bool lxb_css_property_state_transform(lxb_css_parser_t* parser,
                                      const lxb_css_syntax_token_t* token, void* ctx) {
    auto* transform = css_declaration_record<lxb_css_property_transform_t>(ctx);

    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT) {
        const lxb_css_value_type_t id = css_keyword_id(token);
        if (!css_is_wide_keyword(id) && id != LXB_CSS_VALUE_NONE) return orvaneui::detail::css_fail_at(parser, token);
        transform->type = 0; // the keyword itself is not kept
        transform->count = 0;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    transform->type = 1;
    transform->count = 0;
    while (token->type == LXB_CSS_SYNTAX_TOKEN_FUNCTION) {
        if (transform->count == kMaxTransformFunctions) return orvaneui::detail::css_fail_at(parser, token);
        if (!read_function(parser, token, &transform->functions[transform->count])) {
            if (lxb_css_parser_status(parser) != LXB_STATUS_OK) return true;
            return orvaneui::detail::css_fail_at(parser, token);
        }
        ++transform->count;
        token = next(parser);
        if (token == nullptr) return true;
    }
    if (transform->count == 0) return orvaneui::detail::css_fail_at(parser, token);
    return lxb_css_parser_success(parser);
}

bool lxb_css_property_state_transform_origin(lxb_css_parser_t* parser,
                                             const lxb_css_syntax_token_t* token, void* ctx) {
    auto* origin = css_declaration_record<lxb_css_property_transform_origin_t>(ctx);
    css_set_percentage(&origin->x, 50);
    css_set_percentage(&origin->y, 50);

    if (css_is_wide_keyword(css_ident_keyword(token))) {
        lxb_css_syntax_parser_consume(parser); // the record keeps 50% 50%
        return lxb_css_parser_success(parser);
    }

    bool x_given = false;
    bool y_given = false;
    double percent = 0;
    if (css_read_length_percentage(token, &origin->x)) {
        x_given = true;
    } else {
        switch (origin_keyword(css_ident_keyword(token), &percent)) {
        case Axis::center: x_given = y_given = true; break;
        case Axis::x: css_set_percentage(&origin->x, percent); x_given = true; break;
        case Axis::y: css_set_percentage(&origin->y, percent); y_given = true; break;
        case Axis::none: return orvaneui::detail::css_fail_at(parser, token);
        }
    }

    token = css_next_token(parser);
    if (token == nullptr) return lxb_css_parser_memory_fail(parser);
    if (css_is_end(token)) return lxb_css_parser_success(parser);

    lxb_css_value_length_percentage_t y{};
    if (css_read_length_percentage(token, &y)) {
        if (y_given) return orvaneui::detail::css_fail_at(parser, token);
        origin->y = y;
    } else {
        switch (origin_keyword(css_ident_keyword(token), &percent)) {
        case Axis::center:
            if (!x_given) {
                css_set_percentage(&origin->x, percent);
            } else if (!y_given) {
                css_set_percentage(&origin->y, percent);
            } else {
                return orvaneui::detail::css_fail_at(parser, token);
            }
            break;
        case Axis::x:
            if (x_given) return orvaneui::detail::css_fail_at(parser, token);
            css_set_percentage(&origin->x, percent);
            break;
        case Axis::y:
            if (y_given) return orvaneui::detail::css_fail_at(parser, token);
            css_set_percentage(&origin->y, percent);
            break;
        case Axis::none: return orvaneui::detail::css_fail_at(parser, token);
        }
    }
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

} // extern "C"
