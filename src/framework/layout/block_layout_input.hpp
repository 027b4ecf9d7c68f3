// What the layout driver hands the Yoga bridge for one block: its working
// style and the sizes, text and baseline the driver derived for it.
#pragma once

#include "css/compute/computed_style.hpp"
#include "css/compute/element_id.hpp"
#include "css/grammar/grid_track_hint.hpp"

#include <cstdint>
#include <string_view>

namespace orvaneui::detail {

struct BlockLayoutInput {
    const ComputedStyle* style = nullptr; // after margin collapsing; may be null
    ElementId element = 0;                // the block's identity in the kept Yoga tree
    int intrinsic_w = 0;                  // image, control or table cell; 0 none
    int intrinsic_h = 0;                  // 0 none
    int min_w = 0;                        // automatic minimum of a row flex item (border box); 0 none
    int parent = -1;                      // -1 for top-level blocks; always below the own index
    std::string_view text;                // empty: nothing to measure
    std::uint32_t font = 0;               // painter font handle; 0 none
    float first_baseline = 0;             // from the border box top; 0 none
    float letter_spacing = 0;             // px
    float text_indent = 0;                // px, first line only
    // The grid block's own column hints (the block outlives the pass that
    // reads them); null with a count of 0 for any other block.
    const GridTrackHint* grid_tracks = nullptr;
    std::uint8_t grid_track_count = 0;
    bool in_anonymous_run = false;
    // The block is itself an anonymous inline run: the boxes positioned out
    // of its line take their insets from the run's parent, not the run.
    bool anonymous_run = false;
    bool nowrap = false;
};

} // namespace orvaneui::detail
