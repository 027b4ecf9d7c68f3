// The per-table steps of the font validation (paint/font_validation.hpp),
// each reading the tables the way stb_truetype does.
#pragma once

#include "paint/font_validation.hpp"
#include "paint/sfnt_reader.hpp"

namespace orvaneui::detail {

// What the header tables fixed, for the checks of the other tables.
struct FaceFacts {
    const SfntReader& font;
    const SfntFace& tables;
    std::uint32_t num_glyphs;   // maxp, at least 1
    std::uint32_t units_per_em; // head, 16..16384
    bool long_loca;             // head's indexToLocFormat 1
};

// loca and every glyph in glyf: boxes, simple outlines, composites.
FontFault check_glyph_outlines(const FaceFacts& face);

// The cmap subtable the rasteriser picks: bounds, format, glyph ids.
FontFault check_cmap(const FaceFacts& face);

// kern and GPOS as read for pair kerning.
FontFault check_kerning(const FaceFacts& face);

} // namespace orvaneui::detail
