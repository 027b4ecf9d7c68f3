// Extension rules (font-family, resize, cursor, background-clip and grid
// columns read from raw CSS) applied to an element of the block list after
// the lexbor cascade, and the textarea size the user dragged to.
#pragma once

#include "css/cascade/extension_rules.hpp"
#include "css/grammar/grid_track_hint.hpp"
#include "css/compute/resolved_style.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// Applies every matching rule in list order to the style's computed record;
// the grid outputs are written only when both are given. `parent_index` is
// the element's parent block (-1 for the root style).
void apply_font_family_fills(DocumentImpl& doc, std::string_view tag, std::string_view id,
                             const std::vector<std::string>& classes, int parent_index,
                             std::uint8_t state_bits, ResolvedStyle& style,
                             GridTrackHint (*tracks_out)[kMaxGridTracks], std::uint8_t* track_count_out);

// The two halves of the above: the positions of the matching rules, in list
// order, into `out`; and those rules applied. An element's positions depend
// on its tag, id, classes, state bits and parent block's ancestor chain only.
void matching_extension_rules(DocumentImpl& doc, std::string_view tag, std::string_view id,
                              const std::vector<std::string>& classes, int parent_index, std::uint8_t state_bits,
                              std::vector<std::uint32_t>& out);
void apply_extension_rules(DocumentImpl& doc, const std::vector<std::uint32_t>& positions, ResolvedStyle& style,
                           GridTrackHint (*tracks_out)[kMaxGridTracks], std::uint8_t* track_count_out);

// The size the user dragged the textarea to, when there is one.
void apply_user_textarea_size(DocumentImpl& doc, lxb_dom_element_t* element, ResolvedStyle& style);

} // namespace orvaneui::detail
