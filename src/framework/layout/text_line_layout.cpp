// Line breaking of text-control layouts and the width measure it shares with the
// caret stops.
#include "layout/text_line_layout.hpp"

#include "core/utf8_boundaries.hpp"
#include "orvaneui/painter.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace orvaneui::detail {

// --- break tables ---------------------------------------------------------------------

namespace {

constexpr std::array<std::uint32_t, 46> kNoLineStart = {
    0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B,
    0x303B, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1,
    0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB,
    0x30FC, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D};

constexpr std::array<std::uint32_t, 15> kNoLineEnd = {'(',    '[',    '{',    0x3008, 0x300A, 0x300C, 0x300E, 0x3010,
                                                      0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B};

} // namespace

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

} // namespace

float LineWidths::measure(std::uint64_t from, std::uint64_t to) {
    if (to <= from) return 0;
    std::string_view piece = text_.substr(from, to - from);
    if (style_.password) {
        scratch_.clear();
        for (char c : piece) {
            if (!utf8_continuation_byte(c)) scratch_ += "\xE2\x80\xA2";
        }
        piece = scratch_;
    }
    if (style_.letter_spacing != 0) {
        return float(
            painter_.measure_text_box(style_.font, piece, kUnbounded, style_.line_height_factor, style_.letter_spacing)
                .width);
    }
    return float(painter_.measure_text(style_.font, piece));
}

void LineWidths::restart(std::uint64_t begin) {
    bases_.assign(1, begin);
    widths_.assign(1, 0.0f);
}

void LineWidths::restart(const TextLayoutEntry::LineChunks& chunks) {
    bases_ = chunks.bases;
    widths_ = chunks.widths;
}

std::uint64_t LineWidths::chunk_end(std::uint64_t base) const {
    const std::uint64_t end = snap_utf8_boundary(text_, base + kMeasureChunkBytes);
    return end > base ? end : next_utf8_boundary(text_, base);
}

float LineWidths::width_to(std::uint64_t p) {
    if (p <= bases_.front()) return 0;
    while (bases_.back() < p) {
        const std::uint64_t end = chunk_end(bases_.back());
        if (end >= p) break;
        widths_.push_back(widths_.back() + measure(bases_.back(), end));
        bases_.push_back(end);
    }
    // The chunk holding p: the last base before it.
    const std::size_t k = std::size_t(std::lower_bound(bases_.begin(), bases_.end(), p) - bases_.begin()) - 1;
    if (k + 1 < bases_.size() && bases_[k + 1] == p) return widths_[k + 1];
    return widths_[k] + measure(bases_[k], p);
}

// --- breaking ---------------------------------------------------------------------------

namespace {

bool space_or_tab(char c) { return c == ' ' || c == '\t'; }

// Past the spaces and tabs from the boundary p, a character at a time (a
// stray continuation byte after one belongs to it), to a boundary.
std::uint64_t skip_spaces(std::string_view text, std::uint64_t p) {
    while (p < text.size() && space_or_tab(text[p])) p = next_utf8_boundary(text, p);
    return p;
}

// How far past what a line read its reach lies: a decoded character ahead.
constexpr std::uint64_t kReachSlack = 4;

struct BrokenLine {
    TextLine line;
    std::uint64_t next = 0; // where the following line begins
    bool last = false;      // the line ends the text
};

// Breaks one line at a time. A line from S runs to the first line feed or
// the end of the text, unless (without nowrap) the width of [S, next
// boundary after P) exceeds the box for some P > S: then it breaks at the
// last break opportunity B > S seen before the first such P (the next line
// starting at the resume position R with spaces and tabs skipped), else
// before P.
class LineBreaker {
public:
    LineBreaker(std::string_view text, const TextControlGeometry& geometry, const TextMeasureStyle& style,
                Painter& painter)
        : text_(text), max_(geometry.width), nowrap_(geometry.nowrap), widths_(text, style, painter) {}

    BrokenLine line_from(std::uint64_t s) {
        widths_.restart(s);
        // A line keeps its first character: the first overflow to heed is
        // at the end of the second, if there is one.
        const std::uint64_t second = next_utf8_boundary(text_, s);
        const std::uint64_t first_candidate =
            second < text_.size() ? next_utf8_boundary(text_, second) : ~std::uint64_t(0);
        for (std::uint64_t base = s;;) {
            const std::uint64_t chunk = widths_.chunk_end(base);
            const char* feed = static_cast<const char*>(std::memchr(text_.data() + base, '\n', chunk - base));
            const std::uint64_t hi = feed != nullptr ? std::uint64_t(feed - text_.data()) : chunk;
            // Finding the chunk's end looked at the byte a chunk past its base.
            const std::uint64_t read =
                std::max<std::uint64_t>(hi, std::min<std::uint64_t>(base + kMeasureChunkBytes, text_.size()));
            const float width = widths_.width_to(hi);
            if (!nowrap_ && width > max_ && hi >= first_candidate) {
                return soft_break(s, std::max(first_overflow(base, hi), first_candidate), read);
            }
            if (feed != nullptr || hi == text_.size()) {
                BrokenLine b;
                b.line = {s, hi, 0, width};
                b.last = feed == nullptr;
                b.next = b.last ? hi : next_utf8_boundary(text_, hi);
                b.line.reach = std::max(read, b.next) + kReachSlack;
                return b;
            }
            base = chunk;
        }
    }

private:
    // The first boundary q in (base, hi] whose width exceeds the box, given
    // that the width at hi does: interpolation and halving in turn.
    std::uint64_t first_overflow(std::uint64_t base, std::uint64_t hi) {
        std::uint64_t lo = base;
        float lo_width = widths_.width_to(lo);
        if (lo_width > max_) return next_utf8_boundary(text_, lo);
        float hi_width = widths_.width_to(hi);
        for (bool halve = false;; halve = !halve) {
            const std::uint64_t after_lo = next_utf8_boundary(text_, lo);
            if (after_lo >= hi) return hi;
            std::uint64_t guess = lo + (hi - lo) / 2;
            if (!halve && hi_width > lo_width) {
                guess = lo + std::uint64_t(double(hi - lo) * double(max_ - lo_width) / double(hi_width - lo_width));
            }
            std::uint64_t mid = snap_utf8_boundary(text_, guess);
            if (mid <= lo) mid = after_lo;
            if (mid >= hi) mid = previous_utf8_boundary(text_, hi);
            if (mid <= lo) return hi;
            const float w = widths_.width_to(mid);
            if (w > max_) {
                hi = mid;
                hi_width = w;
            } else {
                lo = mid;
                lo_width = w;
            }
        }
    }

    // The line from s whose first overflowing boundary is q; `read` is how
    // far measuring looked.
    BrokenLine soft_break(std::uint64_t s, std::uint64_t q, std::uint64_t read) {
        const std::uint64_t p_star = previous_utf8_boundary(text_, q);
        constexpr std::uint64_t kNone = ~std::uint64_t(0);
        std::uint64_t b = kNone, r = 0;
        for (std::uint64_t p = s; p < p_star;) {
            const std::uint64_t next = next_utf8_boundary(text_, p);
            if (space_or_tab(text_[p])) {
                b = p;
                r = next;
            } else if (next < text_.size()) {
                const std::uint32_t following = utf8_decode(text_, next);
                if (cjk_break_character(following) && !no_line_start_character(following) &&
                    !no_line_end_character(utf8_decode(text_, p))) {
                    b = r = next;
                }
            }
            p = next;
        }
        BrokenLine line;
        if (b != kNone && b > s) {
            line.line = {s, b, 0, widths_.width_to(b)};
            line.next = skip_spaces(text_, r);
        } else {
            line.line = {s, p_star, 0, widths_.width_to(p_star)};
            line.next = p_star;
        }
        line.line.reach = std::max(read, line.next) + kReachSlack;
        return line;
    }

    std::string_view text_;
    float max_;
    bool nowrap_;
    LineWidths widths_;
};

// After an update replaced the old lines [first, resume) with others that
// end where the old line `resume` (now `moved_to`) begins: what was measured
// of the lines before stays, of the lines after moves with them, of the
// replaced ones goes.
void keep_measures(const TextLayoutEntry& e, std::size_t first, std::size_t resume, std::size_t moved_to,
                   std::uint64_t old_size, std::uint64_t new_size) {
    const auto move_offset = [&](std::uint64_t o) { return o - old_size + new_size; };
    // The line a measure now belongs to, or none.
    const auto place = [&](std::size_t line, std::size_t& to) {
        if (line < first) {
            to = line;
            return true;
        }
        if (line < resume) return false;
        to = line - resume + moved_to;
        return true;
    };
    std::erase_if(e.measured_stops, [&](TextStop& s) {
        if (!place(s.line, s.line)) return true;
        if (s.line >= moved_to) s.offset = move_offset(s.offset);
        return false;
    });
    std::erase_if(e.measured_lines, [&](TextLayoutEntry::LineChunks& c) {
        if (!place(c.line, c.line)) return true;
        if (c.line >= moved_to) {
            for (std::uint64_t& b : c.bases) b = move_offset(b);
        }
        return false;
    });
    std::erase_if(e.visible_stops, [&](TextLayoutEntry::LineStops& v) {
        if (!place(v.line, v.line)) return true;
        if (v.line >= moved_to) {
            for (std::uint64_t& o : v.offsets) o = move_offset(o);
        }
        return false;
    });
}

// Appends a line, keeping reach ascending.
void push_line(std::vector<TextLine>& lines, TextLine line) {
    if (!lines.empty()) line.reach = std::max(line.reach, lines.back().reach);
    lines.push_back(line);
}

} // namespace

void build_text_lines(TextLayoutEntry& entry, std::string_view text, const TextControlGeometry& geometry,
                      const TextMeasureStyle& style, Painter& painter) {
    entry.lines.clear();
    entry.forget_measures();
    entry.text_size = text.size();
    LineBreaker breaker(text, geometry, style, painter);
    for (std::uint64_t s = 0;;) {
        const BrokenLine b = breaker.line_from(s);
        push_line(entry.lines, b.line);
        if (b.last) break;
        s = b.next;
    }
    entry.lines.shrink_to_fit();
}

void update_text_lines(TextLayoutEntry& entry, std::string_view text, std::uint64_t head, std::uint64_t tail,
                       const TextControlGeometry& geometry, const TextMeasureStyle& style, Painter& painter) {
    const std::uint64_t old_size = entry.text_size, new_size = text.size();
    if (entry.lines.empty() || head + tail > std::min(old_size, new_size)) {
        build_text_lines(entry, text, geometry, style, painter);
        return;
    }
    std::vector<TextLine>& lines = entry.lines;
    // Lines before the first whose breaking read a changed byte stay.
    const std::size_t first = std::size_t(
        std::partition_point(lines.begin(), lines.end(), [&](const TextLine& l) { return l.reach <= head; }) -
        lines.begin());
    if (first == lines.size()) {
        build_text_lines(entry, text, geometry, style, painter);
        return;
    }
    std::vector<TextLine> fresh;
    if (first > 0) fresh.push_back(lines[first - 1]); // for the running reach, dropped below
    const std::uint64_t tail_start = new_size - tail;
    std::size_t resume = lines.size(); // the first old line kept after the new ones
    LineBreaker breaker(text, geometry, style, painter);
    for (std::uint64_t s = lines[first].begin;;) {
        const BrokenLine b = breaker.line_from(s);
        if (s >= tail_start) {
            // In the unchanged tail an old line starting here breaks as
            // before, and so do the ones after it; their running reach holds
            // once this line's does (an old line before may have reached
            // further than the new ones do, or not as far).
            const std::uint64_t old_s = s - new_size + old_size;
            const auto found = std::lower_bound(lines.begin() + std::ptrdiff_t(first), lines.end(), old_s,
                                                [](const TextLine& l, std::uint64_t at) { return l.begin < at; });
            const std::uint64_t reach = fresh.empty() ? b.line.reach : std::max(b.line.reach, fresh.back().reach);
            if (found != lines.end() && found->begin == old_s && found->reach - old_size + new_size == reach) {
                resume = std::size_t(found - lines.begin());
                break;
            }
        }
        push_line(fresh, b.line);
        if (b.last) break;
        s = b.next;
    }
    if (first > 0) fresh.erase(fresh.begin());

    std::vector<TextLine> kept(lines.begin() + std::ptrdiff_t(resume), lines.end());
    lines.resize(first);
    lines.insert(lines.end(), fresh.begin(), fresh.end());
    keep_measures(entry, first, resume, lines.size(), old_size, new_size);
    for (TextLine l : kept) {
        l.begin = l.begin - old_size + new_size;
        l.end = l.end - old_size + new_size;
        l.reach = l.reach - old_size + new_size;
        push_line(lines, l);
    }
    entry.text_size = new_size;
}

} // namespace orvaneui::detail
