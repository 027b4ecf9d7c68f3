// What the resolver produces for one element: the two fixed-size records, the
// animation settings and four shared members for the variable-length parts.
//
// Copying a ResolvedStyle copies the plain parts and shares the pointed-to
// objects. Those are never changed once a style holds them (they are const
// behind the pointer); a style that needs a different map or vector makes a
// new one.
#pragma once

#include "css/compute/animated_style.hpp"
#include "css/text/custom_property_map.hpp"
#include "css/compute/computed_style.hpp"
#include "css/compute/style_background_layer.hpp"
#include "css/compute/style_box_shadow_layer.hpp"
#include "css/compute/style_gradient_stop.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

struct ResolvedStyle {
    struct CssAnimation {
        enum class Timing : std::uint8_t {
            Ease = 0,
            Linear = 1,
            EaseIn = 2,
            EaseOut = 3,
            EaseInOut = 4,
            StepStart = 5,
            StepEnd = 6,
        };
        enum class Direction : std::uint8_t { Normal = 0, Reverse = 1, Alternate = 2, AlternateReverse = 3 };
        enum class FillMode : std::uint8_t { None = 0, Forwards = 1, Backwards = 2, Both = 3 };

        // Hash of the animation name; see animation_name_hash. Never 0 for a
        // set name, so 0 can mean "none".
        std::uint32_t name_hash = 0;
        float duration = 0;        // seconds, never negative
        float delay = 0;           // seconds, may be negative
        float iteration_count = 1; // 0 infinite; never negative
        Timing timing = Timing::Ease;
        Direction direction = Direction::Normal;
        FillMode fill_mode = FillMode::None;
        std::uint8_t paused = 0;    // animation-play-state: paused
        std::uint8_t has_name = 0;

        // Field by field; floats by value, so a NaN always differs.
        bool operator==(const CssAnimation&) const = default;

        bool runs() const { return has_name == 1 && name_hash != 0; }
    };

    ComputedStyle computed;
    AnimatedStyle animated;
    CssAnimation animation;
    // Null when neither the element nor an ancestor declared any.
    std::shared_ptr<const CustomPropertyMap> custom_properties;
    // Only with two or more layers; the AnimatedStyle shadow fields always
    // hold the first one.
    std::shared_ptr<const std::vector<BoxShadowLayer>> box_shadows;
    // Only for a linear or radial bottom layer with three or more stops; the
    // AnimatedStyle start and end colours always hold the first and last.
    std::shared_ptr<const std::vector<GradientStop>> gradient_stops;
    // The layers above the bottom one, in CSS order, when there is more than
    // one background layer.
    std::shared_ptr<const std::vector<BackgroundLayer>> background_layers;
};

// 32-bit FNV-1a over the name bytes. A hash of 0 is stored as 1 so that 0
// stays free to mean "no animation" (keyframes lookups rely on it).
constexpr std::uint32_t animation_name_hash(std::string_view name) {
    std::uint32_t h = 0x811c9dc5u;
    for (char c : name) {
        h ^= std::uint8_t(c);
        h *= 16777619u;
    }
    return h == 0 ? 1u : h;
}

} // namespace orvaneui::detail
