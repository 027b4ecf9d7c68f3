// Inflating one asset record with stb's zlib decoder. The decoder writes at
// most the buffer's size and does not check the Adler-32 trailer, so the
// trailer is checked here: a stream cut short after its last deflate block
// would otherwise pass as whole.
#include "app/tavrin/asset_record.hpp"

#include <algorithm>
#include <climits>

#include <stb_image.h>

namespace orvaneui::tavrin {

namespace {

constexpr std::uint64_t kZlibHeaderAndTrailer = 2 + 4;

std::uint32_t adler32(const std::string& bytes) {
    constexpr std::uint32_t kModulus = 65521;
    constexpr std::size_t kRun = 5552; // longest run whose sums cannot overflow
    std::uint32_t a = 1, b = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = std::min(bytes.size(), i + kRun);
        for (; i < end; ++i) {
            a += static_cast<unsigned char>(bytes[i]);
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
    }
    return (b << 16) | a;
}

std::uint32_t stream_trailer(const AssetRecord& record) {
    const unsigned char* p = record.data + record.compressed_size - 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace

std::string inflate_asset(const AssetRecord& record) {
    // The decoder counts in int.
    if (record.data == nullptr || record.compressed_size < kZlibHeaderAndTrailer ||
        record.compressed_size > std::uint64_t(INT_MAX) || record.size > std::uint64_t(INT_MAX)) {
        return {};
    }
    std::string out(std::size_t(record.size), '\0');
    const int got = stbi_zlib_decode_buffer(out.data(), int(record.size), reinterpret_cast<const char*>(record.data),
                                            int(record.compressed_size));
    if (got < 0 || std::uint64_t(got) != record.size || adler32(out) != stream_trailer(record)) return {};
    return out;
}

} // namespace orvaneui::tavrin
