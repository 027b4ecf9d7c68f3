// grid-template-columns as the layout bridge understands it: up to eight px,
// fr or auto column tracks, with repeat() and minmax() unwrapped.
#pragma once

#include "css/grammar/grid_track_hint.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvaneui::detail {

using GridTrackHints = GridTrackHint[kMaxGridTracks];

// The track count 0 to 8 of the value; "!important" and what follows a '!'
// are ignored.
int parse_grid_template_columns(const std::string& value, GridTrackHints& tracks);

// Appends the tracks of a track list to `tracks` starting at `count`; stops
// once 8 are held.
void parse_grid_track_list(std::string_view text, GridTrackHints& tracks, int& count);

// The text between "name(" (name in any case, optional whitespace before the
// '(') and the final ')' of the trimmed text; nothing when it is not that call.
std::optional<std::string_view> css_function_args(std::string_view text, std::string_view name);

// A number at the start of the trimmed text; text after it is ignored.
bool parse_css_float(std::string_view text, float& out);

bool same_grid_track_hints(const GridTrackHint* a, int count_a, const GridTrackHint* b, int count_b);

} // namespace orvaneui::detail
