// Weak handles to objects the view builder owns: a View, the providers,
// selections and patch queues it hands out. None owns its target; each names
// a slot of one process-wide registry and the slot's generation, which
// changes when the target goes away, so a stale handle resolves to nothing
// instead of to freed memory.
//
// Everything here runs on the one thread that drives the user interface; the
// registry takes no lock.
#pragma once

#include <cstdint>

namespace orvaneui {

namespace detail {

// The process-wide slot table; created on first use, destroyed at exit.
struct WeakRegistry;
WeakRegistry& weak_registry();

// Gives the object a free slot (the lowest one, never 0) and returns its
// number; the slot keeps the generation it had.
std::uint32_t weak_acquire(void* object);
// Frees the slot and moves its generation on (never to 0), so every handle
// made before stops resolving. Slot 0 and numbers past the end are ignored.
void weak_release(std::uint32_t slot);

// A registry slot and the generation it had when the handle was made.
// Resolves only while the slot still holds that generation and an object.
class WeakHandle {
public:
    WeakHandle() = default;
    // A handle to whatever the slot holds now (generation 0 for slot 0 or a
    // slot past the end, which never resolves).
    static WeakHandle to_slot(WeakRegistry* registry, std::uint32_t slot);

    // The registered object, or null.
    void* get() const;

    WeakRegistry* registry() const { return registry_; }
    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

private:
    WeakRegistry* registry_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace detail

// Base of the objects that register themselves for weak handles. A copy is a
// new object with a slot of its own; assignment keeps the target's slot.
class Trackable {
public:
    Trackable(const Trackable& other);
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable();

    // A handle that resolves to this object until it is destroyed.
    detail::WeakHandle weak_handle() const;

protected:
    Trackable();

private:
    detail::WeakRegistry* registry_;
    std::uint32_t slot_;
};

} // namespace orvaneui
