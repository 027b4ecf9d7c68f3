// Five properties read from raw CSS text instead of lexbor's parsed values:
// font-family, resize, cursor, background-clip and grid-template-columns.
// The rules are kept sorted by specificity and source order and applied to
// each element after the lexbor cascade.
#pragma once

#include "css/compound_selector.hpp"
#include "css/grid_template_columns.hpp"
#include "css/resize_keyword.hpp"
#include "css/resolved_style.hpp"
#include "document/grid_track_hint.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <lexbor/dom/interfaces/element.h>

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
    std::uint8_t resize = 0;           // 0 none, 1 both, 2 horizontal, 3 vertical
    bool has_resize = false;
    std::uint8_t cursor = 0; // parse_cursor_keyword code
    bool has_cursor = false;
    std::uint8_t background_clip = 0; // 0 border-box or other, 1 padding-box, 2 content-box
    bool has_background_clip = false;
    std::uint8_t state_mask = 0; // 1 hover, 2 active, 4 focus; 0 always
};

namespace detail {

struct DocumentImpl;

// Appends the rules of the text and re-sorts the whole list by (specificity,
// order).
void extract_extension_rules(std::string_view css, std::vector<ExtensionRule>& rules);

// Applies every matching rule in list order to the style's computed record;
// the grid outputs are written only when both are given. `parent_index` is
// the element's parent block (-1 for the root style).
void apply_font_family_fills(DocumentImpl& doc, std::string_view tag, std::string_view id,
                             const std::vector<std::string>& classes, int parent_index,
                             std::uint8_t state_bits, ResolvedStyle& style,
                             GridTrackHint (*tracks_out)[kMaxGridTracks], std::uint8_t* track_count_out);

// The size the user dragged the textarea to, when there is one.
void apply_user_textarea_size(DocumentImpl& doc, lxb_dom_element_t* element, ResolvedStyle& style);

} // namespace detail
} // namespace orvaneui
