// Block-flow vertical margin collapsing over the working styles of one layout.
#include "layout/margin_collapse.hpp"

#include "layout/box_edges.hpp"

#include <algorithm>

namespace orvaneui::detail {

std::int16_t clamp_css_px(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

bool is_flex_container_display(ComputedStyle::Display display) {
    return display == ComputedStyle::Display::Flex || display == ComputedStyle::Display::InlineFlex;
}

namespace {

using Display = ComputedStyle::Display;

bool display_is(const ComputedStyle& c, Display d) { return c.display == d; }

bool in_flow(const Block& block, const ComputedStyle& c) {
    return !block.anonymous_run && (display_is(c, Display::Block) || display_is(c, Display::Flex) ||
                                    display_is(c, Display::Grid) || display_is(c, Display::ListItem));
}

bool lets_margins_through(const Block& block, const ComputedStyle& c) {
    return !block.anonymous_run && (display_is(c, Display::Block) || display_is(c, Display::ListItem));
}

std::int16_t combine(int a, int b) {
    if (a >= 0 && b >= 0) return clamp_css_px(std::max(a, b));
    if (a <= 0 && b <= 0) return clamp_css_px(std::min(a, b));
    return clamp_css_px(a + b);
}

// Reduces each in-flow sibling's top margin by its predecessor's bottom one.
template <class Indices>
void collapse_sibling_chain(const Indices& order, std::span<const Block> blocks, std::span<ComputedStyle> styles) {
    int previous = -1;
    for (int index : order) {
        ComputedStyle& b = styles[static_cast<std::size_t>(index)];
        if (!in_flow(blocks[static_cast<std::size_t>(index)], b)) {
            previous = -1;
            continue;
        }
        if (previous >= 0) {
            const int a_bottom = styles[static_cast<std::size_t>(previous)].margin_bottom;
            b.margin_top = clamp_css_px(combine(a_bottom, b.margin_top) - a_bottom);
        }
        previous = index;
    }
}

} // namespace

void collapse_block_flow_vertical_margins(const std::vector<std::vector<int>>& children,
                                          std::span<const Block> blocks, std::span<ComputedStyle> styles) {
    const int count = static_cast<int>(std::min({children.size(), blocks.size(), styles.size()}));

    // Last to first, so a margin climbs several levels of nesting in one sweep.
    for (int p = count - 1; p >= 0; --p) {
        const std::vector<int>& kids = children[static_cast<std::size_t>(p)];
        ComputedStyle& parent = styles[static_cast<std::size_t>(p)];
        if (kids.empty() || !lets_margins_through(blocks[static_cast<std::size_t>(p)], parent)) continue;

        const int first = kids.front();
        ComputedStyle& fc = styles[static_cast<std::size_t>(first)];
        if (in_flow(blocks[static_cast<std::size_t>(first)], fc) && border_px(parent, BoxSide::Top) == 0 &&
            parent.padding_top == 0) {
            parent.margin_top = combine(parent.margin_top, fc.margin_top);
            fc.margin_top = 0;
        }
        const int last = kids.back();
        ComputedStyle& lc = styles[static_cast<std::size_t>(last)];
        if (in_flow(blocks[static_cast<std::size_t>(last)], lc) && border_px(parent, BoxSide::Bottom) == 0 &&
            parent.padding_bottom == 0 && parent.height < 0 && parent.min_height == 0) {
            parent.margin_bottom = combine(parent.margin_bottom, lc.margin_bottom);
            lc.margin_bottom = 0;
        }
    }

    std::vector<int> top_level;
    for (int i = 0; i < count; ++i) {
        if (blocks[static_cast<std::size_t>(i)].parent < 0) top_level.push_back(i);
    }
    collapse_sibling_chain(top_level, blocks, styles);

    for (int p = 0; p < count; ++p) {
        if (lets_margins_through(blocks[static_cast<std::size_t>(p)], styles[static_cast<std::size_t>(p)])) {
            collapse_sibling_chain(children[static_cast<std::size_t>(p)], blocks, styles);
        }
    }
}

} // namespace orvaneui::detail
