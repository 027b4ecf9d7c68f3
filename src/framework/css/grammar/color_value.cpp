// The colour reader shared by every property that takes a colour: keywords,
// hash colours and the functional forms of CSS Color 4.
#include <lexbor/css/syntax/parser.h>

#include "css/grammar/property_functions.hpp"
#include "css/grammar/value_tokens.hpp"

using orvaneui::detail::css_keyword_id;
using orvaneui::detail::css_read_angle;

namespace {

// One colour function component in the shape all of lexbor's colour
// component types share: kind, value, is-float and, for a hue, the unit.
struct Component {
    // Zero means the component was not given. An omitted alpha keeps this kind and is stored that
    // way, which differs from an explicit none.
    lxb_css_value_type_t kind = 0;
    double num = 0;
    bool is_float = false;
    // Set only for an angle; other kinds leave it at zero, and store() copies it only when the
    // kind is angle.
    lxb_css_unit_angle_t unit = static_cast<lxb_css_unit_angle_t>(0);
};

// Bit flags, combined with | to say which token kinds a component may have at its position. kAngle
// governs dimension tokens, which must also carry an angle unit.
enum Accept : unsigned {
    kNone = 1,
    kNumber = 2,
    kPercentage = 4,
    kAngle = 8,
};

// Only inspects the token and does not consume it; callers do that after success. On false `*out`
// is untouched, so the token can still be reported or tried otherwise.
bool read_component(const lxb_css_syntax_token_t* token, unsigned accept, Component* out) {
    switch (token->type) {
    case LXB_CSS_SYNTAX_TOKEN_IDENT:
        if ((accept & kNone) == 0 || css_keyword_id(token) != LXB_CSS_VALUE_NONE) return false;
        *out = Component{LXB_CSS_VALUE_NONE};
        return true;
    case LXB_CSS_SYNTAX_TOKEN_NUMBER:
        if ((accept & kNumber) == 0) return false;
        *out = Component{LXB_CSS_VALUE__NUMBER, lxb_css_syntax_token_number(token)->num,
                         lxb_css_syntax_token_number(token)->is_float};
        return true;
    case LXB_CSS_SYNTAX_TOKEN_PERCENTAGE:
        if ((accept & kPercentage) == 0) return false;
        *out = Component{LXB_CSS_VALUE__PERCENTAGE, lxb_css_syntax_token_percentage(token)->num,
                         lxb_css_syntax_token_percentage(token)->is_float};
        return true;
    case LXB_CSS_SYNTAX_TOKEN_DIMENSION: {
        if ((accept & kAngle) == 0) return false;
        lxb_css_value_angle_t angle{};
        // Turns away dimensions whose unit is not an angle: "120deg" is read, "120px" is not.
        if (!css_read_angle(token, &angle)) return false;
        *out = Component{LXB_CSS_VALUE__ANGLE, angle.num, angle.is_float, angle.unit};
        return true;
    }
    default: return false;
    }
}

// The store overloads are chosen by the type of the target field. This one writes through
// `u.number` for percentages as well, so it depends on both union members laying out value and
// is-float alike; `type` tells readers which one applies.
void store(const Component& c, lxb_css_value_number_percentage_t* out) {
    out->type = c.kind;
    out->u.number.num = c.num;
    out->u.number.is_float = c.is_float;
}

void store(const Component& c, lxb_css_value_percentage_type_t* out) {
    out->type = c.kind;
    out->percentage.num = c.num;
    out->percentage.is_float = c.is_float;
}

// A hue needs the split because the angle member also carries a unit. Plain numbers and none take
// the number branch, none with a value of 0.
void store(const Component& c, lxb_css_value_hue_t* out) {
    out->type = c.kind;
    if (c.kind == LXB_CSS_VALUE__ANGLE) {
        out->u.angle.num = c.num;
        out->u.angle.is_float = c.is_float;
        out->u.angle.unit = c.unit;
    } else {
        out->u.number.num = c.num;
        out->u.number.is_float = c.is_float;
    }
}

bool is_delim(const lxb_css_syntax_token_t* token, char c) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_DELIM &&
           lxb_css_syntax_token_delim_char(token) == static_cast<lxb_codepoint_t>(c);
}

// Returns 0 to 15, or -1 for a character that is not a hex digit, which read_hash uses to reject
// the whole token.
int hex_digit(lxb_char_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool read_hash(const lxb_css_syntax_token_t* token, lxb_css_value_color_t* color) {
    const lxb_css_syntax_token_string_t* hash = lxb_css_syntax_token_hash(token);
    const std::size_t n = hash->length;
    // Besides naming the valid forms, this keeps the length within the eight entries of `digits`.
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int digits[8];
    for (std::size_t i = 0; i < n; ++i) {
        digits[i] = hex_digit(hash->data[i]);
        // All digits are checked before anything is written to `color`, so a bad hash leaves it as
        // it was.
        if (digits[i] < 0) return false;
    }
    lxb_css_value_color_hex_t& hex = color->u.hex;
    // Joins two neighbouring digits, the high one first: "1a" gives 1 * 16 + 10 = 26. `i` is the
    // index of the high digit, hence the steps of two below.
    auto byte = [&](std::size_t i) { return static_cast<uint8_t>(digits[i] * 16 + digits[i + 1]); };
    switch (n) {
    case 3:
    case 4:
        // Short forms keep each channel's single digit, not doubled.
        hex.rgba.r = static_cast<uint8_t>(digits[0]);
        hex.rgba.g = static_cast<uint8_t>(digits[1]);
        hex.rgba.b = static_cast<uint8_t>(digits[2]);
        // For "#f80" the channels are 15, 8 and 0 and alpha is 255, but a written fourth digit is
        // stored as 0 to 15. Readers must therefore look at `hex.type` before they scale a
        // channel.
        hex.rgba.a = n == 4 ? static_cast<uint8_t>(digits[3]) : 255;
        hex.type = n == 4 ? LXB_CSS_PROPERTY_COLOR_HEX_TYPE_4 : LXB_CSS_PROPERTY_COLOR_HEX_TYPE_3;
        break;
    default:
        hex.rgba.r = byte(0);
        hex.rgba.g = byte(2);
        hex.rgba.b = byte(4);
        hex.rgba.a = n == 8 ? byte(6) : 255;
        hex.type = n == 8 ? LXB_CSS_PROPERTY_COLOR_HEX_TYPE_8 : LXB_CSS_PROPERTY_COLOR_HEX_TYPE_6;
        break;
    }
    color->type = LXB_CSS_VALUE_HEX;
    return true;
}

// Reads the arguments of a colour function, the function token already
// consumed, through the closing parenthesis.
class FunctionReader {
public:
    // The function token must be consumed before read() runs, as read() starts by fetching the
    // current token as the first argument.
    FunctionReader(lxb_css_parser_t* parser, lxb_css_value_type_t function)
        : parser_(parser), function_(function) {}

    // Malformed means the arguments break the grammar; no token means the tokenizer gave none,
    // which the caller reports as a memory failure. Both can come after tokens were consumed.
    enum Result { kOk, kMalformed, kNoToken };

    Result read() {
        if (!next()) return kNoToken;
        switch (function_) {
        case LXB_CSS_VALUE_RGB:
        case LXB_CSS_VALUE_RGBA: return read_rgb();
        case LXB_CSS_VALUE_HSL:
        case LXB_CSS_VALUE_HSLA:
        case LXB_CSS_VALUE_HWB: return read_hsl();
        case LXB_CSS_VALUE_LAB:
        case LXB_CSS_VALUE_OKLAB: return read_modern(kNone | kNumber | kPercentage);
        // Reached for lch and oklch, since the caller admits only ids that pass is_color_function.
        // Their third component is a hue, hence the angle and no percentage.
        default: return read_modern(kNone | kNumber | kAngle);
        }
    }

    // Entries 0 to 2 follow the order of the arguments and entry 3 is the alpha. Complete only
    // when read() returned kOk; after a failure some entries may be filled.
    Component c[4];
    // True once the comma-separated form was recognised; store_function passes it on as `old`.
    bool legacy = false;

private:
    // Takes the current token and moves to the next one.
    bool next() {
        // `token_` is the current, not yet consumed token for all the helpers below. When this
        // returns false it is null, so they must return at once and not look at it.
        token_ = lxb_css_syntax_parser_token_wo_ws(parser_);
        return token_ != nullptr;
    }
    bool advance() {
        lxb_css_syntax_parser_consume(parser_);
        return next();
    }

    // Reads component i from the current token and advances.
    Result component(std::size_t i, unsigned accept) {
        // The value is copied out before advance() consumes the token. On a mismatch nothing is
        // consumed by this call.
        if (!read_component(token_, accept, &c[i])) return kMalformed;
        return advance() ? kOk : kNoToken;
    }

    // Expects a comma at the current token and advances.
    Result comma() {
        if (token_->type != LXB_CSS_SYNTAX_TOKEN_COMMA) return kMalformed;
        return advance() ? kOk : kNoToken;
    }

    // ")" ends the function; otherwise `separator` and the alpha.
    Result close(bool comma_separated) {
        // Without an alpha the function ends here and c[3] keeps kind zero.
        if (token_->type == LXB_CSS_SYNTAX_TOKEN_R_PARENTHESIS) {
            lxb_css_syntax_parser_consume(parser_);
            return kOk;
        }
        // The separator has to match the form used so far: "rgb(1, 2, 3 / 0.5)" and "rgb(1 2 3,
        // 0.5)" are both malformed.
        if (comma_separated ? token_->type != LXB_CSS_SYNTAX_TOKEN_COMMA : !is_delim(token_, '/')) {
            return kMalformed;
        }
        if (!advance()) return kNoToken;
        // The comma form does not take none as its alpha, just as its other components refuse it.
        const unsigned alpha = comma_separated ? (kNumber | kPercentage)
                                               : (kNone | kNumber | kPercentage);
        if (Result r = component(3, alpha); r != kOk) return r;
        // Nothing may follow the alpha, so a fifth component is malformed.
        if (token_->type != LXB_CSS_SYNTAX_TOKEN_R_PARENTHESIS) return kMalformed;
        lxb_css_syntax_parser_consume(parser_);
        return kOk;
    }

    Result read_rgb() {
        const unsigned any = kNone | kNumber | kPercentage;
        if (Result r = component(0, any); r != kOk) return r;
        // The token after the first component decides the form: a comma selects the legacy one,
        // anything else the space-separated one.
        if (token_->type == LXB_CSS_SYNTAX_TOKEN_COMMA) {
            if (c[0].kind == LXB_CSS_VALUE_NONE) return kMalformed;
            legacy = true;
            // In the legacy form the other two channels must be of the first one's kind: "rgb(255,
            // 0, 0)" is read, "rgb(255, 50%, 0)" is malformed.
            const unsigned same = c[0].kind == LXB_CSS_VALUE__NUMBER ? kNumber : kPercentage;
            for (std::size_t i = 1; i < 3; ++i) {
                if (Result r = comma(); r != kOk) return r;
                if (Result r = component(i, same); r != kOk) return r;
            }
            return close(true);
        }
        // Holds the kind set by the first component that is not none, or 0 while there has been
        // none.
        lxb_css_value_type_t kind = c[0].kind == LXB_CSS_VALUE_NONE ? 0 : c[0].kind;
        for (std::size_t i = 1; i < 3; ++i) {
            if (Result r = component(i, any); r != kOk) return r;
            if (c[i].kind == LXB_CSS_VALUE_NONE) continue;
            if (kind == 0) kind = c[i].kind;
            // Numbers and percentages may not mix, while none goes with either. In "rgb(none 50%
            // 20)" the 50% sets the kind to percentage and the number 20 is then refused.
            if (c[i].kind != kind) return kMalformed;
        }
        return close(false);
    }

    Result read_hsl() {
        if (Result r = component(0, kNone | kNumber | kAngle); r != kOk) return r;
        // With none as the hue a comma does not open the legacy form; the loop for the
        // space-separated form then meets the comma as a component and returns malformed.
        if (token_->type == LXB_CSS_SYNTAX_TOKEN_COMMA && c[0].kind != LXB_CSS_VALUE_NONE) {
            legacy = true;
            for (std::size_t i = 1; i < 3; ++i) {
                if (Result r = comma(); r != kOk) return r;
                if (Result r = component(i, kPercentage); r != kOk) return r;
            }
            return close(true);
        }
        for (std::size_t i = 1; i < 3; ++i) {
            // Bare numbers are refused in these two positions: "hsl(120 50% 40%)" is read,
            // "hsl(120 50 40)" is not.
            if (Result r = component(i, kNone | kPercentage); r != kOk) return r;
        }
        return close(false);
    }

    // lab/oklab take `third` = none, number or percentage; lch/oklch a hue.
    Result read_modern(unsigned third) {
        // Unlike read_rgb, the components are checked independently, so "lab(50% 20 none)" mixes
        // kinds freely. A comma between them fails as a component, as there is no legacy form
        // here.
        const unsigned any = kNone | kNumber | kPercentage;
        for (std::size_t i = 0; i < 2; ++i) {
            if (Result r = component(i, any); r != kOk) return r;
        }
        if (Result r = component(2, third); r != kOk) return r;
        return close(false);
    }

    lxb_css_parser_t* parser_;
    lxb_css_value_type_t function_;
    const lxb_css_syntax_token_t* token_ = nullptr;
};

// Call only after a successful read and with `color->type` already set, since the type selects the
// union member to fill.
void store_function(const FunctionReader& f, lxb_css_value_color_t* color) {
    switch (color->type) {
    case LXB_CSS_VALUE_RGB:
    case LXB_CSS_VALUE_RGBA:
        store(f.c[0], &color->u.rgb.r);
        store(f.c[1], &color->u.rgb.g);
        store(f.c[2], &color->u.rgb.b);
        store(f.c[3], &color->u.rgb.a);
        color->u.rgb.old = f.legacy;
        break;
    case LXB_CSS_VALUE_HSL:
    case LXB_CSS_VALUE_HSLA:
    case LXB_CSS_VALUE_HWB:
        // hwb shares this layout, with its second and third arguments in the fields `s` and `l`;
        // readers need the type to tell them apart.
        store(f.c[0], &color->u.hsl.h);
        store(f.c[1], &color->u.hsl.s);
        store(f.c[2], &color->u.hsl.l);
        store(f.c[3], &color->u.hsl.a);
        color->u.hsl.old = f.legacy;
        break;
    case LXB_CSS_VALUE_LAB:
    case LXB_CSS_VALUE_OKLAB:
        store(f.c[0], &color->u.lab.l);
        store(f.c[1], &color->u.lab.a);
        store(f.c[2], &color->u.lab.b);
        store(f.c[3], &color->u.lab.alpha);
        break;
    default:
        store(f.c[0], &color->u.lch.l);
        store(f.c[1], &color->u.lch.c);
        store(f.c[2], &color->u.lch.h);
        store(f.c[3], &color->u.lch.a);
        break;
    }
}

// Depends on the enum order: the named and system colours must stay one block from aliceblue to
// accentcolortext. currentcolor and transparent are compared separately.
bool is_color_keyword(lxb_css_value_type_t id) {
    return id == LXB_CSS_VALUE_CURRENTCOLOR || id == LXB_CSS_VALUE_TRANSPARENT ||
           (id >= LXB_CSS_VALUE_ALICEBLUE && id <= LXB_CSS_VALUE_ACCENTCOLORTEXT);
}

// Another range over the enum. An id that enters this block without its own case in read() and
// store_function would be handled as lch.
bool is_color_function(lxb_css_value_type_t id) {
    return id >= LXB_CSS_VALUE_RGB && id <= LXB_CSS_VALUE_OKLCH;
}

} // namespace

extern "C" {

// False has two meanings, told apart by `*status`. OK means the token is no colour and was not
// consumed, so the caller may try another reader; an error means a colour function had begun and
// its tokens are gone.
bool lxb_css_property_state_color_value(lxb_css_parser_t* parser,
                                        const lxb_css_syntax_token_t* token,
                                        lxb_css_value_color_t* color, lxb_status_t* status) {
    *status = LXB_STATUS_OK;
    switch (token->type) {
    case LXB_CSS_SYNTAX_TOKEN_IDENT: {
        const lxb_css_value_type_t id = css_keyword_id(token);
        if (!is_color_keyword(id)) return false;
        color->type = id;
        lxb_css_syntax_parser_consume(parser);
        return true;
    }
    case LXB_CSS_SYNTAX_TOKEN_HASH:
        if (!read_hash(token, color)) return false;
        lxb_css_syntax_parser_consume(parser);
        return true;
    case LXB_CSS_SYNTAX_TOKEN_FUNCTION: {
        const lxb_css_value_type_t id = css_keyword_id(token);
        // Other functions, such as "calc(", are left unconsumed with an OK status.
        if (!is_color_function(id)) return false;
        lxb_css_syntax_parser_consume(parser);
        FunctionReader reader(parser, id);
        switch (reader.read()) {
        case FunctionReader::kOk:
            // Set before store_function, which switches on it. A failed function leaves `color`
            // unchanged.
            color->type = id;
            store_function(reader, color);
            return true;
        // The error status stops the caller from treating the token it still holds as something
        // other than a colour.
        case FunctionReader::kMalformed: *status = LXB_STATUS_ERROR_UNEXPECTED_DATA; return false;
        case FunctionReader::kNoToken:
            // Tokens of the function are gone already: report the memory
            // failure instead of "read", so no caller reads on.
            lxb_css_parser_memory_fail(parser);
            *status = LXB_STATUS_ERROR_MEMORY_ALLOCATION;
            return false;
        }
        return false;
    }
    default: return false;
    }
}

// Takes none as well as a number or percentage, and stores the value as written, without clamping.
// On false neither the token nor `alpha` has changed.
bool lxb_css_property_state_color_alpha(lxb_css_parser_t* parser,
                                        const lxb_css_syntax_token_t* token,
                                        lxb_css_value_number_percentage_t* alpha) {
    Component c;
    if (!read_component(token, kNone | kNumber | kPercentage, &c)) return false;
    store(c, alpha);
    lxb_css_syntax_parser_consume(parser);
    return true;
}

bool lxb_css_property_state_number_percentage(lxb_css_parser_t* parser,
                                              const lxb_css_syntax_token_t* token,
                                              lxb_css_value_number_percentage_t* np) {
    Component c;
    // Same steps as the alpha reader but without kNone, so the keyword none is left for the caller
    // to handle.
    if (!read_component(token, kNumber | kPercentage, &c)) return false;
    store(c, np);
    lxb_css_syntax_parser_consume(parser);
    return true;
}

} // extern "C"
