// One column track of a grid container's template, as the layout bridge reads
// it: a fixed width when px is above 0, else a flexible weight of fr_x100 / 100
// when that is above 0; a track with both 0 is skipped.
#pragma once

#include <cstdint>

namespace orvaneui::detail {

struct GridTrackHint {
    std::int16_t px = 0;
    std::int16_t fr_x100 = 0;
};

// A template keeps at most this many tracks.
inline constexpr int kMaxGridTracks = 8;

} // namespace orvaneui::detail
