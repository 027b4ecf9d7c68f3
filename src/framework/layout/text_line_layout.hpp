// Line breaking of a text control's text into the lines of a
// TextLayoutEntry: soft wraps at spaces and between CJK characters (keeping
// closing marks off line starts and opening brackets off line ends) and hard
// breaks at line feeds; and the width measure that breaking and the caret
// stops share.
#pragma once

#include "document/text_layout_entry.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {
class Painter;
}

namespace orvaneui::detail {

// The width of [begin, p) for a line starting at `begin`, taken as the sum of
// measured chunks of kMeasureChunkBytes from the line's begin (each ending on
// a character boundary) plus the measured part of the chunk that holds p. So
// a whole line costs measurements proportional to its length, and any one
// prefix at most one chunk once the chunks before it are known. Lines up to
// one chunk measure whole. Widths are taken to grow with the prefix.
inline constexpr std::size_t kMeasureChunkBytes = 64;

class LineWidths {
public:
    LineWidths(std::string_view text, const TextMeasureStyle& style, Painter& painter)
        : text_(text), style_(style), painter_(painter) {}

    // Starts a line at `begin` (a character boundary).
    void restart(std::uint64_t begin);
    // Starts a line from chunk widths measured before.
    void restart(const TextLayoutEntry::LineChunks& chunks);
    // Width of [begin, p) for a boundary p at or after the line's begin.
    float width_to(std::uint64_t p);
    // The end of the chunk that starts at `base`.
    std::uint64_t chunk_end(std::uint64_t base) const;
    // The chunks measured so far.
    const std::vector<std::uint64_t>& bases() const { return bases_; }
    const std::vector<float>& base_widths() const { return widths_; }
    // Width of the display form of [from, to) as the painter measures it.
    float measure(std::uint64_t from, std::uint64_t to);

    std::string_view text() const { return text_; }

private:
    std::string_view text_;
    const TextMeasureStyle& style_;
    Painter& painter_;
    std::vector<std::uint64_t> bases_;
    std::vector<float> widths_;
    std::string scratch_;
};

// Fills the entry's lines for `text` (its lines are replaced and its
// measures forgotten; text_size is set). Lines wrap at `geometry.width`
// unless `geometry.nowrap`.
void build_text_lines(TextLayoutEntry& entry, std::string_view text, const TextControlGeometry& geometry,
                      const TextMeasureStyle& style, Painter& painter);

// Brings the entry's lines from its text to `text`, of which the first
// `head` and the last `tail` bytes are those of the entry's text: re-breaks
// from the first line that read a changed byte until a new line starts where
// an old one did in the unchanged tail with the same reach, and moves the
// lines after it. The lines (reach included) equal those build_text_lines
// gives for `text` with the same geometry and style as the entry was built
// with, whatever the bytes.
void update_text_lines(TextLayoutEntry& entry, std::string_view text, std::uint64_t head, std::uint64_t tail,
                       const TextControlGeometry& geometry, const TextMeasureStyle& style, Painter& painter);

// Whether a code point is CJK for line breaking, must not start a line, or
// must not end one.
bool cjk_break_character(std::uint32_t cp);
bool no_line_start_character(std::uint32_t cp);
bool no_line_end_character(std::uint32_t cp);

} // namespace orvaneui::detail
