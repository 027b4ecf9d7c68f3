/*
 * Decides whether one resolved style can stand in for another. identical_styles compares the
 * shared members by pointer, the two records with floats through helpers, and the computed record
 * by its own ==. Each helper checks the floats by bits, then zeroes them in copies so that ==
 * settles the remaining fields.
 */
#include "css/compute/resolved_style_identity.hpp"

#include <bit>
#include <cstdint>

namespace orvaneui::detail {

namespace {

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// A float member added to AnimatedStyle belongs in this list. Left out, it would be compared by
// ==, and a NaN in it would make a style differ from itself.
constexpr float AnimatedStyle::* kFloatFields[] = {
    &AnimatedStyle::translate_x,         &AnimatedStyle::translate_y, &AnimatedStyle::translate_x_percent,
    &AnimatedStyle::translate_y_percent, &AnimatedStyle::scale_x,     &AnimatedStyle::scale_y,
    &AnimatedStyle::rotate,              &AnimatedStyle::origin_x,    &AnimatedStyle::origin_y,
    &AnimatedStyle::origin_x_percent,    &AnimatedStyle::origin_y_percent, &AnimatedStyle::opacity};

// The floats by their bits, then everything else by == with the floats set
// aside (== would call 0 and -0 the same and a NaN different from itself).
bool same_animated(const AnimatedStyle& a, const AnimatedStyle& b) {
    for (const auto field : kFloatFields) {
        if (!same_bits(a.*field, b.*field)) return false;
    }
    AnimatedStyle x = a, y = b;
    for (const auto field : kFloatFields) x.*field = y.*field = 0;
    return x == y;
}

bool same_animation(const ResolvedStyle::CssAnimation& a, const ResolvedStyle::CssAnimation& b) {
    if (!same_bits(a.duration, b.duration) || !same_bits(a.delay, b.delay) ||
        !same_bits(a.iteration_count, b.iteration_count)) {
        return false;
    }
    ResolvedStyle::CssAnimation x = a, y = b;
    // The same three floats as in the bit test above; the two lists must stay in step.
    x.duration = y.duration = x.delay = y.delay = x.iteration_count = y.iteration_count = 0;
    return x == y;
}

} // namespace

bool identical_styles(const ResolvedStyle& a, const ResolvedStyle& b) {
    // Vectors with equal contents but built separately count as different, which only misses a
    // chance to share.
    return a.custom_properties == b.custom_properties && a.box_shadows == b.box_shadows &&
           a.gradient_stops == b.gradient_stops && a.background_layers == b.background_layers &&
           same_animation(a.animation, b.animation) && same_animated(a.animated, b.animated) &&
           a.computed == b.computed;
}

} // namespace orvaneui::detail
