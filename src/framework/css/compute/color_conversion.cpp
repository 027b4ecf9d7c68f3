/*
 * Converts a parsed colour by the kind in its type tag: the entry point at the bottom picks the
 * branch, small helpers bring each channel to 0..255, and one packing step joins them. Hex
 * channels arrive as integers and skip the clamping that rgb() and hsl() channels go through.
 * Named colours are looked up by their distance from the first named id. No state is kept between
 * calls.
 */
#include "css/compute/color_conversion.hpp"

#include <algorithm>
#include <cmath>

#include "css/compute/angle_conversion.hpp"
#include "css/grammar/keyword_ids.hpp"
#include "css/text/named_colors.hpp"
#include "css/text/value_rounding.hpp"

namespace orvaneui::detail {

namespace {

// Nothing is masked here, so each channel must already be within 0..255; a larger one would spill
// into its neighbour. Opaque red is 0xff0000ff.
std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return (r << 24) | (g << 16) | (b << 8) | a;
}

// A value on the 0..255 scale, clamped and rounded.
std::uint32_t channel_255(double v) { return static_cast<std::uint32_t>(round_clamped(v, 0, 255)); }

// An rgb() channel: a number as it is, a percentage of 255; `none` 0.
std::uint32_t rgb_channel(const lxb_css_value_number_percentage_t& c) {
    switch (c.type) {
    case LXB_CSS_VALUE__NUMBER: return channel_255(c.u.number.num);
    case LXB_CSS_VALUE__PERCENTAGE: return channel_255(c.u.percentage.num * 255.0 / 100.0);
    default: return 0;
    }
}

// A number is a fraction of 1, a percentage of 100; anything else (absent
// or `none`) is opaque.
std::uint32_t alpha_channel(const lxb_css_value_number_percentage_t& a) {
    switch (a.type) {
    case LXB_CSS_VALUE__NUMBER: return channel_255(a.u.number.num * 255.0);
    case LXB_CSS_VALUE__PERCENTAGE: return channel_255(a.u.percentage.num * 255.0 / 100.0);
    default: return 255;
    }
}

// A bare number counts as degrees and `none` as 0. The result may be negative or beyond a full
// turn; from_hsl wraps it.
double hue_degrees(const lxb_css_value_hue_t& h) {
    switch (h.type) {
    case LXB_CSS_VALUE__ANGLE: return angle_to_degrees(h.u.angle);
    case LXB_CSS_VALUE__NUMBER: return h.u.number.num;
    default: return 0;
    }
}

// s and l are read as numbers whatever their kind; `none` counts 0.
double fraction(const lxb_css_value_percentage_type_t& v) {
    return v.type == LXB_CSS_VALUE_NONE ? 0.0 : v.percentage.num / 100.0;
}

// The closed form from CSS Color, with the hue in twelfths of a turn and f(0), f(8), f(4) as red,
// green and blue. For hsl(120 100% 50%), h is 4 and a is 0.5: k is 4, 0 and 8, which gives 0, 1
// and 0, pure green.
std::uint32_t from_hsl(const lxb_css_value_color_hsla_t& hsl) {
    double h = std::fmod(hue_degrees(hsl.h), 360.0);
    // fmod keeps the sign of its first argument, so -30 stays -30 and becomes 330 here.
    if (h < 0) h += 360.0;
    h /= 30.0;
    const double s = fraction(hsl.s);
    const double l = fraction(hsl.l);
    const double a = s * std::min(l, 1.0 - l);
    const auto f = [&](double n) {
        const double k = std::fmod(n + h, 12.0);
        return l - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    };
    return pack(channel_255(f(0) * 255.0), channel_255(f(8) * 255.0), channel_255(f(4) * 255.0),
                alpha_channel(hsl.a));
}

// A short-form digit repeated: 0xa is 0xaa.
std::uint32_t doubled(std::uint8_t digit) { return std::min(digit * 17u, 255u); }

std::uint32_t from_hex(const lxb_css_value_color_hex_t& hex) {
    const lxb_css_value_color_hex_rgba_t& c = hex.rgba;
    switch (hex.type) {
    case LXB_CSS_PROPERTY_COLOR_HEX_TYPE_3:
        return pack(doubled(c.r), doubled(c.g), doubled(c.b), 255);
    case LXB_CSS_PROPERTY_COLOR_HEX_TYPE_4:
        return pack(doubled(c.r), doubled(c.g), doubled(c.b), doubled(c.a));
    case LXB_CSS_PROPERTY_COLOR_HEX_TYPE_6: return pack(c.r, c.g, c.b, 255);
    default: return pack(c.r, c.g, c.b, c.a);
    }
}

} // namespace

bool color_from_lexbor(const lxb_css_value_color_t* color, std::uint32_t& out) {
    if (color == nullptr) return false;
    const std::uint32_t type = color->type;
    switch (type) {
    case LXB_CSS_VALUE_TRANSPARENT: out = 0; return true;
    case LXB_CSS_VALUE_HEX: out = from_hex(color->u.hex); return true;
    case LXB_CSS_VALUE_RGB:
    case LXB_CSS_VALUE_RGBA:
        out = pack(rgb_channel(color->u.rgb.r), rgb_channel(color->u.rgb.g),
                   rgb_channel(color->u.rgb.b), alpha_channel(color->u.rgb.a));
        return true;
    case LXB_CSS_VALUE_HSL:
    case LXB_CSS_VALUE_HSLA: out = from_hsl(color->u.hsl); return true;
    default: break;
    }
    // The first test keeps the unsigned subtraction from wrapping for smaller ids. The table must
    // follow the order of the ids.
    if (type >= kFirstNamedColorId && type - kFirstNamedColorId < kNamedColors.size()) {
        out = (kNamedColors[type - kFirstNamedColorId].rgb << 8) | 0xffu;
        return true;
    }
    return false;
}

} // namespace orvaneui::detail
