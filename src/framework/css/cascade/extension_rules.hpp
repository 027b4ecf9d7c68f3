// Five properties read from raw CSS text instead of lexbor's parsed values:
// font-family, resize, cursor, background-clip and grid-template-columns.
// The rules are kept sorted by specificity and source order and applied to
// each element after the lexbor cascade.
#pragma once

#include "css/cascade/compound_selector.hpp"
#include "css/grammar/grid_template_columns.hpp"
#include "css/grammar/resize_keyword.hpp"
#include "css/compute/resolved_style.hpp"
#include "css/grammar/grid_track_hint.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {

struct ExtensionRule {
    CompoundSelector subject;
    std::vector<CompoundSelector> ancestors; // nearest first
    std::uint32_t specificity = 0;
    // Entries in the list when this one was appended: source order across
    // every sheet of the document.
    std::uint32_t order = 0;
    std::string font_family; // empty: not set
    detail::GridTrackHint grid_tracks[detail::kMaxGridTracks] = {};
    std::uint8_t grid_track_count = 0; // 0: not set
    detail::ComputedStyle::Resize resize = detail::ComputedStyle::Resize::None;
    bool has_resize = false;
    detail::ComputedStyle::Cursor cursor = detail::ComputedStyle::Cursor::Default;
    bool has_cursor = false;
    // Border box for any word but padding-box and content-box.
    detail::ComputedStyle::BackgroundClip background_clip = detail::ComputedStyle::BackgroundClip::BorderBox;
    bool has_background_clip = false;
    std::uint8_t state_mask = 0; // 1 hover, 2 active, 4 focus; 0 always
};

namespace detail {

// Appends the rules of the text and re-sorts the whole list by (specificity,
// order).
void extract_extension_rules(std::string_view css, std::vector<ExtensionRule>& rules);

// What extract_extension_rules does with the sheet's text, given the rules it
// reads from that text into an empty list: appended after the list's own
// with their orders moved past them, and the whole list re-sorted.
void append_extension_rules(const std::vector<ExtensionRule>& sheet_rules, std::vector<ExtensionRule>& rules);

} // namespace detail
} // namespace orvaneui
