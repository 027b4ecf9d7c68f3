// Style steps that collection and restyle both run on each element after the
// cascade, in one sequence: pseudo-state overlay, extension rules, the
// style attribute's grid columns, the textarea size the user chose, the
// style attribute's cursor and resize; and the records the result is kept in.
// A block collected and one restyled under the same markup and state hold the
// same style because both go through these two functions.
#pragma once

#include "css/cascade/extension_rules.hpp"
#include "css/cascade/generated_content_rules.hpp"
#include "css/grammar/grid_template_columns.hpp"
#include "css/grammar/resize_keyword.hpp"
#include "css/compute/resolved_style.hpp"
#include "document/block.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// The column tracks the steps give an element: none (count 0, every hint
// zero) unless it is a grid container with a template.
struct GridTracks {
    GridTrackHints hints = {};
    std::uint8_t count = 0;
};

// Runs the steps on `style`, the element's cascaded style, and returns its
// grid tracks. `block` holds the element's slot, tag, id, classes,
// attributes and parent block (the extension rules pass over anonymous
// runs, so the run a block stands in and its parent answer alike). `rules`
// are the block's matching_extension_rules when the caller found them
// already; null finds them here.
GridTracks apply_element_style_steps(DocumentImpl& doc, const Block& block, lxb_dom_element_t* element,
                                     const std::vector<std::uint32_t>* rules, ResolvedStyle& style);

// The steps for an element that is not a block tag, as collection decides
// whether its text merges into its parent's run, and for text so merged (the
// element owns no block): the extension rules alone, matched in no state
// under `parent_block`.
void apply_merged_inline_steps(DocumentImpl& doc, lxb_dom_element_t* element, int parent_block,
                               ResolvedStyle& style);

// The style into the element's records: the style store's computed and
// animated records, and the block's custom properties, shadows, gradient
// stops, background layers, grid tracks and animation. A block whose hint
// count is 0 holds empty hints. The caller that fills a slot the first time
// clears its unfilled mark.
void store_element_style(DocumentImpl& doc, Block& block, const ResolvedStyle& style, const GridTracks& tracks);

// Whether the block's tracks are these.
bool same_grid_tracks(const Block& block, const GridTracks& tracks);

// Hover, active and focus rules matching the block, onto the style.
void apply_pseudo_overlay(DocumentImpl& doc, const Block& block, ResolvedStyle& style);

} // namespace orvaneui::detail
