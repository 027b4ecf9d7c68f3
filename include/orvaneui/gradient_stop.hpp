// One colour stop of a CSS gradient, as the style engine stores it and as the
// painter's multi-stop gradient operations read it.
#pragma once

#include <cstdint>

namespace orvaneui {

// Stored contiguously so a style's stop vector passes to the painter as a span.
struct GradientStop {
    float position = 0;      // 0 to 1 along the gradient expected, not clamped
    std::uint32_t color = 0; // style word: red in the high byte, alpha in the low one

    bool operator==(const GradientStop&) const = default;
};

} // namespace orvaneui
