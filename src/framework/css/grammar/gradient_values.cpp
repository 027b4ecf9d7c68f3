// Linear, repeating-linear and radial gradients inside a background value.
// Only what the painter draws is kept: direction, centre, radii and up to
// eight colour stops with percentage positions.
#include <cstring>

#include "css/grammar/background_values.hpp"
#include "css/grammar/property_state_support.hpp"

using orvaneui::detail::BackgroundRead;
using orvaneui::detail::ColourRead;
using orvaneui::detail::css_keyword_id;
using orvaneui::detail::css_read_angle;
using orvaneui::detail::css_token_text_is;

namespace {

using Token = lxb_css_syntax_token_t;
using Layer = lxb_css_property_background_layer_t;
using Stop = lxb_css_property_background_stop_t;

// Also the index bound for the layer's stops array, so it must not exceed that array's length.
constexpr std::uint32_t max_stops = 8;

template <std::size_t N>
bool ident_is(const Token* token, const char (&word)[N]) {
    // N counts the literal's closing NUL, so "at" has N 3 and two characters are compared. The
    // type test comes first, so a quoted string never matches.
    return token->type == LXB_CSS_SYNTAX_TOKEN_IDENT && css_token_text_is(token, word, N - 1);
}

bool is_position_token(const Token* token) {
    // Only the token kind is tested, not the unit: 20px, 30% and 0 all count as positions.
    return token->type == LXB_CSS_SYNTAX_TOKEN_PERCENTAGE ||
           token->type == LXB_CSS_SYNTAX_TOKEN_DIMENSION ||
           token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER;
}

bool is_shape_or_extent(const Token* token) {
    // These words are recognised only so that the radial prelude can step over them; none is
    // stored in the layer.
    return ident_is(token, "circle") || ident_is(token, "ellipse") ||
           ident_is(token, "closest-side") || ident_is(token, "closest-corner") ||
           ident_is(token, "farthest-side") || ident_is(token, "farthest-corner");
}

// Angle of a dimension token in degrees; false when its unit is no angle.
bool angle_degrees(const Token* token, double* out) {
    lxb_css_value_angle_t angle{};
    if (!css_read_angle(token, &angle)) return false;
    // Converts to degrees: 100grad gives 90 and 0.25turn gives 90. Degrees themselves take the
    // default case.
    switch (angle.unit) {
    case LXB_CSS_UNIT_GRAD: *out = angle.num * 0.9; break;
    case LXB_CSS_UNIT_RAD: *out = angle.num * 57.29577951308232; break;
    case LXB_CSS_UNIT_TURN: *out = angle.num * 360.0; break;
    default: *out = angle.num; break;
    }
    return true;
}

// The next token, whitespace skipped; null when the tokenizer failed.
const Token* peek(lxb_css_parser_t* parser) {
    // Does not consume, so repeated calls see the same token until something consumes it.
    return lxb_css_syntax_parser_token_wo_ws(parser);
}

BackgroundRead expect_comma(lxb_css_parser_t* parser) {
    const Token* token = peek(parser);
    if (token == nullptr) return BackgroundRead::memory;
    // The unexpected token is left in place; only a comma is consumed.
    if (token->type != LXB_CSS_SYNTAX_TOKEN_COMMA) return BackgroundRead::failed;
    lxb_css_syntax_parser_consume(parser);
    return BackgroundRead::ok;
}

// A colour stop: the colour, then up to two position tokens of which only a
// leading percentage is kept.
BackgroundRead read_stop(lxb_css_parser_t* parser, Stop* stop) {
    const Token* token = peek(parser);
    if (token == nullptr) return BackgroundRead::memory;
    // A stop must start with a colour, so a bare position between two commas fails the whole
    // gradient. Running out of memory is kept apart from a bad value throughout.
    switch (orvaneui::detail::css_read_colour(parser, token, &stop->color)) {
    case ColourRead::colour: break;
    case ColourRead::memory: return BackgroundRead::memory;
    case ColourRead::not_colour:
    case ColourRead::malformed: return BackgroundRead::failed;
    }
    token = peek(parser);
    if (token == nullptr) return BackgroundRead::memory;
    if (!is_position_token(token)) return BackgroundRead::ok;
    // A position in another unit is consumed but not kept: after "red 20px" the stop has
    // positioned 0, as if only red had been written.
    if (token->type == LXB_CSS_SYNTAX_TOKEN_PERCENTAGE) {
        stop->position = lxb_css_syntax_token_percentage(token)->num;
        stop->positioned = 1;
    }
    lxb_css_syntax_parser_consume(parser);
    token = peek(parser);
    if (token == nullptr) return BackgroundRead::memory;
    // The second position is dropped: "red 10% 30%" keeps 10. In "red 10px 30%" nothing is kept,
    // because only the first position is examined.
    if (is_position_token(token)) lxb_css_syntax_parser_consume(parser);
    return BackgroundRead::ok;
}

void set_first(Layer* layer, const Stop& stop) {
    layer->first_color = stop.color;
    // The default is stored along with the positioned flag, so a written 0% can still be told from
    // a missing position.
    layer->first_position = stop.positioned ? stop.position : 0.0;
    layer->first_positioned = stop.positioned;
}

// Called again for each later stop, so the fields end up describing the last one written. Without
// a percentage its position is 100.
void set_last(Layer* layer, const Stop& stop) {
    layer->last_color = stop.color;
    layer->last_position = stop.positioned ? stop.position : 100.0;
    layer->last_positioned = stop.positioned;
}

// "to <side>," or "<angle>,"; anything else starts the stop list.
BackgroundRead read_linear_prelude(lxb_css_parser_t* parser, Layer* layer) {
    const Token* token = peek(parser);
    if (token == nullptr) return BackgroundRead::memory;
    if (ident_is(token, "to")) {
        lxb_css_syntax_parser_consume(parser);
        token = peek(parser);
        if (token == nullptr) return BackgroundRead::memory;
        if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT) return BackgroundRead::failed;
        // Only a single side is taken: in "to top left" the word left stands where expect_comma
        // needs a comma, so the gradient fails.
        switch (css_keyword_id(token)) {
        case LXB_CSS_VALUE_TOP: layer->angle = 0; break;
        case LXB_CSS_VALUE_BOTTOM: layer->angle = 180; break;
        case LXB_CSS_VALUE_LEFT: layer->angle = 270; break;
        case LXB_CSS_VALUE_RIGHT: layer->angle = 90; break;
        default: return BackgroundRead::failed;
        }
        lxb_css_syntax_parser_consume(parser);
        return expect_comma(parser);
    }
    double degrees = 0;
    // Goes through a local, so the layer's angle changes only when the token really is an angle.
    if (angle_degrees(token, &degrees)) {
        layer->angle = degrees;
        lxb_css_syntax_parser_consume(parser);
        return expect_comma(parser);
    }
    // Nothing was consumed, so the current token is still the first stop's colour, and the angle
    // keeps the 180 set by css_read_gradient.
    return BackgroundRead::ok;
}

// Shape, extent, centre and radii up to the comma before the stops.
BackgroundRead read_radial_prelude(lxb_css_parser_t* parser, Layer* layer) {
    const Token* token = peek(parser);
    if (token == nullptr) return BackgroundRead::memory;
    // With no prelude, as in "red, blue", the first token is a colour. It must be left for
    // read_stop, since the loop below would refuse it.
    if (!lxb_css_property_state_radial_prelude_token(token)) return BackgroundRead::ok;
    for (;;) {
        token = peek(parser);
        if (token == nullptr) return BackgroundRead::memory;
        // The comma is the only successful way out of the loop, so a prelude without one fails.
        if (token->type == LXB_CSS_SYNTAX_TOKEN_COMMA) {
            lxb_css_syntax_parser_consume(parser);
            return BackgroundRead::ok;
        }
        if (ident_is(token, "at")) {
            lxb_css_syntax_parser_consume(parser);
            token = peek(parser);
            if (token == nullptr) return BackgroundRead::memory;
            if (!lxb_css_property_state_position_percent(parser, token, &layer->center_x)) {
                return BackgroundRead::failed;
            }
            token = peek(parser);
            if (token == nullptr) return BackgroundRead::memory;
            // The second coordinate is optional: "at 30%," gives a centre of 30 and keeps the
            // default 50 for y. The comma is not consumed here; the top of the loop does that.
            if (token->type != LXB_CSS_SYNTAX_TOKEN_COMMA &&
                !lxb_css_property_state_position_percent(parser, token, &layer->center_y)) {
                return BackgroundRead::failed;
            }
            continue;
        }
        if (token->type == LXB_CSS_SYNTAX_TOKEN_PERCENTAGE) {
            const double percent = lxb_css_syntax_token_percentage(token)->num;
            // The first percentage fills both radii and a second one replaces only radius_b: "40%"
            // gives 40 and 40, "40% 60%" gives 40 and 60.
            if (!layer->radius_a_given) {
                layer->radius_a = percent;
                layer->radius_a_given = 1;
            }
            layer->radius_b = percent;
            layer->radius_b_given = 1;
            lxb_css_syntax_parser_consume(parser);
            continue;
        }
        // Shape words and sizes in other units are accepted but not stored, so "circle 40px,"
        // leaves both radii marked as not given.
        if (is_shape_or_extent(token) || token->type == LXB_CSS_SYNTAX_TOKEN_DIMENSION ||
            token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER) {
            lxb_css_syntax_parser_consume(parser);
            continue;
        }
        return BackgroundRead::failed;
    }
}

} // namespace

extern "C" {

bool lxb_css_property_state_radial_prelude_token(const lxb_css_syntax_token_t* token) {
    // Must stay in step with read_radial_prelude: a token accepted here starts its loop, which has
    // to have a branch for it. Does not consume.
    return ident_is(token, "at") || is_shape_or_extent(token) ||
           token->type == LXB_CSS_SYNTAX_TOKEN_DIMENSION ||
           token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER ||
           token->type == LXB_CSS_SYNTAX_TOKEN_PERCENTAGE;
}

bool lxb_css_property_state_position_percent(lxb_css_parser_t* parser,
                                             const lxb_css_syntax_token_t* token, double* out) {
    // Both axes share this mapping, and the caller decides which coordinate is written. Lengths
    // are refused, so "at 10px" fails the gradient; a refused token leaves the output unchanged
    // and is not consumed.
    if (token->type == LXB_CSS_SYNTAX_TOKEN_PERCENTAGE) {
        *out = lxb_css_syntax_token_percentage(token)->num;
    } else if (ident_is(token, "left") || ident_is(token, "top")) {
        *out = 0;
    } else if (ident_is(token, "center")) {
        *out = 50;
    } else if (ident_is(token, "right") || ident_is(token, "bottom")) {
        *out = 100;
    } else {
        return false;
    }
    lxb_css_syntax_parser_consume(parser);
    return true;
}

// Nested functions and parentheses are counted: stopping at the first ")"
// would end inside a stop such as rgb(...) and hand the gradient's remaining
// stops to the background, where a colour among them would become the
// background colour.
bool lxb_css_property_state_skip_function(lxb_css_parser_t* parser) {
    // Depth 0 means inside the function being skipped, whose opening token must already be
    // consumed. For "blue, rgb(0,0,0))" the rgb function raises it to 1, its parenthesis lowers it
    // to 0, and the last one ends the skip.
    unsigned depth = 0;
    for (;;) {
        const lxb_css_syntax_token_t* token = lxb_css_syntax_parser_token(parser);
        if (token == nullptr) return false;
        switch (token->type) {
        // Input that ends before the closing parenthesis counts as skipped, and the end token is
        // left for the caller. Only a null token gives false.
        case LXB_CSS_SYNTAX_TOKEN__END: return true;
        case LXB_CSS_SYNTAX_TOKEN_FUNCTION:
        case LXB_CSS_SYNTAX_TOKEN_L_PARENTHESIS: ++depth; break;
        case LXB_CSS_SYNTAX_TOKEN_R_PARENTHESIS:
            if (depth == 0) {
                lxb_css_syntax_parser_consume(parser);
                return true;
            }
            --depth;
            break;
        default: break;
        }
        lxb_css_syntax_parser_consume(parser);
    }
}

} // extern "C"

namespace orvaneui::detail {

ColourRead css_read_colour(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                           lxb_css_value_color_t* colour) {
    // Starts as OK so that a refusal without an error can be recognised: false with the status
    // still OK means that the token is no colour at all, while other errors mean a bad colour or
    // lack of memory.
    lxb_status_t status = LXB_STATUS_OK;
    if (lxb_css_property_state_color_value(parser, token, colour, &status)) {
        return ColourRead::colour;
    }
    switch (status) {
    case LXB_STATUS_OK: return ColourRead::not_colour;
    case LXB_STATUS_ERROR_MEMORY_ALLOCATION: return ColourRead::memory;
    default: return ColourRead::malformed;
    }
}

// Expects the gradient's function token to be consumed already. Reads the prelude, two required
// stops and then the rest up to the closing parenthesis. After any result other than ok the layer
// may be partly filled.
BackgroundRead css_read_gradient(lxb_css_parser_t* parser, std::uint32_t kind, bool repeating,
                                 lxb_css_property_background_layer_t* layer) {
    // Must come before the defaults below. It also clears the radius flags, which
    // read_radial_prelude tests to tell the first percentage from the second.
    std::memset(layer, 0, sizeof(*layer));
    layer->kind = kind;
    // 180 is the same angle that "to bottom" gives, and it stays when no direction is written.
    layer->angle = 180;
    layer->center_x = 50;
    layer->center_y = 50;
    layer->first_position = 0;
    layer->last_position = 100;

    // Every kind other than radial is read with the linear prelude.
    const bool linear = kind != ORV_CSS_GRADIENT_RADIAL;
    BackgroundRead r = linear ? read_linear_prelude(parser, layer)
                              : read_radial_prelude(parser, layer);
    if (r != BackgroundRead::ok) return r;

    Stop stop{};
    if ((r = read_stop(parser, &stop)) != BackgroundRead::ok) return r;
    set_first(layer, stop);
    layer->stops[0] = stop;
    // A comma is required here, so a gradient with a single stop is refused.
    if ((r = expect_comma(parser)) != BackgroundRead::ok) return r;
    // Cleared before each read because read_stop writes the position only for a percentage: in
    // "red 20%, blue" blue would otherwise inherit 20.
    stop = Stop{};
    if ((r = read_stop(parser, &stop)) != BackgroundRead::ok) return r;
    set_last(layer, stop);
    layer->stops[1] = stop;
    layer->stop_count = 2;

    const Token* token = peek(parser);
    if (token == nullptr) return BackgroundRead::memory;
    const Stop& a = layer->stops[0];
    const Stop& b = layer->stops[1];
    // The comma test requires a third stop: "red 50%, blue 50%, green" becomes striped, while "red
    // 50%, blue 50%" alone keeps its kind. Both positions must be written as percentages, since a
    // missing one reads as 0.
    if (linear && token->type == LXB_CSS_SYNTAX_TOKEN_COMMA && a.positioned && b.positioned &&
        a.position == b.position) {
        // A hard edge between the first two stops: drawn as stripes of the two.
        layer->kind = ORV_CSS_GRADIENT_STRIPED;
        // Later stops are skipped without being parsed, so stop_count stays 2. The skip fails only
        // on a null token, hence the memory result.
        return lxb_css_property_state_skip_function(parser) ? BackgroundRead::ok
                                                            : BackgroundRead::memory;
    }
    while (token->type == LXB_CSS_SYNTAX_TOKEN_COMMA) {
        lxb_css_syntax_parser_consume(parser);
        stop = Stop{};
        if ((r = read_stop(parser, &stop)) != BackgroundRead::ok) return r;
        set_last(layer, stop);
        // The eighth slot always holds the last stop written.
        if (layer->stop_count < max_stops) {
            layer->stops[layer->stop_count++] = stop;
        } else {
            // With ten stops, slots 0 to 6 hold the first seven, slot 7 is overwritten until it
            // holds the tenth, and stop_count stays 8.
            layer->stops[max_stops - 1] = stop;
        }
        // read_stop has moved the parser on, so the token must be fetched again before the loop
        // tests it.
        token = peek(parser);
        if (token == nullptr) return BackgroundRead::memory;
    }
    // After the last stop only the closing parenthesis is accepted; input that ends before it
    // fails here.
    if (token->type != LXB_CSS_SYNTAX_TOKEN_R_PARENTHESIS) return BackgroundRead::failed;
    lxb_css_syntax_parser_consume(parser);
    // Replaces the kind only once everything has been read; the stops, angle and centre stay in
    // the layer.
    if (repeating) layer->kind = ORV_CSS_GRADIENT_STRIPED;
    return BackgroundRead::ok;
}

} // namespace orvaneui::detail
