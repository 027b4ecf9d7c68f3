/*
 * Copies parsed animation values into the animation settings of a resolved style. The shorthand
 * and its longhands arrive in the same record type, and the property id decides which of its
 * fields are read. Both routes share the helpers below, so a value means the same from either. A
 * longhand leaves the other settings alone, so the result depends on the order in which
 * declarations are applied.
 */
#include "css/compute/animation_conversion.hpp"

#include <algorithm>
#include <string_view>

#include "css/grammar/property_ids.hpp"

namespace orvaneui::detail {

namespace {

// A given, non-empty name sets the hash; false otherwise.
bool set_name(const lxb_css_property_animation_t& value, ResolvedStyle::CssAnimation& animation) {
    if (value.name_set != 1 || value.name.data == nullptr || value.name.length == 0) return false;
    animation.name_hash = animation_name_hash(
        std::string_view(reinterpret_cast<const char*>(value.name.data), value.name.length));
    animation.has_name = 1;
    return true;
}

// Bounded below only: -2 becomes 0, while 2.5 stays 2.5.
float not_negative(double v) { return static_cast<float>(std::max(v, 0.0)); }

using Animation = ResolvedStyle::CssAnimation;

// Codes past the keyword lists read as the first keyword.
Animation::Timing timing(const lxb_css_property_animation_t& v) {
    // The code is cast unchanged, so the enumerators of Timing must keep the order of the parser's
    // codes 0 to 6. The same holds for direction and fill mode with codes 0 to 3.
    return static_cast<Animation::Timing>(v.timing < 7 ? v.timing : 0);
}
Animation::Direction direction(const lxb_css_property_animation_t& v) {
    return static_cast<Animation::Direction>(v.direction < 4 ? v.direction : 0);
}
Animation::FillMode fill_mode(const lxb_css_property_animation_t& v) {
    return static_cast<Animation::FillMode>(v.fill_mode < 4 ? v.fill_mode : 0);
}
std::uint8_t paused(const lxb_css_property_animation_t& v) { return v.play_state == 1 ? 1 : 0; }

} // namespace

void animation_from_lexbor(const lxb_css_property_animation_t& value,
                           ResolvedStyle::CssAnimation& animation) {
    // The result is ignored on purpose of the shorthand's rule: without a name, an earlier
    // name_hash and has_name stay, while the settings below are all overwritten.
    set_name(value, animation);
    animation.duration = not_negative(value.duration);
    // Not clamped, unlike the duration: in CSS a negative delay is valid and starts the animation
    // partway through.
    animation.delay = static_cast<float>(value.delay);
    animation.iteration_count = not_negative(value.iteration_count);
    animation.timing = timing(value);
    animation.direction = direction(value);
    animation.fill_mode = fill_mode(value);
    animation.paused = paused(value);
}

void apply_animation_property(std::uintptr_t property_id, const lxb_css_property_animation_t& value,
                              ResolvedStyle::CssAnimation& animation) {
    switch (property_id) {
    case ORV_CSS_PROPERTY_ANIMATION: animation_from_lexbor(value, animation); break;
    case ORV_CSS_PROPERTY_ANIMATION_NAME:
        // Here a missing or empty name clears the stored one, so a later animation-name can remove
        // a name set earlier. The shorthand does not do this.
        if (!set_name(value, animation)) {
            animation.name_hash = 0;
            animation.has_name = 0;
        }
        break;
    case ORV_CSS_PROPERTY_ANIMATION_DURATION:
        animation.duration = not_negative(value.duration);
        break;
    case ORV_CSS_PROPERTY_ANIMATION_DELAY: animation.delay = static_cast<float>(value.delay); break;
    case ORV_CSS_PROPERTY_ANIMATION_ITERATION_COUNT:
        animation.iteration_count = not_negative(value.iteration_count);
        break;
    case ORV_CSS_PROPERTY_ANIMATION_TIMING_FUNCTION: animation.timing = timing(value); break;
    case ORV_CSS_PROPERTY_ANIMATION_DIRECTION: animation.direction = direction(value); break;
    case ORV_CSS_PROPERTY_ANIMATION_FILL_MODE: animation.fill_mode = fill_mode(value); break;
    case ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE: animation.paused = paused(value); break;
    default: break;
    }
}

} // namespace orvaneui::detail
