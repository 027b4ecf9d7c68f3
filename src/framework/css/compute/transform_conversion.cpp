/*
 * Folds a parsed transform list into the translation, scale and rotation fields of AnimatedStyle,
 * and writes the transform origin into the same record. Each length or percentage goes through
 * length_percentage_to_px_percent, which yields a px part and a percent part that are stored in
 * separate fields. apply_transform first resets its fields and then accumulates function by
 * function, while apply_transform_origin overwrites an axis only once its value has converted.
 */
#include "css/compute/transform_conversion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "css/compute/angle_conversion.hpp"
#include "css/compute/length_conversion.hpp"

namespace orvaneui::detail {

namespace {

// A translation component added to its px and percent fields.
void add_translation(const lxb_css_value_length_percentage_t& v, const LengthContext& vp, float& px,
                     float& percent) {
    // Fresh locals rather than the style's own fields, so a length that fails to convert adds
    // nothing to the running sum.
    float dpx = 0;
    float dpercent = 0;
    if (length_percentage_to_px_percent(v, dpx, dpercent, vp.font_size, vp.viewport_width, vp.viewport_height,
                                        vp.viewport_use)) {
        px += dpx;
        percent += dpercent;
    }
}

// The cosines below take radians, and style.rotate is stored in radians as well.
double radians(const lxb_css_value_angle_t& angle) {
    return angle_to_degrees(angle) * std::numbers::pi / 180.0;
}

// Turning a flat box about the X or Y axis shortens its other axis by the cosine. The sign is
// dropped, so a box turned past 90 degrees is not mirrored: 60 degrees gives 0.5 and 180 degrees
// gives 1.
float abs_cos(const lxb_css_value_angle_t& angle) {
    return static_cast<float>(std::fabs(std::cos(radians(angle))));
}

} // namespace

void apply_transform(const lxb_css_property_transform_t& value, AnimatedStyle& style,
                     double font_size, double viewport_width, double viewport_height, char* viewport_use) {
    style.translate_x = 0;
    style.translate_y = 0;
    style.translate_x_percent = 0;
    style.translate_y_percent = 0;
    style.scale_x = 1;
    style.scale_y = 1;
    style.rotate = 0;
    // With another type the identity written above is the result.
    if (value.type != 1) return;

    const LengthContext vp{font_size, viewport_width, viewport_height, viewport_use};
    // Functions after the eighth are ignored.
    const std::size_t count = std::min<std::size_t>(value.count, 8);
    // Summed in double and narrowed once after the loop; two rotations of 90 degrees end as about
    // 3.1416.
    double rotation = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const lxb_css_property_transform_function_t& fn = value.functions[i];
        const auto number = [&](int k) { return static_cast<float>(fn.numbers[k].num); };
        switch (fn.kind) {
        case ORV_CSS_TRANSFORM_MATRIX:
            // Only the scale and translation parts survive the fold.
            style.scale_x *= number(0);
            style.scale_y *= number(3);
            style.translate_x += number(4);
            style.translate_y += number(5);
            break;
        case ORV_CSS_TRANSFORM_TRANSLATE:
            add_translation(fn.x, vp, style.translate_x, style.translate_x_percent);
            add_translation(fn.y, vp, style.translate_y, style.translate_y_percent);
            break;
        case ORV_CSS_TRANSFORM_TRANSLATEX:
            add_translation(fn.x, vp, style.translate_x, style.translate_x_percent);
            break;
        case ORV_CSS_TRANSFORM_TRANSLATEY:
            add_translation(fn.y, vp, style.translate_y, style.translate_y_percent);
            break;
        case ORV_CSS_TRANSFORM_SCALE:
            style.scale_x *= number(0);
            style.scale_y *= number(1);
            break;
        case ORV_CSS_TRANSFORM_SCALEX: style.scale_x *= number(0); break;
        // The vertical factor is read from slot 1, the same slot that SCALE uses for it.
        case ORV_CSS_TRANSFORM_SCALEY: style.scale_y *= number(1); break;
        case ORV_CSS_TRANSFORM_ROTATE:
        case ORV_CSS_TRANSFORM_ROTATEZ: rotation += radians(fn.angle); break;
        case ORV_CSS_TRANSFORM_ROTATEX: style.scale_y *= abs_cos(fn.angle); break;
        case ORV_CSS_TRANSFORM_ROTATEY: style.scale_x *= abs_cos(fn.angle); break;
        default: break;
        }
    }
    style.rotate = static_cast<float>(rotation);
}

void apply_transform_origin(const lxb_css_property_transform_origin_t& value,
                            AnimatedStyle& style, double font_size, double viewport_width,
                            double viewport_height, char* viewport_use) {
    float px = 0;
    float percent = 0;
    if (length_percentage_to_px_percent(value.x, px, percent, font_size, viewport_width,
                                        viewport_height, viewport_use)) {
        style.origin_x = px;
        style.origin_x_percent = percent;
    }
    // Cleared again so that nothing of the x result can end up in the y axis.
    px = 0;
    percent = 0;
    if (length_percentage_to_px_percent(value.y, px, percent, font_size, viewport_width,
                                        viewport_height, viewport_use)) {
        style.origin_y = px;
        style.origin_y_percent = percent;
    }
}

} // namespace orvaneui::detail
