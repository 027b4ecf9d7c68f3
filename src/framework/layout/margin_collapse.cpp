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

// The styles as a list of blocks: read one, or write one's vertical margin.
struct SpanStyles {
    std::span<ComputedStyle> styles;
    std::size_t size() const { return styles.size(); }
    const ComputedStyle& operator[](int i) const { return styles[static_cast<std::size_t>(i)]; }
    void set_top(int i, std::int16_t v) { styles[static_cast<std::size_t>(i)].margin_top = v; }
    void set_bottom(int i, std::int16_t v) { styles[static_cast<std::size_t>(i)].margin_bottom = v; }
};

// A write that keeps the value copies nothing.
struct PassStyles {
    WorkingStyles& styles;
    std::size_t size() const { return styles.size(); }
    const ComputedStyle& operator[](int i) const { return styles[static_cast<std::size_t>(i)]; }
    void set_top(int i, std::int16_t v) {
        if (styles[static_cast<std::size_t>(i)].margin_top != v) styles.edit(static_cast<std::size_t>(i)).margin_top = v;
    }
    void set_bottom(int i, std::int16_t v) {
        if (styles[static_cast<std::size_t>(i)].margin_bottom != v) {
            styles.edit(static_cast<std::size_t>(i)).margin_bottom = v;
        }
    }
};

// Reduces each in-flow sibling's top margin by its predecessor's bottom one.
// A style is read again after each write: a write may move it to a copy.
template <class Styles>
void collapse_sibling_chain(std::span<const int> order, const RunMarks& marks, Styles& styles) {
    int previous = -1;
    for (int index : order) {
        if (!in_flow(marks.anonymous(index), styles[index])) {
            previous = -1;
            continue;
        }
        if (previous >= 0) {
            const int a_bottom = styles[previous].margin_bottom;
            styles.set_top(index, clamp_css_px(combine(a_bottom, styles[index].margin_top) - a_bottom));
        }
        previous = index;
    }
}

template <class Children, class Styles>
void collapse(const Children& children, std::span<const int> top_level,
              std::span<const std::uint8_t> flags, std::uint8_t anonymous_run, Styles& styles) {
    const int count = static_cast<int>(std::min({children.size(), flags.size(), styles.size()}));
    const RunMarks marks{flags, anonymous_run};

    // Last to first, so a margin climbs several levels of nesting in one
    // sweep. A parent's sibling chain runs right after its own merge: the
    // merges still to come (of blocks before it) touch none of its children.
    for (int p = count - 1; p >= 0; --p) {
        const std::span<const int> kids = children[static_cast<std::size_t>(p)];
        if (kids.empty() || !lets_margins_through(marks.anonymous(p), styles[p])) continue;

        const int first = kids.front();
        if (in_flow(marks.anonymous(first), styles[first]) && border_px(styles[p], BoxSide::Top) == 0 &&
            styles[p].padding_top == 0) {
            styles.set_top(p, combine(styles[p].margin_top, styles[first].margin_top));
            styles.set_top(first, 0);
        }
        const int last = kids.back();
        const ComputedStyle& parent = styles[p];
        if (in_flow(marks.anonymous(last), styles[last]) && border_px(parent, BoxSide::Bottom) == 0 &&
            parent.padding_bottom == 0 && parent.height < 0 && parent.min_height == 0) {
            styles.set_bottom(p, combine(parent.margin_bottom, styles[last].margin_bottom));
            styles.set_bottom(last, 0);
        }
        collapse_sibling_chain(kids, marks, styles);
    }
    collapse_sibling_chain(top_level, marks, styles);
}

} // namespace

void collapse_block_flow_vertical_margins(const std::vector<std::vector<int>>& children,
                                          std::span<const int> top_level, std::span<const std::uint8_t> flags,
                                          std::uint8_t anonymous_run, std::span<ComputedStyle> styles) {
    SpanStyles list{styles};
    collapse(children, top_level, flags, anonymous_run, list);
}

void collapse_block_flow_vertical_margins(const ChildLists& children, std::span<const int> top_level,
                                          std::span<const std::uint8_t> flags, std::uint8_t anonymous_run,
                                          WorkingStyles& styles) {
    PassStyles list{styles};
    collapse(children, top_level, flags, anonymous_run, list);
}

} // namespace orvaneui::detail
