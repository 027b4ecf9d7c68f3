// WOFF 1.0 unwrapping. Every size and offset is checked in 64-bit arithmetic
// before the output is allocated, so the allocation is bounded by what the
// file's tables can actually fill.
#include "paint/woff_unwrap.hpp"

#include <climits>
#include <cstring>

#include <stb_image.h>

namespace orvaneui::detail {

namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kDirEntrySize = 20;

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint16_t be16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }
void put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}
std::uint64_t round4(std::uint64_t n) { return (n + 3) & ~std::uint64_t(3); }

struct TableEntry {
    std::uint32_t tag, offset, comp_length, orig_length, checksum;
    std::uint64_t out_offset;
};

TableEntry read_entry(const std::uint8_t* p) {
    return {be32(p), be32(p + 4), be32(p + 8), be32(p + 12), be32(p + 16), 0};
}

} // namespace

bool unwrap_woff(std::span<const std::uint8_t> woff, std::vector<std::uint8_t>& out) {
    const std::uint8_t* data = woff.data();
    if (woff.size() < kHeaderSize || std::memcmp(data, "wOFF", 4) != 0) return false;
    const std::uint32_t flavor = be32(data + 4);
    const std::uint64_t length = be32(data + 8);
    const std::uint16_t num_tables = be16(data + 12);
    const std::uint64_t total_sfnt = be32(data + 16);
    const std::uint64_t directory_end = 12 + 16 * std::uint64_t(num_tables);
    if (length > woff.size() || num_tables == 0 || length < kHeaderSize + kDirEntrySize * std::uint64_t(num_tables) ||
        total_sfnt < directory_end) {
        return false;
    }

    // First pass: validate every table and place it, without touching memory
    // that the file's own numbers ask for.
    std::vector<TableEntry> tables(num_tables);
    std::uint64_t running = directory_end;
    for (std::uint16_t i = 0; i < num_tables; ++i) {
        TableEntry t = read_entry(data + kHeaderSize + kDirEntrySize * i);
        if (t.offset > length || t.comp_length > length - t.offset || t.orig_length > total_sfnt) return false;
        if (running + t.orig_length > total_sfnt) return false;
        if (t.comp_length > INT_MAX) return false; // the inflater takes int sizes
        t.out_offset = running;
        running = round4(running + t.orig_length);
        if (running > total_sfnt + 3) return false;
        tables[i] = t;
    }
    // `running` is now the directory plus every table padded to 4 bytes: all
    // the tables can fill. A larger totalSfntSize is only a request for memory.
    if (total_sfnt > running || total_sfnt > kMaxWoffSfntSize) return false;

    out.assign(std::size_t(total_sfnt), 0);
    std::uint8_t* sfnt = out.data();
    std::uint16_t power = 1, log2 = 0;
    while (std::uint32_t(power) * 2 <= num_tables) {
        power = std::uint16_t(power * 2);
        ++log2;
    }
    const std::uint16_t search_range = std::uint16_t(power * 16);
    put32(sfnt, flavor);
    put16(sfnt + 4, num_tables);
    put16(sfnt + 6, search_range);
    put16(sfnt + 8, log2);
    put16(sfnt + 10, std::uint16_t(num_tables * 16 - search_range));

    for (std::uint16_t i = 0; i < num_tables; ++i) {
        const TableEntry& t = tables[i];
        std::uint8_t* record = sfnt + 12 + 16 * std::size_t(i);
        put32(record, t.tag);
        put32(record + 4, t.checksum);
        put32(record + 8, std::uint32_t(t.out_offset));
        put32(record + 12, t.orig_length);
        std::uint8_t* dest = sfnt + t.out_offset;
        const std::uint8_t* src = data + t.offset;
        if (t.comp_length == t.orig_length) {
            if (t.orig_length) std::memcpy(dest, src, t.orig_length);
            continue;
        }
        const int got = stbi_zlib_decode_buffer(reinterpret_cast<char*>(dest), int(t.orig_length),
                                                reinterpret_cast<const char*>(src), int(t.comp_length));
        if (got < 0 || std::uint32_t(got) != t.orig_length) return false;
    }
    return true;
}

} // namespace orvaneui::detail
