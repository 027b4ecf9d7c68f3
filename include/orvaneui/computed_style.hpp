// Public, intrusively reference-counted style object. The framework itself
// neither creates nor hands out such objects; whoever does owns one reference
// per holder in ref_count and gives each back with release().
#pragma once

#include <atomic>
#include <cstdint>

namespace orvaneui {

class ComputedStyle final {
public:
    ComputedStyle() = default;
    ComputedStyle(const ComputedStyle&) = delete;
    ComputedStyle& operator=(const ComputedStyle&) = delete;

    // Drops one reference; the holder of the last one deletes the object.
    void release() const;

    // References held; a new object starts with the creator's one.
    mutable std::atomic<std::uint32_t> ref_count{1};

private:
    // Only release() may end the object's life, so it must come from new.
    ~ComputedStyle() = default;
};

} // namespace orvaneui
