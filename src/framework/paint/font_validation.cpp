// The font validation: the directory, the header tables and the metrics, then
// the glyph, cmap and kerning steps of font_table_checks.hpp.
#include "paint/font_validation.hpp"

#include "paint/font_table_checks.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

// The largest advance accepted, in em: fontstash keeps advances in tenths of
// a pixel in 16 bits. Advances are unsigned in the format but read as signed
// 16-bit values, so one of 32768 units or more would turn negative.
constexpr std::int32_t kMaxAdvanceEm = 16;

FontFault check_head(const SfntReader& font, const SfntTable& head, std::uint32_t& units_per_em, bool& long_loca) {
    if (head.length < 54) return FontFault::head;
    units_per_em = *font.u16(head.offset + 18);
    const std::uint16_t loca_format = *font.u16(head.offset + 50);
    if (units_per_em < 16 || units_per_em > 16384 || loca_format > 1) return FontFault::head;
    long_loca = loca_format == 1;
    return FontFault::none;
}

FontFault check_hhea(const SfntReader& font, const SfntTable& hhea, std::uint32_t& long_metrics) {
    if (hhea.length < 36) return FontFault::hhea;
    const std::int16_t ascender = *font.s16(hhea.offset + 4);
    const std::int16_t descender = *font.s16(hhea.offset + 6);
    long_metrics = *font.u16(hhea.offset + 34);
    if (ascender <= descender || long_metrics == 0) return FontFault::hhea;
    return FontFault::none;
}

// Glyph g's metrics are read at 4 * min(g, long - 1) and, past the long
// metrics, its side bearing at 4 * long + 2 * (g - long).
FontFault check_hmtx(const FaceFacts& face, std::uint32_t long_metrics) {
    const SfntTable& hmtx = face.tables.hmtx;
    const std::uint64_t longs = std::min(long_metrics, face.num_glyphs);
    const std::uint64_t shorts = face.num_glyphs > long_metrics ? face.num_glyphs - long_metrics : 0;
    if (hmtx.length < 4 * longs + 2 * shorts) return FontFault::hmtx;
    const std::int32_t limit = kMaxAdvanceEm * std::int32_t(face.units_per_em);
    for (std::uint64_t i = 0; i < longs; ++i) {
        const std::int16_t advance = *face.font.s16(hmtx.offset + 4 * i);
        if (advance < 0 || advance > limit) return FontFault::hmtx;
    }
    return FontFault::none;
}

} // namespace

FontFault validate_font_face_data(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kMaxFontFaceBytes) return FontFault::size;
    const SfntReader font(bytes);
    const auto face_offset = sfnt_face_offset(font);
    if (!face_offset) return FontFault::directory;
    const auto tables = read_sfnt_face(font, *face_offset);
    if (!tables) return FontFault::directory;
    const SfntFace& t = *tables;
    if (!t.cmap.present || !t.head.present || !t.hhea.present || !t.hmtx.present || !t.maxp.present) {
        return FontFault::missing_table;
    }
    if (!t.glyf.present) return t.cff.present ? FontFault::cff_outlines : FontFault::missing_table;
    if (!t.loca.present) return FontFault::missing_table;

    std::uint32_t units_per_em = 0, long_metrics = 0;
    bool long_loca = false;
    if (FontFault f = check_head(font, t.head, units_per_em, long_loca); f != FontFault::none) return f;
    if (FontFault f = check_hhea(font, t.hhea, long_metrics); f != FontFault::none) return f;
    if (t.maxp.length < 6) return FontFault::maxp;
    const std::uint32_t num_glyphs = *font.u16(t.maxp.offset + 4);
    if (num_glyphs == 0) return FontFault::maxp;

    const FaceFacts face{font, t, num_glyphs, units_per_em, long_loca};
    if (FontFault f = check_hmtx(face, long_metrics); f != FontFault::none) return f;
    if (FontFault f = check_glyph_outlines(face); f != FontFault::none) return f;
    if (FontFault f = check_cmap(face); f != FontFault::none) return f;
    return check_kerning(face);
}

} // namespace orvaneui::detail
