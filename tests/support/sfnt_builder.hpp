// Builds small TrueType fonts for tests and fuzz seeds: a face of a few
// glyphs whose tables can be changed one by one before the file is put
// together, so each fault sits in an otherwise well-formed font.
#pragma once

#include "support/woff_builder.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvaneui::test {

inline void append16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}
inline void append32(Bytes& b, std::uint32_t v) {
    append16(b, std::uint16_t(v >> 16));
    append16(b, std::uint16_t(v));
}

struct GlyphPoint {
    std::int16_t x, y;
    bool on_curve = true;
};

// A simple glyph from contours of absolute points: header box from the
// points, one flag byte per point and 16-bit deltas.
inline Bytes simple_glyph(const std::vector<std::vector<GlyphPoint>>& contours) {
    std::int16_t x0 = 32767, y0 = 32767, x1 = -32768, y1 = -32768;
    std::vector<GlyphPoint> points;
    std::vector<std::uint16_t> ends;
    for (const auto& contour : contours) {
        for (const GlyphPoint& p : contour) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            points.push_back(p);
        }
        ends.push_back(std::uint16_t(points.size() - 1));
    }
    Bytes g;
    append16(g, std::uint16_t(contours.size()));
    for (std::int16_t v : {x0, y0, x1, y1}) append16(g, std::uint16_t(v));
    for (std::uint16_t e : ends) append16(g, e);
    append16(g, 0); // no instructions
    for (const GlyphPoint& p : points) g.push_back(p.on_curve ? 1 : 0);
    std::int16_t last = 0;
    for (const GlyphPoint& p : points) append16(g, std::uint16_t(p.x - last)), last = p.x;
    last = 0;
    for (const GlyphPoint& p : points) append16(g, std::uint16_t(p.y - last)), last = p.y;
    return g;
}

struct GlyphComponent {
    std::uint16_t glyph;
    std::int16_t dx = 0, dy = 0;
    std::uint16_t flags = 0x0003;          // 16-bit x/y offsets
    std::vector<std::int16_t> transform{}; // F2Dot14 values after the offsets
};

// A composite glyph with the given header box; the continuation flag is set
// on every component but the last.
inline Bytes composite_glyph(const std::vector<GlyphComponent>& parts, std::int16_t x0, std::int16_t y0,
                             std::int16_t x1, std::int16_t y1) {
    Bytes g;
    append16(g, 0xFFFF); // -1 contours
    for (std::int16_t v : {x0, y0, x1, y1}) append16(g, std::uint16_t(v));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const GlyphComponent& c = parts[i];
        append16(g, std::uint16_t(c.flags | (i + 1 < parts.size() ? 0x0020 : 0)));
        append16(g, c.glyph);
        if (c.flags & 0x0001) {
            append16(g, std::uint16_t(c.dx));
            append16(g, std::uint16_t(c.dy));
        } else {
            g.push_back(std::uint8_t(c.dx));
            g.push_back(std::uint8_t(c.dy));
        }
        for (std::int16_t v : c.transform) append16(g, std::uint16_t(v));
    }
    return g;
}

// A format 4 cmap subtable: one segment per mapped code point (ascending)
// plus the closing 0xFFFF segment, with consistent search fields.
inline Bytes cmap_format4(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& map) {
    const std::uint16_t segments = std::uint16_t(map.size() + 1);
    std::uint16_t power = 1, selector = 0;
    while (power * 2 <= segments) power *= 2, ++selector;
    Bytes t;
    append16(t, 4);
    append16(t, std::uint16_t(16 + 8 * segments));
    append16(t, 0);
    append16(t, std::uint16_t(2 * segments));
    append16(t, std::uint16_t(2 * power));
    append16(t, selector);
    append16(t, std::uint16_t(2 * segments - 2 * power));
    for (const auto& [cp, glyph] : map) append16(t, cp);
    append16(t, 0xFFFF);
    append16(t, 0);
    for (const auto& [cp, glyph] : map) append16(t, cp);
    append16(t, 0xFFFF);
    for (const auto& [cp, glyph] : map) append16(t, std::uint16_t(glyph - cp));
    append16(t, 1);
    for (std::uint16_t i = 0; i < segments; ++i) append16(t, 0);
    return t;
}

// A format 12 cmap subtable of (first code point, last, first glyph) groups.
inline Bytes cmap_format12(const std::vector<std::array<std::uint32_t, 3>>& groups) {
    Bytes t;
    append16(t, 12);
    append16(t, 0);
    append32(t, std::uint32_t(16 + 12 * groups.size()));
    append32(t, 0);
    append32(t, std::uint32_t(groups.size()));
    for (const auto& g : groups) append32(t, g[0]), append32(t, g[1]), append32(t, g[2]);
    return t;
}

// A cmap table whose one record (Windows, Unicode BMP) points at `subtable`.
inline Bytes cmap_table(const Bytes& subtable) {
    Bytes t;
    append16(t, 0);
    append16(t, 1);
    append16(t, 3);
    append16(t, 1);
    append32(t, 12);
    t.insert(t.end(), subtable.begin(), subtable.end());
    return t;
}

using SfntTables = std::map<std::string, Bytes>; // by four-character tag

// The file: header, directory in tag order, tables 4-byte aligned.
inline Bytes assemble_sfnt(const SfntTables& tables, std::uint32_t signature = 0x00010000) {
    const std::size_t n = tables.size();
    Bytes f(12 + 16 * n, 0);
    put_be32(f, 0, signature);
    put_be16(f, 4, std::uint16_t(n));
    std::size_t i = 0;
    for (const auto& [tag, data] : tables) {
        const std::size_t record = 12 + 16 * i++;
        for (std::size_t k = 0; k < 4; ++k) f[record + k] = std::uint8_t(k < tag.size() ? tag[k] : ' ');
        put_be32(f, record + 8, std::uint32_t(f.size()));
        put_be32(f, record + 12, std::uint32_t(data.size()));
        f.insert(f.end(), data.begin(), data.end());
        while (f.size() % 4) f.push_back(0);
    }
    return f;
}

// A TrueType face: the header and metric tables follow from the fields.
struct TrueTypeFont {
    std::uint16_t units_per_em = 1000;
    std::int16_t ascender = 800, descender = -200;
    std::vector<Bytes> glyphs;           // glyf entries, .notdef first
    std::vector<std::uint16_t> advances; // one per glyph
    Bytes cmap;

    SfntTables tables() const {
        SfntTables t;
        Bytes& head = t["head"];
        head.assign(54, 0);
        put_be32(head, 0, 0x00010000);
        put_be32(head, 12, 0x5F0F3CF5);
        put_be16(head, 18, units_per_em);
        put_be16(head, 50, 1); // long loca offsets
        Bytes& hhea = t["hhea"];
        hhea.assign(36, 0);
        put_be32(hhea, 0, 0x00010000);
        put_be16(hhea, 4, std::uint16_t(ascender));
        put_be16(hhea, 6, std::uint16_t(descender));
        put_be16(hhea, 34, std::uint16_t(glyphs.size()));
        Bytes& maxp = t["maxp"];
        maxp.assign(6, 0);
        put_be32(maxp, 0, 0x00005000);
        put_be16(maxp, 4, std::uint16_t(glyphs.size()));
        Bytes& hmtx = t["hmtx"];
        Bytes& loca = t["loca"];
        Bytes& glyf = t["glyf"];
        for (std::size_t g = 0; g < glyphs.size(); ++g) {
            append16(hmtx, g < advances.size() ? advances[g] : 500);
            append16(hmtx, 0);
            append32(loca, std::uint32_t(glyf.size()));
            glyf.insert(glyf.end(), glyphs[g].begin(), glyphs[g].end());
            while (glyf.size() % 4) glyf.push_back(0);
        }
        append32(loca, std::uint32_t(glyf.size()));
        t["cmap"] = cmap;
        return t;
    }
    Bytes build() const { return assemble_sfnt(tables()); }
};

// Glyph 1 of minimal_font(), the square mapped from "a".
inline Bytes square_glyph() { return simple_glyph({{{100, 0}, {100, 500}, {400, 500}, {400, 0}}}); }

// .notdef (a frame of two contours), "a" (a square), "b" (a composite of the
// square moved right) and a space without outline.
inline TrueTypeFont minimal_font() {
    TrueTypeFont f;
    f.glyphs = {simple_glyph({{{50, 0}, {50, 700}, {450, 700}, {450, 0}}, {{100, 50}, {400, 50}, {400, 650}, {100, 650}}}),
                square_glyph(), composite_glyph({{1, 50, 0}}, 150, 0, 450, 500), {}};
    f.advances = {500, 500, 550, 250};
    f.cmap = cmap_table(cmap_format4({{' ', 3}, {'a', 1}, {'b', 2}}));
    return f;
}

} // namespace orvaneui::test
