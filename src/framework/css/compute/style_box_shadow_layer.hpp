// One layer of a box-shadow list.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvaneui::detail {

inline constexpr std::size_t kMaxBoxShadowLayers = 4;

struct BoxShadowLayer {
    std::uint32_t color = 0; // style word, red in the high byte
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t blur = 0;
    std::int16_t spread = 0;
    std::uint8_t inset = 0;

    bool operator==(const BoxShadowLayer&) const = default;
};

} // namespace orvaneui::detail
