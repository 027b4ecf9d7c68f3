// One fuzz input for the line breaker: bytes (any, valid UTF-8 or not) broken
// into a text control's lines at a width, their caret stops, and one edit
// brought in as typing does. The input is six header bytes and the text:
// width - 1 in px, flags (1 nowrap, 2 password, 4 letter spacing, 8 a 40 px
// font of 20 px per character instead of 16 px and 8), the edit's position
// (two bytes, little-endian, modulo the text's length + 1), the bytes it
// erases (low four bits) and how many of the text's last bytes it inserts
// instead (low three bits, taken off the text). The text is taken as it
// comes, invalid UTF-8 included: stray and cut sequences are what the
// boundary walks and the edit's re-breaking must agree on. Returns false
// when a line or stop breaks the layout's invariants, or the edited lines or
// their stops (measured through what the edit kept) differ from a fresh
// break's.
#pragma once

#include "core/utf8_boundaries.hpp"
#include "layout/text_line_layout.hpp"
#include "layout/text_line_stops.hpp"
#include "support/call_log_painter.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::fuzz {

inline bool on_boundary(std::string_view text, std::uint64_t offset) {
    return offset <= text.size() && detail::snap_utf8_boundary(text, offset) == offset;
}

// The entry's lines and every stop keep their invariants for `text`.
inline bool sound_lines(const detail::TextLayoutEntry& e, std::string_view text, Painter& painter) {
    if (e.lines.empty() || e.lines.front().begin != 0 || e.lines.back().end != text.size()) return false;
    const detail::StopMeasure measure{text, &painter};
    for (std::size_t i = 0; i < e.lines.size(); ++i) {
        const detail::TextLine& l = e.lines[i];
        if (l.begin > l.end || l.reach < l.end || !on_boundary(text, l.begin) || !on_boundary(text, l.end)) return false;
        if (i + 1 < e.lines.size() && (e.lines[i + 1].begin < l.end || e.lines[i + 1].reach < l.reach)) return false;
        std::uint64_t previous = l.begin;
        for (const detail::TextStop& s : detail::line_stops(e, measure, i)) {
            if (s.offset < previous || s.offset > l.end || !on_boundary(text, s.offset) || s.line != i) return false;
            previous = s.offset;
        }
    }
    return true;
}

// The edited lines are the fresh ones, reach included, and so are their
// stops, the edited entry answering from the measures the edit kept.
inline bool same_as_fresh(const detail::TextLayoutEntry& edited, const detail::TextLayoutEntry& fresh,
                          std::string_view text, Painter& painter) {
    if (edited.lines != fresh.lines) return false;
    const detail::StopMeasure measure{text, &painter};
    for (std::size_t i = 0; i < fresh.lines.size(); ++i) {
        const std::vector<detail::TextStop> e = detail::line_stops(edited, measure, i);
        const std::vector<detail::TextStop> f = detail::line_stops(fresh, measure, i);
        if (!std::equal(e.begin(), e.end(), f.begin(), f.end(), [](const detail::TextStop& a, const detail::TextStop& b) {
                return a.offset == b.offset && a.line == b.line && a.x == b.x;
            })) {
            return false;
        }
    }
    return true;
}

inline bool run_text_lines_input(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return true;
    const unsigned flags = data[1];
    const detail::TextControlGeometry g{test::CallLogPainter::font_handle(1, flags & 8 ? 40 : 16), 0, 0,
                                        float(data[0]) + 1.0f,
                                        flags & 4 ? 1.5f : 0.0f, 0, {}, (flags & 1) != 0};
    const detail::TextMeasureStyle style{g.font, 0, g.letter_spacing, (flags & 2) != 0};
    std::string text(reinterpret_cast<const char*>(data) + 6, size - 6);
    const std::size_t inserted = std::min<std::size_t>(data[5] & 7u, text.size());
    const std::string insert = text.substr(text.size() - inserted);
    text.resize(text.size() - inserted);
    const std::size_t at = (std::size_t(data[2]) | std::size_t(data[3]) << 8) % (text.size() + 1);
    const std::size_t erased = std::min<std::size_t>(data[4] & 15u, text.size() - at);
    std::string after = text;
    after.replace(at, erased, insert);

    test::CallLogPainter painter;
    detail::TextLayoutEntry edited;
    edited.measure = style;
    detail::build_text_lines(edited, text, g, style, painter);
    if (!sound_lines(edited, text, painter)) return false;

    std::uint64_t head = 0, tail = 0;
    const std::size_t shorter = std::min(text.size(), after.size());
    while (head < shorter && text[head] == after[head]) ++head;
    while (tail < shorter - head && text[text.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    detail::update_text_lines(edited, after, head, tail, g, style, painter);
    detail::TextLayoutEntry fresh;
    fresh.measure = style;
    detail::build_text_lines(fresh, after, g, style, painter);
    return same_as_fresh(edited, fresh, after, painter) && sound_lines(edited, after, painter);
}

} // namespace orvaneui::fuzz
