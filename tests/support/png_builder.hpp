// Builds black 1-bit grayscale PNGs of any size for tests. The zlib stream
// is written by hand (fixed Huffman codes: one literal zero, then matches of
// 258 bytes at distance 1), so a 20000 x 20000 image stays a few hundred KB
// and costs nothing to make.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui::test {

namespace png_detail {

inline std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Deflate bits, least significant first; Huffman codes go in reversed.
struct BitWriter {
    std::vector<std::uint8_t> bytes;
    int used = 8;
    void bits(std::uint32_t value, int n) {
        for (int i = 0; i < n; ++i) {
            if (used == 8) bytes.push_back(0), used = 0;
            bytes.back() |= std::uint8_t(((value >> i) & 1u) << used++);
        }
    }
    void code(std::uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i) bits((value >> i) & 1u, 1);
    }
};

inline void append_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

inline void append_chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    append_be32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    append_be32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of `n` zero bytes.
inline std::vector<std::uint8_t> zlib_zeros(std::uint64_t n) {
    BitWriter w;
    w.bits(1, 1); // final block
    w.bits(1, 2); // fixed Huffman codes
    std::uint64_t left = n;
    if (left > 0) w.code(0x30, 8), --left; // literal 0
    for (; left >= 258; left -= 258) {
        w.code(0xC5, 8); // length 258
        w.code(0, 5);    // distance 1
    }
    for (; left > 0; --left) w.code(0x30, 8);
    w.code(0, 7); // end of block
    std::vector<std::uint8_t> out(2 + w.bytes.size());
    out[0] = 0x78, out[1] = 0x01; // deflate, 32K window, no dictionary
    std::copy(w.bytes.begin(), w.bytes.end(), out.begin() + 2);
    append_be32(out, std::uint32_t((n % 65521) << 16 | 1)); // Adler-32 of zeros
    return out;
}

} // namespace png_detail

// A black width x height PNG, 1 bit per pixel, every row filter 0.
inline std::string black_png(std::uint32_t width, std::uint32_t height) {
    using namespace png_detail;
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    append_be32(header, width);
    append_be32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0}); // 1 bit, grayscale, deflate, filter 0, no interlace
    append_chunk(png, "IHDR", header);
    append_chunk(png, "IDAT", zlib_zeros(std::uint64_t(height) * (1 + (std::uint64_t(width) + 7) / 8)));
    append_chunk(png, "IEND", {});
    return {png.begin(), png.end()};
}

} // namespace orvaneui::test
