// Caret stops of text layouts: places from the lines, x measured on demand.
#include "layout/text_line_stops.hpp"

#include "core/utf8_boundaries.hpp"
#include "layout/text_line_layout.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui::detail {

namespace {

// Guards every public lookup that may measure. Only sizes are compared, so the caller must pass
// the text the lines were last built or updated for. The test for no lines lets later code index a
// line and take size() - 1.
bool matches(const TextLayoutEntry& e, std::string_view text) {
    return !e.lines.empty() && text.size() == e.text_size;
}

// The last line beginning at or before the offset.
std::size_t line_at(const TextLayoutEntry& e, std::uint64_t offset) {
    const auto after = std::upper_bound(e.lines.begin(), e.lines.end(), offset,
                                        [](std::uint64_t at, const TextLine& l) { return at < l.begin; });
    return after == e.lines.begin() ? 0 : std::size_t(after - e.lines.begin()) - 1;
}

// The binary search needs visible_stops ascending by line, as measure_visible_stops builds them.
// The pointer points into that vector, so it holds only until the vector is changed.
const TextLayoutEntry::LineStops* visible_line(const TextLayoutEntry& e, std::size_t line) {
    const auto it = std::lower_bound(e.visible_stops.begin(), e.visible_stops.end(), line,
                                     [](const TextLayoutEntry::LineStops& v, std::size_t at) { return v.line < at; });
    return it != e.visible_stops.end() && it->line == line ? &*it : nullptr;
}

// Looks in both stores without measuring: the single stops in the order they were added, then the
// line's visible stops, whose offsets ascend. Offset and line must both match.
std::optional<float> remembered(const TextLayoutEntry& e, StopPlace place) {
    for (const TextStop& s : e.measured_stops) {
        if (s.offset == place.offset && s.line == place.line) return s.x;
    }
    if (const TextLayoutEntry::LineStops* v = visible_line(e, place.line)) {
        const auto it = std::lower_bound(v->offsets.begin(), v->offsets.end(), place.offset);
        if (it != v->offsets.end() && *it == place.offset) return v->x[std::size_t(it - v->offsets.begin())];
    }
    return std::nullopt;
}

void remember(const TextLayoutEntry& e, const TextStop& stop) {
    if (remembered(e, {stop.offset, stop.line}).has_value()) return;
    // The oldest stop sits at the front and goes first; finding a stop again does not move it
    // back.
    if (e.measured_stops.size() >= TextLayoutEntry::kRememberedStops) e.measured_stops.erase(e.measured_stops.begin());
    e.measured_stops.push_back(stop);
}

// Widths within one line, resuming from the chunks measured before when the
// line is longer than one chunk, and remembering them for the next time.
class LineX {
public:
    LineX(const TextLayoutEntry& e, std::string_view text, Painter& painter, std::size_t line)
        : entry_(e), line_(line), widths_(text, e.measure, painter) {
        for (const TextLayoutEntry::LineChunks& c : e.measured_lines) {
            // The begin must match too, since the chunk widths are sums counted from the line's
            // begin.
            if (c.line == line && !c.bases.empty() && c.bases.front() == e.lines[line].begin) {
                widths_.restart(c);
                return;
            }
        }
        widths_.restart(e.lines[line].begin);
    }
    // The destructor writes the measured chunks back to the entry, so a copy would store them a
    // second time.
    LineX(const LineX&) = delete;
    LineX& operator=(const LineX&) = delete;
    ~LineX() {
        // A single base is just the line's begin with width 0, so no full chunk was measured and
        // there is nothing worth keeping.
        if (widths_.bases().size() < 2) return;
        auto& lines = entry_.measured_lines;
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const auto& c) { return c.line == line_; });
        // The line's old chunks are replaced by a new entry at the back, so the front one, dropped
        // when the list is full, is the line whose chunks were stored longest ago.
        if (same != lines.end()) {
            lines.erase(same);
        } else if (lines.size() >= TextLayoutEntry::kRememberedLines) {
            lines.erase(lines.begin());
        }
        lines.push_back({line_, widths_.bases(), widths_.base_widths()});
    }

    float at(std::uint64_t p) { return widths_.width_to(p); }

private:
    const TextLayoutEntry& entry_;
    std::size_t line_;
    LineWidths widths_;
};

// The first boundary in [begin, last] whose x is at least `target`, or none.
std::optional<std::uint64_t> first_at_least(std::string_view text, LineX& x, std::uint64_t begin, std::uint64_t last,
                                            float target) {
    if (target <= 0) return begin;
    // Measuring the far end first also fills in the chunks up to it, so each probe below measures
    // at most part of one chunk.
    if (x.at(last) < target) return std::nullopt;
    std::uint64_t lo = begin, hi = last; // x(lo) < target <= x(hi)
    for (;;) {
        const std::uint64_t after_lo = next_utf8_boundary(text, lo);
        if (after_lo >= hi) return hi;
        std::uint64_t mid = snap_utf8_boundary(text, lo + (hi - lo) / 2);
        // Snapping can fall back to lo when a long character covers the middle. With a 4-byte
        // character at 0 and hi at 5, the guess 2 snaps to 0, and stepping to 4 keeps the search
        // moving.
        if (mid <= lo) mid = after_lo;
        if (x.at(mid) >= target) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
}

} // namespace

std::uint64_t last_stop_offset(const TextLayoutEntry& e, std::string_view text, std::size_t line) {
    const TextLine& l = e.lines[line];
    if (line + 1 < e.lines.size() && e.lines[line + 1].begin == l.end && l.end > l.begin) {
        return previous_utf8_boundary(text, l.end);
    }
    return l.end;
}

StopPlace caret_stop_place(const TextLayoutEntry& e, std::string_view text, std::uint64_t offset) {
    offset = std::min<std::uint64_t>(offset, text.size());
    const std::size_t line = line_at(e, offset);
    const std::uint64_t last = last_stop_offset(e, text, line);
    if (offset >= last) return {last, line};
    return {std::max(e.lines[line].begin, snap_utf8_boundary(text, offset)), line};
}

StopPlace stop_place_at_or_after(const TextLayoutEntry& e, std::string_view text, std::uint64_t offset) {
    offset = std::min<std::uint64_t>(offset, text.size());
    const std::size_t line = line_at(e, offset);
    const std::uint64_t last = last_stop_offset(e, text, line);
    if (offset <= last) {
        const std::uint64_t at = snap_utf8_boundary(text, offset);
        // An offset inside a character moves forward to the next boundary, but not beyond the
        // line's last stop.
        return {at == offset ? offset : std::min(last, next_utf8_boundary(text, offset)), line};
    }
    if (line + 1 < e.lines.size()) return {e.lines[line + 1].begin, line + 1};
    return {last, line};
}

std::optional<float> stop_x(const TextLayoutEntry& e, const StopMeasure& m, StopPlace place) {
    if (!matches(e, m.text) || place.line >= e.lines.size()) return std::nullopt;
    // The line's start is 0 by definition and remembered stops are already measured, so both are
    // answered even without a painter. The x is relative to the line's left edge, before any
    // alignment.
    if (place.offset <= e.lines[place.line].begin) return 0.0f;
    if (const std::optional<float> known = remembered(e, place)) return known;
    if (m.painter == nullptr) return std::nullopt;
    LineX x(e, m.text, *m.painter, place.line);
    const TextStop stop{place.offset, place.line, x.at(place.offset)};
    remember(e, stop);
    return stop.x;
}

std::optional<TextStop> nearest_stop_on_line(const TextLayoutEntry& e, const StopMeasure& m, std::size_t line,
                                             float dx) {
    if (!matches(e, m.text) || line >= e.lines.size()) return std::nullopt;
    const std::uint64_t begin = e.lines[line].begin, last = last_stop_offset(e, m.text, line);
    if (dx <= 0 || last == begin) return TextStop{begin, line, 0.0f};
    // The line's visible stops answer when they reach dx, as a scan would.
    if (const TextLayoutEntry::LineStops* v = visible_line(e, line); v != nullptr && (v->whole || v->x.back() >= dx)) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < v->x.size(); ++i) {
            // The strict comparison keeps the earlier stop on a tie, matching the measured path
            // below.
            if (std::fabs(v->x[i] - dx) < std::fabs(v->x[best] - dx)) best = i;
        }
        return TextStop{v->offsets[best], line, v->x[best]};
    }
    if (m.painter == nullptr) return std::nullopt;
    LineX x(e, m.text, *m.painter, line);
    // x grows along the line: the nearest stop is the first reaching dx or
    // the one before it, taken at its earliest boundary of equal x.
    const std::optional<std::uint64_t> reaching = first_at_least(m.text, x, begin, last, dx);
    TextStop best{last, line, 0.0f};
    if (reaching.has_value()) {
        // dx is above 0 here and the line's begin has x 0, so the reaching stop lies after begin
        // and has a stop before it on the line.
        const std::uint64_t before = previous_utf8_boundary(m.text, *reaching);
        const float reach_x = x.at(*reaching), before_x = x.at(before);
        // A tie goes to the earlier stop: with stops at 6 and 10 and dx 8, both are 2 away and 6
        // is taken.
        if (reach_x - dx < dx - before_x) {
            best = {*reaching, line, reach_x};
        } else {
            // Characters of no width give several boundaries the same x, so this searches back for
            // the first of them. It always finds one, because `before` itself reaches before_x.
            best = {*first_at_least(m.text, x, begin, before, before_x), line, before_x};
        }
    } else {
        const float last_x = x.at(last);
        best = {*first_at_least(m.text, x, begin, last, last_x), line, last_x};
    }
    remember(e, best);
    return best;
}

std::vector<TextStop> line_stops(const TextLayoutEntry& e, const StopMeasure& m, std::size_t line) {
    std::vector<TextStop> stops;
    if (!matches(e, m.text) || line >= e.lines.size()) return stops;
    const std::uint64_t begin = e.lines[line].begin, last = last_stop_offset(e, m.text, line);
    stops.push_back({begin, line, 0.0f});
    // Without a painter the result holds just the line's start, even if the line has more stops.
    if (last == begin || m.painter == nullptr) return stops;
    LineX x(e, m.text, *m.painter, line);
    for (std::uint64_t p = next_utf8_boundary(m.text, begin); p <= last; p = next_utf8_boundary(m.text, p)) {
        stops.push_back({p, line, x.at(p)});
        // Leaves before asking for a boundary beyond the last stop, which may be the end of the
        // text.
        if (p == last) break;
    }
    return stops;
}

void measure_visible_stops(const TextLayoutEntry& e, const StopMeasure& m, std::size_t first, std::size_t last,
                           float max_x) {
    if (!matches(e, m.text) || m.painter == nullptr) return;
    last = std::min(last, e.lines.size() - 1);
    std::vector<TextLayoutEntry::LineStops> kept;
    auto before = e.visible_stops.begin();
    for (std::size_t line = first; line <= last; ++line) {
        while (before != e.visible_stops.end() && before->line < line) ++before;
        // Stops measured earlier are reused if they cover the line or already pass max_x; a wider
        // max_x makes the line be measured again from its begin.
        if (before != e.visible_stops.end() && before->line == line && (before->whole || before->x.back() > max_x)) {
            kept.push_back(std::move(*before));
            continue;
        }
        TextLayoutEntry::LineStops v;
        v.line = line;
        const std::uint64_t begin = e.lines[line].begin, end = last_stop_offset(e, m.text, line);
        v.offsets.push_back(begin);
        v.x.push_back(0.0f);
        v.whole = begin == end;
        if (!v.whole) {
            LineX x(e, m.text, *m.painter, line);
            for (std::uint64_t p = next_utf8_boundary(m.text, begin);; p = next_utf8_boundary(m.text, p)) {
                v.offsets.push_back(p);
                v.x.push_back(x.at(p));
                v.whole = p >= end;
                // The first stop beyond max_x is kept as well, so nearest_stop_on_line can answer
                // for any dx up to max_x from these stops alone.
                if (v.whole || v.x.back() > max_x) break;
            }
        }
        kept.push_back(std::move(v));
    }
    // Swapped in only now because `before` walks the old list during the loop. Lines outside first
    // to last lose their visible stops, and the new list is ascending by line, as visible_line
    // needs.
    e.visible_stops = std::move(kept);
}

} // namespace orvaneui::detail
