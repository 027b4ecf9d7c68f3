// The block list as the Yoga bridge reads it: subtree runs and depth, plain
// subtrees and full percentage rows.
#include "layout/yoga_block_structure.hpp"

#include "layout/margin_collapse.hpp"
#include "layout/yoga_style_mapping.hpp"

#include <algorithm>
#include <cstdint>

namespace orvaneui::detail {

namespace {

using Display = ComputedStyle::Display;

bool display_is(const ComputedStyle& c, Display d) { return c.display == d; }

// The parents' structure: each block's subtree end (blocks are in tree
// order, so a subtree is a run), which blocks have children, and the depth.
// Kept while the parents are the same.
void derive_structure(std::span<const BlockLayoutInput> inputs, BridgeBuffers& b) {
    const std::size_t n = inputs.size();
    b.parents.resize(n);
    b.has_children.assign(n, 0);
    b.subtree_end.assign(n, 0);
    std::vector<int> depth(n, 1);
    b.depth = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int p = inputs[i].parent;
        b.parents[i] = p;
        if (p >= 0 && static_cast<std::size_t>(p) < n) b.has_children[static_cast<std::size_t>(p)] = 1;
        if (p >= 0 && static_cast<std::size_t>(p) < i) depth[i] = depth[static_cast<std::size_t>(p)] + 1;
        b.depth = std::max(b.depth, depth[i]);
    }
    for (std::size_t k = n; k-- > 0;) {
        b.subtree_end[k] = std::max<std::uint32_t>(b.subtree_end[k], static_cast<std::uint32_t>(k + 1));
        const int p = inputs[k].parent;
        if (p >= 0 && static_cast<std::size_t>(p) < k) {
            std::uint32_t& up = b.subtree_end[static_cast<std::size_t>(p)];
            up = std::max(up, b.subtree_end[k]);
        }
    }
}

// A block whose own style lets its subtree be plain: nothing in it grows,
// wraps lines down the page or by a row gap, resolves a percentage against
// a height, or pulls up with a negative vertical margin; grids are left out.
bool plain_block(const ComputedStyle* c) {
    bool plain = c != nullptr && c->flex_grow == 0 && c->height_percent == kNoPercent &&
                 c->flex_basis_percent == kNoPercent && c->inset_percent == 0 && c->margin_top >= 0 &&
                 c->margin_bottom >= 0 && !is_grid_display(*c);
    if (plain && c->flex_wrap != ComputedStyle::FlexWrap::Nowrap) {
        plain = is_flex_container_display(c->display) && is_row_direction(c) && c->row_gap == 0;
    }
    return plain;
}

} // namespace

// The same walk notes auto margins, and whether the parents are those the
// kept structure was derived from.
bool mark_plain_subtrees(std::span<const BlockLayoutInput> inputs, BridgeBuffers& b) {
    const std::size_t n = inputs.size();
    const std::vector<int>& parents = b.parents;
    std::vector<char>& plain_subtree = b.plain_subtree;
    bool same_parents = parents.size() == n;
    bool any_auto_margin = false;
    for (std::size_t i = 0; i < n; ++i) {
        const ComputedStyle* c = inputs[i].style;
        same_parents = same_parents && parents[i] == inputs[i].parent;
        any_auto_margin = any_auto_margin || (c != nullptr && (c->margin_left_auto || c->margin_right_auto));
        plain_subtree[i] = plain_block(c) ? 1 : 0;
    }
    if (!same_parents) derive_structure(inputs, b);
    for (std::size_t k = n; k-- > 0;) {
        const int p = parents[k];
        if (p >= 0 && static_cast<std::size_t>(p) < k && plain_subtree[k] == 0) plain_subtree[static_cast<std::size_t>(p)] = 0;
    }
    return any_auto_margin;
}

namespace {

// The in-flow children of flex row `p` (given by `first` and `next`, -1 past
// the last) go to `members` when their percentages fill the row and some
// has an auto margin: the children whose auto margins are dropped.
template <class Next>
bool full_percent_row(std::span<const BlockLayoutInput> inputs, std::size_t p, int first, Next next,
                      std::vector<int>& members) {
    members.clear();
    const ComputedStyle* ps = inputs[p].style;
    if (ps == nullptr || first < 0 || !is_flex_container_display(ps->display) || !is_row_direction(ps)) return false;
    double sum = 0;
    bool any_auto = false;
    for (int child = first; child >= 0; child = next(child)) {
        const ComputedStyle* c = inputs[static_cast<std::size_t>(child)].style;
        if (c == nullptr || display_is(*c, Display::None) || positioned_out_of_flow(*c)) continue;
        if (c->flex_basis_percent != kNoPercent) {
            sum += c->flex_basis_percent;
        } else if (c->width_percent >= 0) {
            sum += c->width_percent / 100.0;
        } else {
            return false;
        }
        any_auto = any_auto || c->margin_left_auto || c->margin_right_auto;
        members.push_back(child);
    }
    return !members.empty() && sum >= 99.90 && any_auto;
}

// The first child of `p` (blocks in tree order), or -1.
int first_child_of(const BridgeBuffers& b, std::size_t p) {
    return p + 1 < b.subtree_end[p] ? static_cast<int>(p + 1) : -1;
}

} // namespace

namespace {

bool no_box_edges(const ComputedStyle& c) {
    return c.padding_top <= 0 && c.padding_right <= 0 && c.padding_bottom <= 0 && c.padding_left <= 0 &&
           c.border_top_width == 0 && c.border_right_width == 0 && c.border_bottom_width == 0 &&
           c.border_left_width == 0;
}

// A static inline box without edges, margins or sizes: as a run's only
// item it is as wide as its text and as tall as its lines.
bool plain_text_box(const ComputedStyle& c) {
    return c.display == Display::Inline && c.position == ComputedStyle::Position::Static &&
           c.float_side == ComputedStyle::FloatSide::None &&
           c.vertical_align == ComputedStyle::VerticalAlign::Baseline && no_box_edges(c) && c.margin_top == 0 &&
           c.margin_right == 0 && c.margin_bottom == 0 && c.margin_left == 0 && !c.margin_left_auto &&
           !c.margin_right_auto && c.width < 0 && c.height < 0 && c.width_percent < 0 &&
           c.height_percent == kNoPercent && c.min_width <= 0 && c.max_width < 0 && c.min_height <= 0 &&
           c.max_height < 0;
}

} // namespace

bool folds_lone_text(std::span<const BlockLayoutInput> inputs, const BridgeBuffers& b, std::size_t r,
                     const Painter* painter) {
    const std::size_t t = r + 1;
    if (t >= inputs.size() || t >= b.subtree_end.size() || b.subtree_end[r] != t + 1) return false;
    const BlockLayoutInput& run = inputs[r];
    const BlockLayoutInput& text = inputs[t];
    if (!run.anonymous_run || run.style == nullptr || text.style == nullptr || text.parent != static_cast<int>(r) ||
        text.anonymous_run || !text.in_anonymous_run || b.has_children[t] != 0) {
        return false;
    }
    // The run stretched across a block's column, not an item sized by a
    // flex or grid line, whose measurements Yoga keeps by other rules.
    const int p = run.parent;
    const ComputedStyle* ps = p >= 0 ? inputs[static_cast<std::size_t>(p)].style : nullptr;
    if (ps == nullptr || is_flex_container_display(ps->display) || is_grid_display(*ps) ||
        ps->display == Display::TableRow || ps->display == Display::None) {
        return false;
    }
    const ComputedStyle& rs = *run.style;
    if (rs.display != Display::Flex || rs.flex_direction != ComputedStyle::FlexDirection::Row ||
        rs.flex_wrap == ComputedStyle::FlexWrap::WrapReverse ||
        (rs.align_items != ComputedStyle::AlignItems::Baseline && rs.align_items != ComputedStyle::AlignItems::Start) ||
        !no_box_edges(rs) || !run.text.empty() || run.grid_track_count != 0) {
        return false;
    }
    const auto justify = rs.justify_content;
    if (justify != ComputedStyle::JustifyContent::Start && justify != ComputedStyle::JustifyContent::Center &&
        justify != ComputedStyle::JustifyContent::End) {
        return false;
    }
    return !text.text.empty() && (painter == nullptr || text.font != 0) && text.intrinsic_w == 0 &&
           text.intrinsic_h == 0 && text.grid_track_count == 0 && plain_text_box(*text.style);
}

std::size_t mark_folded_texts(std::span<const BlockLayoutInput> inputs, BridgeBuffers& b, const Painter* painter) {
    const std::size_t n = inputs.size();
    std::size_t count = 0;
    b.folded.assign(n, BridgeBuffers::kNotFolded);
    for (std::size_t r = 0; r + 1 < n; ++r) {
        if (!inputs[r].anonymous_run || !folds_lone_text(inputs, b, r, painter)) continue;
        b.folded[r] = BridgeBuffers::kFoldingRun;
        b.folded[r + 1] = BridgeBuffers::kFoldedText;
        ++count;
    }
    return count;
}

void remark_plain_subtree(std::span<const BlockLayoutInput> inputs, BridgeBuffers& b, int block,
                          std::vector<int>& flipped) {
    for (int k = block; k >= 0;) {
        const std::size_t i = static_cast<std::size_t>(k);
        bool plain = plain_block(inputs[i].style);
        const std::uint32_t end = b.subtree_end[i];
        for (std::uint32_t c = static_cast<std::uint32_t>(i) + 1; plain && c < end; c = b.subtree_end[c]) {
            plain = b.plain_subtree[c] != 0;
        }
        if ((b.plain_subtree[i] != 0) == plain) return;
        b.plain_subtree[i] = plain ? 1 : 0;
        flipped.push_back(k);
        k = inputs[i].parent;
    }
}

void remark_row_auto_margins(std::span<const BlockLayoutInput> inputs, BridgeBuffers& b, int row,
                             std::vector<int>& flipped) {
    const std::size_t p = static_cast<std::size_t>(row);
    const std::uint32_t end = b.subtree_end[p];
    auto next = [&](int child) {
        const std::uint32_t after = b.subtree_end[static_cast<std::size_t>(child)];
        return after < end ? static_cast<int>(after) : -1;
    };
    std::vector<int> members;
    const bool drops = full_percent_row(inputs, p, first_child_of(b, p), next, members);
    // Without a cleared entry anywhere, a row that clears none keeps all.
    if (!drops && b.auto_margins_dropped == 0) return;
    std::size_t m = 0;
    for (int child = first_child_of(b, p); child >= 0; child = next(child)) {
        const bool member = drops && m < members.size() && members[m] == child;
        if (member) ++m;
        char& kept = b.margin_auto_kept[static_cast<std::size_t>(child)];
        if ((kept == 0) == member) continue;
        kept = member ? 0 : 1;
        b.auto_margins_dropped = member ? b.auto_margins_dropped + 1 : b.auto_margins_dropped - 1;
        flipped.push_back(child);
    }
}

void drop_auto_margins_of_full_percent_rows(std::span<const BlockLayoutInput> inputs,
                                            std::vector<char>& margin_auto_kept) {
    const std::size_t n = inputs.size();
    // Children as sibling chains, in block order.
    std::vector<int> first_child(n, -1), next_sibling(n, -1), last_child(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        const int p = inputs[i].parent;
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
    auto next = [&](int child) { return next_sibling[static_cast<std::size_t>(child)]; };
    for (std::size_t p = 0; p < n; ++p) {
        if (!full_percent_row(inputs, p, first_child[p], next, members)) continue;
        for (int child : members) margin_auto_kept[static_cast<std::size_t>(child)] = 0;
    }
}

} // namespace orvaneui::detail
