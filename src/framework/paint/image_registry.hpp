// The table of application images behind ImageHandle, over the painter that
// makes them (the renderer attaches its NanoVG painter).
//
// Invariants: slot 0 exists and is never handed out; a slot's generation is
// never 0 and advances whenever its image is released or detached, so stale
// leases see a different generation. The painter is called only on the owner
// thread (detach excepted: it runs where the renderer shuts down); releases on
// other threads mark the slot pending and the owner deletes the image on its
// next create, update or backend_id. One mutex guards every field and slot.
#pragma once

#include "orvaneui/image_handle.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace orvaneui {
class Painter;
}

namespace orvaneui::detail {

class ImageRegistry;

// What the copies of one ImageHandle share.
struct ImageLease {
    std::weak_ptr<ImageRegistry> registry;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool owning = false; // holds a created image and releases its slot when destroyed

    ImageLease() = default;
    ImageLease(const ImageLease&) = delete;
    ImageLease& operator=(const ImageLease&) = delete;
    ~ImageLease();
};

class ImageRegistry : public std::enable_shared_from_this<ImageRegistry> {
public:
    // Registries hand out weak references to themselves, so they live in a shared_ptr.
    static std::shared_ptr<ImageRegistry> make();

    // Gives the registry its painter; the calling thread becomes the owner.
    void attach(Painter* painter);
    // Deletes every image, invalidates every handle and forgets the painter.
    void detach();

    // A new image from width x height RGBA8 pixels, or an empty handle.
    ImageHandle create_image_rgba(int width, int height, std::span<const std::uint8_t> pixels);

    // Operations behind ImageHandle and ImageLease.
    bool is_valid(const ImageLease& lease) const;
    bool update(const ImageLease& lease, std::span<const std::uint8_t> pixels);
    std::uint32_t backend_id(const ImageLease& lease);
    void release(std::uint32_t slot, std::uint32_t generation);

    // Inspection.
    std::size_t slot_count() const;
    std::uint32_t slot_generation(std::uint32_t slot) const; // 0 for no such slot
    bool slot_pending(std::uint32_t slot) const;

private:
    struct Slot {
        std::uint32_t image = 0; // painter image id, 0 = free
        std::uint32_t generation = 1;
        std::uint64_t bytes = 0;
        bool pending = false; // released elsewhere, awaiting the owner's delete
    };

    ImageRegistry() = default;

    bool on_owner_thread() const { return std::this_thread::get_id() == owner_; }
    void flush_pending_locked();
    void delete_image_locked(std::uint32_t image);
    const Slot* slot_for_locked(const ImageLease& lease) const;

    mutable std::mutex mutex_;
    Painter* painter_ = nullptr;
    std::thread::id owner_;
    std::vector<Slot> slots_ = std::vector<Slot>(1);
};

} // namespace orvaneui::detail
