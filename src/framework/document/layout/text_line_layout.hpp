// Line breaking of a text control's text into a TextLayoutEntry: soft wraps
// at spaces and between CJK characters (keeping closing marks off line
// starts and opening brackets off line ends), hard breaks at line feeds, and
// one caret stop per character boundary.
#pragma once

#include "document/text_layout_entry.hpp"

#include <string_view>

namespace orvaneui {
class Painter;
}

namespace orvaneui::detail {

// How widths are measured: the display form (one bullet per code point for
// a password), with measure_text_box when letter spacing is set.
struct TextMeasureStyle {
    std::uint32_t font = 0;
    float line_height_factor = 0;
    float letter_spacing = 0;
    bool password = false;
};

// Fills the entry's lines and stops for `text` (its vectors are cleared
// first). Lines wrap at `geometry.width` unless `geometry.nowrap`.
//
// Each width is the measured width of the prefix from the line start, taken
// as the sum of measured chunks of kMeasureChunkBytes (plus the measured
// rest), so building costs measurements proportional to the text's length,
// not the square of its lines' lengths. Lines up to one chunk measure whole.
void build_text_lines(TextLayoutEntry& entry, std::string_view text, const TextControlGeometry& geometry,
                      const TextMeasureStyle& style, Painter& painter);

inline constexpr std::size_t kMeasureChunkBytes = 64;

// Whether a code point is CJK for line breaking, must not start a line, or
// must not end one.
bool cjk_break_character(std::uint32_t cp);
bool no_line_start_character(std::uint32_t cp);
bool no_line_end_character(std::uint32_t cp);

} // namespace orvaneui::detail
