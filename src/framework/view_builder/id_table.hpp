// A map from node ids to small numbers (positions in a list the owner
// keeps): open addressing over one flat array, so filling it with every
// node of a large pass costs no allocation per entry.
#pragma once

#include "orvaneui/widget_node.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace orvaneui::detail {

class IdTable {
public:
    // Sets the value of `id`, replacing any it had. The id 0 is never held.
    void put(StableId id, std::uint32_t value);
    // The value last put for `id`; nothing when none was (always for 0).
    std::optional<std::uint32_t> find(StableId id) const;
    // Forgets every entry; costs what was put since the last clear.
    void clear();
    // Ids held.
    std::size_t size() const { return used_.size(); }

private:
    struct Slot {
        StableId id = 0; // 0: free
        std::uint32_t value = 0;
    };
    void grow();

    std::vector<Slot> slots_; // a power of two in size, at most half taken
    std::vector<std::uint32_t> used_; // the taken slots
    unsigned shift_ = 64;
};

} // namespace orvaneui::detail
