// Image slots, generations and deferred deletes behind ImageHandle: the
// painter's images made from application pixels, kept by generation.
#include "paint/image_registry.hpp"

#include "orvaneui/painter.hpp"

namespace orvaneui::detail {

namespace {

// Advances by one and steps over 0 on wrap: 4294967295 becomes 1. A default lease carries
// generation 0, so no slot may ever reach that value.
std::uint32_t next_generation(std::uint32_t generation) {
    ++generation;
    return generation == 0 ? 1 : generation;
}

} // namespace

// --- lease and handle ---------------------------------------------------------------------

ImageLease::~ImageLease() {
    // A lease whose creation failed has no image to give back. The weak reference lets handles
    // outlive the registry: once that is gone, lock() yields null and nothing is released.
    if (!owning) return;
    if (std::shared_ptr<ImageRegistry> r = registry.lock()) r->release(slot, generation);
}

} // namespace orvaneui::detail

namespace orvaneui {

bool ImageHandle::is_valid() const {
    if (!lease_) return false;
    // Locking the weak reference keeps the registry alive for the whole call, even if its last
    // other owner lets go meanwhile.
    std::shared_ptr<detail::ImageRegistry> r = lease_->registry.lock();
    return r && r->is_valid(*lease_);
}

bool ImageHandle::update(std::span<const std::uint8_t> pixels) const {
    if (!lease_) return false;
    std::shared_ptr<detail::ImageRegistry> r = lease_->registry.lock();
    return r && r->update(*lease_, pixels);
}

std::uint32_t ImageHandle::backend_id() const {
    if (!lease_) return 0;
    std::shared_ptr<detail::ImageRegistry> r = lease_->registry.lock();
    return r ? r->backend_id(*lease_) : 0;
}

} // namespace orvaneui

namespace orvaneui::detail {

// --- registry -----------------------------------------------------------------------------

std::shared_ptr<ImageRegistry> ImageRegistry::make() { return std::shared_ptr<ImageRegistry>(new ImageRegistry()); }

void ImageRegistry::attach(Painter* painter) {
    std::lock_guard lock(mutex_);
    painter_ = painter;
    owner_ = std::this_thread::get_id();
}

void ImageRegistry::detach() {
    std::lock_guard lock(mutex_);
    // A second detach stops here, so generations advance once per shutdown.
    if (painter_ == nullptr) return;
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.image != 0) delete_image_locked(s.image);
        s.image = 0;
        s.bytes = 0;
        s.pending = false;
        // Free slots advance too, and a pending slot advances again after its release. That does
        // no harm, since leases are compared for equality only.
        s.generation = next_generation(s.generation);
    }
    // Cleared last because delete_image_locked calls through it.
    painter_ = nullptr;
}

ImageHandle ImageRegistry::create_image_rgba(int width, int height, std::span<const std::uint8_t> pixels) {
    std::lock_guard lock(mutex_);
    if (width <= 0 || height <= 0 || painter_ == nullptr || !on_owner_thread()) return {};
    // Runs before the search below, so slots released on other threads can be reused at once.
    flush_pending_locked();
    const auto w = static_cast<std::uint64_t>(width);
    const auto h = static_cast<std::uint64_t>(height);
    // The limit is the largest 64-bit value divided by 4, so the product with four bytes per pixel
    // cannot wrap. Dividing by h is possible because zero was refused above.
    if (w > 0x3FFFFFFFFFFFFFFFull / h) return {};
    const std::uint64_t bytes = w * h * 4;
    if (pixels.size() != bytes) return {};

    std::uint32_t index = 1;
    while (index < slots_.size() && slots_[index].image != 0) ++index;
    // A slot appended here stays free if the painter then fails, and the next create finds it.
    if (index == slots_.size()) slots_.push_back(Slot{});

    // Everything that allocates happens before the painter makes the image, so an exception cannot
    // strand an image that no lease owns.
    auto lease = std::make_shared<ImageLease>();
    lease->registry = weak_from_this();
    lease->slot = index;
    lease->generation = slots_[index].generation;
    ImageHandle handle(lease); // not owning yet: dropping it on failure releases nothing

    const int image = painter_->create_image_rgba(width, height, pixels.data());
    if (image == 0) return {};
    slots_[index].image = static_cast<std::uint32_t>(image);
    slots_[index].bytes = bytes;
    // Set only after the slot is filled. On the failure return above, the lease dies while the
    // mutex is still held, and an owning lease would call release and lock that mutex a second
    // time.
    lease->owning = true;
    return handle;
}

bool ImageRegistry::is_valid(const ImageLease& lease) const {
    std::lock_guard lock(mutex_);
    const Slot* s = slot_for_locked(lease);
    return s != nullptr && !s->pending;
}

bool ImageRegistry::update(const ImageLease& lease, std::span<const std::uint8_t> pixels) {
    std::lock_guard lock(mutex_);
    if (painter_ == nullptr || !on_owner_thread()) return false;
    flush_pending_locked();
    const Slot* s = slot_for_locked(lease);
    // The byte count must equal the one stored at creation.
    if (s == nullptr || s->pending || pixels.size() != s->bytes) return false;
    painter_->update_image(static_cast<int>(s->image), pixels.data());
    return true;
}

std::uint32_t ImageRegistry::backend_id(const ImageLease& lease) {
    std::lock_guard lock(mutex_);
    // Other threads may still ask for the id, but only the owner deletes what is pending.
    if (painter_ != nullptr && on_owner_thread()) flush_pending_locked();
    const Slot* s = slot_for_locked(lease);
    return s != nullptr && !s->pending ? s->image : 0;
}

void ImageRegistry::release(std::uint32_t slot, std::uint32_t generation) {
    std::lock_guard lock(mutex_);
    if (slot == 0 || painter_ == nullptr || slot >= slots_.size()) return;
    Slot& s = slots_[slot];
    // Stale or repeated releases end here, so an old lease cannot free an image that later took
    // over its slot.
    if (s.generation != generation || s.image == 0 || s.pending) return;
    if (on_owner_thread()) {
        delete_image_locked(s.image);
        s.image = 0;
        s.pending = false;
    } else {
        s.pending = true; // the id stays until the owner flushes
    }
    s.bytes = 0;
    // Both routes advance at once, so leases go stale before a deferred delete runs. A slot at
    // generation 5 released on another thread becomes 6 and pending, keeping its image id so that
    // create skips it; after the flush, the next image there is leased with 6.
    s.generation = next_generation(s.generation);
}

std::size_t ImageRegistry::slot_count() const {
    std::lock_guard lock(mutex_);
    return slots_.size();
}

std::uint32_t ImageRegistry::slot_generation(std::uint32_t slot) const {
    std::lock_guard lock(mutex_);
    return slot < slots_.size() ? slots_[slot].generation : 0;
}

bool ImageRegistry::slot_pending(std::uint32_t slot) const {
    std::lock_guard lock(mutex_);
    return slot < slots_.size() && slots_[slot].pending;
}

// The caller holds the mutex, is on the owner thread and has a painter attached. Generations stay
// as they are, because release already advanced them.
void ImageRegistry::flush_pending_locked() {
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.pending || s.image == 0) continue;
        delete_image_locked(s.image);
        s.image = 0;
        s.pending = false;
    }
}

void ImageRegistry::delete_image_locked(std::uint32_t image) {
    // A painter that throws while freeing must not leave the slot table half updated.
    try {
        painter_->delete_image(static_cast<int>(image));
    } catch (...) {
    }
}

// The pointer is good only while the mutex is held and the slot table does not grow.
const ImageRegistry::Slot* ImageRegistry::slot_for_locked(const ImageLease& lease) const {
    if (lease.slot == 0 || painter_ == nullptr || lease.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[lease.slot];
    if (s.generation != lease.generation || s.image == 0) return nullptr;
    return &s;
}

} // namespace orvaneui::detail
