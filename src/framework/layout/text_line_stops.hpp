// The caret stops of a text layout. A line's stops are its begin and every
// character boundary after it up to its end, except that a soft break's own
// offset, where the following line begins, starts that line. A stop's x is
// the width of the line up to it (text_line_layout.hpp), measured when first
// asked for. The entry remembers the last few it measured and those of the
// lines layout found visible, so a caller without a painter finds them.
//
// Every query takes the entry's own text (the laid-out text it was built
// from); with another text they answer as if nothing was measured.
#pragma once

#include "document/text_layout_entry.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace orvaneui {
class Painter;
}

namespace orvaneui::detail {

// What measures stops: the entry's text and a painter, null when only what
// was measured before may answer.
struct StopMeasure {
    std::string_view text;
    Painter* painter = nullptr;
};

// A stop without its x.
struct StopPlace {
    std::uint64_t offset = 0;
    std::size_t line = 0;
};

// The last stop of a line: its end, or the boundary before the end when the
// following line begins there.
std::uint64_t last_stop_offset(const TextLayoutEntry& entry, std::string_view text, std::size_t line);

// The stop a caret at `offset` shows at: the stop at the offset, else the one
// before it (inside a character or the spaces of a soft break), else the last.
StopPlace caret_stop_place(const TextLayoutEntry& entry, std::string_view text, std::uint64_t offset);
// The first stop at or after `offset`, else the last.
StopPlace stop_place_at_or_after(const TextLayoutEntry& entry, std::string_view text, std::uint64_t offset);

// The x of a stop; none when it needs measuring and there is no painter.
std::optional<float> stop_x(const TextLayoutEntry& entry, const StopMeasure& measure, StopPlace place);

// The stop of `line` whose x is nearest to `dx`, the earlier on equal
// distance; none when that needs measuring and there is no painter.
std::optional<TextStop> nearest_stop_on_line(const TextLayoutEntry& entry, const StopMeasure& measure,
                                             std::size_t line, float dx);

// Measures the stops of lines [first, last] up to the first whose x passes
// `max_x` (all of a line when none does), which then answer without a
// painter; what was kept of other lines goes.
void measure_visible_stops(const TextLayoutEntry& entry, const StopMeasure& measure, std::size_t first,
                           std::size_t last, float max_x);

// Every stop of a line in order (all measured; needs a painter unless the
// line has one stop).
std::vector<TextStop> line_stops(const TextLayoutEntry& entry, const StopMeasure& measure, std::size_t line);

} // namespace orvaneui::detail
