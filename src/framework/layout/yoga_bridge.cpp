// The Yoga bridge: style tables, the percentage, auto-margin, fixed-position
// and float rules, grid column placement, measuring and baselines, rounding.
#include "layout/yoga_bridge.hpp"

#include "layout/kept_yoga_tree.hpp"
#include "core/layout_limits.hpp"
#include "css/compute/box_edges.hpp"
#include "layout/margin_collapse.hpp"
#include "layout/text_wrap_width.hpp"
#include "orvaneui/painter.hpp"

#include <yoga/Yoga.h>

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace orvaneui::detail {

namespace {

using Display = ComputedStyle::Display;

constexpr std::uint8_t kNoPercent = 255;
// Trees deeper than this are laid out on a worker thread with a big stack.
constexpr int kInlineDepthLimit = 256;
constexpr std::size_t kStackPerLevel = 16 * 1024;
constexpr std::size_t kMinWorkerStack = 64u * 1024u * 1024u;

bool display_is(const ComputedStyle& c, Display d) { return c.display == d; }

bool is_row_direction(const ComputedStyle* c) {
    return c == nullptr || c->flex_direction == ComputedStyle::FlexDirection::Row || c->flex_direction == ComputedStyle::FlexDirection::RowReverse;
}

bool positioned_out_of_flow(const ComputedStyle& c) { return c.position == ComputedStyle::Position::Absolute || c.position == ComputedStyle::Position::Fixed; }

bool has_explicit_basis(const ComputedStyle& c) { return c.flex_basis >= 0 || c.flex_basis_percent != kNoPercent; }

// --- style tables --------------------------------------------------------------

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

// Zero edges and gaps are left unset, which Yoga reads as zero: a set value,
// even zero, makes Yoga look it up in its value pool on every visit.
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

// --- measuring -------------------------------------------------------------------


float line_height_factor_of(const ComputedStyle& c) {
    if (c.line_height > 0) return static_cast<float>(c.line_height) / 100.0f;
    if (c.line_height < 0 && c.font_size != 0) return -static_cast<float>(c.line_height) / c.font_size;
    return 0;
}

YGSize measure_text_cb(YGNodeConstRef node, float width, YGMeasureMode width_mode, float, YGMeasureMode) {
    const auto* entry = static_cast<const KeptYogaTree::Entry*>(YGNodeGetContext(node));
    if (entry == nullptr || (entry->context.params.painter != nullptr && entry->context.params.font == 0)) return {0, 0};
    const MeasureParams* ctx = &entry->context.params;
    const float available =
        (width_mode != YGMeasureModeUndefined && !ctx->nowrap && width > 0) ? width : 1000000.0f;
    const float indent = std::max(0.0f, ctx->text_indent);
    const float max = std::max(1.0f, available - indent);
    const std::string_view text(entry->context.text);
    if (ctx->painter != nullptr) {
        const float whole = text_wrap_width(available - indent);
        const Size s = ctx->painter->measure_text_box(ctx->font, text, whole, ctx->line_height_factor, ctx->letter_spacing);
        // A row may pass the width by the painter's break slack; the box
        // stays within it, so drawing at the box's width breaks the same.
        return {std::min(static_cast<float>(s.width), whole) + indent, static_cast<float>(s.height)};
    }
    const float size = ctx->font_size > 0 ? ctx->font_size : 13.0f;
    // In eighths of a pixel, which add up exactly: a line measured to fit
    // its box's content width fits it whatever the order of the sums.
    const float line =
        std::ceil((0.52f * size + std::max(0.0f, ctx->letter_spacing)) * static_cast<float>(text.size()) * 8.0f) / 8.0f;
    const float lines = line <= max ? 1.0f : std::ceil(line / max);
    const float factor = ctx->line_height_factor > 0 ? ctx->line_height_factor : 1.32f;
    return {std::min(max, line) + indent, lines * size * factor};
}

float baseline_cb(YGNodeConstRef node, float, float height) {
    const auto* entry = static_cast<const KeptYogaTree::Entry*>(YGNodeGetContext(node));
    if (entry != nullptr && entry->context.params.first_baseline > 0) {
        return std::min(entry->context.params.first_baseline, height);
    }
    return height;
}

// --- the pass ----------------------------------------------------------------------

using GridState = BridgeGridState;

class YogaPass {
public:
    YogaPass(KeptYogaTree& tree, int width, int height, std::span<const BlockLayoutInput> inputs, Painter* painter,
             const ComputedStyle* root)
        : tree_(tree), width_(width), height_(height), inputs_(inputs), painter_(painter), root_(root),
          buffers_(tree.bridge_buffers()), nodes_(buffers_.nodes), grid_row_(buffers_.grid_row),
          grid_track_(buffers_.grid_track), margin_auto_kept_(buffers_.margin_auto_kept), grid_(buffers_.grid),
          pending_(buffers_.pending), style_changed_(buffers_.style_changed),
          plain_subtree_(buffers_.plain_subtree), height_free_(buffers_.height_free) {
        // make_node() writes each block's entries before anything reads them.
        const std::size_t n = inputs.size();
        nodes_.resize(n);
        grid_row_.resize(n);
        grid_track_.resize(n);
        grid_.resize(n);
        style_changed_.resize(n);
        height_free_.resize(n);
        plain_subtree_.resize(n);
        margin_auto_kept_.assign(n, 1);
        buffers_.fixed.resize(n);
        buffers_.offset_parent.resize(n);
        pending_.clear();
        buffers_.grid_blocks.clear();
    }

    YogaPass(const YogaPass&) = delete;
    YogaPass& operator=(const YogaPass&) = delete;

    void build();
    void calculate();
    void read_back(std::span<Rect> rects, std::span<RectF> rectsf, bool rects_kept);
    KeptYogaTree::ReadLayout read_node(std::size_t i) const;
    bool laid_out(std::size_t i) const;
    void place_read(std::size_t i, const KeptYogaTree::ReadLayout& l, std::span<Rect> rects,
                    std::span<RectF> rectsf) const;
    void place_kept(std::size_t begin, std::size_t end, std::span<Rect> rects, std::span<RectF> rectsf) const;

private:
    // A node of the kept tree under `owner` (a slot); its style goes to the
    // slot's scratch node until the tree takes it over.
    int new_node(int owner, const KeptNodeKey& key) {
        const int slot = tree_.add_slot(key, owner);
        pending_.push_back(slot);
        return slot;
    }
    int new_synthetic(int grid_block, int owner) {
        const KeptNodeKey key{inputs_[static_cast<std::size_t>(grid_block)].element,
                              grid_[static_cast<std::size_t>(grid_block)].synthetic++, true};
        return new_node(owner, key);
    }
    YGNodeRef scratch(int slot) const { return tree_.scratch(slot); }
    void finish_pending() {
        for (int slot : pending_) tree_.finish(slot);
        pending_.clear();
    }
    const ComputedStyle* parent_style(int index) const {
        const int p = inputs_[static_cast<std::size_t>(index)].parent;
        return p >= 0 ? inputs_[static_cast<std::size_t>(p)].style : root_;
    }
    int container_for(int index);
    void drop_auto_margins_of_full_percent_rows();
    void mark_plain_subtrees();
    void derive_structure();
    void set_measure_and_offset(std::size_t i);
    bool height_free_children(int index) const;
    void make_root();
    // One node from its block's style, in the steps below by style group.
    struct NodeStyle;
    void make_node(int index);
    NodeDescription describe(int index) const;
    // describe(index) == d, without building the description.
    bool same_description(const NodeDescription& d, int index) const;
    bool keeps_node_style(int index, int slot);
    void drop_unresolvable_percentages(NodeStyle& n) const;
    void apply_position(const NodeStyle& n) const;
    void resolve_fixed_sizes(NodeStyle& n) const;
    void clamp_px_sizes(NodeStyle& n) const;
    bool apply_display(int index, const NodeStyle& n);
    void apply_item(const NodeStyle& n) const;
    void apply_box_edges(int index, const NodeStyle& n) const;
    void apply_sizes(const NodeStyle& n) const;
    void place_grid_cell(int index, YGNodeRef node);
    void size_grid_cell(YGNodeRef node, const GridTrackHint& track) const;
    void pad_grid_rows();

    KeptYogaTree& tree_;
    int width_;
    int height_;
    std::span<const BlockLayoutInput> inputs_;
    Painter* painter_;
    const ComputedStyle* root_;
    BridgeBuffers& buffers_;
    // Slots of the kept tree; the root is slot 0.
    std::vector<int>& nodes_;
    std::vector<int>& grid_row_;   // the synthetic grid row holding the node's track, or -1
    std::vector<int>& grid_track_; // the synthetic track node holding a grid cell, or -1
    std::vector<char>& margin_auto_kept_;
    std::vector<GridState>& grid_;
    std::vector<int>& pending_; // slots whose style is still being written
    std::vector<char>& style_changed_; // the block's description differs from its node's last one
    // See mark_plain_subtrees() and height_free_children().
    std::vector<char>& plain_subtree_;
    std::vector<char>& height_free_;
    bool root_changed_ = true;
    bool any_auto_margin_ = false;
};

// Rows of percentage children summing to 100 % lose their auto margins, which
// would otherwise squeeze the percentages in Yoga.
void YogaPass::drop_auto_margins_of_full_percent_rows() {
    const std::size_t n = inputs_.size();
    // Only auto margins are dropped: without any there is no row to look at.
    if (!any_auto_margin_) return;
    // Children as sibling chains, in block order.
    std::vector<int> first_child(n, -1), next_sibling(n, -1), last_child(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        const int p = inputs_[i].parent;
        if (p < 0 || static_cast<std::size_t>(p) >= i) continue;
        const std::size_t up = static_cast<std::size_t>(p);
        if (last_child[up] < 0) {
            first_child[up] = static_cast<int>(i);
        } else {
            next_sibling[static_cast<std::size_t>(last_child[up])] = static_cast<int>(i);
        }
        last_child[up] = static_cast<int>(i);
    }
    std::vector<int> members;
    for (std::size_t p = 0; p < n; ++p) {
        const ComputedStyle* ps = inputs_[p].style;
        if (ps == nullptr || first_child[p] < 0 || !is_flex_container_display(ps->display) ||
            !is_row_direction(ps)) {
            continue;
        }
        double sum = 0;
        bool all_percent = true;
        bool any_auto = false;
        members.clear();
        for (int child = first_child[p]; child >= 0; child = next_sibling[static_cast<std::size_t>(child)]) {
            const ComputedStyle* c = inputs_[static_cast<std::size_t>(child)].style;
            if (c == nullptr || display_is(*c, Display::None) || positioned_out_of_flow(*c)) continue;
            if (c->flex_basis_percent != kNoPercent) {
                sum += c->flex_basis_percent;
            } else if (c->width_percent >= 0) {
                sum += c->width_percent / 100.0;
            } else {
                all_percent = false;
                break;
            }
            any_auto = any_auto || c->margin_left_auto || c->margin_right_auto;
            members.push_back(child);
        }
        if (!all_percent || members.empty() || sum < 99.90 || !any_auto) continue;
        for (int child : members) margin_auto_kept_[static_cast<std::size_t>(child)] = 0;
    }
}

// A block whose subtree's heights, measured against a column parent's free
// height, come out as they do against no height: nothing in it grows,
// wraps lines down the page or by a row gap, resolves a percentage against
// a height, or pulls up with a negative vertical margin; grids are left out.
// The same walk notes auto margins, and whether the parents are those the
// kept structure was derived from.
void YogaPass::mark_plain_subtrees() {
    const std::size_t n = inputs_.size();
    const std::vector<int>& parents = buffers_.parents;
    bool same_parents = parents.size() == n;
    for (std::size_t i = 0; i < n; ++i) {
        const ComputedStyle* c = inputs_[i].style;
        same_parents = same_parents && parents[i] == inputs_[i].parent;
        any_auto_margin_ = any_auto_margin_ || (c != nullptr && (c->margin_left_auto || c->margin_right_auto));
        bool plain = c != nullptr && c->flex_grow == 0 && c->height_percent == kNoPercent &&
                     c->flex_basis_percent == kNoPercent && c->inset_percent == 0 && c->margin_top >= 0 &&
                     c->margin_bottom >= 0 && !display_is(*c, Display::Grid) && !display_is(*c, Display::InlineGrid);
        if (plain && c->flex_wrap != ComputedStyle::FlexWrap::Nowrap) {
            plain = is_flex_container_display(c->display) && is_row_direction(c) && c->row_gap == 0;
        }
        plain_subtree_[i] = plain ? 1 : 0;
    }
    if (!same_parents) derive_structure();
    for (std::size_t k = n; k-- > 0;) {
        const int p = parents[k];
        if (p >= 0 && static_cast<std::size_t>(p) < k && plain_subtree_[k] == 0) plain_subtree_[static_cast<std::size_t>(p)] = 0;
    }
}

namespace {

// A Yoga column whose items stretch across it, on one line.
bool stretching_column(const ComputedStyle* c) {
    if (c == nullptr || !is_flex_container_display(c->display)) return c == nullptr || !display_is(*c, Display::TableRow);
    return c->flex_direction == ComputedStyle::FlexDirection::Column &&
           c->align_items == ComputedStyle::AlignItems::Stretch && c->flex_wrap == ComputedStyle::FlexWrap::Nowrap;
}

} // namespace

// Yoga measures the items of a column against the column's free height, and
// a node given an exact height hands it on, so every level below a laid-out
// column is measured once more for each height above it. A column reached
// from the root through such columns, each stretched across its parent's
// exact width and as tall as its content, has a free height no smaller than
// any item's own; when nothing below it reads that height (a plain subtree),
// its items measure as against no height. Yoga's scroll overflow asks for
// exactly that, and changes nothing else for a node measured only against
// an exact width and no or an exact height, which such a column is.
bool YogaPass::height_free_children(int index) const {
    const BlockLayoutInput& in = inputs_[static_cast<std::size_t>(index)];
    const ComputedStyle* c = in.style;
    if (c == nullptr || plain_subtree_[static_cast<std::size_t>(index)] == 0) return false;
    const int p = in.parent;
    if (p >= 0 && height_free_[static_cast<std::size_t>(p)] == 0) return false;
    if (!stretching_column(p >= 0 ? inputs_[static_cast<std::size_t>(p)].style : root_) || !stretching_column(c)) return false;
    if (display_is(*c, Display::None) || positioned_out_of_flow(*c) || c->float_side != ComputedStyle::FloatSide::None ||
        in.in_anonymous_run || c->margin_left_auto || c->margin_right_auto) {
        return false;
    }
    if (c->align_self != ComputedStyle::AlignSelf::Auto && c->align_self != ComputedStyle::AlignSelf::Stretch) return false;
    return c->height < 0 && c->max_height < 0 && c->flex_basis < 0 && c->width < 0 && c->width_percent < 0 &&
           c->min_width <= 0 && c->max_width < 0 && in.intrinsic_w == 0 && in.intrinsic_h == 0;
}

void YogaPass::make_root() {
    tree_.begin();
    // The root's style and the viewport reach every top-level node.
    NodeDescription d;
    if (root_ != nullptr) d.style = *root_;
    d.keep_auto_margins = root_ != nullptr;
    d.width = width_;
    d.height = height_;
    const NodeDescription* before = tree_.description(0);
    root_changed_ = before == nullptr || !(*before == d);
    tree_.describe(0, d);
    // Without paddings or borders content and border boxes are one: Yoga's
    // default border box spares it adding zero edges to every size.
    YGNodeRef root_node_ = scratch(0);
    if (root_ != nullptr && is_flex_container_display(root_->display)) {
        YGNodeStyleSetFlexDirection(root_node_, yoga_direction(root_->flex_direction));
        YGNodeStyleSetJustifyContent(root_node_, yoga_justify(root_->justify_content));
        YGNodeStyleSetAlignItems(root_node_, yoga_align_items(root_->align_items));
        YGNodeStyleSetFlexWrap(root_node_, yoga_wrap(root_->flex_wrap));
        if (root_->row_gap > 0) YGNodeStyleSetGap(root_node_, YGGutterRow, root_->row_gap);
        if (root_->column_gap > 0) YGNodeStyleSetGap(root_node_, YGGutterColumn, root_->column_gap);
    } else {
        YGNodeStyleSetFlexDirection(root_node_, YGFlexDirectionColumn);
        YGNodeStyleSetAlignItems(root_node_, YGAlignStretch);
    }
    YGNodeStyleSetWidth(root_node_, static_cast<float>(width_));
}

// The Yoga node a block's node goes into: its parent's, or for a child of a
// grid container with columns, the synthetic track of its cell inside the
// synthetic row. The track has the column's width and the cell fills it as
// a border box, so borders and paddings never widen a column.
int YogaPass::container_for(int index) {
    const int p = inputs_[static_cast<std::size_t>(index)].parent;
    if (p < 0 || p >= index) return 0;
    GridState& grid = grid_[static_cast<std::size_t>(p)];
    const ComputedStyle* c = inputs_[static_cast<std::size_t>(index)].style;
    if (grid.tracks == 0 || (c != nullptr && (display_is(*c, Display::None) || positioned_out_of_flow(*c) ||
                                              c->float_side != ComputedStyle::FloatSide::None))) {
        return nodes_[static_cast<std::size_t>(p)];
    }
    const ComputedStyle& ps = *inputs_[static_cast<std::size_t>(p)].style;
    if (grid.placed % grid.tracks == 0) {
        grid.row = new_synthetic(p, nodes_[static_cast<std::size_t>(p)]);
        YGNodeRef row = scratch(grid.row);
        YGNodeStyleSetFlexDirection(row, YGFlexDirectionRow);
        YGNodeStyleSetAlignItems(row, yoga_align_items(ps.align_items));
        set_gap(row, YGGutterColumn, ps.column_gap);
        YGNodeStyleSetFlexShrink(row, 0);
    }
    const int track = new_synthetic(p, grid.row);
    YGNodeStyleSetFlexDirection(scratch(track), YGFlexDirectionRow);
    YGNodeStyleSetAlignItems(scratch(track), yoga_align_items(ps.align_items));
    grid_row_[static_cast<std::size_t>(index)] = grid.row;
    grid_track_[static_cast<std::size_t>(index)] = track;
    return track;
}

// A grid track takes its column's size: fixed px, or a share of the free width.
void YogaPass::size_grid_cell(YGNodeRef node, const GridTrackHint& track) const {
    if (track.px > 0) {
        YGNodeStyleSetWidth(node, track.px);
        YGNodeStyleSetMinWidth(node, track.px);
        YGNodeStyleSetMaxWidth(node, track.px);
        YGNodeStyleSetFlexGrow(node, 0);
        YGNodeStyleSetFlexShrink(node, 0);
    } else {
        YGNodeStyleSetWidthAuto(node);
        YGNodeStyleSetMinWidth(node, 0);
        YGNodeStyleSetFlexBasis(node, 0);
        YGNodeStyleSetFlexGrow(node, static_cast<float>(track.fr_x100) / 100.0f);
        YGNodeStyleSetFlexShrink(node, 1);
    }
}

// What the steps of make_node share about one node.
struct YogaPass::NodeStyle {
    YGNodeRef node;
    const BlockLayoutInput& in;
    const ComputedStyle& c;
    const ComputedStyle* parent; // null at the top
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

NodeDescription YogaPass::describe(int index) const {
    const BlockLayoutInput& in = inputs_[static_cast<std::size_t>(index)];
    NodeDescription d;
    d.style = *in.style;
    d.intrinsic_w = in.intrinsic_w;
    d.intrinsic_h = in.intrinsic_h;
    d.min_w = in.min_w;
    d.width = width_;
    d.height = height_;
    d.in_anonymous_run = in.in_anonymous_run;
    d.keep_auto_margins = margin_auto_kept_[static_cast<std::size_t>(index)] != 0;
    d.height_free_children = height_free_[static_cast<std::size_t>(index)] != 0;
    return d;
}

bool YogaPass::same_description(const NodeDescription& d, int index) const {
    const BlockLayoutInput& in = inputs_[static_cast<std::size_t>(index)];
    return d.width == width_ && d.height == height_ && d.intrinsic_w == in.intrinsic_w &&
           d.intrinsic_h == in.intrinsic_h && d.min_w == in.min_w && d.in_anonymous_run == in.in_anonymous_run &&
           d.keep_auto_margins == (margin_auto_kept_[static_cast<std::size_t>(index)] != 0) &&
           d.height_free_children == (height_free_[static_cast<std::size_t>(index)] != 0) &&
           std::memcmp(&d.style, in.style, sizeof(ComputedStyle)) == 0;
}

// A node keeps the style it has when its description is the one the style
// was written from, its parent and grandparent are the blocks they were, and
// neither their styles nor the root's changed; grid cells and grids take the
// whole path, which also places their synthetic nodes.
bool YogaPass::keeps_node_style(int index, int slot) {
    const BlockLayoutInput& in = inputs_[static_cast<std::size_t>(index)];
    if (in.style == nullptr) return false;
    const NodeDescription* before = tree_.description(slot);
    const bool same = before != nullptr && same_description(*before, index);
    style_changed_[static_cast<std::size_t>(index)] = !same;
    if (!same || root_changed_ || !tree_.same_place(slot)) return false;
    if (display_is(*in.style, Display::Grid) || display_is(*in.style, Display::InlineGrid)) return false;
    const int p = in.parent;
    if (p < 0) return true;
    if (style_changed_[static_cast<std::size_t>(p)] || grid_[static_cast<std::size_t>(p)].tracks > 0) return false;
    const int grand = inputs_[static_cast<std::size_t>(p)].parent;
    return grand < 0 || !style_changed_[static_cast<std::size_t>(grand)];
}

void YogaPass::make_node(int index) {
    const BlockLayoutInput& in = inputs_[static_cast<std::size_t>(index)];
    const std::size_t i = static_cast<std::size_t>(index);
    grid_row_[i] = -1;
    grid_track_[i] = -1;
    grid_[i] = GridState{};
    style_changed_[i] = 1;
    const int container = container_for(index);
    const int slot = tree_.add_slot(KeptNodeKey{in.element, 0, false}, container, false);
    nodes_[static_cast<std::size_t>(index)] = slot;
    height_free_[static_cast<std::size_t>(index)] = height_free_children(index) ? 1 : 0;
    if (keeps_node_style(index, slot)) return;
    tree_.attach_scratch(slot);
    pending_.push_back(slot);
    YGNodeRef node = scratch(slot);
    if (in.style == nullptr) return;
    tree_.describe(slot, describe(index));
    const ComputedStyle& c = *in.style;
    const ComputedStyle* ps = parent_style(index);
    NodeStyle n{node,
                in,
                c,
                ps,
                ps != nullptr && is_flex_container_display(ps->display) && !in.in_anonymous_run,
                is_row_direction(ps),
                positioned_out_of_flow(c),
                c.width_percent >= 0,
                c.height_percent != kNoPercent,
                c.width,
                c.height};
    drop_unresolvable_percentages(n);
    apply_position(n);
    resolve_fixed_sizes(n);
    clamp_px_sizes(n);
    // Floats outside flex parents are placed by the driver.
    if (c.float_side != ComputedStyle::FloatSide::None && !n.flex_parent) {
        YGNodeStyleSetPositionType(node, YGPositionTypeAbsolute);
    }
    if (!apply_display(index, n)) return;
    apply_item(n);
    apply_box_edges(index, n);
    apply_sizes(n);
    place_grid_cell(index, node);
    if (height_free_[static_cast<std::size_t>(index)] != 0) YGNodeStyleSetOverflow(node, YGOverflowScroll);
}

// Step 2: percentages that cannot resolve.
void YogaPass::drop_unresolvable_percentages(NodeStyle& n) const {
    const ComputedStyle* ps = n.parent;
    if (!n.out_of_flow && ps != nullptr) {
        const int grand = n.in.parent >= 0 ? inputs_[static_cast<std::size_t>(n.in.parent)].parent : -1;
        const ComputedStyle* gs =
            n.in.parent < 0 ? nullptr : (grand >= 0 ? inputs_[static_cast<std::size_t>(grand)].style : root_);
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

// Step 3: box sizing, position type and insets.
void YogaPass::apply_position(const NodeStyle& n) const {
    const ComputedStyle& c = n.c;
    if (c.position == ComputedStyle::Position::Relative) YGNodeStyleSetPositionType(n.node, YGPositionTypeRelative);
    if (n.out_of_flow) YGNodeStyleSetPositionType(n.node, YGPositionTypeAbsolute);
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

// Step 4: fixed position against a known viewport: percentages and opposite
// insets become px here, so the size steps below see plain lengths.
void YogaPass::resolve_fixed_sizes(NodeStyle& n) const {
    const ComputedStyle& c = n.c;
    if (c.position != ComputedStyle::Position::Fixed || width_ < 1 || height_ < 1) return;
    const bool has_l = inset_given(c, InsetSide::Left), has_r = inset_given(c, InsetSide::Right);
    const bool has_t = inset_given(c, InsetSide::Top), has_b = inset_given(c, InsetSide::Bottom);
    if (c.width < 0 && c.width_percent < 0 && has_l && has_r) {
        n.css_w = std::max(0, width_ - inset_px(c, InsetSide::Left, width_) - inset_px(c, InsetSide::Right, width_));
    } else if (c.width_percent >= 0) {
        n.css_w = static_cast<int>(static_cast<long long>(width_) * c.width_percent / 10000);
    }
    if (c.height < 0 && c.height_percent == kNoPercent && has_t && has_b) {
        n.css_h = std::max(0, height_ - inset_px(c, InsetSide::Top, height_) - inset_px(c, InsetSide::Bottom, height_));
    } else if (c.height_percent != kNoPercent) {
        n.css_h = height_ * c.height_percent / 100;
    }
    n.width_pct_ok = false;
    n.height_pct_ok = false;
}

// Yoga clamps a node to its minimum and maximum, but a parent sized by its
// content still sees the declared size; so px sizes arrive clamped (the
// minimum wins over the maximum).
int clamp_to_limits(int size, int minimum, int maximum) {
    if (maximum > 0) size = std::min(size, maximum);
    if (minimum > 0) size = std::max(size, minimum);
    return size;
}

void YogaPass::clamp_px_sizes(NodeStyle& n) const {
    const ComputedStyle& c = n.c;
    if (n.css_w > 0) n.css_w = clamp_to_limits(n.css_w, c.min_width, c.max_width);
    if (n.css_h > 0) n.css_h = clamp_to_limits(n.css_h, c.min_height, c.max_height);
}

// Steps 6 and 7: how the node lays out its children, and that inline-level
// boxes do not shrink; false for display:none, which ends the node.
bool YogaPass::apply_display(int index, const NodeStyle& n) {
    const ComputedStyle& c = n.c;
    YGNodeRef node = n.node;
    if (display_is(c, Display::None)) {
        YGNodeStyleSetDisplay(node, YGDisplayNone);
        return false;
    }
    if (display_is(c, Display::Grid) || display_is(c, Display::InlineGrid)) {
        int tracks = 0;
        for (int t = 0; t < std::min<int>(n.in.grid_track_count, kMaxGridTracks); ++t) {
            if (n.in.grid_tracks[t].px > 0 || n.in.grid_tracks[t].fr_x100 > 0) ++tracks;
        }
        grid_[static_cast<std::size_t>(index)].tracks = tracks;
        if (tracks > 0) buffers_.grid_blocks.push_back(index);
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

// Step 8: the node as an item of its parent.
void YogaPass::apply_item(const NodeStyle& n) const {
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

// Step 9: margins, paddings and borders.
void YogaPass::apply_box_edges(int index, const NodeStyle& n) const {
    const ComputedStyle& c = n.c;
    YGNodeRef node = n.node;
    const bool keep_auto = margin_auto_kept_[static_cast<std::size_t>(index)] != 0;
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

// Step 10: sizes, minimums and maximums.
void YogaPass::apply_sizes(const NodeStyle& n) const {
    const ComputedStyle& c = n.c;
    const BlockLayoutInput& in = n.in;
    YGNodeRef node = n.node;
    const bool explicit_basis = has_explicit_basis(c);
    const bool basis_wins = n.flex_parent && n.row_like && explicit_basis;
    const bool basis_in_column = n.flex_parent && !n.row_like && explicit_basis;
    // An intrinsic height holds inside anonymous runs too: a textarea or an
    // image in a line of text would otherwise collapse to nothing.
    if (in.intrinsic_h > 0 && !basis_in_column) {
        YGNodeStyleSetHeight(node, clamp_to_limits(in.intrinsic_h, c.min_height, c.max_height));
    }
    if (in.intrinsic_w > 0 && !basis_wins) {
        YGNodeStyleSetWidth(node, clamp_to_limits(in.intrinsic_w, c.min_width, c.max_width));
    }
    if (c.min_width > 0) {
        YGNodeStyleSetMinWidth(node, c.min_width);
    } else if (n.flex_parent && c.min_width < 0 && n.row_like && c.flex_basis_percent == kNoPercent &&
               !n.width_pct_ok && in.min_w > 0) {
        int minimum = in.min_w;
        if (!explicit_basis && n.css_w >= 0) {
            minimum = std::min(minimum, c.border_box ? n.css_w : n.css_w + horizontal_edges(c));
        }
        if (!c.border_box) minimum -= horizontal_edges(c);
        if (minimum > 0) YGNodeStyleSetMinWidth(node, minimum);
    }
    if (c.max_width > 0) YGNodeStyleSetMaxWidth(node, c.max_width);
    if (c.min_height > 0) YGNodeStyleSetMinHeight(node, c.min_height);
    if (c.max_height > 0) YGNodeStyleSetMaxHeight(node, c.max_height);
    if (!basis_wins) {
        if (n.width_pct_ok) {
            YGNodeStyleSetWidthPercent(node, c.width_percent / 100.0f);
        } else if (n.css_w > 0) {
            YGNodeStyleSetWidth(node, n.css_w);
        }
    }
    if (in.in_anonymous_run || basis_in_column || !n.height_pct_ok) {
        if (n.css_h > 0) YGNodeStyleSetHeight(node, n.css_h);
    } else {
        YGNodeStyleSetHeightPercent(node, c.height_percent);
    }
}

// A cell of a grid with columns: its track takes the column's width, and
// the cell fills the track whatever its own borders and paddings.
void YogaPass::place_grid_cell(int index, YGNodeRef node) {
    const int p = inputs_[static_cast<std::size_t>(index)].parent;
    if (grid_track_[static_cast<std::size_t>(index)] < 0 || p < 0) return;
    YGNodeRef track = scratch(grid_track_[static_cast<std::size_t>(index)]);
    const GridState& grid = grid_[static_cast<std::size_t>(p)];
    const BlockLayoutInput& pin = inputs_[static_cast<std::size_t>(p)];
    int column = grid.placed % grid.tracks;
    for (int t = 0; t < std::min<int>(pin.grid_track_count, kMaxGridTracks); ++t) {
        const GridTrackHint& hint = pin.grid_tracks[t];
        if (hint.px <= 0 && hint.fr_x100 <= 0) continue;
        if (column-- == 0) {
            size_grid_cell(track, hint);
            break;
        }
    }
    YGNodeStyleSetFlexBasis(node, 0);
    YGNodeStyleSetFlexGrow(node, 1);
    YGNodeStyleSetFlexShrink(node, 1);
    ++grid_[static_cast<std::size_t>(p)].placed;
}

// An unfinished last row gets empty cells, so fraction columns keep the
// widths they have in full rows.
void YogaPass::pad_grid_rows() {
    for (const int block : buffers_.grid_blocks) {
        const std::size_t p = static_cast<std::size_t>(block);
        GridState& grid = grid_[p];
        if (grid.tracks == 0 || grid.row < 0 || grid.placed % grid.tracks == 0) continue;
        const BlockLayoutInput& pin = inputs_[p];
        int column = 0;
        for (int t = 0; t < std::min<int>(pin.grid_track_count, kMaxGridTracks); ++t) {
            const GridTrackHint& hint = pin.grid_tracks[t];
            if (hint.px <= 0 && hint.fr_x100 <= 0) continue;
            if (column++ < grid.placed % grid.tracks) continue;
            const int spacer = new_synthetic(static_cast<int>(p), grid.row);
            size_grid_cell(scratch(spacer), hint);
        }
    }
}

void YogaPass::build() {
    tree_.reserve(inputs_.size() + 1);
    make_root();
    tree_.finish(0);
    mark_plain_subtrees();
    drop_auto_margins_of_full_percent_rows();
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        make_node(static_cast<int>(i));
        finish_pending();
        set_measure_and_offset(i);
    }
    pad_grid_rows();
    finish_pending();
    tree_.commit(measure_text_cb, baseline_cb);
}

// The parents' structure: each block's subtree end (blocks are in tree
// order, so a subtree is a run), which blocks have children, and the depth.
// Kept while the parents are the same.
void YogaPass::derive_structure() {
    BridgeBuffers& b = buffers_;
    const std::size_t n = inputs_.size();
    b.parents.resize(n);
    b.has_children.assign(n, 0);
    b.subtree_end.assign(n, 0);
    std::vector<int> depth(n, 1);
    b.depth = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int p = inputs_[i].parent;
        b.parents[i] = p;
        if (p >= 0 && static_cast<std::size_t>(p) < n) b.has_children[static_cast<std::size_t>(p)] = 1;
        if (p >= 0 && static_cast<std::size_t>(p) < i) depth[i] = depth[static_cast<std::size_t>(p)] + 1;
        b.depth = std::max(b.depth, depth[i]);
    }
    for (std::size_t k = n; k-- > 0;) {
        b.subtree_end[k] = std::max<std::uint32_t>(b.subtree_end[k], static_cast<std::uint32_t>(k + 1));
        const int p = inputs_[k].parent;
        if (p >= 0 && static_cast<std::size_t>(p) < k) {
            std::uint32_t& up = b.subtree_end[static_cast<std::size_t>(p)];
            up = std::max(up, b.subtree_end[k]);
        }
    }
}

// 11. Measure and baseline callbacks, a measure never on a node with
// children; and where the block's rects are offset from (fixed blocks are
// not).
void YogaPass::set_measure_and_offset(std::size_t i) {
    const BlockLayoutInput& in = inputs_[i];
    const bool fixed = in.style != nullptr && in.style->position == ComputedStyle::Position::Fixed;
    buffers_.fixed[i] = fixed ? 1 : 0;
    const int p = in.parent;
    buffers_.offset_parent[i] = p >= 0 && static_cast<std::size_t>(p) < i && !fixed ? p : -1;
    const bool has_children = buffers_.has_children[i] != 0;
    const bool measures = !has_children && !in.text.empty() && (painter_ == nullptr || in.font != 0);
    // A box with children in a line and no baseline of its own: a flex or
    // grid box takes its first item's baseline, or the item's bottom edge
    // when it has none, which Yoga finds from the items' layout (laid out
    // while the line is measured too, third_party/yoga/patches/0004); any
    // other box sits on its bottom edge.
    const bool items_give_baseline =
        in.style != nullptr && (in.style->display == ComputedStyle::Display::InlineFlex ||
                                in.style->display == ComputedStyle::Display::InlineGrid);
    const bool box_in_line = in.in_anonymous_run && has_children && !items_give_baseline;
    const bool baseline = in.first_baseline > 0 || box_in_line;
    if (!measures && !baseline) return;
    MeasureParams ctx;
    ctx.painter = painter_;
    ctx.font = in.font;
    ctx.first_baseline = in.first_baseline;
    ctx.letter_spacing = in.letter_spacing;
    ctx.text_indent = in.text_indent;
    ctx.nowrap = in.nowrap;
    if (in.style != nullptr) {
        ctx.line_height_factor = line_height_factor_of(*in.style);
        ctx.font_size = in.style->font_size;
    }
    tree_.set_measure(nodes_[i], ctx, in.text, measures, baseline);
}

struct CalculateJob {
    YGNodeRef root;
    float width;
};

void* run_calculate(void* arg) {
    const auto* job = static_cast<const CalculateJob*>(arg);
    YGNodeCalculateLayout(job->root, job->width, YGUndefined, YGDirectionLTR);
    return nullptr;
}

// Yoga recurses once per level of nesting (several frames each), so a deep
// tree gets a thread whose stack grows with the depth.
void YogaPass::calculate() {
    CalculateJob job{tree_.root(), static_cast<float>(width_)};
    const int depth = buffers_.depth;
    if (depth <= kInlineDepthLimit) {
        run_calculate(&job);
        return;
    }
    pthread_attr_t attr;
    pthread_t thread;
    const std::size_t stack = std::max(kMinWorkerStack, static_cast<std::size_t>(depth) * kStackPerLevel);
    bool started = pthread_attr_init(&attr) == 0;
    if (started) {
        started = pthread_attr_setstacksize(&attr, stack) == 0 && pthread_create(&thread, &attr, run_calculate, &job) == 0;
        pthread_attr_destroy(&attr);
    }
    if (started) {
        pthread_join(thread, nullptr);
    } else {
        run_calculate(&job);
    }
}

// The layout Yoga gives a block's node, offset by its grid row and track;
// reading clears the node's new-layout mark (a row's and a track's are
// cleared once every cell is read, see read_back()).
KeptYogaTree::ReadLayout YogaPass::read_node(std::size_t i) const {
    YGNodeRef node = tree_.node(nodes_[i]);
    KeptYogaTree::ReadLayout l;
    RectF& f = l.exact;
    f = RectF{YGNodeLayoutGetLeft(node), YGNodeLayoutGetTop(node), YGNodeLayoutGetWidth(node),
              YGNodeLayoutGetHeight(node)};
    YGNodeSetHasNewLayout(node, false);
    if (grid_row_[i] >= 0) {
        YGNodeRef row = tree_.node(grid_row_[i]);
        YGNodeRef track = tree_.node(grid_track_[i]);
        f.x += YGNodeLayoutGetLeft(row) + YGNodeLayoutGetLeft(track);
        f.y += YGNodeLayoutGetTop(row) + YGNodeLayoutGetTop(track);
    }
    l.px = Rect{layout_px(f.x), layout_px(f.y), layout_px(f.w), layout_px(f.h)};
    return l;
}

// Whether Yoga laid out the node of block i, or the grid row or track its
// read layout is offset by, in this pass: a row can move while its cells
// keep their layouts.
bool YogaPass::laid_out(std::size_t i) const {
    if (YGNodeGetHasNewLayout(tree_.node(nodes_[i]))) return true;
    return grid_row_[i] >= 0 &&
           (YGNodeGetHasNewLayout(tree_.node(grid_row_[i])) || YGNodeGetHasNewLayout(tree_.node(grid_track_[i])));
}

// Whole pixels in the layout range: adding them is rounding their sum.
int add_layout_px(int a, int b) { return std::clamp(a + b, -kMaxLayoutPx, kMaxLayoutPx); }

// Bit for bit, so that a kept rect is the one a new placement would write.
bool same_rects(const Rect& a, const RectF& af, const Rect& b, const RectF& bf) {
    return std::memcmp(&a, &b, sizeof(Rect)) == 0 && std::memcmp(&af, &bf, sizeof(RectF)) == 0;
}

void YogaPass::place_read(std::size_t i, const KeptYogaTree::ReadLayout& l, std::span<Rect> rects,
                          std::span<RectF> rectsf) const {
    const int p = buffers_.offset_parent[i];
    Rect r = l.px;
    if (p >= 0) {
        r.x = add_layout_px(r.x, rects[static_cast<std::size_t>(p)].x);
        r.y = add_layout_px(r.y, rects[static_cast<std::size_t>(p)].y);
    }
    rects[i] = r;
    if (i < rectsf.size()) {
        RectF f = l.exact;
        if (p >= 0) {
            f.x += rectsf[static_cast<std::size_t>(p)].x;
            f.y += rectsf[static_cast<std::size_t>(p)].y;
        }
        rectsf[i] = f;
    }
}

// place_read() for the blocks [begin, end) from their last read layouts.
void YogaPass::place_kept(std::size_t begin, std::size_t end, std::span<Rect> rects, std::span<RectF> rectsf) const {
    const KeptYogaTree::ReadLayout* reads = tree_.reads();
    const int* slots = nodes_.data();
    if (rectsf.size() < end) {
        for (std::size_t i = begin; i < end; ++i) place_read(i, reads[slots[i]], rects, rectsf);
        return;
    }
    const int* offset_parent = buffers_.offset_parent.data();
    Rect* r = rects.data();
    RectF* f = rectsf.data();
    for (std::size_t i = begin; i < end; ++i) {
        const KeptYogaTree::ReadLayout& l = reads[slots[i]];
        Rect px = l.px;
        RectF exact = l.exact;
        const int p = offset_parent[i];
        if (p >= 0) {
            px.x = add_layout_px(px.x, r[p].x);
            px.y = add_layout_px(px.y, r[p].y);
            exact.x += f[p].x;
            exact.y += f[p].y;
        }
        r[i] = px;
        f[i] = exact;
    }
}

// A node Yoga did not lay out in this pass kept its layout, and so did every
// node below it: Yoga reaches a node only through its owner. Its block's
// subtree then takes the layouts read last time, placed under its parent's
// new position; when `rects_kept` (the spans hold the last call's results
// for the same blocks) and the parent has not moved, the subtree's rects are
// those already there.
void YogaPass::read_back(std::span<Rect> rects, std::span<RectF> rectsf, bool rects_kept) {
    const std::size_t n = std::min(inputs_.size(), rects.size());
    const bool kept = tree_.reads_kept() && n == inputs_.size();
    const bool skip_unmoved = kept && rects_kept && rectsf.size() >= n;
    const std::uint32_t* subtree_end = buffers_.subtree_end.data();
    // By block: its rects may differ from those the spans held. Only blocks
    // read from Yoga are compared; a kept subtree counts as moved, which at
    // worst places a subtree again where it was.
    std::vector<char>& moved = buffers_.moved;
    if (skip_unmoved) moved.assign(n, 0);
    for (std::size_t i = 0; i < n;) {
        if (kept && !laid_out(i)) {
            const int p = inputs_[i].parent;
            const std::size_t end = subtree_end[i];
            if (skip_unmoved && !(p >= 0 && static_cast<std::size_t>(p) < i && moved[static_cast<std::size_t>(p)])) {
                i = end;
                continue;
            }
            place_kept(i, end, rects, rectsf);
            if (skip_unmoved) std::fill(moved.begin() + static_cast<std::ptrdiff_t>(i), moved.begin() + static_cast<std::ptrdiff_t>(end), 1);
            i = end;
            continue;
        }
        KeptYogaTree::ReadLayout& l = tree_.read_layout(nodes_[i]);
        l = read_node(i);
        if (skip_unmoved) {
            const Rect r = rects[i];
            const RectF f = rectsf[i];
            place_read(i, l, rects, rectsf);
            moved[i] = !same_rects(r, f, rects[i], rectsf[i]);
        } else {
            place_read(i, l, rects, rectsf);
        }
        ++i;
    }
    for (std::size_t i = 0; i < n && !buffers_.grid_blocks.empty(); ++i) {
        if (grid_row_[i] < 0) continue;
        YGNodeSetHasNewLayout(tree_.node(grid_row_[i]), false);
        YGNodeSetHasNewLayout(tree_.node(grid_track_[i]), false);
    }
    if (n == inputs_.size()) tree_.reads_recorded();
}

} // namespace

void layout_blocks_with_yoga(KeptYogaTree& tree, int width, int height, std::span<const BlockLayoutInput> inputs,
                             std::span<Rect> rects, Painter* painter, std::span<RectF> rectsf,
                             const ComputedStyle* root, bool rects_kept) {
    YogaPass pass(tree, width, height, inputs, painter, root);
    pass.build();
    pass.calculate();
    // A block that became fixed or stopped being so is placed afresh even
    // where Yoga kept its node (absolute and fixed boxes can share a style).
    std::vector<char>& fixed = tree.bridge_buffers().fixed;
    rects_kept = rects_kept && fixed == tree.placed_fixed();
    tree.placed_fixed().swap(fixed);
    pass.read_back(rects, rectsf, rects_kept);
}

} // namespace orvaneui::detail
