// Fonts that once reached the rasteriser from a page and corrupted memory or
// ended the process, plus one per other fault the validation knows, each a
// small change to minimal_font(). Shared by the font tests and the font fuzz
// target's seeds.
#pragma once

#include "paint/font_validation.hpp"
#include "support/sfnt_builder.hpp"

#include <array>
#include <cstring>
#include <functional>

namespace orvaneui::test {

struct HostileFont {
    const char* name;
    Bytes bytes;
    detail::FontFault fault;
};

namespace hostile_detail {

using detail::FontFault;

// minimal_font() with its tables changed by `edit`.
inline Bytes edited(const std::function<void(TrueTypeFont&, SfntTables&)>& edit) {
    TrueTypeFont font = minimal_font();
    SfntTables tables = font.tables();
    edit(font, tables);
    return assemble_sfnt(tables);
}

// minimal_font() with its glyphs changed by `edit` before the tables are made.
inline Bytes with_glyphs(const std::function<void(TrueTypeFont&)>& edit) {
    TrueTypeFont font = minimal_font();
    edit(font);
    return font.build();
}

// A format 2 (high-byte) subtable mapping "a" to glyph 1.
inline Bytes cmap_format2() {
    Bytes t;
    append16(t, 2);
    append16(t, std::uint16_t(6 + 512 + 8 + 512));
    append16(t, 0);
    for (int i = 0; i < 256; ++i) append16(t, 0); // every high byte: subheader 0
    append16(t, 0);                               // firstCode
    append16(t, 256);                             // entryCount
    append16(t, 0);                               // idDelta
    append16(t, 2);                               // idRangeOffset: the array after it
    for (int i = 0; i < 256; ++i) append16(t, i == 'a' ? 1 : 0);
    return t;
}

// A CFF table whose top DICT gives the CharStrings offset as a real number.
inline Bytes cff_with_real_operand() {
    return {1, 0, 4, 1,                   // header
            0, 1, 1, 1, 2, 'F',           // Name INDEX: "F"
            0, 1, 1, 1, 5, 0x1E, 0x1F, 0xFF, 17, // Top DICT INDEX: 1.? CharStrings
            0, 0,                         // String INDEX
            0, 0};                        // Global Subr INDEX
}

// 52 bytes: a header and two table records far outside the file.
inline Bytes directory_outside_file() {
    Bytes f(52, 0);
    put_be32(f, 0, 0x00010000);
    put_be16(f, 4, 2);
    std::memcpy(&f[12], "cmap", 4);
    put_be32(f, 20, 0x00100000);
    put_be32(f, 24, 64);
    std::memcpy(&f[28], "head", 4);
    put_be32(f, 36, 0xFFFFFF00u);
    put_be32(f, 40, 54);
    return f;
}

// A GPOS table of one pair-adjustment lookup (format 1, x advance only) with
// the given coverage glyphs and one pair set: after glyph 1, glyph 2 moves by
// -250 units.
inline Bytes gpos_pair_kerning(const std::vector<std::uint16_t>& coverage) {
    Bytes t;
    append32(t, 0x00010000);
    append16(t, 0), append16(t, 0), append16(t, 10);                  // no scripts or features; lookups at 10
    append16(t, 1), append16(t, 4);                                   // one lookup at 14
    append16(t, 2), append16(t, 0), append16(t, 1), append16(t, 8);   // pair adjustment, one subtable at 22
    const auto coverage_size = std::uint16_t(4 + 2 * coverage.size());
    append16(t, 1), append16(t, 12), append16(t, 4), append16(t, 0);  // coverage at 34, x advance only
    append16(t, 1), append16(t, std::uint16_t(12 + coverage_size));   // one pair set after the coverage
    append16(t, 1), append16(t, std::uint16_t(coverage.size()));
    for (std::uint16_t g : coverage) append16(t, g);
    append16(t, 1), append16(t, 2), append16(t, 0xFF06);
    return t;
}

// A kern table of one horizontal format 0 subtable with the given pairs
// (first glyph, second glyph, value), declaring `count` pairs.
inline Bytes kern_pairs(const std::vector<std::array<std::uint16_t, 3>>& pairs, std::uint16_t count) {
    Bytes t;
    append16(t, 0), append16(t, 1);
    append16(t, 0), append16(t, std::uint16_t(14 + 6 * pairs.size())), append16(t, 1);
    append16(t, count), append16(t, 6), append16(t, 0), append16(t, 0);
    for (const auto& p : pairs) append16(t, p[0]), append16(t, p[1]), append16(t, p[2]);
    return t;
}

} // namespace hostile_detail

inline std::vector<HostileFont> hostile_fonts() {
    using namespace hostile_detail;
    std::vector<HostileFont> fonts;
    // The faults found first.
    fonts.push_back({"glyph_y_min_above_y_max", with_glyphs([](TrueTypeFont& f) {
                         f.glyphs[1][4] = 0x10; // one byte: yMin 4096, above yMax 500
                     }),
                     FontFault::glyph_box});
    fonts.push_back({"composite_point_matching", with_glyphs([](TrueTypeFont& f) {
                         f.glyphs[2] = composite_glyph({{1, 0, 0, 0x0000}}, 100, 0, 400, 500);
                     }),
                     FontFault::composite});
    fonts.push_back({"cmap_format_2", with_glyphs([](TrueTypeFont& f) { f.cmap = cmap_table(cmap_format2()); }),
                     FontFault::cmap_format});
    {
        SfntTables t = minimal_font().tables();
        t.erase("glyf");
        t.erase("loca");
        t["CFF "] = cff_with_real_operand();
        fonts.push_back({"cff_real_operand", assemble_sfnt(t, 0x4F54544F /* OTTO */), FontFault::cff_outlines});
    }
    fonts.push_back({"directory_outside_file", directory_outside_file(), FontFault::directory});
    // One per other check.
    fonts.push_back({"ttc_face_outside_file", [] {
                         Bytes f{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0x10, 0};
                         return f;
                     }(),
                     FontFault::directory});
    fonts.push_back({"missing_hmtx", edited([](TrueTypeFont&, SfntTables& t) { t.erase("hmtx"); }),
                     FontFault::missing_table});
    fonts.push_back({"units_per_em_zero", edited([](TrueTypeFont&, SfntTables& t) { put_be16(t["head"], 18, 0); }),
                     FontFault::head});
    fonts.push_back({"loca_format_2", edited([](TrueTypeFont&, SfntTables& t) { put_be16(t["head"], 50, 2); }),
                     FontFault::head});
    fonts.push_back({"ascender_below_descender",
                     edited([](TrueTypeFont&, SfntTables& t) { put_be16(t["hhea"], 4, std::uint16_t(-300)); }),
                     FontFault::hhea});
    fonts.push_back({"no_long_metrics", edited([](TrueTypeFont&, SfntTables& t) { put_be16(t["hhea"], 34, 0); }),
                     FontFault::hhea});
    fonts.push_back({"no_glyphs", edited([](TrueTypeFont&, SfntTables& t) { put_be16(t["maxp"], 4, 0); }),
                     FontFault::maxp});
    fonts.push_back({"hmtx_short", edited([](TrueTypeFont&, SfntTables& t) { t["hmtx"].resize(6); }),
                     FontFault::hmtx});
    fonts.push_back({"advance_beyond_16_em", with_glyphs([](TrueTypeFont& f) { f.advances[1] = 20000; }),
                     FontFault::hmtx});
    fonts.push_back({"advance_read_negative", with_glyphs([](TrueTypeFont& f) { f.advances[1] = 0x8000; }),
                     FontFault::hmtx});
    fonts.push_back({"loca_decreasing", edited([](TrueTypeFont&, SfntTables& t) { put_be32(t["loca"], 8, 0); }),
                     FontFault::loca});
    fonts.push_back({"loca_past_glyf", edited([](TrueTypeFont&, SfntTables& t) {
                         Bytes& loca = t["loca"];
                         put_be32(loca, loca.size() - 4, 0x10000);
                     }),
                     FontFault::loca});
    fonts.push_back({"contour_ends_decrease", with_glyphs([](TrueTypeFont& f) {
                         put_be16(f.glyphs[0], 12, 2); // second contour ends before the first (3)
                     }),
                     FontFault::glyph_outline});
    fonts.push_back({"coordinates_past_glyph", with_glyphs([](TrueTypeFont& f) { f.glyphs[1].resize(24); }),
                     FontFault::glyph_outline});
    fonts.push_back({"last_contour_one_off_curve_point", with_glyphs([](TrueTypeFont& f) {
                         f.glyphs[1] = simple_glyph({{{100, 0}, {100, 500}, {400, 500}}, {{400, 0, false}}});
                     }),
                     FontFault::glyph_outline});
    fonts.push_back({"composite_cycle", with_glyphs([](TrueTypeFont& f) {
                         f.glyphs[2] = composite_glyph({{2, 0, 0}}, 0, 0, 10, 10);
                     }),
                     FontFault::composite});
    fonts.push_back({"composite_transform_overflow", with_glyphs([](TrueTypeFont& f) {
                         // scale 2, applied twice: 2 x (2 x 400 + 30000) is past 16 bits
                         f.glyphs[2] = composite_glyph({{1, 30000, 0, 0x0003 | 0x0008, {0x7FFF}}}, 0, 0, 10, 10);
                     }),
                     FontFault::composite});
    fonts.push_back({"composite_too_deep", with_glyphs([](TrueTypeFont& f) {
                         const std::size_t first = f.glyphs.size();
                         for (std::size_t i = 0; i < 10; ++i) {
                             const auto child = std::uint16_t(i == 0 ? 1 : first + i - 1);
                             f.glyphs.push_back(composite_glyph({{child, 0, 0}}, 100, 0, 400, 500));
                         }
                     }),
                     FontFault::composite});
    fonts.push_back({"cmap_glyph_past_last", with_glyphs([](TrueTypeFont& f) {
                         f.cmap = cmap_table(cmap_format4({{'a', 1}, {'z', 40}}));
                     }),
                     FontFault::cmap_glyph});
    fonts.push_back({"cmap_range_shift_outside", with_glyphs([](TrueTypeFont& f) {
                         Bytes sub = cmap_format4({{'a', 1}});
                         put_be16(sub, 12, 0x7FFE);
                         f.cmap = cmap_table(sub);
                     }),
                     FontFault::cmap});
    fonts.push_back({"cmap_group_past_the_sign_bit", with_glyphs([](TrueTypeFont& f) {
                         f.cmap = cmap_table(cmap_format12({{'a', 'b', 1}, {0x80000000u, 0x80000001u, 1}}));
                     }),
                     FontFault::cmap});
    // Found by the font fuzz target: the search loops once per selector step,
    // 65535 times for every code point checked.
    fonts.push_back({"cmap_entry_selector_huge", with_glyphs([](TrueTypeFont& f) {
                         Bytes sub = cmap_format4({{'a', 1}});
                         put_be16(sub, 10, 0xFFFF);
                         f.cmap = cmap_table(sub);
                     }),
                     FontFault::cmap});
    fonts.push_back({"kern_pairs_past_table", edited([](TrueTypeFont&, SfntTables& t) {
                         t["kern"] = kern_pairs({{1, 2, 0xFF06}}, 1000);
                     }),
                     FontFault::kern});
    fonts.push_back({"gpos_coverage_past_pair_sets",
                     edited([](TrueTypeFont&, SfntTables& t) { t["GPOS"] = gpos_pair_kerning({1, 2}); }),
                     FontFault::gpos});
    return fonts;
}

// Well-formed faces that exercise each road the rasteriser takes: a simple
// glyph, a composite, an empty glyph, GPOS or kern pair kerning, a WOFF
// wrapping and a collection. Each passes the validation.
inline std::vector<std::pair<const char*, Bytes>> sound_fonts() {
    using namespace hostile_detail;
    std::vector<std::pair<const char*, Bytes>> fonts;
    fonts.emplace_back("minimal", minimal_font().build());
    fonts.emplace_back("gpos_kerning", edited([](TrueTypeFont&, SfntTables& t) { t["GPOS"] = gpos_pair_kerning({1}); }));
    fonts.emplace_back("kern_table", edited([](TrueTypeFont&, SfntTables& t) { t["kern"] = kern_pairs({{1, 2, 0xFF06}}, 1); }));
    fonts.emplace_back("woff", make_woff(minimal_font().build()));
    fonts.emplace_back("cmap_format_12", with_glyphs([](TrueTypeFont& f) {
                           f.cmap = cmap_table(cmap_format12({{' ', ' ', 3}, {'a', 'b', 1}}));
                       }));
    {
        // A collection of one face: the face's table offsets count from the
        // start of the collection.
        const Bytes face = minimal_font().build();
        Bytes ttc{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 16};
        Bytes shifted = face;
        const std::uint16_t n = std::uint16_t((face[4] << 8) | face[5]);
        for (std::uint16_t i = 0; i < n; ++i) put_be32(shifted, 12 + 16 * i + 8, be32(&face[12 + 16 * i + 8]) + 16);
        ttc.insert(ttc.end(), shifted.begin(), shifted.end());
        fonts.emplace_back("collection", ttc);
    }
    return fonts;
}

} // namespace orvaneui::test
