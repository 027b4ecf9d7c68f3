// The margin rewrite on hand-made block lists: which margins merge, which
// blocks take part, and the 16-bit clamp.
#include "layout/margin_collapse.hpp"

#include "css/cascade/style_store.hpp"
#include "document/block.hpp"
#include "document/child_lists.hpp"
#include "layout/working_styles.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orvaneui {
namespace {

using detail::ComputedStyle;

struct Tree {
    std::vector<Block> blocks;
    std::vector<ComputedStyle> styles;
    std::vector<std::vector<int>> children;

    int add(int parent, int top, int bottom) {
        Block b;
        b.parent = parent;
        blocks.push_back(b);
        ComputedStyle c;
        c.margin_top = static_cast<std::int16_t>(top);
        c.margin_bottom = static_cast<std::int16_t>(bottom);
        styles.push_back(c);
        children.emplace_back();
        const int index = int(blocks.size()) - 1;
        if (parent >= 0) children[std::size_t(parent)].push_back(index);
        return index;
    }
    // What the layout pass reads of the blocks: the top-level ones and the
    // anonymous-run marks.
    void collapse() {
        std::vector<int> top_level;
        std::vector<std::uint8_t> flags;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].parent < 0) top_level.push_back(int(i));
            flags.push_back(blocks[i].anonymous_run ? 1 : 0);
        }
        detail::collapse_block_flow_vertical_margins(children, top_level, flags, 1, styles);
    }
    int top(int i) const { return styles[std::size_t(i)].margin_top; }
    int bottom(int i) const { return styles[std::size_t(i)].margin_bottom; }
};

TEST(MarginCollapse, ClampAndFlexDisplays) {
    EXPECT_EQ(detail::clamp_css_px(40000), 32767);
    EXPECT_EQ(detail::clamp_css_px(-40000), -32768);
    EXPECT_EQ(detail::clamp_css_px(-7), -7);
    EXPECT_TRUE(detail::is_flex_container_display(detail::ComputedStyle::Display(3)));
    EXPECT_TRUE(detail::is_flex_container_display(detail::ComputedStyle::Display(4)));
    EXPECT_FALSE(detail::is_flex_container_display(detail::ComputedStyle::Display(5)));
}

TEST(MarginCollapse, SiblingGapIsTheCollapsedMargin) {
    struct Case {
        int a_bottom, b_top, b_top_after;
    };
    // Gap = a_bottom + b_top_after: 16/16 -> 16, 20/-5 -> 15, -4/-10 -> -10.
    const Case cases[] = {{16, 16, 0}, {20, -5, -5}, {-4, -10, -6}, {-32768, 32767, 32767}};
    for (const Case& c : cases) {
        Tree t;
        const int a = t.add(-1, 0, c.a_bottom);
        const int b = t.add(-1, c.b_top, 0);
        t.collapse();
        EXPECT_EQ(t.bottom(a), c.a_bottom);
        EXPECT_EQ(t.top(b), c.b_top_after) << c.a_bottom << "/" << c.b_top;
    }
}

TEST(MarginCollapse, MarginsClimbThroughNestedParents) {
    Tree t;
    const int outer = t.add(-1, 5, 0);
    const int middle = t.add(outer, 10, 0);
    const int inner = t.add(middle, 24, 30);
    t.collapse();
    EXPECT_EQ(t.top(outer), 24);
    EXPECT_EQ(t.top(middle), 0);
    EXPECT_EQ(t.top(inner), 0);
    EXPECT_EQ(t.bottom(outer), 30);
    EXPECT_EQ(t.bottom(inner), 0);
}

TEST(MarginCollapse, WhatStopsTheParentMerge) {
    struct Case {
        const char* name;
        void (*frame)(ComputedStyle&);
        bool top_merges;
        bool bottom_merges;
    };
    const Case cases[] = {
        {"padding top", [](ComputedStyle& c) { c.padding_top = 1; }, false, true},
        {"visible bottom border",
         [](ComputedStyle& c) {
             c.border_style = detail::ComputedStyle::BorderStyle::Solid;
             c.border_style_sides = 4;
             c.border_bottom_width = 1;
         },
         true, false},
        {"invisible border side",
         [](ComputedStyle& c) {
             c.border_style = detail::ComputedStyle::BorderStyle::Solid;
             c.border_style_sides = 2;
             c.border_top_width = 3;
         },
         true, true},
        {"set height", [](ComputedStyle& c) { c.height = 40; }, true, false},
        {"min height", [](ComputedStyle& c) { c.min_height = 4; }, true, false},
        {"flex container", [](ComputedStyle& c) { c.display = detail::ComputedStyle::Display::Flex; }, false, false},
    };
    for (const Case& c : cases) {
        Tree t;
        const int p = t.add(-1, 0, 0);
        const int k = t.add(p, 8, 9);
        c.frame(t.styles[std::size_t(p)]);
        t.collapse();
        EXPECT_EQ(t.top(p), c.top_merges ? 8 : 0) << c.name;
        EXPECT_EQ(t.top(k), c.top_merges ? 0 : 8) << c.name;
        EXPECT_EQ(t.bottom(p), c.bottom_merges ? 9 : 0) << c.name;
    }
}

TEST(MarginCollapse, AnonymousRunsAndInlineBlocksBreakTheChain) {
    Tree t;
    const int a = t.add(-1, 0, 10);
    const int run = t.add(-1, 0, 0);
    t.blocks[std::size_t(run)].anonymous_run = true;
    const int b = t.add(-1, 10, 10);
    const int inl = t.add(-1, 0, 0);
    t.styles[std::size_t(inl)].display = detail::ComputedStyle::Display::InlineBlock;
    const int c = t.add(-1, 10, 0);
    t.collapse();
    EXPECT_EQ(t.bottom(a), 10);
    EXPECT_EQ(t.top(b), 10);
    EXPECT_EQ(t.top(c), 10);
    // A flex container takes part as a sibling.
    Tree f;
    f.add(-1, 0, 12);
    const int flex = f.add(-1, 20, 0);
    f.styles[std::size_t(flex)].display = detail::ComputedStyle::Display::Flex;
    f.collapse();
    EXPECT_EQ(f.top(flex), 8);
}

// A box with no display, out of the flow or floated between two siblings
// leaves their gap collapsed and keeps its own margins; a positioned box
// keeps its margins from its parent and its children's from its own, while
// its children's gaps still collapse.
TEST(MarginCollapse, BoxesOutOfTheFlowKeepTheirMarginsAndPartNoGap) {
    using Position = ComputedStyle::Position;
    struct Case {
        const char* name;
        void (*frame)(ComputedStyle&);
    };
    const Case cases[] = {
        {"display none", [](ComputedStyle& c) { c.display = ComputedStyle::Display::None; }},
        {"absolute", [](ComputedStyle& c) { c.position = Position::Absolute; }},
        {"fixed", [](ComputedStyle& c) { c.position = Position::Fixed; }},
        {"float", [](ComputedStyle& c) { c.float_side = ComputedStyle::FloatSide::Left; }},
    };
    for (const Case& c : cases) {
        Tree t;
        t.add(-1, 0, 10);
        const int between = t.add(-1, 4, 4);
        c.frame(t.styles[std::size_t(between)]);
        const int b = t.add(-1, 15, 0);
        t.collapse();
        EXPECT_EQ(t.top(b), 5) << c.name << ": the gap is max(10, 15)";
        EXPECT_EQ(t.top(between), 4) << c.name;
        EXPECT_EQ(t.bottom(between), 4) << c.name;
    }
    for (const Position position : {Position::Absolute, Position::Fixed}) {
        Tree t;
        const int p = t.add(-1, 0, 0);
        const int box = t.add(p, -6, 7);
        t.styles[std::size_t(box)].position = position;
        const int first = t.add(box, 16, 6);
        const int second = t.add(box, 9, 16);
        const int after = t.add(-1, 9, 0);
        t.collapse();
        EXPECT_EQ(t.top(p), 0);
        EXPECT_EQ(t.bottom(p), 0);
        EXPECT_EQ(t.top(box), -6);
        EXPECT_EQ(t.bottom(box), 7);
        EXPECT_EQ(t.top(first), 16);
        EXPECT_EQ(t.top(second), 3) << "the gap inside is max(6, 9)";
        EXPECT_EQ(t.bottom(second), 16);
        EXPECT_EQ(t.top(after), 9);
    }
}

// A margin that climbed out of a block's last (or first) child is the one
// its sibling gap collapses with, at every depth: the gaps are taken after
// the merges below them.
TEST(MarginCollapse, SiblingGapsUseTheMarginsThatClimbedIntoTheSiblings) {
    Tree t;
    const int outer = t.add(-1, 0, 0);
    t.styles[std::size_t(outer)].padding_top = 1; // keeps the first child's top margin in place
    t.styles[std::size_t(outer)].padding_bottom = 1;
    const int a = t.add(outer, 0, 4);
    const int a_inner = t.add(a, 0, 4);
    t.add(a_inner, 0, 30); // climbs through a_inner and a
    const int b = t.add(outer, 6, 0);
    const int b_inner = t.add(b, 25, 0); // climbs into b's top
    t.add(b, 0, 0);
    t.collapse();
    EXPECT_EQ(t.bottom(a), 30);
    EXPECT_EQ(t.top(b), 0) << "the gap between a and b is max(30, 25)";
    EXPECT_EQ(t.top(b_inner), 0);
    EXPECT_EQ(t.bottom(outer), 0);
}

// Over a pass's working styles the margins are those of the plain list, and
// only the styles whose margins changed stop reading the store.
TEST(MarginCollapse, WorkingStylesCopyOnlyRewrittenStyles) {
    Tree t;
    const int outer = t.add(-1, 5, 0);
    const int inner = t.add(outer, 24, 30);
    const int a = t.add(-1, 0, 10);
    const int b = t.add(-1, 4, 0);
    const int still = t.add(-1, 0, 0);
    detail::StyleStore store;
    std::vector<detail::ElementId> ids;
    std::vector<int> parents;
    for (std::size_t i = 0; i < t.styles.size(); ++i) {
        ids.push_back(store.acquire_synthetic());
        store.computed(ids.back()) = t.styles[i];
        parents.push_back(t.blocks[i].parent);
    }
    detail::WorkingStyles working;
    working.reset(t.styles.size());
    for (std::size_t i = 0; i < ids.size(); ++i) working.point(i, store, ids[i]);
    detail::ChildLists children;
    children.assign(parents);
    std::vector<int> top_level;
    for (std::size_t i = 0; i < parents.size(); ++i) {
        if (parents[i] < 0) top_level.push_back(int(i));
    }
    const std::vector<std::uint8_t> flags(parents.size(), 0);
    detail::collapse_block_flow_vertical_margins(children, top_level, flags, 1, working);
    t.collapse();
    for (std::size_t i = 0; i < t.styles.size(); ++i) {
        EXPECT_EQ(working[i].margin_top, t.top(int(i))) << i;
        EXPECT_EQ(working[i].margin_bottom, t.bottom(int(i))) << i;
    }
    // outer and inner merged, b's gap to a shrank; a and the last kept theirs.
    const auto reads_store = [&](int i) { return &working[std::size_t(i)] == &store.computed(ids[std::size_t(i)]); };
    for (const int changed : {outer, inner, b}) EXPECT_FALSE(reads_store(changed)) << changed;
    for (const int kept : {a, still}) EXPECT_TRUE(reads_store(kept)) << kept;
    EXPECT_EQ(store.computed(ids[std::size_t(inner)]).margin_top, 24) << "the store keeps its style";
}

} // namespace
} // namespace orvaneui
