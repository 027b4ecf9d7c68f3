// Bounded UTF-8-safe string copy.
#include "platform/sdl/bounded_copy.hpp"

#include "core/utf8_boundaries.hpp"

#include <cstring>

namespace orvaneui::detail {

bool _sapp_copy_string(const char* src, std::size_t src_len, char* dst, std::size_t dst_size) {
    if (dst_size == 0) return src_len == 0;
    if (!src) src_len = 0;
    std::size_t n = src_len;
    const bool fits = src_len < dst_size;
    if (!fits) {
        n = dst_size - 1;
        // Step back over the continuation bytes of a cut character, at most
        // the three a UTF-8 sequence can have: a longer run is no character.
        std::size_t back = n;
        for (int step = 0; step < 3 && back > 0 && utf8_continuation_byte(src[back]); ++step) --back;
        if (!utf8_continuation_byte(src[back])) n = back;
    }
    if (n) std::memcpy(dst, src, n);
    dst[n] = '\0';
    return fits;
}

bool _sapp_copy_string(const char* src, char* dst, std::size_t dst_size) {
    // Reads no further than one byte past what the buffer can take.
    const std::size_t len = src ? strnlen(src, dst_size) : 0;
    return _sapp_copy_string(src, len, dst, dst_size);
}

} // namespace orvaneui::detail
