// The cmap step of the font validation. stb_truetype keeps the last
// Unicode subtable among the encoding records and looks code points up in it
// without bounds; format 4 is searched with the header's own search fields.
// Every glyph id a lookup can return must name a glyph, since the horizontal
// metrics are read for it unchecked.
#include "paint/font_table_checks.hpp"

namespace orvaneui::detail {

namespace {

constexpr std::uint16_t kPlatformUnicode = 0;
constexpr std::uint16_t kPlatformMicrosoft = 3;
constexpr std::uint16_t kMsUnicodeBmp = 1;
constexpr std::uint16_t kMsUnicodeFull = 10;

// The subtable stb_truetype would pick (absolute offset), or 0 for none.
std::uint64_t chosen_subtable(TableReads& r) {
    const std::uint64_t base = r.table.offset;
    const std::uint16_t records = r.u16(base + 2);
    std::uint64_t chosen = 0;
    for (std::uint64_t i = 0; i < records && r.ok; ++i) {
        const std::uint64_t record = base + 4 + 8 * i;
        const std::uint16_t platform = r.u16(record);
        const std::uint16_t encoding = r.u16(record + 2);
        const std::uint32_t offset = r.u32(record + 4);
        const bool unicode = platform == kPlatformUnicode ||
                             (platform == kPlatformMicrosoft && (encoding == kMsUnicodeBmp || encoding == kMsUnicodeFull));
        if (!unicode) continue;
        // Each such record's offset is read (as a 32-bit value shifted into an
        // int), the last one wins.
        if (offset >= r.table.length) return 0;
        chosen = base + offset;
    }
    return r.ok ? chosen : 0;
}

FontFault check_format0(TableReads& r, std::uint64_t map, std::uint32_t glyphs) {
    const std::uint16_t length = r.u16(map + 2);
    for (std::uint64_t i = 6; i < length && r.ok; ++i) {
        if (r.u8(map + i) >= glyphs) return FontFault::cmap_glyph;
    }
    return r.ok ? FontFault::none : FontFault::cmap;
}

FontFault check_format6(TableReads& r, std::uint64_t map, std::uint32_t glyphs) {
    const std::uint16_t count = r.u16(map + 8);
    for (std::uint64_t i = 0; i < count && r.ok; ++i) {
        if (r.u16(map + 10 + 2 * i) >= glyphs) return FontFault::cmap_glyph;
    }
    return r.ok ? FontFault::none : FontFault::cmap;
}

FontFault check_format12(TableReads& r, std::uint64_t map, std::uint16_t format, std::uint32_t glyphs) {
    const std::uint32_t groups = r.u32(map + 12);
    if (!r.holds(map + 16, 12 * std::uint64_t(groups))) return FontFault::cmap;
    for (std::uint64_t i = 0; i < groups; ++i) {
        const std::uint64_t group = map + 16 + 12 * i;
        const std::uint32_t first = r.u32(group), last = r.u32(group + 4), glyph = r.u32(group + 8);
        // The search reads each field as 32 bits shifted into an int: a value
        // with the sign bit set overflows it (Unicode ends far below).
        if ((first | last | glyph) > 0x7FFFFFFFu) return FontFault::cmap;
        if (first > last) continue; // never matched
        const std::uint64_t highest = format == 12 ? std::uint64_t(glyph) + (last - first) : glyph;
        if (highest >= glyphs) return FontFault::cmap_glyph;
    }
    return FontFault::none;
}

// stbtt_FindGlyphIndex's format 4 search for one code point, in the same
// 32- and 16-bit arithmetic.
std::uint32_t format4_lookup(TableReads& r, std::uint64_t map, std::uint32_t cp) {
    const std::uint16_t segments = r.u16(map + 6) >> 1;
    std::uint16_t search_range = r.u16(map + 8) >> 1;
    std::uint16_t entry_selector = r.u16(map + 10);
    const std::uint16_t range_shift = r.u16(map + 12) >> 1;
    const std::uint64_t end_count = map + 14;
    std::uint64_t search = end_count;
    if (cp >= r.u16(search + range_shift * 2)) search += range_shift * 2;
    search -= 2;
    while (entry_selector && r.ok) {
        search_range >>= 1;
        const std::uint16_t end = r.u16(search + search_range * 2);
        if (cp > end) search += search_range * 2;
        --entry_selector;
    }
    search += 2;
    const std::uint16_t item = std::uint16_t((search - end_count) >> 1);
    const std::uint16_t start = r.u16(map + 14 + segments * 2 + 2 + 2 * item);
    const std::uint16_t last = r.u16(end_count + 2 * item);
    if (cp < start || cp > last) return 0;
    const std::uint64_t range_offset_at = map + 14 + segments * 6 + 2 + 2 * item;
    const std::uint16_t offset = r.u16(range_offset_at);
    if (offset == 0) return std::uint16_t(cp + std::int16_t(r.u16(map + 14 + segments * 4 + 2 + 2 * item)));
    return r.u16(range_offset_at + offset + (cp - start) * 2);
}

// With the search fields a well-made font has, the search above reads only
// the segment-end array and settles on a segment index below the segment
// count, so every segment's whole range is checked instead of each code point.
bool standard_search_fields(TableReads& r, std::uint64_t map, std::uint32_t segments) {
    std::uint32_t power = 1, selector = 0;
    while (power * 2 <= segments) power *= 2, ++selector;
    return segments > 0 && (r.u16(map + 8) >> 1) == power && r.u16(map + 10) == selector &&
           (r.u16(map + 12) >> 1) == segments - power;
}

FontFault check_format4_segments(TableReads& r, std::uint64_t map, std::uint32_t segments, std::uint32_t glyphs) {
    const std::uint64_t ends = map + 14, starts = ends + 2 * segments + 2;
    const std::uint64_t deltas = starts + 2 * segments, range_offsets = deltas + 2 * segments;
    if (!r.holds(ends, 8 * std::uint64_t(segments) + 2)) return FontFault::cmap;
    for (std::uint64_t i = 0; i < segments; ++i) {
        const std::uint32_t first = r.u16(starts + 2 * i), last = r.u16(ends + 2 * i);
        if (first > last) continue; // never matches
        const std::uint16_t offset = r.u16(range_offsets + 2 * i);
        if (offset == 0) {
            // (c + delta) mod 65536 runs up from its first value; past 65535 it
            // would have passed every glyph id.
            const std::uint32_t lowest = (first + r.u16(deltas + 2 * i)) & 0xFFFFu;
            if (lowest + (last - first) >= glyphs) return FontFault::cmap_glyph;
            continue;
        }
        const std::uint64_t ids = range_offsets + 2 * i + offset;
        for (std::uint64_t c = 0; c <= last - first; ++c) {
            if (r.u16(ids + 2 * c) >= glyphs) return FontFault::cmap_glyph;
            if (!r.ok) return FontFault::cmap;
        }
    }
    return r.ok ? FontFault::none : FontFault::cmap;
}

FontFault check_format4(TableReads& r, std::uint64_t map, std::uint32_t glyphs) {
    const std::uint32_t segments = r.u16(map + 6) >> 1;
    if (!r.ok) return FontFault::cmap;
    if (standard_search_fields(r, map, segments)) return check_format4_segments(r, map, segments, glyphs);
    // Other search fields: every BMP code point through the search itself.
    // The search loops once per entry selector step; no real font needs more
    // than 15 (the segment count fits 15 bits).
    if (r.u16(map + 10) > 15) return FontFault::cmap;
    for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
        const std::uint32_t glyph = format4_lookup(r, map, cp);
        if (!r.ok) return FontFault::cmap;
        if (glyph >= glyphs) return FontFault::cmap_glyph;
    }
    return FontFault::none;
}

} // namespace

FontFault check_cmap(const FaceFacts& face) {
    TableReads r{face.font, face.tables.cmap};
    const std::uint64_t map = chosen_subtable(r);
    if (map == 0) return FontFault::cmap;
    const std::uint16_t format = r.u16(map);
    if (!r.ok) return FontFault::cmap;
    switch (format) {
    case 0: return check_format0(r, map, face.num_glyphs);
    case 4: return check_format4(r, map, face.num_glyphs);
    case 6: return check_format6(r, map, face.num_glyphs);
    case 12:
    case 13: return check_format12(r, map, format, face.num_glyphs);
    default: return FontFault::cmap_format; // 2, 8, 10, 14: the rasteriser asserts
    }
}

} // namespace orvaneui::detail
