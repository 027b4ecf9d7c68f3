// Handle of a style-store slot: slot index in bits 0-31, generation in bits
// 32-47. Bits 48-63 are always written as 0 and never read, so a handle that
// picked up stray high bits still names the same slot.
#pragma once

#include <cstdint>

namespace orvaneui::detail {

using ElementId = std::uint64_t;

constexpr ElementId make_element_id(std::uint32_t slot, std::uint16_t generation) {
    return ElementId(slot) | (ElementId(generation) << 32);
}

constexpr std::uint32_t element_id_slot(ElementId id) {
    return std::uint32_t(id);
}

// 0 means the handle names no element.
constexpr std::uint16_t element_id_generation(ElementId id) {
    return std::uint16_t(id >> 32);
}

} // namespace orvaneui::detail
