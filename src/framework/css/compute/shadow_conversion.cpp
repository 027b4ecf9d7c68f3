/*
 * Turns a parsed box-shadow into style data. Offsets, blur and spread are resolved to pixels and
 * clamped to 16 bits, and the layers that pass are gathered in a fixed array. The first fills the
 * AnimatedStyle fields, and two or more also go into a shared vector. The text colour in
 * style.animated must be set beforehand, because it is the default shadow colour.
 */
#include "css/compute/shadow_conversion.hpp"

#include <algorithm>
#include <memory>

#include "css/compute/color_conversion.hpp"
#include "css/grammar/keyword_ids.hpp"
#include "css/compute/length_conversion.hpp"
#include "css/text/value_rounding.hpp"

namespace orvaneui::detail {

namespace {

// An offset: a unitless 0, or a length that must convert.
bool offset_px(const lxb_css_value_length_percentage_t& v, const LengthContext& vp, std::int16_t& out) {
    if (v.type != LXB_CSS_VALUE__LENGTH) {
        out = 0;
        return true;
    }
    double px = 0;
    if (!resolve_length_px(v.u.length.unit, px, vp.viewport_use, v.u.length.num, vp.font_size, vp.viewport_width,
                           vp.viewport_height)) {
        return false;
    }
    out = static_cast<std::int16_t>(round_clamped(px, -32768, 32767));
    return true;
}

// Blur and spread: 0 unless a length converts.
std::int16_t extent_px(const lxb_css_value_length_percentage_t& v, const LengthContext& vp) {
    std::int16_t out = 0;
    // Unlike an offset, a blur or spread that fails to convert does not drop the layer; it just
    // counts as 0.
    if (v.type == LXB_CSS_VALUE__LENGTH && !offset_px(v, vp, out)) out = 0;
    return out;
}

void set_first_layer(AnimatedStyle& a, const BoxShadowLayer& layer) {
    a.box_shadow_color = layer.color;
    a.box_shadow_x = layer.x;
    a.box_shadow_y = layer.y;
    a.box_shadow_blur = layer.blur;
    a.box_shadow_spread = layer.spread;
    a.box_shadow_inset = layer.inset;
}

} // namespace

void apply_box_shadow(const lxb_css_property_box_shadow_t& value, ResolvedStyle& style,
                      double font_size, double viewport_width, double viewport_height, char* viewport_use) {
    style.box_shadows.reset();
    AnimatedStyle& a = style.animated;
    switch (value.type) {
    case LXB_CSS_VALUE_INITIAL:
    case LXB_CSS_VALUE_UNSET:
    case LXB_CSS_VALUE_REVERT:
    // A default layer sets all the first-layer fields to 0, which means a fully transparent
    // shadow.
    case LXB_CSS_VALUE_NONE: set_first_layer(a, BoxShadowLayer{}); return;
    case LXB_CSS_VALUE__LENGTH: break;
    default: return; // inherit
    }

    const LengthContext vp{font_size, viewport_width, viewport_height, viewport_use};
    const std::size_t count = std::min<std::size_t>(value.count, kMaxBoxShadowLayers);
    BoxShadowLayer kept[kMaxBoxShadowLayers];
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const lxb_css_property_box_shadow_layer_t& src = value.layers[i];
        BoxShadowLayer layer;
        // Set first, so that the text colour remains when color_from_lexbor supplies none.
        layer.color = a.color;
        color_from_lexbor(&src.color, layer.color);
        if (!offset_px(src.offset_x, vp, layer.x) || !offset_px(src.offset_y, vp, layer.y)) {
            continue;
        }
        layer.blur = extent_px(src.blur, vp);
        layer.spread = extent_px(src.spread, vp);
        layer.inset = src.inset;
        // n advances only for kept layers, so the array has no gaps: if the first of three layers
        // is dropped, the second becomes kept[0].
        kept[n++] = layer;
    }

    // When every layer was dropped the result is the same as for none.
    set_first_layer(a, n == 0 ? BoxShadowLayer{} : kept[0]);
    // The vector repeats the first layer, so a reader that finds it has the complete list. It is
    // filled before being handed over, since it is const once the style holds it.
    if (n >= 2) {
        auto layers = std::make_shared<std::vector<BoxShadowLayer>>();
        layers->reserve(n);
        layers->assign(kept, kept + n);
        style.box_shadows = std::move(layers);
    }
}

} // namespace orvaneui::detail
