// What a text control paints with its text: the selection highlight under
// it, then the caret line and the input-method underlines over it, all
// placed from the control's cached line layout.
#include "paint/content_paint.hpp"

#include "document/document_impl.hpp"
#include "layout/text_control_geometry.hpp"
#include "layout/text_line_stops.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui::detail {

namespace {

// Both painting functions turn byte offsets of the control's text into a line and an x, then add
// that line's aligned origin and vertical band to reach pixels. LineBands supplies the vertical
// part and Stops the horizontal part, each built anew per call from the same layout. The two
// functions exclude each other: the selection is painted only when the control's two selection
// ends differ, the caret only when they are equal. The input-method underlines belong to the caret
// function and follow the caret line.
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

// A control's stops, measured with the painter drawing it.
struct Stops {
    // Held by reference, so a Stops must not outlive the layout entry it was made from.
    const TextLayoutEntry& layout;
    StopMeasure measure;

    TextStop at_or_after(std::uint64_t offset) const { return with_x(stop_place_at_or_after(layout, measure.text, offset)); }
    TextStop caret(std::uint64_t offset) const { return with_x(caret_stop_place(layout, measure.text, offset)); }
    TextStop with_x(StopPlace place) const {
        // A place that cannot be measured falls back to x 0, the start of its line.
        return {place.offset, place.line, stop_x(layout, measure, place).value_or(0.0f)};
    }
};

Stops stops_of(const BlockPaint& p, const TextLayoutEntry& layout) {
    const Block& control = p.doc.blocks[std::size_t(p.block)];
    return {layout, {laid_out_text(p.doc, p.block, control), &p.painter}};
}

// The byte range [begin, end) underlined line by line at the foot of each band.
void underline_range(const BlockPaint& p, const Stops& stops, const LineBands& b, std::uint64_t begin,
                     std::uint64_t end, float width) {
    const TextLayoutEntry& layout = stops.layout;
    const Color color = color_from_style_word(p.animated.color);
    const TextStop first = stops.at_or_after(begin), last = stops.at_or_after(end);
    for (std::size_t line = first.line; line <= last.line; ++line) {
        const float from = line == first.line ? first.x : 0.0f;
        const float to = line == last.line ? last.x : layout.line_width(line);
        if (to - from <= 0) continue;
        const float origin = aligned_line_origin_x(layout, line);
        // The half pixel centres a line of width 1 on one pixel row: a band from 53 to 67 gives
        // ceil(65.5) + 0.5 = 66.5, which is the band's last row.
        const float y = std::ceil(b.top(line) + b.fpx - 1.5f) + 0.5f;
        p.painter.draw_line(color, origin + from, y, origin + to, y, width);
    }
}

} // namespace

void paint_text_selection(const BlockPaint& p, const TextLayoutEntry& layout, int text_y, TextLineSpan shown) {
    const Block& control = p.doc.blocks[std::size_t(p.block)];
    if (control.control().sel_start == control.control().sel_end) return;
    // The selection ends may come in either order, so they are sorted before use.
    const std::uint64_t start = std::min(control.control().sel_start, control.control().sel_end);
    const std::uint64_t end = std::max(control.control().sel_start, control.control().sel_end);
    const LineBands b = bands(p, layout, text_y);
    const Stops stops = stops_of(p, layout);
    const TextStop first = stops.at_or_after(start), last = stops.at_or_after(end);
    const int height = std::max(1, int(std::ceil(b.fpx)));
    // Only lines that are both selected and shown are visited. The loop still compares with the
    // selection's own first and last line, so a selection that starts above the shown lines covers
    // the first shown line from x 0.
    for (std::size_t line = std::max(first.line, shown.first); line <= std::min(last.line, shown.last); ++line) {
        const float from = line == first.line ? first.x : 0.0f;
        const float to = line == last.line ? last.x : layout.line_width(line);
        const int x = int(std::floor(aligned_line_origin_x(layout, line) + from));
        const int y = int(std::floor(b.top(line)));
        // At least one pixel wide, so an empty line inside the selection still shows a mark.
        p.painter.fill_rect(Rect{x, y, std::max(1, int(std::ceil(to - from))), height}, kSelection);
    }
}

void paint_text_caret(const BlockPaint& p, const TextLayoutEntry& layout, int text_y, const TextCaretMarks& marks) {
    const Block& control = p.doc.blocks[std::size_t(p.block)];
    if (control.control().sel_start != control.control().sel_end) return;
    if (!marks.focused || !marks.caret_visible) return;
    const LineBands b = bands(p, layout, text_y);
    const Stops stops = stops_of(p, layout);
    const TextStop caret = stops.caret(marks.caret_offset);
    const float x = aligned_line_origin_x(layout, caret.line) + caret.x;
    p.painter.draw_line(color_from_style_word(p.animated.color), x, std::floor(b.top(caret.line)) + 0.5f, x,
                        std::ceil(b.top(caret.line) + b.fpx) + 0.5f, 1);

    if (marks.marked_end <= marks.marked_begin || marks.hangul) return;
    underline_range(p, stops, b, marks.marked_begin, marks.marked_end, 1);
    // Clause offsets count from marked_begin: marked text at 10 with a clause from 2 to 5 gets the
    // thicker line from 12 to 15, over the thin one.
    if (marks.clause_end > marks.clause_begin) {
        underline_range(p, stops, b, marks.marked_begin + marks.clause_begin, marks.marked_begin + marks.clause_end,
                        2);
    }
}

} // namespace orvaneui::detail
