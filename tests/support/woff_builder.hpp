// Wraps a TrueType/OpenType file into WOFF 1.0 for tests: each table stored,
// or compressed by the given function when that makes it smaller.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace orvaneui::test {

using Bytes = std::vector<std::uint8_t>;

inline std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
inline void put_be32(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v >> 24);
    b[at + 1] = std::uint8_t(v >> 16);
    b[at + 2] = std::uint8_t(v >> 8);
    b[at + 3] = std::uint8_t(v);
}
inline void put_be16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v >> 8);
    b[at + 1] = std::uint8_t(v);
}

// The data is a view into the font's bytes, which must outlive the table list.
struct SfntTable {
    std::uint32_t tag, checksum;
    std::span<const std::uint8_t> data;
};

inline std::vector<SfntTable> sfnt_tables(std::span<const std::uint8_t> sfnt) {
    std::vector<SfntTable> tables;
    const std::uint16_t n = std::uint16_t((sfnt[4] << 8) | sfnt[5]);
    for (std::uint16_t i = 0; i < n; ++i) {
        // Table records of 16 bytes follow the 12-byte header: tag, checksum, offset, length.
        // Offsets and lengths are used as they stand, so the font must be complete and well
        // formed.
        const std::uint8_t* r = sfnt.data() + 12 + 16 * i;
        tables.push_back({be32(r), be32(r + 4), sfnt.subspan(be32(r + 8), be32(r + 12))});
    }
    return tables;
}

using Compressor = std::function<Bytes(std::span<const std::uint8_t>)>;

inline Bytes make_woff(std::span<const std::uint8_t> sfnt, const Compressor& compress = {}) {
    const auto tables = sfnt_tables(sfnt);
    const std::size_t n = tables.size();
    // Reserves the header and the directory, so table data can be appended at its final offset.
    // Header fields not filled in later stay 0.
    Bytes woff(44 + 20 * n, 0);
    std::uint32_t total = std::uint32_t(12 + 16 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const SfntTable& t = tables[i];
        Bytes stored(t.data.begin(), t.data.end());
        if (compress) {
            Bytes z = compress(t.data);
            // Must be strictly smaller, because WOFF marks an uncompressed table by equal stored
            // and original lengths.
            if (!z.empty() && z.size() < stored.size()) stored = std::move(z);
        }
        const std::size_t entry = 44 + 20 * i;
        put_be32(woff, entry, t.tag);
        // The current size is this table's offset, so it has to be written before the data is
        // appended.
        put_be32(woff, entry + 4, std::uint32_t(woff.size()));
        put_be32(woff, entry + 8, std::uint32_t(stored.size()));
        put_be32(woff, entry + 12, std::uint32_t(t.data.size()));
        put_be32(woff, entry + 16, t.checksum);
        woff.insert(woff.end(), stored.begin(), stored.end());
        while (woff.size() % 4) woff.push_back(0);
        // Sums the unpacked font's size with each table padded to 4 bytes: one table of 10 bytes
        // gives 12 + 16 + 12 = 40.
        total += std::uint32_t((t.data.size() + 3) & ~std::size_t(3));
    }
    std::memcpy(woff.data(), "wOFF", 4);
    std::memcpy(woff.data() + 4, sfnt.data(), 4); // flavor
    // The file size is known only now that all tables and their padding are in place.
    put_be32(woff, 8, std::uint32_t(woff.size()));
    put_be16(woff, 12, std::uint16_t(n));
    put_be32(woff, 16, total);
    return woff;
}

} // namespace orvaneui::test
