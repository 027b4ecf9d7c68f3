// CSS to Yoga: the value tables, then one block's style in steps by style
// group (percentages, position, fixed sizes, display, item, edges, sizes).
#include "layout/yoga_style_mapping.hpp"

#include "core/layout_limits.hpp"
#include "css/compute/box_edges.hpp"
#include "layout/margin_collapse.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

using Display = ComputedStyle::Display;

bool display_is(const ComputedStyle& c, Display d) { return c.display == d; }

// Style lengths saturate at the int range; held to the layout's range they
// can be summed, and Yoga, which packs a float into an int without checking
// it fits, never sees more.
int held_px(int v) { return std::clamp(v, -kMaxLayoutPx, kMaxLayoutPx); }
float yoga_px(int v) { return static_cast<float>(held_px(v)); }

bool has_explicit_basis(const ComputedStyle& c) { return c.flex_basis >= 0 || c.flex_basis_percent != kNoPercent; }

// --- value tables ------------------------------------------------------------------

YGFlexDirection yoga_direction(ComputedStyle::FlexDirection direction) {
    using D = ComputedStyle::FlexDirection;
    switch (direction) {
    case D::Column: return YGFlexDirectionColumn;
    case D::RowReverse: return YGFlexDirectionRowReverse;
    case D::ColumnReverse: return YGFlexDirectionColumnReverse;
    default: return YGFlexDirectionRow;
    }
}

YGJustify yoga_justify(ComputedStyle::JustifyContent justify) {
    using J = ComputedStyle::JustifyContent;
    switch (justify) {
    case J::End: return YGJustifyFlexEnd;
    case J::Center: return YGJustifyCenter;
    case J::SpaceBetween: return YGJustifySpaceBetween;
    case J::SpaceAround: return YGJustifySpaceAround;
    case J::SpaceEvenly: return YGJustifySpaceEvenly;
    default: return YGJustifyFlexStart;
    }
}

YGAlign yoga_align_items(ComputedStyle::AlignItems align) {
    using A = ComputedStyle::AlignItems;
    switch (align) {
    case A::Start: return YGAlignFlexStart;
    case A::End: return YGAlignFlexEnd;
    case A::Center: return YGAlignCenter;
    case A::Baseline: return YGAlignBaseline;
    default: return YGAlignStretch;
    }
}

YGWrap yoga_wrap(ComputedStyle::FlexWrap wrap) {
    if (wrap == ComputedStyle::FlexWrap::Wrap) return YGWrapWrap;
    if (wrap == ComputedStyle::FlexWrap::WrapReverse) return YGWrapWrapReverse;
    return YGWrapNoWrap;
}

// Auto is not set.
YGAlign yoga_align_self(ComputedStyle::AlignSelf align) {
    using A = ComputedStyle::AlignSelf;
    switch (align) {
    case A::Stretch: return YGAlignStretch;
    case A::Start: return YGAlignFlexStart;
    case A::End: return YGAlignFlexEnd;
    case A::Center: return YGAlignCenter;
    default: return YGAlignBaseline;
    }
}

// The vertical-align of a piece of an anonymous run other than baseline.
YGAlign yoga_vertical_align(ComputedStyle::VerticalAlign align) {
    using V = ComputedStyle::VerticalAlign;
    switch (align) {
    case V::Middle: return YGAlignCenter;
    case V::Top:
    case V::TextTop: return YGAlignFlexStart;
    default: return YGAlignFlexEnd;
    }
}

void set_gap(YGNodeRef node, YGGutter gutter, float gap) {
    if (gap != 0) YGNodeStyleSetGap(node, gutter, gap);
}

void set_margin(YGNodeRef node, YGEdge edge, float margin) {
    if (margin != 0) YGNodeStyleSetMargin(node, edge, margin);
}

void set_padding(YGNodeRef node, YGEdge edge, float padding) {
    if (padding != 0) YGNodeStyleSetPadding(node, edge, padding);
}

void set_border(YGNodeRef node, YGEdge edge, float border) {
    if (border != 0) YGNodeStyleSetBorder(node, edge, border);
}

void apply_flex_container(YGNodeRef node, const ComputedStyle& c) {
    YGNodeStyleSetFlexDirection(node, yoga_direction(c.flex_direction));
    YGNodeStyleSetJustifyContent(node, yoga_justify(c.justify_content));
    YGNodeStyleSetAlignItems(node, yoga_align_items(c.align_items));
    YGNodeStyleSetFlexWrap(node, yoga_wrap(c.flex_wrap));
    set_gap(node, YGGutterRow, c.row_gap);
    set_gap(node, YGGutterColumn, c.column_gap);
}

// Yoga clamps a node to its minimum and maximum, but a parent sized by its
// content still sees the declared size; so px sizes arrive clamped (the
// minimum wins over the maximum).
int clamp_to_limits(int size, int minimum, int maximum) {
    if (maximum > 0) size = std::min(size, maximum);
    if (minimum > 0) size = std::max(size, minimum);
    return size;
}

// --- one block's style ----------------------------------------------------------------

// What the steps share about one node.
struct NodeStyle {
    YGNodeRef node;
    const BlockStyleSource& s;
    const BlockLayoutInput& in;
    const ComputedStyle& c;
    bool flex_parent;
    bool row_like;
    bool out_of_flow;
    // Percentages that can resolve against the containing block.
    bool width_pct_ok;
    bool height_pct_ok;
    // The CSS width and height in px (fixed boxes resolve theirs here).
    int css_w;
    int css_h;
};

// Percentages that cannot resolve.
void drop_unresolvable_percentages(NodeStyle& n) {
    const ComputedStyle* ps = n.s.parent;
    if (!n.out_of_flow && ps != nullptr) {
        const ComputedStyle* gs = n.s.grandparent;
        const bool parent_shrink_wraps = ps->width < 0 && ps->width_percent < 0 && ps->flex_grow == 0 &&
                                         !has_explicit_basis(*ps);
        if (is_flex_container_display(ps->display) && ps->flex_direction == ComputedStyle::FlexDirection::Row &&
            parent_shrink_wraps && gs != nullptr && is_flex_container_display(gs->display)) {
            n.width_pct_ok = false;
        }
        const bool parent_definite = ps->height >= 0 || ps->min_height > 0 || ps->height_percent != kNoPercent ||
                                     has_explicit_basis(*ps);
        if (!parent_definite) n.height_pct_ok = false;
    } else if (!n.out_of_flow && ps == nullptr) {
        n.height_pct_ok = false;
    }
}

// Box sizing, position type and insets.
void apply_position(const NodeStyle& n) {
    const ComputedStyle& c = n.c;
    if (c.position == ComputedStyle::Position::Relative) YGNodeStyleSetPositionType(n.node, YGPositionTypeRelative);
    if (n.out_of_flow) YGNodeStyleSetPositionType(n.node, YGPositionTypeAbsolute);
    // A run holds a line, not a box: a box positioned out of the line (an
    // input, an image, an inline-block) finds its insets against the run's
    // parent, where a block-level one finds them, and keeps its place in
    // the line on an axis without insets.
    if (n.in.anonymous_run) YGNodeStyleSetPositionType(n.node, YGPositionTypeStatic);
    const std::int16_t insets[4] = {c.inset_top, c.inset_right, c.inset_bottom, c.inset_left};
    const YGEdge edges[4] = {YGEdgeTop, YGEdgeRight, YGEdgeBottom, YGEdgeLeft};
    for (int side = 0; side < 4; ++side) {
        if ((c.inset_set & (1u << side)) == 0) continue;
        if ((c.inset_percent & (1u << side)) != 0) {
            YGNodeStyleSetPositionPercent(n.node, edges[side], insets[side] / 100.0f);
        } else {
            YGNodeStyleSetPosition(n.node, edges[side], insets[side]);
        }
    }
}

// Fixed position against a known viewport: percentages and opposite insets
// become px here, so the size steps below see plain lengths.
void resolve_fixed_sizes(NodeStyle& n) {
    const ComputedStyle& c = n.c;
    const int width = n.s.width, height = n.s.height;
    if (c.position != ComputedStyle::Position::Fixed || width < 1 || height < 1) return;
    const bool has_l = inset_given(c, InsetSide::Left), has_r = inset_given(c, InsetSide::Right);
    const bool has_t = inset_given(c, InsetSide::Top), has_b = inset_given(c, InsetSide::Bottom);
    if (c.width < 0 && c.width_percent < 0 && has_l && has_r) {
        n.css_w = std::max(0, width - inset_px(c, InsetSide::Left, width) - inset_px(c, InsetSide::Right, width));
    } else if (c.width_percent >= 0) {
        n.css_w = static_cast<int>(static_cast<long long>(width) * c.width_percent / 10000);
    }
    if (c.height < 0 && c.height_percent == kNoPercent && has_t && has_b) {
        n.css_h = std::max(0, height - inset_px(c, InsetSide::Top, height) - inset_px(c, InsetSide::Bottom, height));
    } else if (c.height_percent != kNoPercent) {
        n.css_h = height * c.height_percent / 100;
    }
    n.width_pct_ok = false;
    n.height_pct_ok = false;
}

void clamp_px_sizes(NodeStyle& n) {
    const ComputedStyle& c = n.c;
    if (n.css_w > 0) n.css_w = clamp_to_limits(n.css_w, c.min_width, c.max_width);
    if (n.css_h > 0) n.css_h = clamp_to_limits(n.css_h, c.min_height, c.max_height);
}

// How the node lays out its children, and that inline-level boxes do not
// shrink; false for display:none, which ends the node.
bool apply_display(const NodeStyle& n) {
    const ComputedStyle& c = n.c;
    YGNodeRef node = n.node;
    if (display_is(c, Display::None)) {
        YGNodeStyleSetDisplay(node, YGDisplayNone);
        return false;
    }
    if (is_grid_display(c)) {
        // Rows of cells stack in a column; each row lays its cells out.
        YGNodeStyleSetFlexDirection(node, YGFlexDirectionColumn);
        YGNodeStyleSetAlignItems(node, YGAlignStretch);
        set_gap(node, YGGutterRow, c.row_gap);
        set_gap(node, YGGutterColumn, c.column_gap);
    } else if (is_flex_container_display(c.display)) {
        apply_flex_container(node, c);
    } else {
        YGNodeStyleSetFlexDirection(node, display_is(c, Display::TableRow) ? YGFlexDirectionRow : YGFlexDirectionColumn);
        YGNodeStyleSetAlignItems(node, YGAlignStretch);
    }
    if (display_is(c, Display::Inline) || display_is(c, Display::InlineBlock) ||
        display_is(c, Display::InlineFlex) || display_is(c, Display::InlineGrid) ||
        display_is(c, Display::TableCell)) {
        YGNodeStyleSetFlexShrink(node, 0);
    }
    return true;
}

// The node as an item of its parent.
void apply_item(const NodeStyle& n) {
    const ComputedStyle& c = n.c;
    YGNodeRef node = n.node;
    if (n.in.in_anonymous_run) {
        if (c.vertical_align != ComputedStyle::VerticalAlign::Baseline) {
            YGNodeStyleSetAlignSelf(node, yoga_vertical_align(c.vertical_align));
        }
    } else if (n.flex_parent) {
        if (c.flex_grow != 0) YGNodeStyleSetFlexGrow(node, c.flex_grow);
        if (c.align_self != ComputedStyle::AlignSelf::Auto) YGNodeStyleSetAlignSelf(node, yoga_align_self(c.align_self));
        YGNodeStyleSetFlexShrink(node, display_is(c, Display::TableCell) ? 0.0f : static_cast<float>(c.flex_shrink));
        if (c.flex_basis >= 0) {
            YGNodeStyleSetFlexBasis(node, c.flex_basis);
        } else if (c.flex_basis_percent != kNoPercent) {
            YGNodeStyleSetFlexBasisPercent(node, c.flex_basis_percent);
        }
    } else {
        YGNodeStyleSetFlexShrink(node, 0);
    }
}

// Margins, paddings and borders.
void apply_box_edges(const NodeStyle& n) {
    const ComputedStyle& c = n.c;
    YGNodeRef node = n.node;
    const bool keep_auto = n.s.keep_auto_margins;
    set_margin(node, YGEdgeTop, c.margin_top);
    set_margin(node, YGEdgeBottom, c.margin_bottom);
    if (c.margin_left_auto && keep_auto) {
        YGNodeStyleSetMarginAuto(node, YGEdgeLeft);
    } else {
        set_margin(node, YGEdgeLeft, c.margin_left);
    }
    if (c.margin_right_auto && keep_auto) {
        YGNodeStyleSetMarginAuto(node, YGEdgeRight);
    } else {
        set_margin(node, YGEdgeRight, c.margin_right);
    }
    const int padding[4] = {std::max<int>(0, c.padding_top), std::max<int>(0, c.padding_right),
                            std::max<int>(0, c.padding_bottom), std::max<int>(0, c.padding_left)};
    const bool collapsed_table = c.border_collapse && (display_is(c, Display::Table) ||
                                                       display_is(c, Display::TableRowGroup) ||
                                                       display_is(c, Display::TableRow));
    const BoxSide sides[4] = {BoxSide::Top, BoxSide::Right, BoxSide::Bottom, BoxSide::Left};
    const YGEdge edges[4] = {YGEdgeTop, YGEdgeRight, YGEdgeBottom, YGEdgeLeft};
    bool any_edge = false;
    for (int e = 0; e < 4; ++e) {
        const int border = collapsed_table ? 0 : border_px(c, sides[e]);
        set_padding(node, edges[e], static_cast<float>(padding[e]));
        set_border(node, edges[e], static_cast<float>(border));
        any_edge = any_edge || padding[e] != 0 || border != 0;
    }
    // Yoga's default border box is the content box when no edge is set; it
    // spares Yoga adding zero edges to every size it resolves.
    if (!c.border_box && any_edge) YGNodeStyleSetBoxSizing(node, YGBoxSizingContentBox);
}

// The automatic minimum width of a row flex item, from its content's.
void apply_automatic_min_width(const NodeStyle& n, bool explicit_basis) {
    const ComputedStyle& c = n.c;
    int minimum = n.in.min_w;
    if (!explicit_basis && n.css_w >= 0) {
        minimum = std::min(minimum, c.border_box ? n.css_w : n.css_w + horizontal_edges(c));
    }
    if (!c.border_box) minimum -= horizontal_edges(c);
    if (minimum > 0) YGNodeStyleSetMinWidth(n.node, yoga_px(minimum));
}

// Sizes, minimums and maximums.
void apply_sizes(const NodeStyle& n) {
    const ComputedStyle& c = n.c;
    const BlockLayoutInput& in = n.in;
    YGNodeRef node = n.node;
    const bool explicit_basis = has_explicit_basis(c);
    const bool basis_wins = n.flex_parent && n.row_like && explicit_basis;
    const bool basis_in_column = n.flex_parent && !n.row_like && explicit_basis;
    // An intrinsic height holds inside anonymous runs too: a textarea or an
    // image in a line of text would otherwise collapse to nothing.
    if (in.intrinsic_h > 0 && !basis_in_column) {
        YGNodeStyleSetHeight(node, yoga_px(clamp_to_limits(in.intrinsic_h, c.min_height, c.max_height)));
    }
    if (in.intrinsic_w > 0 && !basis_wins) {
        YGNodeStyleSetWidth(node, yoga_px(clamp_to_limits(in.intrinsic_w, c.min_width, c.max_width)));
    }
    if (c.min_width > 0) {
        YGNodeStyleSetMinWidth(node, yoga_px(c.min_width));
    } else if (n.flex_parent && c.min_width < 0 && n.row_like && c.flex_basis_percent == kNoPercent &&
               !n.width_pct_ok && in.min_w > 0) {
        apply_automatic_min_width(n, explicit_basis);
    }
    if (c.max_width > 0) YGNodeStyleSetMaxWidth(node, yoga_px(c.max_width));
    if (c.min_height > 0) YGNodeStyleSetMinHeight(node, yoga_px(c.min_height));
    if (c.max_height > 0) YGNodeStyleSetMaxHeight(node, yoga_px(c.max_height));
    if (!basis_wins) {
        if (n.width_pct_ok) {
            YGNodeStyleSetWidthPercent(node, c.width_percent / 100.0f);
        } else if (n.css_w > 0) {
            YGNodeStyleSetWidth(node, yoga_px(n.css_w));
        }
    }
    if (in.in_anonymous_run || basis_in_column || !n.height_pct_ok) {
        if (n.css_h > 0) YGNodeStyleSetHeight(node, yoga_px(n.css_h));
    } else {
        YGNodeStyleSetHeightPercent(node, c.height_percent);
    }
}

} // namespace

bool write_block_style(YGNodeRef node, const BlockStyleSource& source) {
    const ComputedStyle& c = *source.in.style;
    const ComputedStyle* ps = source.parent;
    NodeStyle n{node,
                source,
                source.in,
                c,
                ps != nullptr && is_flex_container_display(ps->display) && !source.in.in_anonymous_run,
                is_row_direction(ps),
                positioned_out_of_flow(c),
                c.width_percent >= 0,
                c.height_percent != kNoPercent,
                held_px(c.width),
                held_px(c.height)};
    drop_unresolvable_percentages(n);
    apply_position(n);
    resolve_fixed_sizes(n);
    clamp_px_sizes(n);
    // Floats outside flex parents are placed by the driver.
    if (c.float_side != ComputedStyle::FloatSide::None && !n.flex_parent) {
        YGNodeStyleSetPositionType(node, YGPositionTypeAbsolute);
    }
    if (!apply_display(n)) return false;
    apply_item(n);
    apply_box_edges(n);
    apply_sizes(n);
    return true;
}

// Without paddings or borders content and border boxes are one: Yoga's
// default border box spares it adding zero edges to every size.
void write_root_style(YGNodeRef node, const ComputedStyle* root, int width) {
    if (root != nullptr && is_flex_container_display(root->display)) {
        YGNodeStyleSetFlexDirection(node, yoga_direction(root->flex_direction));
        YGNodeStyleSetJustifyContent(node, yoga_justify(root->justify_content));
        YGNodeStyleSetAlignItems(node, yoga_align_items(root->align_items));
        YGNodeStyleSetFlexWrap(node, yoga_wrap(root->flex_wrap));
        if (root->row_gap > 0) YGNodeStyleSetGap(node, YGGutterRow, root->row_gap);
        if (root->column_gap > 0) YGNodeStyleSetGap(node, YGGutterColumn, root->column_gap);
    } else {
        YGNodeStyleSetFlexDirection(node, YGFlexDirectionColumn);
        YGNodeStyleSetAlignItems(node, YGAlignStretch);
    }
    YGNodeStyleSetWidth(node, yoga_px(width));
}

void write_grid_row_style(YGNodeRef row, const ComputedStyle& grid) {
    YGNodeStyleSetFlexDirection(row, YGFlexDirectionRow);
    YGNodeStyleSetAlignItems(row, yoga_align_items(grid.align_items));
    set_gap(row, YGGutterColumn, grid.column_gap);
    YGNodeStyleSetFlexShrink(row, 0);
}

void write_grid_track_style(YGNodeRef track, const ComputedStyle& grid) {
    YGNodeStyleSetFlexDirection(track, YGFlexDirectionRow);
    YGNodeStyleSetAlignItems(track, yoga_align_items(grid.align_items));
}

void size_grid_track(YGNodeRef track, const GridTrackHint& column) {
    if (column.px > 0) {
        YGNodeStyleSetWidth(track, column.px);
        YGNodeStyleSetMinWidth(track, column.px);
        YGNodeStyleSetMaxWidth(track, column.px);
        YGNodeStyleSetFlexGrow(track, 0);
        YGNodeStyleSetFlexShrink(track, 0);
    } else {
        YGNodeStyleSetWidthAuto(track);
        YGNodeStyleSetMinWidth(track, 0);
        YGNodeStyleSetFlexBasis(track, 0);
        YGNodeStyleSetFlexGrow(track, static_cast<float>(column.fr_x100) / 100.0f);
        YGNodeStyleSetFlexShrink(track, 1);
    }
}

void fill_grid_track(YGNodeRef cell) {
    YGNodeStyleSetFlexBasis(cell, 0);
    YGNodeStyleSetFlexGrow(cell, 1);
    YGNodeStyleSetFlexShrink(cell, 1);
}

int sized_grid_columns(const BlockLayoutInput& in) {
    int tracks = 0;
    for (int t = 0; t < std::min<int>(in.grid_track_count, kMaxGridTracks); ++t) {
        if (in.grid_tracks[t].px > 0 || in.grid_tracks[t].fr_x100 > 0) ++tracks;
    }
    return tracks;
}

} // namespace orvaneui::detail
