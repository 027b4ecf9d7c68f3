// Character offsets of pre-edit text in bytes.
#include "platform/sdl/text_input_decode.hpp"

#include <limits>

namespace orvaneui::detail {

// Converts character counts to byte offsets by stepping from one UTF-8 boundary to the next,
// stopping early when the text runs out.
std::int32_t utf8_prefix_bytes(std::string_view text, std::int64_t chars) {
    std::size_t at = 0;
    for (std::int64_t n = 0; n < chars && at < text.size(); ++n) at = next_utf8_boundary(text, at);
    const std::size_t cap = std::size_t(std::numeric_limits<std::int32_t>::max());
    return std::int32_t(at < cap ? at : cap);
}

// For "aéb" (4 bytes), start 1 and length 1 give cursor 1 and the clause from 1 to 3.
CompositionOffsets composition_offsets(std::string_view text, std::int32_t start, std::int32_t length) {
    CompositionOffsets out;
    if (start >= 0) out.cursor = utf8_prefix_bytes(text, start);
    if (start >= 0 && length > 0) {
        out.clause_begin = out.cursor;
        // Widened before adding, since start + length can pass the 32-bit range.
        out.clause_end = utf8_prefix_bytes(text, std::int64_t(start) + length);
    }
    return out;
}

} // namespace orvaneui::detail
