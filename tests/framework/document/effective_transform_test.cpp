/*
 * Checks the matrix that carries a block from its laid-out place to where it is drawn, built from
 * its own transform, its ancestors' transforms, scrolling and dock gestures. The tests push
 * hand-made blocks into a document record, edit their styles through the style store, and compare
 * the resulting matrix coefficient by coefficient or by mapping a point through it. Blocks refer
 * to their parents by list index, so a parent is added before its children. The dock tests extend
 * the same fixture with a block tied to a real lexbor element, because a gesture record names its
 * target by element and by block index.
 */
#include "document/effective_transform.hpp"
#include "dock/dock_state.hpp"

#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"
#include "support/animated_edit.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/node.h>
#include <lexbor/html/interfaces/document.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <utility>

namespace orvaneui {
namespace {

// Blocks laid out by hand, each with a synthetic style slot unless an
// element is given.
class EffectiveTransformTest : public ::testing::Test {
protected:
    // Returns the new block's index, which later calls pass as their parent; -1 makes a root.
    int add_block(RectF rect, int parent = -1) {
        Block b;
        b.element = doc.styles.style_store.acquire_synthetic();
        b.doc_rectf = rect;
        b.doc_rect = {int(rect.x), int(rect.y), int(rect.w), int(rect.h)};
        b.parent = parent;
        doc.blocks.push_back(std::move(b));
        return int(doc.blocks.size()) - 1;
    }
    test::AnimatedEdit anim(int block) { return {doc.styles.style_store, doc.blocks[std::size_t(block)].element}; }

    Document document; // made by the assembly, so dock's record has its slot
    // Refers into the record owned by document, so document has to be declared, and thus
    // constructed, first.
    detail::DocumentImpl& doc = *probe::record_of(document);
};

// The six values read as x' = a*x + c*y + e and y' = b*x + d*y + f, so {1, 0, 0, 1, 10, 0} is a
// plain move right by 10. The tolerance is absolute and applies to each coefficient separately.
void expect_transform(const Transform2D& got, const Transform2D& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.a, want.a, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.c, want.c, tolerance);
    EXPECT_NEAR(got.d, want.d, tolerance);
    EXPECT_NEAR(got.e, want.e, tolerance);
    EXPECT_NEAR(got.f, want.f, tolerance);
}

Point apply(const Transform2D& m, float x, float y, float* out_y) {
    *out_y = m.b * x + m.d * y + m.f;
    // Rounding hides the residue that float sines and cosines leave, so rotated points can be
    // compared as whole pixels.
    return {int(std::lround(m.a * x + m.c * y + m.e)), int(std::lround(*out_y))};
}

TEST(LocalTransform, IdentityUnlessSomethingMoves) {
    detail::AnimatedStyle s;
    s.origin_x = 30; // an origin alone moves nothing
    EXPECT_TRUE(local_transform_for(s, {10, 10, 100, 50}).is_identity());
    s.translate_x_percent = 10;
    const Transform2D m = local_transform_for(s, {10, 10, 100, 50});
    expect_transform(m, {1, 0, 0, 1, 10, 0});
}

TEST(LocalTransform, RotatesAndScalesAboutTheOriginThenTranslates) {
    detail::AnimatedStyle s;
    s.rotate = float(M_PI / 2);
    s.scale_x = 2;
    s.translate_y = 5;
    // The default origin is the box's centre, so both percentages are cleared to let the pixel
    // offsets alone place it.
    s.origin_x_percent = 0;
    s.origin_y_percent = 0;
    s.origin_x = 10;
    s.origin_y = 20;
    // Origin (100 + 10, 200 + 20) stays put before the translation.
    const Transform2D m = local_transform_for(s, {100, 200, 40, 40});
    float y = 0;
    Point p = apply(m, 110, 220, &y);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 225);
    // One px right of the origin: scaled by 2, turned a quarter clockwise (y down).
    p = apply(m, 111, 220, &y);
    // The offset (1, 0) is scaled to (2, 0) and turned to (0, 2); the translation then gives 220 +
    // 2 + 5 = 227. Turning before scaling would leave (0, 1) and give 226.
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 227);
}

TEST_F(EffectiveTransformTest, IdentityForPlainBlocksAndIndicesOutsideTheList) {
    int root = add_block({0, 0, 100, 100});
    int child = add_block({10, 10, 20, 20}, root);
    EXPECT_TRUE(effective_transform_for(doc, child).is_identity());
    // With two blocks in the list, 2 is the first index past its end.
    for (int i : {-1, 2, 100}) EXPECT_TRUE(effective_transform_for(doc, i).is_identity()) << i;
    EXPECT_TRUE(effective_transform_for(detail::DocumentImpl{}, 0).is_identity());
}

TEST_F(EffectiveTransformTest, ComposesAncestorsOutermostFirst) {
    int root = add_block({0, 0, 200, 200});
    int mid = add_block({50, 50, 100, 100}, root);
    int leaf = add_block({60, 60, 20, 20}, mid);
    anim(root)->translate_x = 7;
    anim(mid)->scale_x = 2;
    anim(mid)->scale_y = 2; // about (100, 100)
    anim(leaf)->translate_y = 3;
    // leaf point p -> root(mid(leaf(p))).
    const Transform2D m = effective_transform_for(doc, leaf);
    float y = 0;
    const Point p = apply(m, 60, 60, &y);
    // x is 100 - 80 + 7 = 27 and y is 100 - 74 = 26: the leaf's 3 px are doubled by mid, while
    // root's 7 are added last and stay 7.
    EXPECT_EQ(p.x, 100 + 2 * (60 - 100) + 7);
    EXPECT_EQ(p.y, 100 + 2 * (63 - 100));
    // A sibling chain does not leak in.
    int other = add_block({0, 0, 5, 5}, root);
    expect_transform(effective_transform_for(doc, other), {1, 0, 0, 1, 7, 0});
}

TEST_F(EffectiveTransformTest, OriginFollowsTheScrolledPosition) {
    int scroller = add_block({0, 0, 200, 100});
    int child = add_block({0, 100, 40, 40}, scroller);
    doc.styles.style_store.computed(doc.blocks[0].element).overflow = detail::ComputedStyle::Overflow::Auto;
    doc.blocks[0].scroll_y = 60;
    anim(child)->scale_x = 2;
    anim(child)->scale_y = 2;
    // Drawn at y 40; its centre (20, 60) stays where it is drawn.
    const Transform2D m = effective_transform_for(doc, child);
    float y = 0;
    const Point p = apply(m, 20, 60, &y);
    EXPECT_EQ(p.x, 20);
    // An origin taken from the unscrolled box would lie at y 120 and send this point to 120 + 2 *
    // (60 - 120) = 0.
    EXPECT_EQ(p.y, 60);
}

TEST_F(EffectiveTransformTest, ChainsBeyondTheFixedBufferKeepEveryAncestor) {
    int parent = -1;
    for (int i = 0; i < 300; ++i) {
        parent = add_block({0, 0, 10, 10}, parent);
        anim(parent)->translate_x = 1;
    }
    expect_transform(effective_transform_for(doc, parent), {1, 0, 0, 1, 300, 0});
    // Block 127 ends a chain of 128 blocks, itself included, each adding 1.
    expect_transform(effective_transform_for(doc, 127), {1, 0, 0, 1, 128, 0});
}

TEST_F(EffectiveTransformTest, ParentsThatDoNotPointBackEndTheChain) {
    int a = add_block({0, 0, 10, 10});
    int b = add_block({0, 0, 10, 10});
    anim(a)->translate_x = 4;
    anim(b)->translate_x = 1;
    doc.blocks[std::size_t(a)].parent = b; // a later block
    // Only a's own 4 remains, not 4 + 1. Following parents to lower indices only means a loop of
    // parent links cannot keep the walk going.
    expect_transform(effective_transform_for(doc, a), {1, 0, 0, 1, 4, 0});
}

// Dock gestures move a real element's block by translation.
class DragOffsetTest : public EffectiveTransformTest {
protected:
    void SetUp() override {
        panel = add_element_block({100, 100, 200, 150});
        inner = add_block({110, 130, 50, 20}, panel);
    }
    // The gesture records and the style store refer to the element, so they are emptied before it
    // is destroyed; the lexbor document that created it goes last.
    void TearDown() override {
        dock_state(doc).float_drag = {};
        dock_state(doc).tab_ghost = {};
        doc.styles.style_store.reset();
        lxb_dom_node_destroy(lxb_dom_interface_node(element));
        lxb_html_document_destroy(html);
    }
    // Overwrites html and element, which TearDown frees once, so a test may call it only once.
    int add_element_block(RectF rect) {
        html = lxb_html_document_create();
        element = lxb_dom_document_create_element(lxb_dom_interface_document(html),
                                                  reinterpret_cast<const lxb_char_t*>("div"), 3, nullptr);
        Block b;
        b.element = doc.styles.style_store.acquire(element);
        b.doc_rectf = rect;
        doc.blocks.push_back(std::move(b));
        return int(doc.blocks.size()) - 1;
    }

    lxb_html_document_t* html = nullptr;
    lxb_dom_element_t* element = nullptr;
    int panel = -1;
    int inner = -1;
};

TEST_F(DragOffsetTest, FloatDragMovesTheBlockAndItsSubtree) {
    dock_state(doc).float_drag.element = element;
    dock_state(doc).float_drag.block = panel;
    dock_state(doc).float_drag.start = {100, 100};
    dock_state(doc).float_drag.current = {130, 90};
    expect_transform(effective_transform_for(doc, panel), {1, 0, 0, 1, 30, -10});
    expect_transform(effective_transform_for(doc, inner), {1, 0, 0, 1, 30, -10});

    dock_state(doc).float_drag.current = dock_state(doc).float_drag.start; // not moved yet
    EXPECT_TRUE(effective_transform_for(doc, inner).is_identity());
    dock_state(doc).float_drag.current = {130, 90};
    // Element and index now disagree, and the gesture moves neither block.
    dock_state(doc).float_drag.block = inner; // the block no longer belongs to the element
    EXPECT_TRUE(effective_transform_for(doc, inner).is_identity());
    EXPECT_TRUE(effective_transform_for(doc, panel).is_identity());
}

TEST_F(DragOffsetTest, GhostMovesByCurrentMinusOrigin) {
    dock_state(doc).tab_ghost.element = element;
    dock_state(doc).tab_ghost.block = panel;
    dock_state(doc).tab_ghost.origin = {5, 5};
    dock_state(doc).tab_ghost.current = {-20, 45};
    expect_transform(effective_transform_for(doc, panel), {1, 0, 0, 1, -25, 40});
    dock_state(doc).tab_ghost.block = -1;
    EXPECT_TRUE(effective_transform_for(doc, panel).is_identity());
}

TEST_F(DragOffsetTest, FarApartPointsDoNotOverflow) {
    dock_state(doc).tab_ghost.element = element;
    dock_state(doc).tab_ghost.block = panel;
    dock_state(doc).tab_ghost.origin = {-2147483647 - 1, 0};
    dock_state(doc).tab_ghost.current = {2147483647, 0};
    // The difference, 2147483647 + 2147483648, does not fit an int, so it has to be taken in a
    // wider type. The expected literal rounds to the same float as the result.
    EXPECT_FLOAT_EQ(effective_transform_for(doc, panel).e, 4294967295.0f);
}

} // namespace
} // namespace orvaneui
