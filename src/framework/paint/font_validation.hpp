// The gate between font bytes the application did not ship (a page's
// @font-face) and the glyph rasteriser behind NanoVG. stb_truetype and
// fontstash trust every offset, count and format in a font; this check reads
// the file the way they do, with every read bounded, and refuses whatever
// would send them outside the bytes, into an assert, into unbounded recursion
// or into arithmetic that overflows.
#pragma once

#include <cstdint>
#include <span>

namespace orvaneui::detail {

// Largest font data accepted from outside the application (raw or unwrapped).
inline constexpr std::size_t kMaxFontFaceBytes = std::size_t(64) << 20;

// Why a font was refused; `none` when it may reach the rasteriser.
enum class FontFault : std::uint8_t {
    none,
    size,            // empty, or above kMaxFontFaceBytes
    directory,       // signature, collection header or table directory
    missing_table,   // one of cmap, head, hhea, hmtx, maxp, loca, glyf absent
    cff_outlines,    // outlines only in CFF, which is not read from untrusted data
    head,            // too short, units per em outside 16..16384, bad loca format
    hhea,            // too short, ascender not above descender, no long metrics
    maxp,            // too short or no glyphs
    hmtx,            // too short for the glyph count, an advance below 0 or beyond 16 em
    loca,            // too short, decreasing, or past the glyf table
    glyph_box,       // a glyph header too short or with min above max
    glyph_outline,   // contour ends, flags or coordinates that do not fit
    composite,       // unsupported flags, bad component, cycle, depth or size
    cmap,            // encoding records or the chosen subtable out of bounds
    cmap_format,     // a subtable format the rasteriser cannot read
    cmap_glyph,      // a code point that maps past the last glyph
    kern,            // kern table out of bounds
    gpos,            // a pair-adjustment lookup out of bounds
};

// Checks the font the rasteriser would load from these bytes: a TrueType or
// OpenType file, or face 0 of a collection. Pure; reads nothing but `font`.
FontFault validate_font_face_data(std::span<const std::uint8_t> font);

} // namespace orvaneui::detail
