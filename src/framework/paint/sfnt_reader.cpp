// Bounded reads and the table directory of one face.
#include "paint/sfnt_reader.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvaneui::detail {

// Decodes big-endian numbers from font bytes and locates the tables of one face. Each read checks
// its range first and gives nullopt instead of going past the end. Control runs in two steps:
// sfnt_face_offset finds where the face starts, and read_sfnt_face walks the directory there and
// fills an SfntFace. A table the directory does not list keeps present == false.
std::optional<std::uint8_t> SfntReader::u8(std::uint64_t at) const {
    if (!has(at, 1)) return std::nullopt;
    return bytes_[at];
}

std::optional<std::uint16_t> SfntReader::u16(std::uint64_t at) const {
    if (!has(at, 2)) return std::nullopt;
    return std::uint16_t((bytes_[at] << 8) | bytes_[at + 1]);
}

std::optional<std::int16_t> SfntReader::s16(std::uint64_t at) const {
    const auto v = u16(at);
    if (!v) return std::nullopt;
    // Reinterprets the same 16 bits as signed: 0xFFFE becomes -2.
    return std::int16_t(*v);
}

std::optional<std::uint32_t> SfntReader::u32(std::uint64_t at) const {
    if (!has(at, 4)) return std::nullopt;
    // The bytes are widened before the shift, since a plain byte promotes to int and a high one
    // shifted by 24 would land on the sign bit.
    return (std::uint32_t(bytes_[at]) << 24) | (std::uint32_t(bytes_[at + 1]) << 16) |
           (std::uint32_t(bytes_[at + 2]) << 8) | bytes_[at + 3];
}

namespace {

// Packs four characters in the order u32 reads them, so "OTTO" is 0x4F54544F and compares directly
// with a word from the font. The array size of 5 admits only literals of four characters plus the
// terminator.
constexpr std::uint32_t tag(const char (&t)[5]) {
    return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
           (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint8_t(t[3]);
}

// The signatures stb_truetype takes for a single font.
bool is_font_signature(std::uint32_t sig) {
    return sig == 0x00010000u || sig == tag("1\0\0\0") || sig == tag("typ1") || sig == tag("OTTO") ||
           sig == tag("true");
}

// The pointer leads into the given face and lives no longer than it does. An unlisted tag gives
// nullptr, and the directory walk then stores nothing for it.
SfntTable* slot_for(SfntFace& face, std::uint32_t t) {
    struct Slot {
        std::uint32_t tag;
        SfntTable SfntFace::*table;
    };
    static constexpr Slot kSlots[] = {
        {tag("cmap"), &SfntFace::cmap}, {tag("head"), &SfntFace::head}, {tag("hhea"), &SfntFace::hhea},
        {tag("hmtx"), &SfntFace::hmtx}, {tag("maxp"), &SfntFace::maxp}, {tag("loca"), &SfntFace::loca},
        {tag("glyf"), &SfntFace::glyf}, {tag("kern"), &SfntFace::kern}, {tag("GPOS"), &SfntFace::gpos},
        {tag("CFF "), &SfntFace::cff},
    };
    for (const Slot& s : kSlots) {
        if (s.tag == t) return &(face.*s.table);
    }
    return nullptr;
}

} // namespace

std::optional<std::uint64_t> sfnt_face_offset(const SfntReader& font) {
    const auto sig = font.u32(0);
    if (!sig) return std::nullopt;
    if (is_font_signature(*sig)) return 0;
    if (*sig != tag("ttcf")) return std::nullopt;
    const auto version = font.u32(4);
    const auto count = font.u32(8);
    const auto first = font.u32(12);
    if (!version || !count || !first) return std::nullopt;
    if (*version != 0x00010000u && *version != 0x00020000u) return std::nullopt;
    // The count is read as signed: a face 0 exists only for a count of 1..2^31-1.
    if (*count == 0 || *count > 0x7FFFFFFFu) return std::nullopt;
    // The first entry may point anywhere, so a signature must be readable at that place too before
    // the offset is handed out.
    const auto face_sig = font.u32(*first);
    if (!face_sig || !is_font_signature(*face_sig)) return std::nullopt;
    return *first;
}

std::optional<SfntFace> read_sfnt_face(const SfntReader& font, std::uint64_t face_offset) {
    const auto count = font.u16(face_offset + 4);
    if (!count || *count == 0) return std::nullopt;
    const std::uint64_t dir = face_offset + 12;
    // Records of 16 bytes follow a 12-byte header: a face at 0 with 10 tables has its directory at
    // 12..172.
    const std::uint64_t dir_end = dir + 16 * std::uint64_t(*count);
    // This one check covers all the records, which is why the loop can dereference its reads
    // without testing them.
    if (!font.has(dir, dir_end - dir)) return std::nullopt;
    SfntFace face;
    std::vector<std::uint32_t> seen;
    seen.reserve(*count);
    for (std::uint64_t i = 0; i < *count; ++i) {
        const std::uint64_t record = dir + 16 * i;
        const std::uint32_t t = *font.u32(record);
        const std::uint64_t offset = *font.u32(record + 8);
        const std::uint64_t length = *font.u32(record + 12);
        if (std::find(seen.begin(), seen.end(), t) != seen.end()) return std::nullopt;
        seen.push_back(t);
        // stb_truetype reads offset 0 as a missing table.
        const bool overlaps_directory = offset < dir_end && offset + length > face_offset;
        // Applies to tables no slot wants as well, so one bad record refuses the whole face. With
        // a face at 0 and dir_end at 172, a table at 100 is refused and one at 172 may pass.
        if (offset == 0 || overlaps_directory || !font.has(offset, length)) return std::nullopt;
        if (SfntTable* slot = slot_for(face, t)) *slot = {offset, length, true};
    }
    return face;
}

} // namespace orvaneui::detail
