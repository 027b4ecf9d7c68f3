/*
 * Checks the rectangles used to decide what to repaint: a block's border box or visual box after
 * scroll, transform and outer shadow, the unions over a subtree or the document, and the dirty
 * list filled when a live change is marked. Blocks are appended by hand to a document, then styled
 * through its style store, with no HTML or layout run involved. The single-block helpers serve as
 * the reference for the versions that carry scroll and transform down the tree. Block order
 * matters throughout, since a subtree is a contiguous run of indices that starts at its root.
 */
#include "document/dirty_rects.hpp"

#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/effective_transform.hpp"
#include "document/restyle.hpp"
#include "support/animated_edit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace orvaneui::detail {
namespace {

// Compares all four fields exactly, so two empty rectangles at different places are not equal. The
// union cases rely on this to see which empty operand was returned.
bool operator_eq(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

::testing::AssertionResult RectIs(const Rect& got, const Rect& want) {
    if (operator_eq(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got {" << got.x << ", " << got.y << ", " << got.w << ", " << got.h
                                         << "}, want {" << want.x << ", " << want.y << ", " << want.w << ", "
                                         << want.h << "}";
}

// Blocks laid out by hand, each with a synthetic style slot.
class DirtyRectsTest : public ::testing::Test {
protected:
    // Returns the new block's index, which is what the helpers take; a parent of -1 means none.
    // The integer and float rectangles must agree, so both are filled from the same argument.
    // Passing only indices returned earlier keeps parents before their children.
    int add_block(Rect rect, int parent = -1) {
        Block b;
        b.element = doc.styles.style_store.acquire_synthetic();
        b.doc_rect = rect;
        b.doc_rectf = {float(rect.x), float(rect.y), float(rect.w), float(rect.h)};
        b.parent = parent;
        doc.blocks.push_back(std::move(b));
        return int(doc.blocks.size()) - 1;
    }
    test::AnimatedEdit anim(int block) { return {doc.styles.style_store, doc.blocks[std::size_t(block)].element}; }
    // As set_block_scroll_y does, the document learns that a block scrolled.
    void scroll(int block, int y) {
        doc.blocks[std::size_t(block)].scroll_y = y;
        doc.any_block_scrolled = true;
    }
    // Gives the computed style, which holds overflow and position here, while anim edits the
    // animated one, which holds transforms and the shadow. Both are found through the block's
    // element, so the index must be valid.
    ComputedStyle& comp(int block) { return doc.styles.style_store.computed(doc.blocks[std::size_t(block)].element); }
    // The lowest byte of color is alpha: 0x000000ff is opaque black and 0xff000000 is fully
    // transparent. The lengths are narrowed to 16 bits, so arguments must fit that range.
    void set_shadow(int block, std::uint32_t color, int x, int y, int blur, int spread, bool inset = false) {
        test::AnimatedEdit edit = anim(block);
        AnimatedStyle& a = *edit;
        a.box_shadow_color = color;
        a.box_shadow_x = std::int16_t(x);
        a.box_shadow_y = std::int16_t(y);
        a.box_shadow_blur = std::int16_t(blur);
        a.box_shadow_spread = std::int16_t(spread);
        a.box_shadow_inset = inset ? 1 : 0;
    }

    // The fixture is built anew for each test. A test that loops over several setups has to clear
    // the blocks and reset the style store itself, or indices and slots from the previous round
    // would remain.
    DocumentImpl doc;
};

TEST(DirtyRectUnion, FollowsTheEmptyRules) {
    struct Case {
        Rect acc, add, want;
    };
    // An empty operand adds nothing, however far away it lies. In the fourth case x runs from 0 to
    // 25 and y from -5 to 10, which gives {0, -5, 25, 15}.
    const Case cases[] = {
        {{0, 0, 0, 0}, {5, 6, 7, 8}, {5, 6, 7, 8}},
        {{1, 2, 0, 5}, {9, 9, 0, 3}, {9, 9, 0, 3}},   // empty takes empty as it is
        {{1, 2, 3, 4}, {100, 100, 0, 50}, {1, 2, 3, 4}},
        {{0, 0, 10, 10}, {20, -5, 5, 5}, {0, -5, 25, 15}},
        {{-10, -10, 5, 5}, {0, 0, 1, 1}, {-10, -10, 11, 11}},
    };
    for (const Case& c : cases) EXPECT_TRUE(RectIs(union_rect(c.acc, c.add), c.want));
}

// A rectangle with a zero or negative side is dropped, but equal ones are not merged, so the list
// can hold the same area twice.
TEST_F(DirtyRectsTest, AddDirtyRectSkipsEmptyRectangles) {
    add_dirty_rect(doc, {0, 0, 0, 10});
    add_dirty_rect(doc, {0, 0, 10, 0});
    add_dirty_rect(doc, {0, 0, -3, 10});
    add_dirty_rect(doc, {1, 2, 3, 4});
    add_dirty_rect(doc, {1, 2, 3, 4});
    ASSERT_EQ(doc.dirty_rects.size(), 2u); // duplicates stay
    EXPECT_TRUE(RectIs(doc.dirty_rects[1], {1, 2, 3, 4}));
}

TEST_F(DirtyRectsTest, OpaqueOuterShadowWidensTheVisualRect) {
    int b = add_block({10, 10, 100, 50});
    set_shadow(b, 0x000000ffu, 0, 4, 8, 2);
    // Blur 8 plus spread 2 grows the box by 10 on each side and the offset moves it down 4, so the
    // shadow covers x 0 to 120 and y 4 to 74. That already encloses the border box, so the union
    // is the shadow itself.
    EXPECT_TRUE(RectIs(block_visual_rect(doc, b), {0, 4, 120, 70}));
    EXPECT_TRUE(RectIs(block_border_visual_rect(doc, b), {10, 10, 100, 50}));
}

TEST_F(DirtyRectsTest, ShadowsThatDoNotCountLeaveTheBorderBox) {
    struct Case {
        std::uint32_t color;
        int x, y, blur, spread;
        bool inset;
    };
    const Case cases[] = {
        {0xff000000u, 0, 4, 8, 2, false}, // alpha 0
        {0x000000ffu, 0, 4, 8, 2, true},  // inset
        {0x000000ffu, 0, 0, 0, 0, false}, // all zero
    };
    for (const Case& c : cases) {
        orvaneui::detail::clear_blocks(doc);
        doc.styles.style_store.reset();
        int b = add_block({10, 10, 100, 50});
        set_shadow(b, c.color, c.x, c.y, c.blur, c.spread, c.inset);
        EXPECT_TRUE(RectIs(block_visual_rect(doc, b), {10, 10, 100, 50}));
    }
}

TEST_F(DirtyRectsTest, NegativeBlurAndSpreadCountAsZero) {
    int b = add_block({10, 10, 100, 50});
    // With blur and spread taken as 0, the shadow is the box moved right by 5, and the union spans
    // x 10 to 115. Letting the negative values through would shrink the shadow instead.
    set_shadow(b, 0x000000ffu, 5, 0, -8, -2);
    EXPECT_TRUE(RectIs(block_visual_rect(doc, b), {10, 10, 105, 50}));
    // Only the spread of 3 counts, so each side grows by 3. Adding the raw blur would give -5 and
    // hide it.
    set_shadow(b, 0x000000ffu, 0, 0, -8, 3);
    EXPECT_TRUE(RectIs(block_visual_rect(doc, b), {7, 7, 106, 56}));
}

TEST_F(DirtyRectsTest, LayerListUnionsEveryLayerAndOverridesTheAnimatedShadow) {
    int b = add_block({10, 10, 100, 50});
    set_shadow(b, 0x000000ffu, 0, 0, 50, 0);
    // The left layer reaches x = -10. The lower one, grown by its blur of 2, reaches x = 112 and y
    // = 72, so the union is 122 wide and 62 high. The inset layer's blur of 90 and the animated
    // shadow's 50 would both show in the result if they were counted.
    BoxShadowLayer left{0x000000ffu, -20, 0, 0, 0, 0};
    BoxShadowLayer down{0x000000ffu, 0, 10, 2, 0, 0};
    BoxShadowLayer inset{0x000000ffu, 0, 0, 90, 0, 1};
    doc.blocks[0].box_shadows = std::make_shared<const std::vector<BoxShadowLayer>>(
        std::vector<BoxShadowLayer>{left, down, inset});
    EXPECT_TRUE(RectIs(block_visual_rect(doc, b), {-10, 10, 122, 62}));

    // A list that is present but empty still replaces the animated shadow, so the result is the
    // bare border box and not one grown by 50.
    doc.blocks[0].box_shadows = std::make_shared<const std::vector<BoxShadowLayer>>();
    EXPECT_TRUE(RectIs(block_visual_rect(doc, b), {10, 10, 100, 50}));
}

TEST_F(DirtyRectsTest, ScrolledBlockMovesUp) {
    int scroller = add_block({0, 0, 200, 100});
    int child = add_block({10, 50, 50, 400}, scroller);
    // The offset applies only when the ancestor's overflow makes it a scroller; storing scroll_y
    // alone does not move the child. Here 50 - 30 puts the child at y = 20.
    comp(scroller).overflow = detail::ComputedStyle::Overflow::Scroll;
    scroll(scroller, 30);
    EXPECT_TRUE(RectIs(block_visual_rect(doc, child), {10, 20, 50, 400}));
    EXPECT_TRUE(RectIs(block_border_visual_rect(doc, child), {10, 20, 50, 400}));
    EXPECT_TRUE(RectIs(block_visual_rect(doc, scroller), {0, 0, 200, 100})); // its own offset is not its own
}

// A parent that does not point backwards ends the carried chain: that block
// walks up for its own scroll offset and starts its transform afresh, as the
// single-block helpers do.
TEST_F(DirtyRectsTest, BorderRectsOfEveryBlockMatchTheSingleBlockOnes) {
    int forward = add_block({10, 40, 30, 30});
    int scroller = add_block({0, 0, 200, 100});
    int child = add_block({10, 50, 50, 60}, scroller);
    int fixed = add_block({5, 5, 20, 20}, child);
    int under_fixed = add_block({6, 6, 8, 8}, fixed);
    // Points block 0 at block 1, a parent with a higher index. A single forward pass has not
    // reached that parent yet, so this block can't take its offset from carried values.
    doc.blocks[std::size_t(forward)].parent = scroller;
    comp(scroller).overflow = ComputedStyle::Overflow::Scroll;
    comp(child).overflow = ComputedStyle::Overflow::Auto;
    // A fixed block does not move with its scrolling ancestors, so its offset and that of the
    // block below it are 0, although scroller and child are both scrolled.
    comp(fixed).position = ComputedStyle::Position::Fixed;
    scroll(scroller, 30);
    scroll(child, 4);
    scroll(fixed, 9); // not a scroller: no offset
    anim(forward)->rotate = 0.5f;
    anim(scroller)->translate_x = 7;
    anim(under_fixed)->scale_x = 2;
    // This local hides the fixture's scroll method from here on, so the calls that set offsets
    // have to come before it.
    const std::vector<int> scroll = scroll_offsets_y(doc.blocks, doc.styles.style_store);
    EXPECT_EQ(scroll, (std::vector<int>{30, 0, 30, 0, 0}));
    const std::vector<Transform2D> transforms = effective_transforms(doc, scroll);
    const std::vector<Rect> rects = block_border_visual_rects(doc);
    ASSERT_EQ(rects.size(), doc.blocks.size());
    for (int b : {forward, scroller, child, fixed, under_fixed}) {
        EXPECT_EQ(scroll[std::size_t(b)], scroll_offset_y_for(doc.blocks, doc.styles.style_store, b)) << b;
        const Transform2D want = effective_transform_for(doc, b);
        const Transform2D& got = transforms[std::size_t(b)];
        EXPECT_TRUE(got.a == want.a && got.b == want.b && got.c == want.c && got.d == want.d && got.e == want.e &&
                    got.f == want.f)
            << b;
        EXPECT_TRUE(RectIs(rects[std::size_t(b)], block_border_visual_rect(doc, b))) << b;
    }
    // A literal check beside the comparisons, in case both routes share an error: x is 10 + 7 from
    // the scroller's translation, y is 50 - 30 from its scroll. The child's own scroll of 4 does
    // not move it.
    EXPECT_TRUE(RectIs(rects[std::size_t(child)], {17, 20, 50, 60}));
}

TEST_F(DirtyRectsTest, RotatedBlockGetsOnePixelMarginOnlyInTheVisualRect) {
    for (float angle : {0.3f, 0.7853982f, 1.2f, 3.0f, -0.5f}) {
        orvaneui::detail::clear_blocks(doc);
        doc.styles.style_store.reset();
        int b = add_block({100, 100, 40, 20});
        anim(b)->rotate = angle;
        // The expected box is built from the block's own matrix, so this test covers the mapping
        // of the four corners and the outward rounding, not the matrix itself.
        const Transform2D m = effective_transform_for(doc, b);
        float xs[4], ys[4];
        const float cx[4] = {100, 140, 100, 140}, cy[4] = {100, 100, 120, 120};
        for (int i = 0; i < 4; ++i) {
            xs[i] = m.a * cx[i] + m.c * cy[i] + m.e;
            ys[i] = m.b * cx[i] + m.d * cy[i] + m.f;
        }
        const int x0 = int(std::floor(*std::min_element(xs, xs + 4)));
        const int y0 = int(std::floor(*std::min_element(ys, ys + 4)));
        const int x1 = int(std::ceil(*std::max_element(xs, xs + 4)));
        const int y1 = int(std::ceil(*std::max_element(ys, ys + 4)));
        EXPECT_TRUE(RectIs(block_border_visual_rect(doc, b), {x0, y0, x1 - x0, y1 - y0})) << angle;
        // The extra pixel on each side belongs only to the visual rectangle, which therefore
        // starts 1 earlier and is 2 larger in both directions. The border rectangle stays at the
        // rounded corners.
        EXPECT_TRUE(RectIs(block_visual_rect(doc, b), {x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2})) << angle;
    }
}

TEST_F(DirtyRectsTest, ScaleAboutTheCentreDoublesTheExtents) {
    int b = add_block({100, 100, 40, 20});
    anim(b)->scale_x = 2;
    anim(b)->scale_y = 2;
    // The centre is (120, 110) and the half extents 20 and 10 double to 40 and 20, giving x 80 to
    // 160 and y 90 to 130.
    EXPECT_TRUE(RectIs(block_border_visual_rect(doc, b), {80, 90, 80, 40}));
    EXPECT_TRUE(RectIs(block_visual_rect(doc, b), {79, 89, 82, 42}));
}

TEST_F(DirtyRectsTest, TranslatedParentMovesChildAndShadowIsTransformedWithMargin) {
    int parent = add_block({0, 0, 100, 100});
    int child = add_block({10, 10, 20, 20}, parent);
    anim(parent)->translate_x = 5;
    set_shadow(child, 0x000000ffu, 0, 0, 2, 0);
    EXPECT_TRUE(RectIs(block_border_visual_rect(doc, child), {15, 10, 20, 20}));
    // Blur 2 makes the shadow span 8 to 32 on both axes. The parent's translation moves x to 13 to
    // 37, and the one-pixel margin then gives 12 to 38 by 7 to 33.
    EXPECT_TRUE(RectIs(block_visual_rect(doc, child), {12, 7, 26, 26}));
}

TEST_F(DirtyRectsTest, NanTransformIsNotIdentity) {
    Transform2D m;
    EXPECT_TRUE(m.is_identity());
    // NaN is unequal to every number, so one NaN entry must make the identity check fail. The
    // non-finite test that follows needs this to reach the fallback by way of the transform.
    m.e = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(m.is_identity());
}

TEST_F(DirtyRectsTest, NonFiniteTransformFallsBackToTheUntransformedBox) {
    int b = add_block({10, 10, 20, 20});
    anim(b)->rotate = std::numeric_limits<float>::quiet_NaN();
    ASSERT_FALSE(effective_transform_for(doc, b).is_identity());
    EXPECT_TRUE(RectIs(block_border_visual_rect(doc, b), {10, 10, 20, 20}));
    EXPECT_TRUE(RectIs(block_visual_rect(doc, b), {10, 10, 20, 20}));
    // Clears the NaN first, so that the infinite scale alone is what triggers the second fallback.
    anim(b)->rotate = 0;
    anim(b)->scale_x = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(RectIs(block_border_visual_rect(doc, b), {10, 10, 20, 20}));
}

TEST_F(DirtyRectsTest, HugeScaleIsClampedNotWrapped) {
    int b = add_block({10, 10, 20, 20});
    // The scaled edges lie around ±1e21, far outside int. Only the signs are asserted for x and
    // width, which leaves the exact clamp limits free; a wrapped conversion could turn the width
    // negative. The y axis is unscaled and must stay exact.
    anim(b)->scale_x = 1e20f;
    const Rect r = block_border_visual_rect(doc, b);
    EXPECT_LT(r.x, 0);
    EXPECT_GT(r.w, 0);
    EXPECT_EQ(r.y, 10);
    EXPECT_EQ(r.h, 20);
}

TEST_F(DirtyRectsTest, EmptyBlockIsNotTransformed) {
    int b = add_block({10, 10, 0, 20});
    anim(b)->rotate = 1.0f;
    EXPECT_TRUE(RectIs(block_visual_rect(doc, b), {10, 10, 0, 20}));
    EXPECT_TRUE(RectIs(block_border_visual_rect(doc, b), {10, 10, 0, 20}));
}

TEST_F(DirtyRectsTest, OutOfRangeIndicesGiveZeroRects) {
    add_block({10, 10, 10, 10});
    // With one block, only index 0 is valid. A negative index, the one just past the end and a
    // distant one must all give the zero rectangle instead of reading outside the list.
    for (int i : {-1, 1, 99}) {
        EXPECT_TRUE(RectIs(block_visual_rect(doc, i), {}));
        EXPECT_TRUE(RectIs(block_border_visual_rect(doc, i), {}));
        EXPECT_TRUE(RectIs(subtree_visual_rect(doc, i), {}));
    }
    EXPECT_TRUE(RectIs(document_visual_rect(DocumentImpl{}), {}));
}

TEST_F(DirtyRectsTest, SubtreeStopsAtTheEndOfItsRun) {
    int root = add_block({0, 0, 10, 10});
    int a = add_block({0, 0, 10, 10}, root);
    add_block({50, 50, 10, 10}, a);
    add_block({0, 0, 0, 0}, a);
    add_block({500, 500, 10, 10}, root); // sibling of a
    add_block({900, 900, 10, 10}, a);    // after a's run: not reached from a
    add_block({2000, 2000, 10, 10});     // outside root's run
    // The run of a is indices 1 to 3 and ends at its sibling, index 4. Index 5 names a as its
    // parent but comes after that end, so it is left out here, yet it still belongs to root's run
    // and stretches that one to 910.
    EXPECT_TRUE(RectIs(subtree_visual_rect(doc, a), {0, 0, 60, 60}));
    EXPECT_TRUE(RectIs(subtree_visual_rect(doc, root), {0, 0, 910, 910}));
    EXPECT_TRUE(RectIs(document_visual_rect(doc), {0, 0, 2010, 2010}));
    // The walk's end is the run's: subtree_end of the same block.
    for (int b = -1; b <= int(doc.blocks.size()); ++b) {
        // The starting value can't be a real end for this small list, so a match shows that end
        // was written, also for the out-of-range indices -1 and size.
        std::size_t end = 12345;
        const Rect r = subtree_visual_rect(doc, b, end);
        EXPECT_TRUE(RectIs(r, subtree_visual_rect(doc, b))) << b;
        EXPECT_EQ(end, subtree_end(doc.blocks, b)) << b;
    }
}

// The subtree and document rectangles carry scroll and transform down the
// tree; they must equal the union of every block's own visual rectangle.
TEST_F(DirtyRectsTest, CarriedRectanglesEqualThePerBlockUnion) {
    // A fixed seed makes a failing round repeatable. The unsigned arithmetic wraps by definition,
    // and the shift drops the low bits, which have short cycles in this kind of generator.
    std::uint32_t seed = 12345;
    auto next = [&](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 40; ++round) {
        clear_blocks(doc);
        doc.styles.style_store.reset();
        const int n = 1 + int(next(40));
        for (int i = 0; i < n; ++i) {
            // Block 0 and about one in five others have no parent; the rest get one with a lower
            // index, so parents precede their children. A later block may still name a parent
            // whose run has already ended, which the reference below has to handle as well.
            const int parent = i == 0 || next(5) == 0 ? -1 : int(next(std::uint32_t(i)));
            const int b = add_block({int(next(300)), int(next(300)), int(next(60)), int(next(60))}, parent);
            if (next(3) == 0) comp(b).overflow = detail::ComputedStyle::Overflow(3 + next(2));
            if (next(6) == 0) comp(b).position = detail::ComputedStyle::Position::Fixed;
            // Every block gets a scroll value, but only some got a scrolling overflow above, so
            // the round also covers offsets that must be ignored.
            scroll(b, int(next(50)));
            if (next(4) == 0) anim(b)->translate_x = float(next(20)) - 10.0f;
            if (next(5) == 0) anim(b)->rotate = float(next(7)) * 0.3f;
            if (next(5) == 0) set_shadow(b, 0x000000ffu, int(next(9)) - 4, int(next(9)) - 4, int(next(6)), 0);
        }
        auto reference = [&](int first, bool subtree_only) {
            Rect a{};
            for (int i = first; i < n; ++i) {
                // Climbs until the index is no longer above first. Landing on first means block i
                // descends from it; landing lower, or on -1, means it does not, and the subtree
                // run ends there even if later blocks descend from first again.
                int up = i;
                while (up > first) up = doc.blocks[std::size_t(up)].parent;
                if (subtree_only && up != first) break;
                a = union_rect(a, block_visual_rect(doc, i));
            }
            return a;
        };
        EXPECT_TRUE(RectIs(document_visual_rect(doc), reference(0, false))) << round;
        for (int b = 0; b < n; ++b) EXPECT_TRUE(RectIs(subtree_visual_rect(doc, b), reference(b, true))) << round;
    }
}

TEST_F(DirtyRectsTest, DeepChainsCostOneStepPerBlock) {
    constexpr int kDepth = 100000;
    for (int i = 0; i < kDepth; ++i) {
        const int b = add_block({0, 0, 1, 1}, i - 1);
        // Each translation adds to those above it. Block 0 covers x 1 to 2 and the last block
        // 100000 to 100001; with the one-pixel margin the union runs from 0 to 100002, which is
        // kDepth + 2. Climbing to the root for each block would take about 5 billion steps, so
        // carrying the transform down is what keeps this test quick.
        anim(b)->translate_x = 1; // block k ends up moved by k + 1
    }
    EXPECT_TRUE(RectIs(subtree_visual_rect(doc, 0), {0, -1, kDepth + 2, 3}));
    EXPECT_TRUE(RectIs(document_visual_rect(doc), {0, -1, kDepth + 2, 3}));
}

TEST_F(DirtyRectsTest, SubtreeOfEmptyRectsIsEmpty) {
    int root = add_block({5, 5, 0, 0});
    add_block({7, 7, 3, 0}, root);
    // Neither block has area, so only emptiness is asserted and the position of the result is left
    // open.
    const Rect r = subtree_visual_rect(doc, root);
    EXPECT_TRUE(rect_is_empty(r));
}

TEST_F(DirtyRectsTest, MarkWithoutRelayoutRecordsOldAndNewArea) {
    int b = add_block({10, 10, 20, 20});
    doc.paint_dirty = false;
    doc.content_size = {300, 200};
    doc.layout_dirty = false;
    // The caller passes the area the block covered before the change, and the function adds the
    // block's current visual rectangle after it. Both are needed: the first to erase, the second
    // to draw. Without a relayout the content size stays valid.
    mark_live_mutation_dirty(doc, b, {0, 0, 5, 5}, false);
    ASSERT_EQ(doc.dirty_rects.size(), 2u);
    EXPECT_TRUE(RectIs(doc.dirty_rects[0], {0, 0, 5, 5}));
    EXPECT_TRUE(RectIs(doc.dirty_rects[1], {10, 10, 20, 20}));
    EXPECT_FALSE(doc.paint_dirty);
    EXPECT_EQ(laid_out_size(doc).width, 300);
    EXPECT_TRUE(doc.relayout_roots.empty());
}

TEST_F(DirtyRectsTest, MarkWithNothingToRecordSetsThePaintFlag) {
    int b = add_block({10, 10, 0, 0});
    doc.paint_dirty = false;
    // The old rectangle and the block are both empty, so no dirty rectangle can stand for the
    // change; the paint flag is raised instead so that it is not lost.
    mark_live_mutation_dirty(doc, b, {}, false);
    EXPECT_TRUE(doc.dirty_rects.empty());
    EXPECT_TRUE(doc.paint_dirty);
}

TEST_F(DirtyRectsTest, MarkWithRelayoutForNoBlockRecordsOldRectAndZeroesContentSize) {
    doc.paint_dirty = false;
    doc.content_size = {300, 200};
    doc.layout_dirty = false;
    // Index -1 leaves no block to queue as a root, yet the old area is still recorded and the
    // content size is still zeroed. The recorded rectangle is enough to leave the paint flag down.
    mark_live_mutation_dirty(doc, -1, {1, 1, 4, 4}, true);
    ASSERT_EQ(doc.dirty_rects.size(), 1u);
    EXPECT_TRUE(RectIs(doc.dirty_rects[0], {1, 1, 4, 4}));
    EXPECT_TRUE(doc.relayout_roots.empty());
    EXPECT_EQ(laid_out_size(doc).width, 0);
    EXPECT_EQ(laid_out_size(doc).height, 0);
    EXPECT_FALSE(doc.paint_dirty);
}

TEST_F(DirtyRectsTest, MarkWithRelayoutQueuesTheBlockAsRoot) {
    int b = add_block({10, 10, 20, 20});
    doc.content_size = {300, 200};
    doc.layout_dirty = false;
    mark_live_mutation_dirty(doc, b, {}, true);
    // The block has area, but with a relayout requested its current rectangle is not recorded,
    // since layout may still change it. The queued index stands for the block until then.
    EXPECT_TRUE(doc.dirty_rects.empty());
    ASSERT_EQ(doc.relayout_roots.size(), 1u);
    EXPECT_EQ(doc.relayout_roots[0], b);
    EXPECT_EQ(laid_out_size(doc).width, 0);
}

} // namespace
} // namespace orvaneui::detail
