// Block-flow vertical margin collapsing. Yoga lays every container out as a
// flexbox, where margins never collapse; rewriting the vertical margins of a
// working copy of the styles first makes block flow look like CSS block flow.
#pragma once

#include "css/cascade/style_store.hpp"
#include "css/compute/computed_style.hpp"
#include "document/block.hpp"
#include "document/child_lists.hpp"
#include "layout/working_styles.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace orvaneui::detail {

// The value clamped to the signed 16-bit range of the style's px fields.
inline std::int16_t clamp_css_px(int value) {
    return static_cast<std::int16_t>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

// flex (3) and inline-flex (4).
inline bool is_flex_container_display(ComputedStyle::Display display) {
    return display == ComputedStyle::Display::Flex || display == ComputedStyle::Display::InlineFlex;
}

// Merges a first child's top and a last child's bottom margin into the
// parent's (where nothing separates them) and reduces each block sibling's
// top margin so that the gap to its predecessor is the collapsed margin.
// `children[i]` lists block i's children in order, `top_level` the blocks
// without a parent in order; per block a byte of `flags` in which the bit
// `anonymous_run` marks an anonymous inline run. `children`, `flags` and
// `styles` are parallel to the block list. Iterative: any nesting depth is
// safe.
void collapse_block_flow_vertical_margins(const std::vector<std::vector<int>>& children,
                                          std::span<const int> top_level, std::span<const std::uint8_t> flags,
                                          std::uint8_t anonymous_run, std::span<ComputedStyle> styles);
// The same over a pass's working styles: only a style whose margin changes
// is copied.
void collapse_block_flow_vertical_margins(const ChildLists& children, std::span<const int> top_level,
                                          std::span<const std::uint8_t> flags, std::uint8_t anonymous_run,
                                          WorkingStyles& styles);

// What a pass keeps of its collapse so that the next one over the same
// blocks redoes only the margins a changed style reaches: per block its
// margins after its own merges with its first and last child, before its
// parent's merges and sibling chain (what those read). Valid after a
// collapse over every block.
struct KeptMargins {
    bool valid = false;
    std::vector<std::int16_t> own_top;
    std::vector<std::int16_t> own_bottom;
    // Scratch: blocks marked once each, and the heap of blocks to redo.
    std::vector<std::uint8_t> marks;
    std::vector<int> marked;
    std::vector<int> heap;
};

// A block whose working style was pointed back at the store's (its copy let
// go) since the last collapse; `layout` when its layout fields may differ
// from what the last collapse read, not only its paint or text.
struct RestoredStyle {
    int block = -1;
    bool layout = false;
};

// The collapse over working styles that fills `kept`: over every block when
// `restored` is null (the styles read the store, as after reset()), else
// only over the margins the restored blocks reach, every other entry
// holding its collapsed margins from the last pass (the same blocks,
// children and flags; kept.valid, which a caller that kept the styles
// must have made sure of: the full road over kept copies would collapse
// them twice). `blocks` and `store` give each block's parent and its own
// style.
void collapse_block_flow_vertical_margins(const ChildLists& children, std::span<const int> top_level,
                                          std::span<const std::uint8_t> flags, std::uint8_t anonymous_run,
                                          WorkingStyles& styles, KeptMargins& kept,
                                          const std::vector<RestoredStyle>* restored, std::span<const Block> blocks,
                                          const StyleStore& store);

} // namespace orvaneui::detail
