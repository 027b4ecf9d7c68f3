// Bounded big-endian reads over font bytes and the table directory of one
// face, for the font validation (paint/font_validation.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace orvaneui::detail {

// Reads at absolute offsets; every read is checked against the end.
class SfntReader {
public:
    explicit SfntReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t size() const { return bytes_.size(); }
    bool has(std::uint64_t at, std::uint64_t n) const { return at <= size() && n <= size() - at; }

    std::optional<std::uint8_t> u8(std::uint64_t at) const;
    std::optional<std::uint16_t> u16(std::uint64_t at) const;
    std::optional<std::int16_t> s16(std::uint64_t at) const;
    std::optional<std::uint32_t> u32(std::uint64_t at) const;

private:
    std::span<const std::uint8_t> bytes_;
};

// One table as the directory places it: absolute offset and length.
struct SfntTable {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool present = false;

    std::uint64_t end() const { return offset + length; }
    // [at, at + n) lies inside the table.
    bool holds(std::uint64_t at, std::uint64_t n) const { return at >= offset && at <= end() && n <= end() - at; }
};

// Reads that must stay inside one table: the first that does not clears
// `ok` and reads 0, so a check can read on and test `ok` once.
struct TableReads {
    const SfntReader& font;
    const SfntTable& table;
    bool ok = true;

    std::uint8_t u8(std::uint64_t at) { return holds(at, 1) ? *font.u8(at) : 0; }
    std::uint16_t u16(std::uint64_t at) { return holds(at, 2) ? *font.u16(at) : 0; }
    std::uint32_t u32(std::uint64_t at) { return holds(at, 4) ? *font.u32(at) : 0; }
    bool holds(std::uint64_t at, std::uint64_t n) {
        ok = ok && table.holds(at, n);
        return ok;
    }
};

// The tables of one face that stb_truetype reads.
struct SfntFace {
    SfntTable cmap, head, hhea, hmtx, maxp, loca, glyf, kern, gpos, cff;
};

// The offset of the face the rasteriser loads: 0 for a single font, the
// first entry of a collection's header; nullopt when neither reads.
std::optional<std::uint64_t> sfnt_face_offset(const SfntReader& font);

// Reads the directory at `face_offset`. Refuses a directory or table outside
// the bytes, a table at offset 0 or overlapping the directory, or a tag that
// appears twice.
std::optional<SfntFace> read_sfnt_face(const SfntReader& font, std::uint64_t face_offset);

} // namespace orvaneui::detail
