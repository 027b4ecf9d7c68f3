// Line breaking and caret stops of text-control layouts.
#include "document/layout/text_line_layout.hpp"

#include "core/utf8_boundaries.hpp"
#include "orvaneui/painter.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace orvaneui::detail {

// --- break tables ---------------------------------------------------------------------

namespace {

// Looked up by binary search, so new code points must go in at their ascending place. The array
// size must match too: a larger one would add zeros at the end and break the order.
constexpr std::array<std::uint32_t, 46> kNoLineStart = {
    0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B,
    0x303B, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1,
    0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB,
    0x30FC, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D};

constexpr std::array<std::uint32_t, 15> kNoLineEnd = {'(',    '[',    '{',    0x3008, 0x300A, 0x300C, 0x300E, 0x3010,
                                                      0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B};

} // namespace

// Characters that allow a line break in front of them without any space; break_lines tests the
// character that follows the current one.
bool cjk_break_character(std::uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7FF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool no_line_start_character(std::uint32_t cp) {
    return std::binary_search(kNoLineStart.begin(), kNoLineStart.end(), cp);
}

bool no_line_end_character(std::uint32_t cp) { return std::binary_search(kNoLineEnd.begin(), kNoLineEnd.end(), cp); }

// --- measuring --------------------------------------------------------------------------

namespace {

constexpr float kUnbounded = 1000000.0f;

// Keeps a view of the text and references to style and painter, so all three must outlive it.
class RangeMeasure {
public:
    RangeMeasure(std::string_view text, const TextMeasureStyle& style, Painter& painter)
        : text_(text), style_(style), painter_(painter) {}

    std::string_view text() const { return text_; }

    // Width of the display form of [from, to).
    float width(std::size_t from, std::size_t to) {
        if (to <= from) return 0;
        std::string_view piece = text_.substr(from, to - from);
        if (style_.password) {
            scratch_.clear();
            for (char c : piece) {
                // One bullet for each lead byte, so a character of three bytes still shows as one
                // bullet.
                if (!utf8_continuation_byte(c)) scratch_ += "\xE2\x80\xA2";
            }
            // The piece now points into scratch_, which the next call overwrites.
            piece = scratch_;
        }
        if (style_.letter_spacing != 0) {
            return float(painter_.measure_text_box(style_.font, piece, kUnbounded, style_.line_height_factor,
                                                   style_.letter_spacing)
                             .width);
        }
        return float(painter_.measure_text(style_.font, piece));
    }

private:
    std::string_view text_;
    const TextMeasureStyle& style_;
    Painter& painter_;
    std::string scratch_;
};

// Widths of [start, p) for p ascending: whole chunks are measured once and
// summed, so each query measures at most one chunk.
class LinePrefix {
public:
    explicit LinePrefix(RangeMeasure& measure) : measure_(measure) {}

    void restart(std::size_t start) {
        start_ = base_ = start;
        base_width_ = 0;
    }

    float width_to(std::size_t p) {
        // Queries may go backwards; the sum then starts over from the line's start, which is
        // correct but costs the chunks again.
        if (p < base_) restart(start_);
        const std::string_view text = measure_.text();
        while (p - base_ > kMeasureChunkBytes) {
            std::size_t next = snap_utf8_boundary(text, base_ + kMeasureChunkBytes);
            // Should snapping give no progress, one whole character is taken, so that the loop
            // always moves on.
            if (next <= base_) next = next_utf8_boundary(text, base_);
            base_width_ += measure_.width(base_, next);
            base_ = next;
        }
        return base_width_ + measure_.width(base_, p);
    }

private:
    RangeMeasure& measure_;
    std::size_t start_ = 0;
    std::size_t base_ = 0;
    float base_width_ = 0;
};

// A half-open byte range. Newlines, and the spaces dropped at a wrap, belong to no line.
struct LineRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

bool space_or_tab(char c) { return c == ' ' || c == '\t'; }

std::size_t skip_spaces(std::string_view text, std::size_t p) {
    while (p < text.size() && space_or_tab(text[p])) ++p;
    return p;
}

// s is the start of the current line and p the character being tried. b is where the line would
// end at the last break opportunity, and r where the next line would resume. With room for four
// characters, "ab cd" overflows at "d" with b = 2 and r = 3, giving the lines "ab" and "cd".
std::vector<LineRange> break_lines(std::string_view text, float max_width, bool nowrap, LinePrefix& prefix) {
    std::vector<LineRange> lines;
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t s = 0, p = 0, b = kNone, r = 0;
    prefix.restart(0);
    const auto start_line = [&](std::size_t at) {
        s = p = at;
        b = kNone;
        prefix.restart(at);
    };
    for (;;) {
        // Runs for the empty text as well, and after a final newline, so both end with an empty
        // line on which a caret can stand.
        if (p >= text.size()) {
            lines.push_back({s, text.size()});
            return lines;
        }
        if (text[p] == '\n') {
            lines.push_back({s, p});
            start_line(p + 1);
            continue;
        }
        const std::size_t next = next_utf8_boundary(text, p);
        // p > s lets each line take at least one character however narrow the width is; without it
        // the loop would never advance.
        if (!nowrap && p > s && prefix.width_to(next) > max_width) {
            // A break at the line's very start, as from a leading space, would give an empty line
            // and is not used.
            if (b != kNone && b > s) {
                lines.push_back({s, b});
                start_line(skip_spaces(text, r));
            } else {
                // A word with no break opportunity is cut in front of the character that
                // overflows.
                lines.push_back({s, p});
                start_line(p);
            }
            continue;
        }
        if (space_or_tab(text[p])) {
            // The line ends before the space and the next resumes after it, so the space takes no
            // width on either.
            b = p;
            r = next;
        } else if (next < text.size()) {
            const std::uint32_t following = utf8_decode(text, next);
            if (cjk_break_character(following) && !no_line_start_character(following) &&
                !no_line_end_character(utf8_decode(text, p))) {
                // Nothing is dropped between two such characters, so the line's end and the next
                // one's start coincide.
                b = r = next;
            }
        }
        p = next;
    }
}

// Where a wrap drops no character, one offset is both the end of a line and the start of the next;
// the later call wins, so the caret shows on the new line. This also keeps the offsets strictly
// ascending, as the binary search in caret_stop_index needs.
void add_stop(TextLayoutEntry& entry, std::uint64_t offset, float x, std::uint16_t line) {
    if (!entry.stop_offsets.empty() && entry.stop_offsets.back() == offset) {
        entry.stop_x.back() = x;
        entry.stop_lines.back() = line;
        return;
    }
    entry.stop_offsets.push_back(offset);
    entry.stop_x.push_back(x);
    entry.stop_lines.push_back(line);
}

} // namespace

// --- lines and stops --------------------------------------------------------------------

void build_text_lines(TextLayoutEntry& entry, std::string_view text, const TextControlGeometry& geometry,
                      const TextMeasureStyle& style, Painter& painter) {
    entry.stop_offsets.clear();
    entry.stop_x.clear();
    entry.stop_lines.clear();
    entry.line_widths.clear();
    RangeMeasure measure(text, style, painter);
    LinePrefix prefix(measure);
    const std::vector<LineRange> lines = break_lines(text, geometry.width, geometry.nowrap, prefix);
    entry.line_widths.reserve(lines.size());
    // Offsets are distinct and run from 0 to the text's size, so this is the most there can be.
    entry.stop_offsets.reserve(text.size() + 1);
    entry.stop_x.reserve(text.size() + 1);
    entry.stop_lines.reserve(text.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineRange line = lines[i];
        // Stops hold the line number in 16 bits; lines past 65535 share the last number.
        const auto index = static_cast<std::uint16_t>(std::min<std::size_t>(i, 65535));
        prefix.restart(line.begin);
        // Set apart from the loop so that an empty line has a stop too.
        add_stop(entry, line.begin, 0, index);
        for (std::size_t p = next_utf8_boundary(text, line.begin); p <= line.end && p > line.begin;
             p = next_utf8_boundary(text, p)) {
            add_stop(entry, p, prefix.width_to(p), index);
            // Leaves before asking for a boundary past the line's end, which at the end of the
            // text could return the same p again.
            if (p == line.end) break;
        }
        entry.line_widths.push_back(line.end > line.begin ? prefix.width_to(line.end) : 0);
    }
}

} // namespace orvaneui::detail
