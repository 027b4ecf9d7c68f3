// A recorded frame: fixed 32-byte command records, a byte payload for text and
// path blocks, and per-command side tables.
//
// The records are read as bytes (hash, comparison), so their layout is binding:
// every record is exactly 32 bytes, multi-byte fields are little-endian, and
// every byte an op does not define is 0. Colours are stored byte-reversed
// (red * 2^24 + green * 2^16 + blue * 2^8 + alpha); rects are four signed 16-bit
// values x, y, w, h.
#pragma once

#include "core/hash.hpp"
#include "orvaneui/image_handle.hpp"
#include "orvaneui/types.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

static_assert(std::endian::native == std::endian::little, "display-list records are little-endian in memory");

// Stored as an unsigned 32-bit value in bytes 0 to 3; readers dispatch on byte 0.
enum class DisplayOp : std::uint32_t {
    FillRect = 0,
    StrokeRect = 1,
    Line = 2,
    Circle = 3,
    Arc = 4,
    FillRoundedRect = 5,
    StrokeRoundedRect = 6,
    FillRoundedRectVarying = 7,
    StrokeRoundedRectVarying = 8,
    LinearGradient = 9,
    RadialGradient = 10,
    StripePattern = 11,
    TilePattern = 12,
    BoxShadow = 13,
    Text = 14,
    TextBox = 15,
    Image = 16,
    Texture = 17,
    PushClip = 18,
    PopClip = 19,
    PushOpacity = 20,
    PopOpacity = 21,
    PushTransform = 22,
    PopTransform = 23,
    FillPath = 24,
    StrokePath = 25,
};

inline constexpr std::uint8_t kDisplayOpCount = 26;
inline constexpr std::uint8_t kNoDisplayOp = 255; // "none" in diff results

// --- one record ---------------------------------------------------------------------------

struct DisplayCommand {
    std::uint8_t bytes[32] = {};

    std::uint8_t op() const { return bytes[0]; }
    bool is(DisplayOp o) const { return bytes[0] == static_cast<std::uint8_t>(o); }

    template <class T>
    T get(std::size_t at) const {
        T v;
        std::memcpy(&v, bytes + at, sizeof v);
        return v;
    }
    template <class T>
    void put(std::size_t at, T v) {
        std::memcpy(bytes + at, &v, sizeof v);
    }

    std::uint8_t u8(std::size_t at) const { return bytes[at]; }
    std::uint16_t u16(std::size_t at) const { return get<std::uint16_t>(at); }
    std::int16_t i16(std::size_t at) const { return get<std::int16_t>(at); }
    std::uint32_t u32(std::size_t at) const { return get<std::uint32_t>(at); }
    std::int32_t i32(std::size_t at) const { return get<std::int32_t>(at); }
    float f32(std::size_t at) const { return get<float>(at); }
    // The four signed 16-bit fields at `at`, sign-extended.
    Rect rect(std::size_t at) const { return Rect{i16(at), i16(at + 2), i16(at + 4), i16(at + 6)}; }
    Color color(std::size_t at) const { return color_from_style_word(u32(at)); }

    void set_op(DisplayOp o) { put(0, static_cast<std::uint32_t>(o)); }
    void set_rect(std::size_t at, const Rect& r) {
        put(at, static_cast<std::int16_t>(r.x));
        put(at + 2, static_cast<std::int16_t>(r.y));
        put(at + 4, static_cast<std::int16_t>(r.w));
        put(at + 6, static_cast<std::int16_t>(r.h));
    }
    void set_color(std::size_t at, Color c) { put(at, style_word_from_color(c)); }
};
static_assert(sizeof(DisplayCommand) == 32);

// --- payload layout -----------------------------------------------------------------------

// Text runs longer than a 16-bit length can hold store 0xFFFF in the record's
// length field and put the real byte count, as an unsigned 32-bit value, in
// front of the text in the payload; the record's slice then covers prefix and
// text.
inline constexpr std::uint16_t kLongTextLength = 0xFFFF;
inline constexpr std::size_t kLongTextPrefix = 4;

// Path block: 36-byte header (kind, seven geometry floats, stop count), the
// stop offsets and byte-reversed colours, then the path floats.
inline constexpr std::size_t kPathHeaderBytes = 36;

// --- the list -----------------------------------------------------------------------------

// Side table of a PushTransform: its matching pop and the group's device bounds
// under the push's own transform.
struct TransformGroup {
    static constexpr std::uint32_t kNoPop = 0xFFFFFFFFu;
    std::uint32_t pop_index = kNoPop;
    Rect bounds{};
    std::uint8_t bounds_known = 0;
};

// Filled by one recording and sealed (hash, transform groups) when it ends.
// Movable, not copyable; moving leaves the source empty.
struct DisplayList {
    std::vector<DisplayCommand> commands;
    std::vector<std::uint8_t> payload;
    std::vector<ImageHandle> images;      // keeps drawn images alive while the list exists
    std::vector<Rect> text_bounds;        // entry i belongs to command i; may be shorter than commands
    std::vector<TransformGroup> transform_groups; // one per command once finalised
    std::uint64_t hash = 0;               // 0 until computed

    DisplayList() = default;
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;
    DisplayList(DisplayList&& other) noexcept;
    DisplayList& operator=(DisplayList&& other) noexcept;
    ~DisplayList();

    // Empties every member (keeping capacity) and releases the image handles.
    void clear();

private:
    void free_buffers();
};

// 64-bit FNV-1a over the record bytes, continued over the payload. Side tables
// and images are not hashed.
std::uint64_t display_list_hash(const DisplayList& list);

// A payload slice is valid when offset + length, computed in 32 bits, does not
// exceed the payload size; an invalid slice reads as empty (null, 0).
struct PayloadSlice {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
};
PayloadSlice payload_slice(const DisplayList& list, std::uint32_t offset, std::uint32_t length);

// The stored slice of a Text or TextBox record as the comparison reads it
// (the length prefix of a long run included).
PayloadSlice stored_text_slice(const DisplayList& list, const DisplayCommand& command);
// The text a Text or TextBox record draws; empty for an invalid slice.
std::string_view command_text(const DisplayList& list, const DisplayCommand& command);

} // namespace orvaneui::detail
