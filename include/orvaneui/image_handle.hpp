// A generation-checked handle to an image the renderer made from the
// application's pixels. Copies share one lease; the image is released when the
// last copy goes. Handles never keep the GPU image alive past the renderer's
// shutdown, and may be dropped on any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace orvaneui {

namespace detail {
struct ImageLease;
}

class ImageHandle {
public:
    ImageHandle() = default; // empty: never valid
    explicit ImageHandle(std::shared_ptr<detail::ImageLease> lease) : lease_(std::move(lease)) {}

    // The image can be drawn: its slot still holds it at this handle's
    // generation and the renderer is attached. Any thread.
    bool is_valid() const;
    // Replaces all pixels (same byte count as at creation, RGBA8). Only on the
    // renderer's thread; false, with nothing changed, otherwise.
    bool update(std::span<const std::uint8_t> pixels) const;
    // Drops this handle's share.
    void reset() { lease_.reset(); }
    // The painter's image id of a live image, 0 otherwise. Any thread.
    std::uint32_t backend_id() const;

    const std::shared_ptr<detail::ImageLease>& lease() const { return lease_; }

private:
    std::shared_ptr<detail::ImageLease> lease_;
};

} // namespace orvaneui
