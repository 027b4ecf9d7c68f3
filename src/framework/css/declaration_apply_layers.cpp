// Box shadows, background gradients, transforms and animations: the first
// shadow and the bottom gradient live in AnimatedStyle; a shared vector is
// made only when there is more than that one item.
#include "css/declaration_apply_groups.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace orvaneui::detail {
namespace {

// Colour 0 has zero alpha, so the cleared state is a fully transparent shadow with no offset or
// size.
void clear_first_shadow(AnimatedStyle& a) {
    a.box_shadow_color = 0;
    a.box_shadow_x = 0;
    a.box_shadow_y = 0;
    a.box_shadow_blur = 0;
    a.box_shadow_spread = 0;
    a.box_shadow_inset = 0;
}

// A shadow length in whole px; no viewport use is recorded for shadows.
bool shadow_length(const lxb_css_value_length_percentage_t& value, const LengthContext& ctx, std::int16_t& out) {
    // Anything that is not a length counts as 0 and succeeds; only a length that cannot be
    // resolved to px makes this return false.
    if (value.type != LXB_CSS_VALUE__LENGTH) {
        out = 0;
        return true;
    }
    double px = 0;
    if (!resolve_length_px(value.u.length.unit, px, nullptr, value.u.length.num, ctx.font_size, ctx.viewport_width,
                           ctx.viewport_height)) {
        return false;
    }
    // Clamped before the cast, so 40000px is stored as 32767 instead of wrapping to a negative
    // offset.
    out = static_cast<std::int16_t>(round_clamped(px, INT16_MIN, INT16_MAX));
    return true;
}

void apply_box_shadow(const lxb_css_property_box_shadow_t& shadow, DeclarationApply& apply) {
    ResolvedStyle& s = apply.style;
    AnimatedStyle& a = s.animated;
    // Dropped before any branch, so a declaration with one layer or none does not keep the list of
    // an earlier declaration.
    s.box_shadows.reset();
    const bool list = shadow.type == LXB_CSS_VALUE__LENGTH;
    if (is_css_wide_reset(shadow.type) || shadow.type == LXB_CSS_VALUE_NONE || (list && shadow.count == 0)) {
        clear_first_shadow(a);
        return;
    }
    if (!list) return; // inherit

    BoxShadowLayer kept[kMaxBoxShadowLayers];
    std::size_t count = 0;
    // Layers past the limit are ignored, which also keeps `count` within `kept`.
    const std::size_t stored = std::min<std::size_t>(shadow.count, kMaxBoxShadowLayers);
    for (std::size_t i = 0; i < stored; ++i) {
        const lxb_css_property_box_shadow_layer_t& layer = shadow.layers[i];
        BoxShadowLayer out;
        // An offset that cannot be converted drops the layer; blur and
        // spread fall back to 0.
        if (!shadow_length(layer.offset_x, apply.length, out.x)) continue;
        if (!shadow_length(layer.offset_y, apply.length, out.y)) continue;
        if (!shadow_length(layer.blur, apply.length, out.blur)) out.blur = 0;
        if (!shadow_length(layer.spread, apply.length, out.spread)) out.spread = 0;
        // Without a usable colour of its own the shadow takes the element's colour as it stands
        // now, so `color` has to be applied before this declaration to count.
        out.color = a.color;
        std::uint32_t rgba = 0;
        if (color_from_lexbor(&layer.color, rgba)) out.color = rgba;
        out.inset = layer.inset;
        // The index moves only for a layer that is kept: when the first of three is dropped, the
        // second lands in kept[0] and becomes the first shadow.
        kept[count++] = out;
    }
    if (count == 0) {
        clear_first_shadow(a);
        return;
    }
    const BoxShadowLayer& first = kept[0];
    a.box_shadow_color = first.color;
    a.box_shadow_x = first.x;
    a.box_shadow_y = first.y;
    a.box_shadow_blur = first.blur;
    a.box_shadow_spread = first.spread;
    a.box_shadow_inset = first.inset;
    // The list repeats the first layer, so code that drew both the list and the AnimatedStyle
    // fields would draw that shadow twice.
    if (count >= 2) s.box_shadows = std::make_shared<const std::vector<BoxShadowLayer>>(kept, kept + count);
}

// A colour that does not convert becomes 0 and therefore counts as transparent in the grid test.
std::uint32_t color_or_zero(const lxb_css_value_color_t& color) {
    std::uint32_t rgba = 0;
    return color_from_lexbor(&color, rgba) ? rgba : 0;
}

// Two linear gradients that each fade from a visible colour to transparent
// draw a grid; painting draws that pattern itself.
bool is_grid_pattern(const lxb_css_property_background_layer_t& a, const lxb_css_property_background_layer_t& b) {
    if (a.kind != ORV_CSS_GRADIENT_LINEAR || b.kind != ORV_CSS_GRADIENT_LINEAR) return false;
    // Alpha is the lowest byte of the packed colour: 0xff000080 has alpha 0x80.
    const auto alpha = [](std::uint32_t rgba) { return rgba & 0xffu; };
    return alpha(color_or_zero(a.first_color)) != 0 && alpha(color_or_zero(b.first_color)) != 0 &&
           alpha(color_or_zero(a.last_color)) == 0 && alpha(color_or_zero(b.last_color)) == 0;
}

// Degrees folded into 0..359.
std::int16_t whole_degrees(double angle) {
    // fmod of an infinity is NaN, and casting NaN to an integer is undefined.
    if (!std::isfinite(angle)) return 0;
    // fmod keeps the sign of the angle, so negative results are moved up one turn: -90 becomes
    // 270, and 725.9 becomes 5.9 and then 5.
    double folded = std::fmod(angle, 360.0);
    if (folded < 0) folded += 360.0;
    const long long whole = static_cast<long long>(folded);
    // A tiny negative angle such as -1e-20 rounds to exactly 360 when the turn is added, and has
    // to wrap to 0.
    return static_cast<std::int16_t>(whole >= 360 ? 0 : whole);
}

BackgroundLayer background_layer(const lxb_css_property_background_layer_t& layer) {
    BackgroundLayer out;
    out.kind = static_cast<std::uint8_t>(layer.kind);
    out.angle = whole_degrees(layer.angle);
    out.x = static_cast<std::int16_t>(round_clamped(layer.center_x, INT16_MIN, INT16_MAX));
    out.y = static_cast<std::int16_t>(round_clamped(layer.center_y, INT16_MIN, INT16_MAX));
    // A radius that was not given leaves the size as BackgroundLayer constructs it, which keeps it
    // distinct from a radius clamped to 0.
    if (layer.radius_a_given) out.width = static_cast<std::uint16_t>(round_clamped(layer.radius_a, 0, 65535));
    if (layer.radius_b_given) out.height = static_cast<std::uint16_t>(round_clamped(layer.radius_b, 0, 65535));
    out.stops = gradient_stops_from_layer(layer);
    return out;
}

// The name rule of animation and animation-name: a set, non-empty name is
// hashed; `clear_without_name` decides what a missing name does.
void apply_animation_name(const lxb_css_property_animation_t& value, ResolvedStyle::CssAnimation& animation,
                          bool clear_without_name) {
    if (value.name_set == 1 && value.name.data != nullptr && value.name.length > 0) {
        // Only the hash is stored, so the style keeps no pointer into the parsed name. has_name
        // marks that a name is set, whatever the hash value is.
        animation.name_hash = animation_name_hash(
            std::string_view(reinterpret_cast<const char*>(value.name.data), value.name.length));
        animation.has_name = 1;
    } else if (clear_without_name) {
        animation.name_hash = 0;
        animation.has_name = 0;
    }
}

// The comparison is also false for NaN, so NaN and negative values both become 0.
float non_negative_seconds(double v) {
    return v > 0 ? static_cast<float>(v) : 0.0f;
}

void apply_animation(std::uintptr_t id, const lxb_css_property_animation_t& value, ResolvedStyle::CssAnimation& anim) {
    switch (id) {
    case ORV_CSS_PROPERTY_ANIMATION: animation_from_lexbor(value, anim); break;
    case ORV_CSS_PROPERTY_ANIMATION_NAME: apply_animation_name(value, anim, true); break;
    case ORV_CSS_PROPERTY_ANIMATION_DURATION: anim.duration = non_negative_seconds(value.duration); break;
    // The sign is kept, since a negative delay is valid CSS and starts the animation part of the
    // way through.
    case ORV_CSS_PROPERTY_ANIMATION_DELAY: anim.delay = static_cast<float>(value.delay); break;
    case ORV_CSS_PROPERTY_ANIMATION_ITERATION_COUNT:
        // The parser stores `infinite` as 0, which passes through here unchanged.
        anim.iteration_count = non_negative_seconds(value.iteration_count);
        break;
    case ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION:
        // Codes 0 to 6 are positions in the parser's timing word list; a larger one falls back to
        // 0, `ease`. Direction and fill mode are bounded by their four words in the same way.
        anim.timing = static_cast<std::uint8_t>(value.timing < 7 ? value.timing : 0);
        break;
    case ORV_CSS_PROPERTY_ANIMATION_DIRECTION:
        anim.direction = static_cast<std::uint8_t>(value.direction < 4 ? value.direction : 0);
        break;
    case ORV_CSS_PROPERTY_ANIMATION_FILL_MODE:
        anim.fill_mode = static_cast<std::uint8_t>(value.fill_mode < 4 ? value.fill_mode : 0);
        break;
    case ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE: anim.paused = value.play_state == 1 ? 1 : 0; break;
    default: break;
    }
}

} // namespace

// The last layer is the bottom one and goes through apply_gradient_layer; the layers above it
// become either the grid pattern colour or the shared background_layers list.
void apply_background_gradients(const lxb_css_property_background_t& background, ResolvedStyle& style) {
    style.background_layers.reset();
    // Only the first four layers are looked at, so of six layers the fourth is treated as the
    // bottom one.
    const std::uint32_t count = std::min<std::uint32_t>(background.count, 4);
    if (count > 0) {
        apply_gradient_layer(style, background.layers[count - 1]);
    } else if (background.last.kind != 0) {
        // `last` is consulted only when the layer array is empty.
        apply_gradient_layer(style, background.last);
    } else {
        style.animated.gradient_kind = 0;
        style.gradient_stops.reset();
        return;
    }
    if (count < 2) return;
    // Only the two topmost layers are tested. On a match one colour stands for the pattern and no
    // layer list is built.
    if (is_grid_pattern(background.layers[0], background.layers[1])) {
        style.animated.grid_pattern_color = color_or_zero(background.layers[0].first_color);
        return;
    }
    std::vector<BackgroundLayer> layers;
    layers.reserve(count - 1);
    // Stops before the bottom layer, which has already been applied: with three layers, i takes 0
    // and 1.
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const lxb_css_property_background_layer_t& layer = background.layers[i];
        // Relies on the gradient kinds being numbered without a break from linear to striped.
        if (layer.kind < ORV_CSS_GRADIENT_LINEAR || layer.kind > ORV_CSS_GRADIENT_STRIPED) continue;
        BackgroundLayer out = background_layer(layer);
        // A gradient needs at least two stops to run between, so a layer with fewer is left out.
        if (out.stops.size() < 2) continue;
        layers.push_back(std::move(out));
    }
    if (!layers.empty()) style.background_layers = std::make_shared<const std::vector<BackgroundLayer>>(std::move(layers));
}

// Returns false only for an id outside this group, and the style is then untouched. A value that
// fails to convert still returns true, because the declaration was handled.
bool apply_layer_declaration(std::uintptr_t id, const void* record, DeclarationApply& apply) {
    const LengthContext& ctx = apply.length;
    switch (id) {
    case ORV_CSS_PROPERTY_BOX_SHADOW: apply_box_shadow(as<lxb_css_property_box_shadow_t>(record), apply); break;
    case ORV_CSS_PROPERTY_BACKGROUND_IMAGE:
        apply_background_gradients(as<lxb_css_property_background_image_t>(record), apply.style);
        break;
    case ORV_CSS_PROPERTY_TRANSFORM:
        apply_transform(as<lxb_css_property_transform_t>(record), apply.style.animated, ctx.font_size,
                        ctx.viewport_width, ctx.viewport_height);
        break;
    case ORV_CSS_PROPERTY_TRANSFORM_ORIGIN:
        apply_transform_origin(as<lxb_css_property_transform_origin_t>(record), apply.style.animated, ctx.font_size,
                               ctx.viewport_width, ctx.viewport_height);
        break;
    default:
        // The shorthand and its longhands must keep consecutive ids with `animation` first and the
        // play state last, or this range check would miss some or take in foreign ones.
        if (id < ORV_CSS_PROPERTY_ANIMATION || id > ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE) return false;
        apply_animation(id, as<lxb_css_property_animation_t>(record), apply.style.animation);
        break;
    }
    return true;
}

} // namespace orvaneui::detail
