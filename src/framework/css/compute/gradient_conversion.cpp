/*
 * Turns parsed background gradients into style fields. apply_background_gradients sends the last
 * listed layer, the bottom one in CSS order, through apply_gradient_layer and collects the
 * gradient layers above it into a shared vector, unless the first two layers form the grid
 * pattern. Both routes get their stops from gradient_stops_from_layer, which fills in missing
 * positions. The gradient_stops and background_layers of an earlier declaration are released or
 * replaced on each call.
 */
#include "css/compute/gradient_conversion.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "css/compute/color_conversion.hpp"
#include "css/text/value_rounding.hpp"

namespace orvaneui::detail {

namespace {

std::uint32_t color_or_zero(const lxb_css_value_color_t& color) {
    std::uint32_t out = 0;
    return color_from_lexbor(&color, out) ? out : 0;
}

// Degrees folded into 0..359.
std::int16_t folded_angle(double angle) {
    if (!std::isfinite(angle)) return 0;
    // Rounding down makes the fold work for negative angles too: -90 gives -90 + 360 = 270, and
    // 725 gives 725 - 720 = 5.
    const double folded = angle - 360.0 * std::floor(angle / 360.0);
    // A tiny negative angle folds to 360 in floating point, and huge ones
    // lose the remainder altogether.
    if (!(folded >= 0.0 && folded < 360.0)) return 0;
    // The cast truncates, so 359.9 becomes 359 and the result cannot reach 360.
    return static_cast<std::int16_t>(folded);
}

bool is_gradient_kind(std::uint32_t kind) {
    return kind == ORV_CSS_GRADIENT_LINEAR || kind == ORV_CSS_GRADIENT_RADIAL ||
           kind == ORV_CSS_GRADIENT_STRIPED;
}

std::uint32_t alpha(std::uint32_t color) { return color & 0xffu; }

// Two linear layers that each fade from a visible colour to transparent
// are drawn as a grid pattern.
bool is_grid_pattern(const lxb_css_property_background_t& value) {
    // Both entries are read without looking at the count, so the caller must have checked that
    // there are at least two layers.
    const lxb_css_property_background_layer_t& a = value.layers[0];
    const lxb_css_property_background_layer_t& b = value.layers[1];
    return a.kind == ORV_CSS_GRADIENT_LINEAR && b.kind == ORV_CSS_GRADIENT_LINEAR &&
           alpha(color_or_zero(a.first_color)) != 0 && alpha(color_or_zero(b.first_color)) != 0 &&
           alpha(color_or_zero(a.last_color)) == 0 && alpha(color_or_zero(b.last_color)) == 0;
}

} // namespace

std::vector<GradientStop>
gradient_stops_from_layer(const lxb_css_property_background_layer_t& layer) {
    // Stops past the cap are dropped, and the last one kept then counts as the end of the
    // gradient.
    const std::size_t n = std::min<std::size_t>(layer.stop_count, kMaxGradientStops);
    std::vector<GradientStop> stops(n);
    // Whether each stop has a position yet; kept apart from the value so
    // that a stop at -100% is not taken for an unpositioned one.
    bool placed[kMaxGradientStops] = {};
    for (std::size_t i = 0; i < n; ++i) {
        stops[i].color = color_or_zero(layer.stops[i].color);
        placed[i] = layer.stops[i].positioned != 0;
        if (placed[i]) stops[i].position = static_cast<float>(layer.stops[i].position / 100.0);
    }
    // Must come before the end-stop code, where n - 1 would wrap around for an empty list.
    if (n == 0) return stops;
    if (!placed[0]) {
        stops[0].position = 0;
        placed[0] = true;
    }
    // A lone stop was already placed at 0 above, so it does not move to 1 here.
    if (!placed[n - 1]) {
        stops[n - 1].position = 1;
        placed[n - 1] = true;
    }
    // Going left to right lets a raised stop raise the next one in turn: 50%, 20%, 30% becomes
    // 0.5, 0.5, 0.5.
    for (std::size_t i = 1; i < n; ++i) {
        if (placed[i] && placed[i - 1] && stops[i].position < stops[i - 1].position) {
            stops[i].position = stops[i - 1].position;
        }
    }
    // Each run of unpositioned stops is spread between the placed stops on either side. With 0,
    // none, none, 0.9 the run starts at i = 1, end is 3 and m is 2, so the steps are thirds of 0.9
    // and the stops land on 0.3 and 0.6.
    for (std::size_t i = 1; i < n;) {
        if (placed[i]) {
            ++i;
            continue;
        }
        std::size_t end = i; // first placed stop after the run; the last stop always is
        while (!placed[end]) ++end;
        const float p = stops[i - 1].position;
        const float q = stops[end].position;
        const std::size_t m = end - i;
        for (std::size_t j = 1; j <= m; ++j) {
            stops[i + j - 1].position =
                p + static_cast<float>(j) / static_cast<float>(m + 1) * (q - p);
        }
        // The stop at end already has a position, so the search resumes after it.
        i = end + 1;
    }
    return stops;
}

void apply_gradient_layer(ResolvedStyle& style, const lxb_css_property_background_layer_t& layer) {
    AnimatedStyle& a = style.animated;
    // The range check keeps a kind of 4 or more from being cast to an enumerator; it becomes None
    // instead.
    a.gradient_kind = layer.kind < 4 ? static_cast<GradientKind>(layer.kind) : GradientKind::None;
    a.gradient_angle = folded_angle(layer.angle);
    a.gradient_center_x = static_cast<std::uint8_t>(round_clamped(layer.center_x, 0, 100));
    a.gradient_center_y = static_cast<std::uint8_t>(round_clamped(layer.center_y, 0, 100));
    // The last stop's position serves as the radius, 100 when it has none. The lower bound of 1
    // keeps the stored radius from being 0.
    a.gradient_radius = static_cast<std::uint8_t>(
        round_clamped(layer.last_positioned != 0 ? layer.last_position : 100.0, 1, 100));
    a.gradient_start_color = color_or_zero(layer.first_color);
    a.gradient_end_color = color_or_zero(layer.last_color);
    if ((layer.kind == ORV_CSS_GRADIENT_LINEAR || layer.kind == ORV_CSS_GRADIENT_RADIAL) &&
        layer.stop_count >= 3) {
        style.gradient_stops =
            std::make_shared<const std::vector<GradientStop>>(gradient_stops_from_layer(layer));
    } else {
        style.gradient_stops.reset();
    }
}

void apply_background_gradients(const lxb_css_property_background_t& value,
                                ResolvedStyle& style) {
    style.background_layers.reset();
    // The cap keeps every index into value.layers below at 3 or less.
    const std::size_t count = std::min<std::size_t>(value.count, 4);
    // With no listed layers, value.last alone decides: a nonzero kind is applied as the bottom
    // layer, and 0 clears the gradient.
    if (count == 0) {
        if (value.last.kind != 0) {
            apply_gradient_layer(style, value.last);
        } else {
            style.animated.gradient_kind = GradientKind::None;
            style.gradient_stops.reset();
        }
        return;
    }
    // This runs before the grid test because a grid also needs its bottom layer in the gradient
    // fields; the grid branch adds only the colour of the top layer.
    apply_gradient_layer(style, value.layers[count - 1]);
    if (count < 2) return;

    if (is_grid_pattern(value)) {
        style.animated.grid_pattern_color = color_or_zero(value.layers[0].first_color);
        return;
    }

    std::vector<BackgroundLayer> layers;
    layers.reserve(count - 1);
    // Stops short of the bottom layer, which is already applied. With count 3 it visits indexes 0
    // and 1, keeping CSS order.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const lxb_css_property_background_layer_t& src = value.layers[i];
        if (!is_gradient_kind(src.kind)) continue;
        BackgroundLayer layer;
        layer.kind = static_cast<GradientKind>(src.kind);
        layer.angle = folded_angle(src.angle);
        // Centres keep their sign and may exceed 100 here, unlike those of the bottom layer: -20
        // stays -20, where apply_gradient_layer would store 0.
        layer.x = static_cast<std::int16_t>(round_clamped(src.center_x, -32768, 32767));
        layer.y = static_cast<std::int16_t>(round_clamped(src.center_y, -32768, 32767));
        layer.width = static_cast<std::uint16_t>(
            src.radius_a_given != 0 ? round_clamped(src.radius_a, 0, 65535) : 0);
        layer.height = static_cast<std::uint16_t>(
            src.radius_b_given != 0 ? round_clamped(src.radius_b, 0, 65535) : 0);
        layer.stops = gradient_stops_from_layer(src);
        // A layer with fewer than two stops has no colour transition and is left out.
        if (layer.stops.size() < 2) continue;
        layers.push_back(std::move(layer));
    }
    // When every upper layer was skipped the pointer stays null, so readers need not expect an
    // empty vector.
    if (!layers.empty()) {
        style.background_layers =
            std::make_shared<const std::vector<BackgroundLayer>>(std::move(layers));
    }
}

} // namespace orvaneui::detail
