// Character boundaries and lenient decoding in UTF-8 text addressed by byte
// offsets. An offset is a boundary when it is 0, the text length, or the
// position of a byte that is not a continuation byte (0x80 to 0xBF). The
// walks look only at continuation-byte patterns, so malformed text never
// stops them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvaneui::detail {

inline bool utf8_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length when offset >= length; else the offset moved back to the
// nearest boundary at or before it (0 when none).
inline std::uint64_t snap_utf8_boundary(std::string_view text, std::uint64_t offset) {
    if (offset >= text.size()) return text.size();
    while (offset > 0 && utf8_continuation_byte(text[offset])) --offset;
    return offset;
}

// The boundary before min(offset, length); 0 from offsets 0 and 1.
inline std::uint64_t previous_utf8_boundary(std::string_view text, std::uint64_t offset) {
    if (offset > text.size()) offset = text.size();
    if (offset <= 1) return 0;
    --offset;
    while (offset > 0 && utf8_continuation_byte(text[offset])) --offset;
    return offset;
}

// The boundary after the offset; the length from the last character or beyond.
inline std::uint64_t next_utf8_boundary(std::string_view text, std::uint64_t offset) {
    if (offset >= text.size()) return text.size();
    ++offset;
    while (offset < text.size() && utf8_continuation_byte(text[offset])) ++offset;
    return offset;
}

// The code point at the offset, leniently: continuation bytes past the end
// read as 0 and their top bits are not checked; a lead byte 0x80 to 0xBF or
// 0xF8 to 0xFF gives 0, and so does an offset at or past the end.
inline std::uint32_t utf8_decode(const char* text, std::size_t length, std::size_t offset) {
    if (offset >= length) return 0;
    const auto at = [&](std::size_t i) -> std::uint32_t {
        return i < length ? (static_cast<unsigned char>(text[i]) & 0x3Fu) : 0u;
    };
    const std::uint32_t lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) return lead;
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return ((lead & 0x1Fu) << 6) | at(offset + 1);
    if (lead < 0xF0) return ((lead & 0x0Fu) << 12) | (at(offset + 1) << 6) | at(offset + 2);
    if (lead < 0xF8) return ((lead & 0x07u) << 18) | (at(offset + 1) << 12) | (at(offset + 2) << 6) | at(offset + 3);
    return 0;
}

inline std::uint32_t utf8_decode(std::string_view text, std::size_t offset) {
    return utf8_decode(text.data(), text.size(), offset);
}

} // namespace orvaneui::detail
