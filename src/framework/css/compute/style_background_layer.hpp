// A gradient background layer above the bottom one; the bottom layer lives in
// the gradient fields of AnimatedStyle.
#pragma once

#include "css/compute/animated_style.hpp"
#include "css/compute/style_gradient_stop.hpp"

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct BackgroundLayer {
    GradientKind kind = GradientKind::None;
    std::int16_t angle = 0;   // degrees 0-359
    std::int16_t x = 0;       // radial centre, percent
    std::int16_t y = 0;
    std::uint16_t width = 0;  // radial radii, percent; 0 when the layer gives none
    std::uint16_t height = 0;
    std::vector<GradientStop> stops;

    bool operator==(const BackgroundLayer&) const = default;
};

} // namespace orvaneui::detail
