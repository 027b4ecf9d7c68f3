// The weak registry and the handles and objects that use it.
#include "view_builder/weak_registry.hpp"

namespace orvaneui::detail {

// Gives each tracked object a numbered slot, so that a handle can tell whether its object still
// exists without touching it. A Trackable takes a slot when constructed and frees it when
// destroyed. A handle records the slot with the generation it had then, and resolves only while
// the two still agree, so a slot that was reused does not lead an old handle to the new object.
// They share one table, built on first use.
WeakRegistry& weak_registry() {
    static WeakRegistry registry;
    return registry;
}

std::uint32_t weak_acquire(void* object) {
    std::vector<WeakSlot>& slots = weak_registry().slots;
    // Takes the lowest free slot. Its generation is left alone, since weak_release already moved
    // it on.
    for (std::size_t i = 1; i < slots.size(); ++i) {
        if (slots[i].object == nullptr) {
            slots[i].object = object;
            return static_cast<std::uint32_t>(i);
        }
    }
    if (slots.empty()) slots.push_back(WeakSlot{nullptr, 1});
    slots.push_back(WeakSlot{object, 1});
    return static_cast<std::uint32_t>(slots.size() - 1);
}

void weak_release(std::uint32_t slot) {
    std::vector<WeakSlot>& slots = weak_registry().slots;
    if (slot == 0 || slot >= slots.size()) return;
    slots[slot].object = nullptr;
    // The generation wraps from 4294967295 to 1, because 0 is the answer for a slot that does not
    // exist.
    if (++slots[slot].generation == 0) slots[slot].generation = 1;
}

std::uint32_t weak_slot_generation(const WeakRegistry& registry, std::uint32_t slot) {
    if (slot == 0 || slot >= registry.slots.size()) return 0;
    return registry.slots[slot].generation;
}

void set_weak_slot_generation_for_testing(std::uint32_t slot, std::uint32_t generation) {
    std::vector<WeakSlot>& slots = weak_registry().slots;
    if (slot < slots.size() && generation != 0) slots[slot].generation = generation;
}

WeakHandle WeakHandle::to_slot(WeakRegistry* registry, std::uint32_t slot) {
    WeakHandle handle;
    handle.registry_ = registry;
    handle.slot_ = slot;
    handle.generation_ = registry != nullptr ? weak_slot_generation(*registry, slot) : 0;
    return handle;
}

void* WeakHandle::get() const {
    if (registry_ == nullptr || slot_ == 0 || slot_ >= registry_->slots.size()) return nullptr;
    const WeakSlot& s = registry_->slots[slot_];
    return s.generation == generation_ ? s.object : nullptr;
}

} // namespace orvaneui::detail

namespace orvaneui {

Trackable::Trackable() : registry_(&detail::weak_registry()), slot_(detail::weak_acquire(this)) {}

// A copy lives at its own address, so it takes its own slot; handles to the source keep naming the
// source.
Trackable::Trackable(const Trackable&) : Trackable() {}

Trackable::~Trackable() { detail::weak_release(slot_); }

detail::WeakHandle Trackable::weak_handle() const { return detail::WeakHandle::to_slot(registry_, slot_); }

} // namespace orvaneui
