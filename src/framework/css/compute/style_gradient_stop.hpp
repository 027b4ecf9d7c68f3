// One colour stop of a background gradient.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvaneui::detail {

inline constexpr std::size_t kMaxGradientStops = 8; // per gradient

struct GradientStop {
    float position = 0;      // 0 to 1 along the gradient
    std::uint32_t color = 0; // style word, red in the high byte
};

} // namespace orvaneui::detail
