// Whether trying to share styles between alike elements still pays during
// one pass: on pages where elements are rarely alike (every row with its own
// id, say) the tries would only cost. Once off, a pass stays off.
#pragma once

#include <cstdint>

namespace orvaneui::detail {

class ShareBudget {
public:
    // Tries go on until kFreeMisses misses have come without one hit per
    // eight misses.
    bool worth_trying() const { return misses_ <= kFreeMisses + 8 * hits_; }
    void hit() { ++hits_; }
    void miss() { ++misses_; }

    static constexpr std::uint32_t kFreeMisses = 256;

private:
    std::uint32_t hits_ = 0;
    std::uint32_t misses_ = 0;
};

} // namespace orvaneui::detail
