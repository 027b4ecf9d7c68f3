// CSS to Yoga: one block's working style written onto its Yoga node through
// Yoga's setters, and the styles of the root and of the synthetic grid nodes.
//
// Zero edges and gaps are left unset, which Yoga reads as zero: a set value,
// even zero, makes Yoga look it up in its value pool on every visit.
#pragma once

#include "css/compute/computed_style.hpp"
#include "css/grammar/grid_track_hint.hpp"
#include "layout/block_layout_input.hpp"

#include <yoga/Yoga.h>

#include <cstdint>

namespace orvaneui::detail {

// A percentage field that holds no percentage.
inline constexpr std::uint8_t kNoPercent = 255;

inline bool is_row_direction(const ComputedStyle* c) {
    return c == nullptr || c->flex_direction == ComputedStyle::FlexDirection::Row ||
           c->flex_direction == ComputedStyle::FlexDirection::RowReverse;
}

inline bool positioned_out_of_flow(const ComputedStyle& c) {
    return c.position == ComputedStyle::Position::Absolute || c.position == ComputedStyle::Position::Fixed;
}

inline bool is_grid_display(const ComputedStyle& c) {
    return c.display == ComputedStyle::Display::Grid || c.display == ComputedStyle::Display::InlineGrid;
}

// What the style of one block's node is written from besides its own style.
struct BlockStyleSource {
    const BlockLayoutInput& in; // in.style is not null
    const ComputedStyle* parent;      // the parent's style, the root's at the top; may be null
    const ComputedStyle* grandparent; // the root's under a top-level parent; null at the top
    int width = 0;                    // the layout width
    int height = 0;                   // the viewport height (fixed-position sizes)
    bool keep_auto_margins = true;    // false: auto margins count as their px value
};

// Writes the node's style onto a node whose style is Yoga's default; false
// for display:none, whose node takes nothing but that.
bool write_block_style(YGNodeRef node, const BlockStyleSource& source);

// The root node as the body's box (`root` may be null) over `width`.
void write_root_style(YGNodeRef node, const ComputedStyle* root, int width);

// A synthetic grid row, and a track in it: cells in a row, aligned as the
// grid aligns its items.
void write_grid_row_style(YGNodeRef row, const ComputedStyle& grid);
void write_grid_track_style(YGNodeRef track, const ComputedStyle& grid);
// A grid track takes its column's size: fixed px, or a share of the free width.
void size_grid_track(YGNodeRef track, const GridTrackHint& column);
// A cell fills its track whatever its own borders and paddings.
void fill_grid_track(YGNodeRef cell);

// The columns of a grid block that take a size (px or fr).
int sized_grid_columns(const BlockLayoutInput& in);

} // namespace orvaneui::detail
