// box-shadow: up to four comma-separated layers of two to four lengths, an
// optional colour and an optional inset keyword, in any order.
#include "css/grammar/box_value_readers.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/property_state_support.hpp"

namespace {

using namespace orvaneui::detail;

// Bounds the writes to `layers` in the record; a fifth layer fails the whole value instead of
// being dropped.
constexpr unsigned kMaxShadowLayers = 4;
constexpr unsigned kMaxShadowLengths = 4;

// A refused step may already have consumed tokens, as with a malformed colour function, so the
// caller must fail the value and not try the token another way.
enum class LayerStep { ok, refused };

// One layer component: inset, a colour while none was read, or a length.
LayerStep read_layer_component(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                               lxb_css_property_box_shadow_layer_t* layer, unsigned* lengths) {
    if (token->type == LXB_CSS_SYNTAX_TOKEN_IDENT && css_token_text_is(token, "inset", 5)) {
        // A second inset in the same layer is refused; the flag doubles as the record of having
        // seen one.
        if (layer->inset) return LayerStep::refused;
        layer->inset = 1;
        lxb_css_syntax_parser_consume(parser);
        return LayerStep::ok;
    }
    // The undefined type means no colour has been read in this layer yet. Once one is set this
    // block is skipped, and a second colour falls through to the length tests, which refuse it.
    if (layer->color.type == LXB_CSS_VALUE__UNDEF) {
        lxb_status_t colour_error = LXB_STATUS_OK;
        if (lxb_css_property_state_color_value(parser, token, &layer->color, &colour_error)) {
            return LayerStep::ok;
        }
        // False with an OK status means the token is simply not a colour and is still current, so
        // it may be a length. With an error status the function's tokens are partly gone and
        // nothing else can be tried.
        if (colour_error != LXB_STATUS_OK) return LayerStep::refused;
    }
    // Guards the slot lookup below: lengths fill offset x, offset y, blur and spread in that
    // order, and a fifth would index past the array.
    if (*lengths == kMaxShadowLengths) return LayerStep::refused;
    lxb_css_value_length_percentage_t* const slots[kMaxShadowLengths] = {
        &layer->offset_x, &layer->offset_y, &layer->blur, &layer->spread};
    lxb_css_value_length_percentage_t* slot = slots[*lengths];
    if (token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER) {
        // A number without a unit counts as a length only when it is zero: "0 2px" passes, "3 2px"
        // does not.
        if (!css_is_zero_number(token)) return LayerStep::refused;
    } else if (token->type != LXB_CSS_SYNTAX_TOKEN_DIMENSION) {
        return LayerStep::refused;
    }
    if (!css_read_length_percentage(token, slot)) return LayerStep::refused;
    // `*lengths` is still the index of the slot being filled, so 2 means blur. "1px 1px -2px" is
    // refused, while a negative offset or spread is kept.
    if (*lengths == 2 && slot->type == LXB_CSS_VALUE__LENGTH && slot->u.length.num < 0) {
        return LayerStep::refused; // negative blur
    }
    lxb_css_syntax_parser_consume(parser);
    ++*lengths;
    return LayerStep::ok;
}

} // namespace

extern "C" bool lxb_css_property_state_box_shadow(lxb_css_parser_t* parser,
                                                  const lxb_css_syntax_token_t* token, void* ctx) {
    auto* record = css_declaration_record<lxb_css_property_box_shadow_t>(ctx);

    const lxb_css_value_type_t id = css_ident_keyword(token);
    if (css_is_wide_keyword(id) || id == LXB_CSS_VALUE_NONE) {
        token = css_next_token(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        // These keywords must stand alone. The record is reset only after this check, so "none
        // 1px" leaves it unchanged.
        if (!css_is_end(token)) return orvaneui::detail::css_fail_at(parser, token);
        *record = {};
        record->type = id;
        return lxb_css_parser_success(parser);
    }

    // Built aside so that a failed value leaves the record as it was.
    lxb_css_property_box_shadow_t value{};
    value.type = LXB_CSS_VALUE__LENGTH;
    for (;;) {
        // Starts zeroed for each layer, so an omitted blur or spread stays zero and no colour or
        // inset carries over from the layer before.
        lxb_css_property_box_shadow_layer_t layer{};
        unsigned lengths = 0;
        while (token->type != LXB_CSS_SYNTAX_TOKEN_COMMA && !css_is_end(token)) {
            const LayerStep step = read_layer_component(parser, token, &layer, &lengths);
            // The colour reader may have stopped the parse on a missing token.
            if (lxb_css_parser_status(parser) != LXB_STATUS_OK) return true;
            if (step != LayerStep::ok) return orvaneui::detail::css_fail_at(parser, token);
            token = lxb_css_syntax_parser_token_wo_ws(parser);
            if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        }
        // Two offsets are the minimum, which also rejects an empty layer, as in "1px 1px,,2px
        // 2px", and one holding just a colour. The count test comes before the write to `layers`.
        if (lengths < 2 || value.count == kMaxShadowLayers) return orvaneui::detail::css_fail_at(parser, token);
        value.layers[value.count++] = layer;
        if (css_is_end(token)) break;
        token = css_next_token(parser); // past the comma
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        // A comma promises another layer, so a trailing one fails the value.
        if (css_is_end(token)) return orvaneui::detail::css_fail_at(parser, token);
    }
    // Keeps a copy of the first layer beside the array; the loop cannot end successfully without
    // storing at least one.
    value.first = value.layers[0];
    *record = value;
    return lxb_css_parser_success(parser);
}
