// The process-wide slot table behind every weak handle of the view builder.
// A slot holds an object (null while free) and a generation that is never 0
// and changes whenever the slot is freed. Slot 0 is a placeholder that is
// never handed out, so a handle naming it never resolves.
#pragma once

#include "orvaneui/weak_handle.hpp"

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct WeakSlot {
    void* object = nullptr;
    std::uint32_t generation = 1;
};

struct WeakRegistry {
    std::vector<WeakSlot> slots; // appended, never removed; freed slots are reused
};

// The slot's current generation; 0 for slot 0 and numbers past the end.
std::uint32_t weak_slot_generation(const WeakRegistry& registry, std::uint32_t slot);

// For tests of the wrap-around: gives a slot another generation.
void set_weak_slot_generation_for_testing(std::uint32_t slot, std::uint32_t generation);

} // namespace orvaneui::detail
