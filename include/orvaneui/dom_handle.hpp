// Weak reference to an element of a live document: three plain numbers that
// resolve only while that element is still in the document that made them.
#pragma once

#include <cstdint>

namespace orvaneui {

struct DomHandle {
    std::uint32_t document_id = 0; // never 0 in a handle that was handed out
    std::uint32_t node_slot = 0;   // slot index + 1; 0 is the empty handle
    std::uint32_t generation = 0;  // never 0 in a handle that was handed out

    bool operator==(const DomHandle&) const = default;
};

} // namespace orvaneui
