// Block-flow vertical margin collapsing. Yoga lays every container out as a
// flexbox, where margins never collapse; rewriting the vertical margins of a
// working copy of the styles first makes block flow look like CSS block flow.
#pragma once

#include "css/compute/computed_style.hpp"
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

} // namespace orvaneui::detail
