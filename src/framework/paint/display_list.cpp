// The display-list container: moving, clearing, the frame hash and payload slices.
#include "paint/display_list.hpp"

namespace orvaneui::detail {

// Manages the storage of a recorded frame and reads text back out of it. Moving hands over the
// buffers and leaves the source empty, clear keeps capacity for another recording, and
// free_buffers gives the memory back. Text is read from a command's offset and length fields
// through stored_text_slice to payload_slice, which checks the range, so a bad record yields an
// empty result instead of a read past the payload.
DisplayList::DisplayList(DisplayList&& other) noexcept
    : commands(std::move(other.commands)), payload(std::move(other.payload)), images(std::move(other.images)),
      text_bounds(std::move(other.text_bounds)), transform_groups(std::move(other.transform_groups)),
      hash(other.hash) {
    other.commands.clear();
    other.payload.clear();
    other.images.clear();
    other.text_bounds.clear();
    other.transform_groups.clear();
    other.hash = 0;
}

DisplayList& DisplayList::operator=(DisplayList&& other) noexcept {
    // Without this test a self-assignment would free the very buffers it is about to take.
    if (this == &other) return *this;
    // Free our own buffers first, so the images this list held are released
    // before the source's take their place.
    free_buffers();
    commands = std::move(other.commands);
    payload = std::move(other.payload);
    images = std::move(other.images);
    text_bounds = std::move(other.text_bounds);
    transform_groups = std::move(other.transform_groups);
    hash = other.hash;
    // Vector move assignment only promises a valid source, so the clears are what make it empty.
    other.commands.clear();
    other.payload.clear();
    other.images.clear();
    other.text_bounds.clear();
    other.transform_groups.clear();
    other.hash = 0;
    return *this;
}

DisplayList::~DisplayList() { free_buffers(); }

void DisplayList::free_buffers() {
    // Reverse member order, as the members would go by themselves.
    std::vector<TransformGroup>().swap(transform_groups);
    std::vector<Rect>().swap(text_bounds);
    std::vector<ImageHandle>().swap(images);
    std::vector<std::uint8_t>().swap(payload);
    std::vector<DisplayCommand>().swap(commands);
}

void DisplayList::clear() {
    commands.clear();
    payload.clear();
    images.clear();
    text_bounds.clear();
    transform_groups.clear();
    hash = 0;
}

std::uint64_t display_list_hash(const DisplayList& list) {
    std::uint64_t h = kFnvOffsetBasis;
    // front() on an empty vector is undefined, so a list without records hashes its payload alone.
    if (!list.commands.empty()) {
        h = fnv1a_continue(h, list.commands.front().bytes, list.commands.size() * sizeof(DisplayCommand));
    }
    return fnv1a_continue(h, list.payload.data(), list.payload.size());
}

PayloadSlice payload_slice(const DisplayList& list, std::uint32_t offset, std::uint32_t length) {
    const std::uint32_t end = offset + length; // 32-bit, as the format specifies
    // A sum below offset has wrapped: 0xFFFFFFF0 + 0x20 gives 0x10 and is refused.
    if (end < offset || end > list.payload.size()) return {};
    return PayloadSlice{list.payload.data() + offset, length};
}

PayloadSlice stored_text_slice(const DisplayList& list, const DisplayCommand& command) {
    const std::uint32_t offset = command.u32(16);
    std::uint32_t length = command.u16(20);
    if (length == kLongTextLength) {
        const PayloadSlice prefix = payload_slice(list, offset, kLongTextPrefix);
        if (prefix.data == nullptr) return {};
        std::uint32_t real = 0;
        std::memcpy(&real, prefix.data, sizeof real);
        // Adding the prefix to a larger count would wrap to a small length that could pass the
        // range check.
        if (real > 0xFFFFFFFFu - kLongTextPrefix) return {};
        length = real + kLongTextPrefix;
    }
    return payload_slice(list, offset, length);
}

std::string_view command_text(const DisplayList& list, const DisplayCommand& command) {
    const PayloadSlice s = stored_text_slice(list, command);
    if (s.data == nullptr) return {};
    // The view points into the payload, so it dangles once the payload grows or is cleared.
    const std::size_t skip = command.u16(20) == kLongTextLength ? kLongTextPrefix : 0;
    return std::string_view(reinterpret_cast<const char*>(s.data) + skip, s.size - skip);
}

} // namespace orvaneui::detail
