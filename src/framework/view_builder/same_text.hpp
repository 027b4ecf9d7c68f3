// Byte equality of two short texts without a library call: the pass compares
// tags, names and values of every node it reuses, nearly all of them short.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvaneui::detail {

inline bool same_text(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    // Two overlapping words cover 4 to 16 bytes.
    if (n >= 8 && n <= 16) {
        std::uint64_t x[2], y[2];
        std::memcpy(&x[0], p, 8);
        std::memcpy(&y[0], q, 8);
        std::memcpy(&x[1], p + n - 8, 8);
        std::memcpy(&y[1], q + n - 8, 8);
        return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
    }
    if (n >= 4 && n < 8) {
        std::uint32_t x[2], y[2];
        std::memcpy(&x[0], p, 4);
        std::memcpy(&y[0], q, 4);
        std::memcpy(&x[1], p + n - 4, 4);
        std::memcpy(&y[1], q + n - 4, 4);
        return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
    }
    if (n > 16) return std::memcmp(p, q, n) == 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != q[i]) return false;
    }
    return true;
}

} // namespace orvaneui::detail
