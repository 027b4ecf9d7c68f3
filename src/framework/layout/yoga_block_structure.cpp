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
    for (std::size_t p = 0; p < n; ++p) {
        const ComputedStyle* ps = inputs[p].style;
        if (ps == nullptr || first_child[p] < 0 || !is_flex_container_display(ps->display) ||
            !is_row_direction(ps)) {
            continue;
        }
        double sum = 0;
        bool all_percent = true;
        bool any_auto = false;
        members.clear();
        for (int child = first_child[p]; child >= 0; child = next_sibling[static_cast<std::size_t>(child)]) {
            const ComputedStyle* c = inputs[static_cast<std::size_t>(child)].style;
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
        for (int child : members) margin_auto_kept[static_cast<std::size_t>(child)] = 0;
    }
}

} // namespace orvaneui::detail
