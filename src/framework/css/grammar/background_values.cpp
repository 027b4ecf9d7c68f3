// Values of background, background-image, background-color and
// background-size. The background keeps its colour and its gradients; images,
// repeat, position, size and attachment words are read past and dropped.
#include "css/grammar/background_values.hpp"
#include "css/grammar/property_state_support.hpp"

using orvaneui::detail::BackgroundRead;
using orvaneui::detail::ColourRead;
using orvaneui::detail::css_declaration_record;
using orvaneui::detail::css_is_wide_keyword;
using orvaneui::detail::css_keyword_id;
using orvaneui::detail::css_read_length_percentage;
using orvaneui::detail::css_token_text_is;

namespace {

using Token = lxb_css_syntax_token_t;

constexpr std::uint32_t max_layers = 4;
constexpr std::uint32_t max_size_entries = 3;

template <std::size_t N>
bool function_is(const Token* token, const char (&name)[N]) {
    return css_token_text_is(token, name, N - 1);
}

// A gradient function read into the record; other functions are left alone.
enum class Function { other, gradient, failed, memory };

Function read_function(lxb_css_parser_t* parser, const Token* token,
                       lxb_css_property_background_t* background) {
    std::uint32_t kind = 0;
    bool repeating = false;
    if (function_is(token, "linear-gradient")) {
        kind = ORV_CSS_GRADIENT_LINEAR;
    } else if (function_is(token, "repeating-linear-gradient")) {
        kind = ORV_CSS_GRADIENT_LINEAR;
        repeating = true;
    } else if (function_is(token, "radial-gradient")) {
        kind = ORV_CSS_GRADIENT_RADIAL;
    } else if (function_is(token, "var")) {
        // Such values are substituted and parsed again by the style engine.
        return Function::failed;
    } else {
        return Function::other;
    }
    lxb_css_syntax_parser_consume(parser);
    lxb_css_property_background_layer_t layer;
    switch (orvaneui::detail::css_read_gradient(parser, kind, repeating, &layer)) {
    case BackgroundRead::ok: break;
    case BackgroundRead::failed: return Function::failed;
    case BackgroundRead::memory: return Function::memory;
    }
    background->last = layer;
    if (background->count < max_layers) background->layers[background->count++] = layer;
    return Function::gradient;
}

} // namespace

extern "C" {

bool lxb_css_property_state_background(lxb_css_parser_t* parser,
                                       const lxb_css_syntax_token_t* token, void* ctx) {
    auto* background = css_declaration_record<lxb_css_property_background_t>(ctx);

    const lxb_css_value_type_t id = css_keyword_id(token);
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT && css_is_wide_keyword(id)) {
        background->color.type = id;
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }
    // The end token has been handed over already: asking for a token again
    // would read past the value, and lexbor's recovery would never end.
    if (token->type == LXB_CSS_SYNTAX_TOKEN__END) return lxb_css_parser_success(parser);

    for (;;) {
        token = lxb_css_syntax_parser_token_wo_ws(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        if (token->type == LXB_CSS_SYNTAX_TOKEN__END) return lxb_css_parser_success(parser);

        if (token->type == LXB_CSS_SYNTAX_TOKEN_FUNCTION) {
            switch (read_function(parser, token, background)) {
            case Function::gradient: continue;
            case Function::failed: return orvaneui::detail::css_fail_at(parser, token);
            case Function::memory: return lxb_css_parser_memory_fail(parser);
            case Function::other: break;
            }
        }

        // Everything else is offered to the colour reader; what is not a
        // colour is dropped one token at a time.
        lxb_css_value_color_t colour{};
        switch (orvaneui::detail::css_read_colour(parser, token, &colour)) {
        case ColourRead::colour: background->color = colour; break;
        case ColourRead::not_colour: lxb_css_syntax_parser_consume(parser); break;
        case ColourRead::malformed: return orvaneui::detail::css_fail_at(parser, token);
        case ColourRead::memory: return true;
        }
    }
}

bool lxb_css_property_state_background_color(lxb_css_parser_t* parser,
                                             const lxb_css_syntax_token_t* token, void* ctx) {
    return lxb_css_property_state_color(parser, token, ctx);
}

bool lxb_css_property_state_background_size_value(lxb_css_parser_t* parser,
                                                  const lxb_css_syntax_token_t* token,
                                                  lxb_css_value_length_percentage_t* out,
                                                  bool allow_css_wide) {
    return orvaneui::detail::css_keyword_or_length_percentage(parser, token, out, LXB_CSS_VALUE_AUTO, allow_css_wide);
}

bool lxb_css_property_state_background_size(lxb_css_parser_t* parser,
                                            const lxb_css_syntax_token_t* token, void* ctx) {
    auto* size = css_declaration_record<lxb_css_property_background_size_t>(ctx);
    // See lxb_css_property_state_background: no token after the end.
    if (token->type == LXB_CSS_SYNTAX_TOKEN__END) return lxb_css_parser_success(parser);
    for (;;) {
        token = lxb_css_syntax_parser_token_wo_ws(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        if (token->type == LXB_CSS_SYNTAX_TOKEN__END) return lxb_css_parser_success(parser);

        lxb_css_property_background_size_entry_t entry{};
        entry.width.type = LXB_CSS_VALUE_AUTO;
        entry.height.type = LXB_CSS_VALUE_AUTO;
        if (!lxb_css_property_state_background_size_value(parser, token, &entry.width, true)) {
            return orvaneui::detail::css_fail_at(parser, token);
        }
        const bool wide = css_is_wide_keyword(entry.width.type);
        if (wide) {
            entry.height.type = entry.width.type;
        } else {
            token = lxb_css_syntax_parser_token_wo_ws(parser);
            if (token == nullptr) return lxb_css_parser_memory_fail(parser);
            if (token->type != LXB_CSS_SYNTAX_TOKEN_COMMA &&
                token->type != LXB_CSS_SYNTAX_TOKEN__END &&
                !lxb_css_property_state_background_size_value(parser, token, &entry.height,
                                                              false)) {
                return orvaneui::detail::css_fail_at(parser, token);
            }
        }
        if (size->count < max_size_entries) size->entries[size->count++] = entry;
        // A CSS-wide keyword stands alone: anything after it fails the value.
        if (wide) return lxb_css_parser_success(parser);
        // The end came in place of a height: no token may be asked for after it.
        if (token->type == LXB_CSS_SYNTAX_TOKEN__END) return lxb_css_parser_success(parser);

        token = lxb_css_syntax_parser_token_wo_ws(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        if (token->type == LXB_CSS_SYNTAX_TOKEN__END) return lxb_css_parser_success(parser);
        if (token->type != LXB_CSS_SYNTAX_TOKEN_COMMA) return orvaneui::detail::css_fail_at(parser, token);
        lxb_css_syntax_parser_consume(parser);
    }
}

} // extern "C"
