// The pieces of a block's content phase, in the order paint_block_content
// calls them: the grip texture, the text, then the control glyphs. Each
// paints only when its block qualifies and leaves the painter's stacks as it
// found them.
#pragma once

#include "document/extension.hpp"
#include "document/text_layout_entry.hpp"
#include "paint/block_paint.hpp"

namespace orvaneui::detail {

// The dotted 5 x 4 tile texture of a "tvr-grip" block, one pixel per rectangle.
void paint_grip_texture(const BlockPaint& paint);
// The block's text with its placement rules, control clip and decorations;
// a text control's selection, caret and composition marks come with it.
void paint_block_text(const BlockPaint& paint);
// Lines [first, last] of a text control's layout; empty when first > last.
struct TextLineSpan {
    std::size_t first = 0;
    std::size_t last = 0;
};

// A text control's selection highlight, one rectangle per line of `shown`,
// painted before its text; `text_y` is the control's whole text origin.
void paint_text_selection(const BlockPaint& paint, const TextLayoutEntry& layout, int text_y, TextLineSpan shown);
// The focused control's caret line and composition underlines, painted
// after its text while the caret is in its visible phase.
void paint_text_caret(const BlockPaint& paint, const TextLayoutEntry& layout, int text_y, const TextCaretMarks& marks);

// Select chevron, native check box, radio and switch marks, knob ring and
// cap, framework check mark, colour swatch, textarea grip, range track.
void paint_control_glyphs(const BlockPaint& paint);

// Style font size with 0 read as 16.
inline float font_px(const ComputedStyle& c) { return c.font_size != 0 ? float(c.font_size) : 16.0f; }
// The line-height factor draw_text_box takes: 0 for normal.
inline float text_line_height_factor(const ComputedStyle& c) {
    if (c.line_height > 0) return float(c.line_height) / 100.0f;
    if (c.line_height < 0 && c.font_size != 0) return float(-c.line_height) / float(c.font_size);
    return 0;
}

} // namespace orvaneui::detail
