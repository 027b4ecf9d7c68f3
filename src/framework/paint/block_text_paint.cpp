// A block's text in the content phase: where it starts (flex centring,
// input nudge, select inset, text-indent, lone centred pieces of a run, the
// text-control box), whether it wraps and how wide, the control clips, the
// text itself and its decorations.
#include "paint/content_paint.hpp"
#include "paint/drawing_state.hpp"

#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "css/compute/box_edges.hpp"
#include "layout/text_control_geometry.hpp"
#include "layout/text_wrap_width.hpp"

#include <string_view>

#include <algorithm>
#include <cmath>

namespace orvaneui::detail {

namespace {

constexpr float kUnbounded = 1000000.0f;
using Display = ComputedStyle::Display;
using WhiteSpace = ComputedStyle::WhiteSpace;
using AlignItems = ComputedStyle::AlignItems;

struct Edges {
    int top = 0, right = 0, bottom = 0, left = 0;
};

// Border plus padding on each side (negative paddings read as 0).
Edges content_edges(const ComputedStyle& c) {
    return {border_px(c, BoxSide::Top) + std::max<int>(0, c.padding_top),
            border_px(c, BoxSide::Right) + std::max<int>(0, c.padding_right),
            border_px(c, BoxSide::Bottom) + std::max<int>(0, c.padding_bottom),
            border_px(c, BoxSide::Left) + std::max<int>(0, c.padding_left)};
}

float fraction(float v) { return v - std::floor(v); }

// Where and how the text is drawn; x and y stay whole, the fractions of the
// float layout rectangle ride along.
struct TextPlacement {
    std::uint32_t font = 0;
    FontMetrics metrics;
    float line_height = 0; // px
    float factor = 0;      // for draw_text_box
    float spacing = 0;
    int x = 0, y = 0;
    float fx = 0, fy = 0;
    float width = 0; // available width A
    TextAlign align = TextAlign::Left;
    bool unwrapped = false;
    float max_width = 0;
    std::uint8_t clips = 0; // clips pushed for a textarea or select
};

// Line height in px: the style's, else the font's, else 1.32 em.
float line_height_px(const ComputedStyle& c, const FontMetrics& m) {
    const float f = font_px(c);
    if (c.line_height > 0) return f * float(c.line_height) / 100.0f;
    if (c.line_height < 0 && c.font_size != 0) return f * (float(-c.line_height) / float(c.font_size));
    return m.line_height > 0 ? m.line_height : f * 1.32f;
}

bool has_line_break(const std::string& text) { return text.find_first_of("\n\r") != std::string::npos; }

float text_width(Painter& painter, const TextPlacement& t, const std::string& text) {
    if (t.spacing != 0) return float(painter.measure_text_box(t.font, text, kUnbounded, t.factor, t.spacing).width);
    return float(painter.measure_text(t.font, text));
}

// A one-line flex box moves its text down by its free height for
// align-items end, by half of it for centre.
void align_in_flex_box(const BlockPaint& p, const Edges& e, TextPlacement& t) {
    const ComputedStyle& c = p.computed;
    const float free = float(p.box.h - e.top - e.bottom) - t.line_height;
    if (free <= 0) return;
    float shift = 0;
    if (c.align_items == AlignItems::End) shift = free;
    if (c.align_items == AlignItems::Center) shift = free / 2;
    const int whole = int(shift);
    t.y += whole;
    t.fy += shift - float(whole);
}

// text-indent belongs to a whole block's first line: a piece of an anonymous
// run takes it only when it is the run's first piece.
void apply_text_indent(const BlockPaint& p, const Block& b, TextPlacement& t) {
    const ComputedStyle& c = p.computed;
    if (c.text_indent == 0) return;
    if (b.parent >= 0 && p.doc.blocks[std::size_t(b.parent)].anonymous_run &&
        drawing_state(p.doc).paint_first_child[std::size_t(b.parent)] != p.block) {
        return;
    }
    const int indent =
        c.text_indent_percent != 0 ? int(std::lround(double(c.text_indent) * t.width / 10000.0)) : c.text_indent;
    t.x += indent;
    t.width = std::max(1.0f, t.width - float(indent));
}

// A lone aligned piece of an anonymous run aligns across its first real
// ancestor's content box when that is wider (or when justified).
void widen_lone_piece(const BlockPaint& p, const Block& b, TextPlacement& t) {
    const ComputedStyle::TextAlign align = p.computed.text_align;
    if (b.parent < 0 || b.anonymous_run || align == ComputedStyle::TextAlign::Left) return;
    const std::vector<Block>& blocks = p.doc.blocks;
    if (!blocks[std::size_t(b.parent)].anonymous_run) return;
    if (drawing_state(p.doc).paint_child_count[std::size_t(b.parent)] >= 2) return;
    int a = b.parent;
    while (a >= 0 && blocks[std::size_t(a)].anonymous_run) a = blocks[std::size_t(a)].parent;
    if (a < 0) return;
    const Block& ancestor = blocks[std::size_t(a)];
    const Edges e = content_edges(p.doc.styles.style_store.computed(ancestor.element));
    const Rect& box = block_rect(p.doc, std::size_t(a));
    const float content = float(box.w - e.left - e.right);
    if (content > t.width + 1 || align == ComputedStyle::TextAlign::Justify) {
        t.x = box.x + e.left;
        t.width = content;
    }
}

// A textarea's text stays inside its padding box (and the block's clip).
Rect padding_box_clip(const BlockPaint& p) {
    const Rect r = padding_box(p.box, p.computed);
    return p.clipped ? clip_intersection(r, p.clip) : r;
}

void align_by_hand(TextPlacement& t, float measured) {
    if (t.align == TextAlign::Center) t.x += int(std::lround((t.width - measured) / 2));
    if (t.align == TextAlign::Right) t.x += int(std::lround(t.width - measured));
    t.align = TextAlign::Left;
}

// Whether the text wraps, aligning unwrapped centred or right text by hand,
// and the maximum width it is drawn with. The text is measured only when
// the answer depends on its width.
void settle_wrapping(const BlockPaint& p, const Block& b, const std::string& text, Painter& painter,
                     TextPlacement& t) {
    const WhiteSpace ws = p.computed.white_space;
    const bool select = b.tag == "select";
    const bool run_piece = b.parent >= 0 && p.doc.blocks[std::size_t(b.parent)].anonymous_run &&
                           drawing_state(p.doc).paint_child_count[std::size_t(b.parent)] >= 2;
    const bool aligned = t.align == TextAlign::Center || t.align == TextAlign::Right;
    if (ws == WhiteSpace::Pre || ws == WhiteSpace::Nowrap) {
        t.unwrapped = true;
        if (aligned) align_by_hand(t, text_width(painter, t, text));
    } else if (b.text_entry) {
        t.unwrapped = false;
    } else if (select || run_piece) {
        t.unwrapped = select && text_width(painter, t, text) > t.width + 4;
    } else if (aligned && !has_line_break(text)) {
        const float measured = text_width(painter, t, text);
        if (measured <= t.width + 4) {
            align_by_hand(t, measured);
            t.unwrapped = true;
        }
    }
    if (t.unwrapped) {
        t.max_width = kUnbounded;
    } else if (b.text_entry || select || t.align != TextAlign::Left) {
        t.max_width = t.width;
    } else {
        // The width layout measured the text at: the content width of the
        // unrounded box.
        t.max_width = text_wrap_width(t.width + (block_rectf(p.doc, b).w - float(block_rect(p.doc, b).w)));
    }
}

// Underline, overline and line-through across the first line.
void paint_decorations(const BlockPaint& p, const std::string& text, const TextPlacement& t) {
    const std::uint8_t lines = p.computed.text_decoration_line;
    if (lines == 0) return;
    const float thickness = std::max(1.0f, font_px(p.computed) * 0.0625f);
    const std::uint32_t word =
        p.animated.text_decoration_color != 0 ? p.animated.text_decoration_color : p.animated.color;
    const Color color = color_from_style_word(word);
    const float x = float(t.x) + t.fx;
    const float width = float(std::max(1, p.painter.measure_text(t.font, text)));
    const float top = float(t.y) + t.fy + (t.line_height - t.metrics.line_height) / 2;
    auto line = [&](float y) { p.painter.draw_line(color, x, y, x + width, y, thickness); };
    if ((lines & 1) != 0) line(top + t.metrics.ascender + 1.5f * thickness);
    if ((lines & 2) != 0) line(top + thickness / 2);
    if ((lines & 4) != 0) line(top + 0.55f * t.metrics.ascender);
}

// The control's line layout as painting reads it: the current one when it
// fits the text and geometry (found without hashing the text), else one
// built or brought up to date now.
const TextLayoutEntry& painted_layout(const BlockPaint& p, const Block& b, const TextControlGeometry& g) {
    const TextLayoutEntry* found = find_text_layout_entry(p.doc, p.block);
    if (found != nullptr && found->text_size == laid_out_text(p.doc, p.block, b).size() && found->width == g.width &&
        found->nowrap == g.nowrap && found->measure.font == g.font && found->origin_x == g.x &&
        found->align == g.align) {
        return *found;
    }
    return ensure_text_layout_entry(p.doc, p.block, g, b, p.painter);
}

// The lines of a textarea that meet its clip, with a line to spare on each
// side for glyphs that reach past their line box.
TextLineSpan lines_in_clip(const TextLayoutEntry& layout, const TextPlacement& t, const Rect& clip) {
    const std::size_t count = layout.line_count();
    const double top = double(t.y) + double(t.fy);
    const double lh = std::max(1.0f, t.line_height);
    const double first = std::floor((double(clip.y) - top) / lh) - 1;
    const double last = std::floor((double(clip.y) + double(clip.h) - top) / lh) + 1;
    if (count == 0 || last < 0 || first >= double(count)) return {1, 0};
    return {std::size_t(std::max(0.0, first)), std::size_t(std::min(last, double(count - 1)))};
}

} // namespace

void paint_block_text(const BlockPaint& p) {
    const Block& b = p.doc.blocks[std::size_t(p.block)];
    if (b.text.empty() && !b.text_entry) return;
    const ComputedStyle& c = p.computed;
    Painter& painter = p.painter;
    const std::string& text = b.text;

    TextPlacement t;
    t.font = painter.resolve_font(p.doc.styles.style_store.font_family_of(c.font_family), int(font_px(c)),
                                  c.font_weight, c.font_style != ComputedStyle::FontStyle::Normal);
    t.metrics = painter.font_metrics(t.font);
    t.line_height = line_height_px(c, t.metrics);
    t.factor = text_line_height_factor(c);
    t.spacing = float(c.letter_spacing) / 100.0f;
    const Edges e = content_edges(c);
    t.x = p.box.x + e.left;
    t.y = p.box.y + e.top;
    const RectF& exact = block_rectf(p.doc, std::size_t(p.block));
    t.fx = fraction(exact.x);
    t.fy = fraction(exact.y);
    t.width = float(p.box.w - e.left - e.right);
    t.align = static_cast<TextAlign>(c.text_align);

    // Asked only of the blocks the answer matters to: it walks the ancestors.
    auto in_textarea = [&] { return nearest_block_with_tag(p.doc.blocks, p.block, "textarea") >= 0; };
    if ((c.display == Display::Flex || c.display == Display::InlineFlex) && !has_line_break(text) && !in_textarea()) {
        align_in_flex_box(p, e, t);
    }
    const std::string& type = b.control().input_type;
    if (b.tag == "input" && type != "radio" && type != "checkbox" && !in_textarea()) {
        t.y += std::min(1, border_px(c, BoxSide::Top));
    }
    if (b.tag == "select" && !block_has_class(b, "form-select")) {
        t.x += 5;
        t.width = std::max(1.0f, t.width - 5);
    }
    apply_text_indent(p, b, t);
    widen_lone_piece(p, b, t);
    TextControlGeometry geometry;
    Rect text_clip{};
    if (b.text_entry) {
        geometry = text_control_geometry(p.doc, p.block, painter);
        t.x = geometry.x;
        t.y = geometry.y;
        t.width = geometry.width;
        t.align = static_cast<TextAlign>(geometry.align);
        if (b.tag == "textarea") {
            text_clip = padding_box_clip(p);
            painter.push_clip(text_clip);
            ++t.clips;
        }
    }
    if (b.tag == "select") {
        const int top = border_px(c, BoxSide::Top), bottom = border_px(c, BoxSide::Bottom);
        painter.push_clip(Rect{t.x, p.box.y + top, std::max(1, int(std::floor(t.width))),
                               std::max(1, p.box.h - top - bottom)});
        ++t.clips;
    }
    settle_wrapping(p, b, text, painter, t);

    // A control's marks come from its line layout, looked up only when it
    // has any to show. A textarea's value paints only the lines that meet
    // its clip, from the line layout too: every line of a long value would
    // cost glyphs and display-list bytes on every frame.
    const TextLayoutEntry* layout = nullptr;
    TextCaretMarks marks;
    const bool textarea_value = b.text_entry && b.tag == "textarea" && !b.placeholder_shown;
    if (b.text_entry) {
        marks = p.doc.extensions.caret_marks(p.doc, p.block, b);
        if (b.control().sel_start != b.control().sel_end || marks.focused || textarea_value) {
            layout = &painted_layout(p, b, geometry);
        }
    }
    TextLineSpan shown{0, layout != nullptr ? layout->line_count() - 1 : 0};
    if (textarea_value && layout->text_size == text.size()) shown = lines_in_clip(*layout, t, text_clip);
    if (layout != nullptr) paint_text_selection(p, *layout, t.y, shown);
    const Color color = color_from_style_word(p.animated.color);
    if (layout == nullptr || (shown.first == 0 && shown.last + 1 == layout->line_count())) {
        painter.draw_text_box(t.font, text, color, t.align, float(t.x) + t.fx, float(t.y) + t.fy, t.max_width,
                              t.factor, t.spacing);
    } else if (shown.first <= shown.last) {
        // The shown lines from the first one's start: breaking them again
        // there gives the same lines.
        const std::uint64_t begin = layout->lines[shown.first].begin, end = layout->lines[shown.last].end;
        painter.draw_text_box(t.font, std::string_view(text).substr(begin, end - begin), color, t.align,
                              float(t.x) + t.fx, float(t.y) + t.fy + float(shown.first) * t.line_height,
                              t.max_width, t.factor, t.spacing);
    }
    if (layout != nullptr) paint_text_caret(p, *layout, t.y, marks);
    paint_decorations(p, text, t);
    for (; t.clips > 0; --t.clips) painter.pop_clip();
}

} // namespace orvaneui::detail
