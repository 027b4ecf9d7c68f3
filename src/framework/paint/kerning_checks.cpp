// The kern and GPOS steps of the font validation. stb_truetype reads pair
// kerning from GPOS when the table exists, else from kern, following every
// count and offset unchecked; it may be asked about any glyph id below 65536
// (fontstash also kerns with ids from fallback faces).
#include "paint/font_table_checks.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

// The first kern subtable: horizontal format 0 pairs are searched by the
// pair count. The pair key shifts the first glyph id into the sign bit of an
// int from id 32768 on, so a face with that many glyphs keeps no kern table.
FontFault check_kern(const FaceFacts& face) {
    TableReads r{face.font, face.tables.kern};
    const std::uint64_t base = face.tables.kern.offset;
    if (r.u16(base + 2) < 1) return r.ok ? FontFault::none : FontFault::kern;
    if (r.u16(base + 8) != 1) return r.ok ? FontFault::none : FontFault::kern;
    const std::uint16_t pairs = r.u16(base + 10);
    if (!r.holds(base + 18, 6 * std::uint64_t(pairs))) return FontFault::kern;
    return face.num_glyphs > 32768 ? FontFault::kern : FontFault::none;
}

// A coverage table: its records, and the largest index it can return (-1
// when it returns none).
bool check_coverage(TableReads& r, std::uint64_t at, std::int64_t& largest) {
    const std::uint16_t format = r.u16(at);
    largest = -1;
    if (format == 1) {
        const std::uint16_t count = r.u16(at + 2);
        largest = std::int64_t(count) - 1;
        return r.holds(at + 4, 2 * std::uint64_t(count));
    }
    if (format == 2) {
        const std::uint16_t count = r.u16(at + 2);
        if (!r.holds(at + 4, 6 * std::uint64_t(count))) return false;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t range = at + 4 + 6 * i;
            const std::uint16_t first = r.u16(range), last = r.u16(range + 2), index = r.u16(range + 4);
            if (first <= last) largest = std::max<std::int64_t>(largest, std::int64_t(index) + (last - first));
        }
    }
    return r.ok; // other formats match nothing
}

bool check_class_def(TableReads& r, std::uint64_t at) {
    const std::uint16_t format = r.u16(at);
    if (format == 1) return r.holds(at + 6, 2 * std::uint64_t(r.u16(at + 4)));
    if (format == 2) return r.holds(at + 4, 6 * std::uint64_t(r.u16(at + 2)));
    return r.ok; // other formats give no class
}

// One subtable of a pair-adjustment lookup. Only value formats 4/0 are read
// past the header; format 1 reads the pair-set offset of the coverage index
// before comparing it with the pair-set count.
bool check_pair_subtable(TableReads& r, std::uint64_t at) {
    const std::uint16_t format = r.u16(at);
    std::int64_t largest = -1;
    if (!check_coverage(r, at + r.u16(at + 2), largest)) return false;
    if (format != 1 && format != 2) return r.ok;
    if (r.u16(at + 4) != 4 || r.u16(at + 6) != 0) return r.ok;
    if (format == 1) {
        const std::uint16_t sets = r.u16(at + 8);
        if (largest >= sets) return false;
        for (std::uint64_t i = 0; i < sets && r.ok; ++i) {
            const std::uint64_t set = at + r.u16(at + 10 + 2 * i);
            r.holds(set + 2, 4 * std::uint64_t(r.u16(set)));
        }
        return r.ok;
    }
    if (!check_class_def(r, at + r.u16(at + 8)) || !check_class_def(r, at + r.u16(at + 10))) return false;
    const std::uint64_t records = std::uint64_t(r.u16(at + 12)) * r.u16(at + 14);
    return r.holds(at + 16, 2 * records);
}

FontFault check_gpos(const FaceFacts& face) {
    TableReads r{face.font, face.tables.gpos};
    const std::uint64_t base = face.tables.gpos.offset;
    if (r.u16(base) != 1 || r.u16(base + 2) != 0) return r.ok ? FontFault::none : FontFault::gpos;
    const std::uint64_t list = base + r.u16(base + 8);
    const std::uint16_t lookups = r.u16(list);
    for (std::uint64_t i = 0; i < lookups && r.ok; ++i) {
        const std::uint64_t lookup = list + r.u16(list + 2 + 2 * i);
        const std::uint16_t type = r.u16(lookup);
        const std::uint16_t subtables = r.u16(lookup + 4);
        if (type != 2) continue;
        for (std::uint64_t k = 0; k < subtables && r.ok; ++k) {
            if (!check_pair_subtable(r, lookup + r.u16(lookup + 6 + 2 * k))) return FontFault::gpos;
        }
    }
    return r.ok ? FontFault::none : FontFault::gpos;
}

} // namespace

FontFault check_kerning(const FaceFacts& face) {
    if (face.tables.gpos.present) return check_gpos(face);
    if (face.tables.kern.present) return check_kern(face);
    return FontFault::none;
}

} // namespace orvaneui::detail
