// Block-flow vertical margin collapsing over the working styles of one layout.
#include "layout/margin_collapse.hpp"

#include "css/compute/box_edges.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

using Display = ComputedStyle::Display;

bool display_is(const ComputedStyle& c, Display d) { return c.display == d; }

// The blocks' anonymous-run marks and the flags byte they sit in.
struct RunMarks {
    std::span<const std::uint8_t> flags;
    std::uint8_t anonymous_run = 0;
    bool anonymous(int index) const { return (flags[static_cast<std::size_t>(index)] & anonymous_run) != 0; }
};

bool in_flow(bool anonymous, const ComputedStyle& c) {
    return !anonymous && (display_is(c, Display::Block) || display_is(c, Display::Flex) ||
                          display_is(c, Display::Grid) || display_is(c, Display::ListItem));
}

bool lets_margins_through(bool anonymous, const ComputedStyle& c) {
    return !anonymous && (display_is(c, Display::Block) || display_is(c, Display::ListItem));
}

std::int16_t combine(int a, int b) {
    if (a >= 0 && b >= 0) return clamp_css_px(std::max(a, b));
    if (a <= 0 && b <= 0) return clamp_css_px(std::min(a, b));
    return clamp_css_px(a + b);
}

// Reduces each in-flow sibling's top margin by its predecessor's bottom one.
void collapse_sibling_chain(std::span<const int> order, const RunMarks& marks, std::span<ComputedStyle> styles) {
    int previous = -1;
    for (int index : order) {
        ComputedStyle& b = styles[static_cast<std::size_t>(index)];
        if (!in_flow(marks.anonymous(index), b)) {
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
                                          std::span<const int> top_level, std::span<const std::uint8_t> flags,
                                          std::uint8_t anonymous_run, std::span<ComputedStyle> styles) {
    const int count = static_cast<int>(std::min({children.size(), flags.size(), styles.size()}));
    const RunMarks marks{flags, anonymous_run};

    // Last to first, so a margin climbs several levels of nesting in one
    // sweep. A parent's sibling chain runs right after its own merge: the
    // merges still to come (of blocks before it) touch none of its children.
    for (int p = count - 1; p >= 0; --p) {
        const std::vector<int>& kids = children[static_cast<std::size_t>(p)];
        ComputedStyle& parent = styles[static_cast<std::size_t>(p)];
        if (kids.empty() || !lets_margins_through(marks.anonymous(p), parent)) continue;

        const int first = kids.front();
        ComputedStyle& fc = styles[static_cast<std::size_t>(first)];
        if (in_flow(marks.anonymous(first), fc) && border_px(parent, BoxSide::Top) == 0 && parent.padding_top == 0) {
            parent.margin_top = combine(parent.margin_top, fc.margin_top);
            fc.margin_top = 0;
        }
        const int last = kids.back();
        ComputedStyle& lc = styles[static_cast<std::size_t>(last)];
        if (in_flow(marks.anonymous(last), lc) && border_px(parent, BoxSide::Bottom) == 0 &&
            parent.padding_bottom == 0 && parent.height < 0 && parent.min_height == 0) {
            parent.margin_bottom = combine(parent.margin_bottom, lc.margin_bottom);
            lc.margin_bottom = 0;
        }
        collapse_sibling_chain(kids, marks, styles);
    }
    collapse_sibling_chain(top_level, marks, styles);
}

} // namespace orvaneui::detail
