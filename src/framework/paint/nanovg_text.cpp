// Text measuring and drawing through NanoVG: font selection, metrics,
// single lines and wrapped, justified boxes.
#include "paint/nanovg_text.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nanovg.h>

#include "core/env_switch.hpp"
#include "core/trace_line.hpp"
#include "paint/font_registry.hpp"

namespace orvaneui::detail {

namespace {

// Measures and draws text by setting NanoVG's text state from a packed font handle and then asking
// NanoVG for bounds, row breaks and glyphs. The order matters: fallback faces are attached first,
// then the font is selected, and only then are metrics or advances read, since they come from the
// current selection. The box functions share line height, row slack and the split into unbounded
// lines or wrapped rows, so a change to one must be made in the other. Both set letter spacing on
// the shared context and put it back to 0 before returning.
constexpr int kRowBatch = 8;
// Rows break a little past the maximum width, so that a text measured at
// exactly its rounded-up width still fits on one row.
constexpr float kRowSlack = 0.75f;

// The low 16 bits of a handle are the pixel size and the high 16 the NanoVG face id: 0x0003000E is
// face 3 at 14 px.
float px_of(std::uint32_t font) { return float(font & 0xFFFFu); }

void select_font(NVGcontext* vg, std::uint32_t font) {
    nvgFontFaceId(vg, int(font >> 16));
    nvgFontSize(vg, px_of(font));
    // This makes draw_text's origin the top-left corner. draw_text_box replaces it with a baseline
    // alignment, so it must do that after selecting the font.
    nvgTextAlign(vg, NVG_ALIGN_LEFT | NVG_ALIGN_TOP);
}

FontLineMetrics selected_metrics(NVGcontext* vg, std::uint32_t font) {
    float asc = 0, desc = 0, lh = 0;
    nvgTextMetrics(vg, &asc, &desc, &lh);
    FontLineMetrics m;
    m.ascender = std::floor(asc + 0.5f);
    // NanoVG reports the descender as negative, so this negates and rounds in one step: -3.4 gives
    // 3 and -3.6 gives 4.
    m.descender = std::floor(0.5f - desc);
    // Taken from the unrounded values, so rounding the ascender and descender does not leak into
    // the gap. A line height smaller than the glyph extent gives 0.
    m.gap = std::max(0.0f, lh - (asc - desc));
    m.line_height = lh > 0 ? lh : m.ascender + m.descender + m.gap;
    // The last resort keeps the line height above zero, which nvg_line_height_ratio divides by.
    if (m.line_height <= 0) m.line_height = px_of(font) > 0 ? px_of(font) : 1.0f;
    return m;
}

float box_line_height(std::uint32_t font, float factor, const FontLineMetrics& m) {
    // The factor multiplies the pixel size, not the font's line height: 16 px at 1.5 gives 24.
    const float l = factor > 0 ? px_of(font) * factor : m.line_height;
    return std::max(1.0f, l);
}

// NanoVG's row height is a multiple of the font line height.
float nvg_line_height_ratio(float l, const FontLineMetrics& m) { return m.line_height > 0 ? l / m.line_height : 1.0f; }

// Depends on the font, size and letter spacing currently set on the context, so those must be set
// before the call. The result is the pen advance, not the width of the ink.
float advance(NVGcontext* vg, const char* b, const char* e) { return nvgTextBounds(vg, 0, 0, b, e, nullptr); }

// The range from tab to carriage return also covers newline, vertical tab and form feed. Bytes of
// multi-byte UTF-8 characters never match.
bool is_text_whitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Calls visit(begin, end) for each line cut at newline bytes; a trailing
// newline gives a final empty line.
template <typename Visit>
void for_each_line(std::string_view text, Visit&& visit) {
    const char* b = text.data();
    const char* const end = b + text.size();
    for (;;) {
        const char* nl = std::find(b, end, '\n');
        // The visit comes before the end test, so "a\n" gives "a" and then an empty line.
        visit(b, nl);
        if (nl == end) return;
        b = nl + 1;
    }
}

// Calls visit(row) for each row NanoVG breaks the text into at `width`,
// fetching a batch of rows at a time.
template <typename Visit>
void for_each_row(NVGcontext* vg, std::string_view text, float width, Visit&& visit) {
    NVGtextRow rows[kRowBatch];
    const char* b = text.data();
    const char* const end = b + text.size();
    while (b < end) {
        const int n = nvgTextBreakLines(vg, b, end, width, rows, kRowBatch);
        // Without this exit, a call that yields no rows would leave b unchanged and loop forever.
        if (n <= 0) return;
        for (int i = 0; i < n; ++i) visit(rows[i]);
        // Continues where the last row of the batch says the next one starts. Rows point into the
        // caller's text, so copies of them stay usable after the array is refilled, as long as
        // that text lives.
        b = rows[n - 1].next;
    }
}

NVGcolor to_nvg(Color c) { return nvgRGBA(c.r, c.g, c.b, c.a); }

void draw_justified(NVGcontext* vg, std::string_view text, float x, float baseline, float max_width, float l) {
    // All rows are collected first, because whether a row is stretched depends on the row after
    // it.
    std::vector<NVGtextRow> rows;
    for_each_row(vg, text, max_width + kRowSlack, [&](const NVGtextRow& r) { rows.push_back(r); });
    struct Word {
        const char* b;
        const char* e;
        float advance;
    };
    std::vector<Word> words;
    // The baseline advances in the loop header so that the rows left by `continue` still take up
    // their height.
    for (std::size_t i = 0; i < rows.size(); ++i, baseline += l) {
        const NVGtextRow& row = rows[i];
        const bool last = i + 1 == rows.size();
        // Looks at the bytes between this row's end and the next row's start. A line break there
        // ends a paragraph, and such a row, like the last one, keeps its natural spacing.
        const bool hard_break = !last && std::any_of(row.end, rows[i + 1].start,
                                                     [](char c) { return c == '\n' || c == '\r'; });
        if (last || hard_break) {
            nvgText(vg, x, baseline, row.start, row.end);
            continue;
        }
        words.clear();
        float total = 0;
        for (const char* p = row.start; p < row.end;) {
            while (p < row.end && (*p == ' ' || *p == '\t')) ++p;
            const char* w = p;
            while (p < row.end && *p != ' ' && *p != '\t') ++p;
            if (p > w) {
                words.push_back({w, p, advance(vg, w, p)});
                total += words.back().advance;
            }
        }
        if (words.empty()) continue;
        // Shares the free width among the gaps. Words of 50, 60 and 40 in a width of 200 leave
        // gaps of 25, so they start at 0, 75 and 160 and end at 200. The slack is left out, so the
        // right edge falls on max_width. A lone word stays at x.
        const float gap = words.size() > 1 ? (max_width - total) / float(words.size() - 1) : 0.0f;
        float wx = x;
        for (const Word& w : words) {
            nvgText(vg, wx, baseline, w.b, w.e);
            wx += w.advance + gap;
        }
    }
}

// Logs the numbers behind the first baseline, with at most the first 12 bytes of the text.
void trace_box(std::uint32_t font, const FontLineMetrics& m, float l, float y, float baseline,
               std::string_view text) {
    TraceLine()
        .str("[text] fs=")
        .num(int(font & 0xFFFFu))
        .str(" asc=")
        .fixed(m.ascender, 1)
        .str(" desc=")
        .fixed(m.descender, 1)
        .str(" gap=")
        .fixed(m.gap, 1)
        .str(" css_lh=")
        .fixed(l, 2)
        .str(" pos.y=")
        .fixed(y, 1)
        .str(" baseline=")
        .fixed(baseline, 1)
        .str(" '")
        .str(text.substr(0, 12))
        .str("'")
        .emit();
}

} // namespace

bool text_trace_enabled() {
    static const bool on = env_is_set("ORVANEUI_TEXT_TRACE");
    return on;
}

FontLineMetrics font_line_metrics(FontRegistry& fonts, std::uint32_t font) {
    if (font == 0) return {};
    // The selection stays on the context after the call.
    select_font(fonts.context(), font);
    return selected_metrics(fonts.context(), font);
}

int measure_text(FontRegistry& fonts, std::uint32_t font, std::string_view text) {
    // NanoVG reads a null end as "up to the NUL": an empty view must not reach it.
    if (font == 0 || text.empty()) return 0;
    // Has to come before measuring, so that glyphs found only in a fallback face count with their
    // real advance.
    fonts.ensure_cjk_fallback_fonts(text);
    NVGcontext* vg = fonts.context();
    select_font(vg, font);
    return int(std::ceil(advance(vg, text.data(), text.data() + text.size())));
}

void draw_text(FontRegistry& fonts, std::uint32_t font, Point origin, std::string_view text, Color color) {
    if (font == 0 || text.empty()) return;
    fonts.ensure_cjk_fallback_fonts(text);
    NVGcontext* vg = fonts.context();
    select_font(vg, font);
    nvgFillColor(vg, to_nvg(color));
    nvgText(vg, float(origin.x), float(origin.y), text.data(), text.data() + text.size());
}

Size measure_text_box(FontRegistry& fonts, std::uint32_t font, std::string_view text, float max_width,
                      float line_height_factor, float letter_spacing) {
    if (font == 0 || text.empty()) return {};
    fonts.ensure_cjk_fallback_fonts(text);
    NVGcontext* vg = fonts.context();
    select_font(vg, font);
    nvgTextLetterSpacing(vg, letter_spacing);
    const FontLineMetrics m = selected_metrics(vg, font);
    const float l = box_line_height(font, line_height_factor, m);
    const char* const b = text.data();
    const char* const e = b + text.size();
    Size size;
    const bool has_newline = text.find('\n') != std::string_view::npos;
    if (max_width >= kUnboundedTextWidth && !has_newline) {
        size = {int(std::ceil(advance(vg, b, e))), int(std::ceil(l))};
    } else if (max_width >= kUnboundedTextWidth) {
        float widest = 0;
        int lines = 0;
        for_each_line(text, [&](const char* lb, const char* le) {
            // Zeroed so that a line for which NanoVG writes no bounds counts as 0 wide. Empty
            // lines still add to the height.
            float bounds[4] = {0, 0, 0, 0};
            nvgTextBounds(vg, 0, 0, lb, le, bounds);
            widest = std::max(widest, bounds[2] - bounds[0]);
            ++lines;
        });
        size = {int(std::ceil(widest)), int(std::ceil(l * float(lines)))};
    } else {
        nvgTextLineHeight(vg, nvg_line_height_ratio(l, m));
        float widest = 0;
        int rows = 0;
        // Uses the same slack as draw_text_box; a different width here could break the rows
        // elsewhere than they are drawn.
        for_each_row(vg, text, max_width + kRowSlack, [&](const NVGtextRow& r) {
            widest = std::max(widest, r.width);
            ++rows;
        });
        int width = int(std::ceil(widest));
        // Text of only whitespace may produce no row width, so its plain advance is used and the
        // spaces still take up room.
        if (width == 0 && std::all_of(b, e, is_text_whitespace)) width = int(std::ceil(advance(vg, b, e)));
        // Rounds the total once, not per row: three rows of 19.2 give 58, not 60. Text that yields
        // no rows still counts as one.
        size = {width, int(std::ceil(l * float(std::max(rows, 1))))};
    }
    // Letter spacing persists on the context, and measure_text and draw_text do not set it, so a
    // leftover value would change their results.
    nvgTextLetterSpacing(vg, 0);
    return size;
}

void draw_text_box(FontRegistry& fonts, std::uint32_t font, std::string_view text, Color color, TextAlign align,
                   float x, float y, float max_width, float line_height_factor, float letter_spacing) {
    if (font == 0 || text.empty()) return;
    fonts.ensure_cjk_fallback_fonts(text);
    NVGcontext* vg = fonts.context();
    select_font(vg, font);
    nvgTextLetterSpacing(vg, letter_spacing);
    nvgFillColor(vg, to_nvg(color));
    // Justify maps to Left here; its spacing is worked out in draw_justified.
    const int horizontal = align == TextAlign::Center  ? NVG_ALIGN_CENTER
                           : align == TextAlign::Right ? NVG_ALIGN_RIGHT
                                                       : NVG_ALIGN_LEFT;
    nvgTextAlign(vg, horizontal | NVG_ALIGN_BASELINE);
    const FontLineMetrics m = selected_metrics(vg, font);
    const float l = box_line_height(font, line_height_factor, m);
    // Splits the spare row height evenly above and below the glyphs. With y 100, ascender 15,
    // descender 4 and l 24, the spare 5 gives a baseline of 117.5. A row shorter than the glyphs
    // makes the share negative, so they stick out equally on both sides.
    float baseline = y + m.ascender + (l - (m.ascender + m.descender)) * 0.5f;
    if (text_trace_enabled()) trace_box(font, m, l, y, baseline, text);

    const bool unbounded = max_width >= kUnboundedTextWidth;
    // Tested before Justify, since lines without a maximum width have nothing to be stretched to.
    if (unbounded && text.find('\n') != std::string_view::npos) {
        for_each_line(text, [&](const char* lb, const char* le) {
            nvgText(vg, x, baseline, lb, le);
            baseline += l;
        });
    } else if (align == TextAlign::Justify) {
        draw_justified(vg, text, x, baseline, max_width, l);
    } else {
        // nvgTextBox steps its rows by the font's line height times this ratio: a row height of 24
        // over a line height of 20 gives 1.2. draw_justified steps by l itself and does not need
        // it.
        nvgTextLineHeight(vg, nvg_line_height_ratio(l, m));
        nvgTextBox(vg, x, baseline, max_width + kRowSlack, text.data(), text.data() + text.size());
    }
    nvgTextLetterSpacing(vg, 0);
}

} // namespace orvaneui::detail
