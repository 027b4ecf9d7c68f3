// The id table: linear probing from a multiplicative hash of the id.
#include "view_builder/id_table.hpp"

#include <bit>

namespace orvaneui::detail {

namespace {

// Maps nonzero ids to 32-bit values in a flat array whose size is a power of two. put and find
// probe from the same hashed slot until they meet the id or an empty slot, marked by id 0. used_
// lists the filled slots, so clear resets only those and keeps the capacity.
constexpr std::uint64_t kMix = 0x9e3779b97f4a7c15ull;
constexpr unsigned kMinBits = 4;

} // namespace

void IdTable::put(StableId id, std::uint32_t value) {
    if (id == 0) return;
    // At most half the slots fill, so every probe ends: 16 slots take 8 ids, and the next put
    // doubles them first.
    if ((used_.size() + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (id * kMix) >> shift_;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.id == id) {
            slot.value = value;
            return;
        }
        if (slot.id == 0) {
            slot = Slot{id, value};
            used_.push_back(static_cast<std::uint32_t>(i));
            return;
        }
    }
}

std::optional<std::uint32_t> IdTable::find(StableId id) const {
    if (id == 0 || used_.empty()) return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (id * kMix) >> shift_;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.id == id) return slot.value;
        if (slot.id == 0) return std::nullopt;
    }
}

void IdTable::clear() {
    for (std::uint32_t i : used_) slots_[i] = Slot{};
    used_.clear();
}

void IdTable::grow() {
    std::vector<Slot> taken;
    taken.reserve(used_.size());
    for (std::uint32_t i : used_) taken.push_back(slots_[i]);
    const std::size_t size = slots_.empty() ? std::size_t(1) << kMinBits : slots_.size() * 2;
    slots_.assign(size, Slot{});
    // The product's top bits become the index: 16 slots give a shift of 60 and indexes 0 to 15.
    shift_ = 64 - unsigned(std::countr_zero(size));
    used_.clear();
    for (const Slot& s : taken) put(s.id, s.value);
}

} // namespace orvaneui::detail
