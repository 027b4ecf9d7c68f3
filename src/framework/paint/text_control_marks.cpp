// What a text control paints with its text: the selection highlight under
// it, then the caret line and the input-method underlines over it, all
// placed from the control's cached line layout.
#include "paint/content_paint.hpp"

#include "document/document_impl.hpp"
#include "document/layout/text_control_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui::detail {

namespace {

constexpr Color kSelection{77, 163, 255, 102};

// The vertical band of each line: lines lh apart, the font's pixel size high,
// centred in its line.
struct LineBands {
    float text_y = 0;
    float lh = 1;
    float fpx = 1;
    float top(std::size_t line) const { return text_y + float(line) * lh + (lh - fpx) / 2; }
};

LineBands bands(const BlockPaint& p, const TextLayoutEntry& layout, int text_y) {
    return {float(text_y), std::max(1.0f, layout.line_height), std::max(1.0f, font_px(p.computed))};
}

// The first stop at or after the offset; the last stop past the end.
std::size_t stop_at_or_after(const TextLayoutEntry& layout, std::uint64_t offset) {
    const auto& stops = layout.stop_offsets;
    const auto it = std::lower_bound(stops.begin(), stops.end(), offset);
    return it == stops.end() ? stops.size() - 1 : std::size_t(it - stops.begin());
}

// The stop at the offset, or the one before when the offset falls inside a glyph.
std::size_t caret_stop(const TextLayoutEntry& layout, std::uint64_t offset) {
    const std::size_t at = stop_at_or_after(layout, offset);
    return (layout.stop_offsets[at] > offset && at > 0) ? at - 1 : at;
}

float line_width(const TextLayoutEntry& layout, std::size_t line) {
    return line < layout.line_widths.size() ? layout.line_widths[line] : 0.0f;
}

// The byte range [begin, end) underlined line by line at the foot of each band.
void underline_range(const BlockPaint& p, const TextLayoutEntry& layout, const LineBands& b, std::uint64_t begin,
                     std::uint64_t end, float width) {
    const Color color = color_from_style_word(p.animated.color);
    const std::size_t first = stop_at_or_after(layout, begin), last = stop_at_or_after(layout, end);
    const std::size_t first_line = layout.stop_lines[first], last_line = layout.stop_lines[last];
    for (std::size_t line = first_line; line <= last_line; ++line) {
        const float from = line == first_line ? layout.stop_x[first] : 0.0f;
        const float to = line == last_line ? layout.stop_x[last] : line_width(layout, line);
        if (to - from <= 0) continue;
        const float origin = aligned_line_origin_x(layout, line);
        const float y = std::ceil(b.top(line) + b.fpx - 1.5f) + 0.5f;
        p.painter.draw_line(color, origin + from, y, origin + to, y, width);
    }
}

} // namespace

void paint_text_selection(const BlockPaint& p, const TextLayoutEntry& layout, int text_y) {
    const Block& control = p.doc.blocks[std::size_t(p.block)];
    if (control.control().sel_start == control.control().sel_end || layout.stop_offsets.empty()) return;
    const std::uint64_t start = std::min(control.control().sel_start, control.control().sel_end);
    const std::uint64_t end = std::max(control.control().sel_start, control.control().sel_end);
    const LineBands b = bands(p, layout, text_y);
    const std::size_t first = stop_at_or_after(layout, start), last = stop_at_or_after(layout, end);
    const std::size_t first_line = layout.stop_lines[first], last_line = layout.stop_lines[last];
    const int height = std::max(1, int(std::ceil(b.fpx)));
    for (std::size_t line = first_line; line <= last_line; ++line) {
        const float from = line == first_line ? layout.stop_x[first] : 0.0f;
        const float to = line == last_line ? layout.stop_x[last] : line_width(layout, line);
        const int x = int(std::floor(aligned_line_origin_x(layout, line) + from));
        const int y = int(std::floor(b.top(line)));
        p.painter.fill_rect(Rect{x, y, std::max(1, int(std::ceil(to - from))), height}, kSelection);
    }
}

void paint_text_caret(const BlockPaint& p, const TextLayoutEntry& layout, int text_y, const TextCaretMarks& marks) {
    const Block& control = p.doc.blocks[std::size_t(p.block)];
    if (control.control().sel_start != control.control().sel_end || layout.stop_offsets.empty()) return;
    if (!marks.focused || !marks.caret_visible) return;
    const LineBands b = bands(p, layout, text_y);
    const std::size_t stop = caret_stop(layout, marks.caret_offset);
    const std::size_t line = layout.stop_lines[stop];
    const float x = aligned_line_origin_x(layout, line) + layout.stop_x[stop];
    p.painter.draw_line(color_from_style_word(p.animated.color), x, std::floor(b.top(line)) + 0.5f, x,
                        std::ceil(b.top(line) + b.fpx) + 0.5f, 1);

    if (marks.marked_end <= marks.marked_begin || marks.hangul) return;
    underline_range(p, layout, b, marks.marked_begin, marks.marked_end, 1);
    if (marks.clause_end > marks.clause_begin) {
        underline_range(p, layout, b, marks.marked_begin + marks.clause_begin, marks.marked_begin + marks.clause_end,
                        2);
    }
}

} // namespace orvaneui::detail
