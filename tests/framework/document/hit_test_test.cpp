// Hit testing on documents loaded through set_html, with the border boxes
// laid out by hand.
#include "document/block_rects.hpp"
#include "document/hit_test.hpp"
#include "dock/dock_hit_test.hpp"
#include "dock/dock_state.hpp"

#include "support/loaded_document.hpp"

#include "document/block_helpers.hpp"
#include "document/effective_transform.hpp"
#include "layout/clip_geometry.hpp"
#include "support/document_probe.hpp"
#include "support/animated_edit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// Loading builds the blocks but no layout is run, so a block that is not placed keeps an empty box
// at the origin and cannot be hit.
class HitTest : public ::testing::Test {
protected:
    void load(const std::string& html) { document.set_html(html); }
    detail::DocumentImpl& doc() { return *probe::record_of(document); }
    int index(std::string_view id) {
        const int i = test::block_index(document, id);
        EXPECT_GE(i, 0) << id;
        return i;
    }
    Block& block(std::string_view id) { return doc().blocks[std::size_t(index(id))]; }
    // Sets the whole-number and the float rectangle together, so code reading either one sees the
    // same box.
    void place(std::string_view id, int x, int y, int w, int h) {
        Block& b = block(id);
        b.doc_rect = {x, y, w, h};
        b.doc_rectf = {float(x), float(y), float(w), float(h)};
    }
    std::string hit_id(int x, int y) { return id_of(detail::hit_test_blocks(doc(), x, y)); }
    std::string dock_hit_id(int x, int y) { return id_of(detail::hit_test_blocks_for_dock_target(doc(), x, y)); }
    // Gives "-" for no hit and "#" with the index for a block without an id, so a failed
    // comparison still names the block that was hit.
    std::string id_of(int i) {
        if (i < 0) return "-";
        const Block& b = doc().blocks[std::size_t(i)];
        return b.id.empty() ? "#" + std::to_string(i) : b.id;
    }

    Document document;
};

TEST_F(HitTest, NoBlocksNoHit) {
    EXPECT_EQ(detail::hit_test_blocks(doc(), 0, 0), -1);
    EXPECT_EQ(detail::hit_test_blocks_for_dock_target(doc(), 0, 0), -1);
    load("<div id=a></div>");
    place("a", 0, 0, 10, 10);
    EXPECT_EQ(hit_id(20, 20), "-");
}

TEST_F(HitTest, LaterBlockWinsATieAndAnAncestorsZIndexCounts) {
    load("<style>#high{z-index:4}</style><div id=high><div id=first></div></div><div id=second></div>");
    place("high", 0, 0, 10, 10);
    // Larger than its parent, which does not clip, so the child can be hit outside the parent's 10
    // x 10 box.
    place("first", 0, 0, 100, 100);
    place("second", 50, 50, 100, 100);
    // The ancestor's 4 lifts the earlier child above the later sibling.
    EXPECT_EQ(hit_id(60, 60), "first");
    // first ends at 100, so only second, covering 50 to 149, holds this point.
    EXPECT_EQ(hit_id(120, 120), "second");
    load("<div id=first></div><div id=second></div>");
    place("first", 0, 0, 100, 100);
    place("second", 50, 50, 100, 100);
    EXPECT_EQ(hit_id(60, 60), "second");
    EXPECT_EQ(hit_id(10, 10), "first");
}

TEST_F(HitTest, EffectiveZIndexComesFromAncestorsAndNeverGoesBelowZero) {
    load("<style>#five{z-index:5} #three{z-index:3} #neg{z-index:-7} #negkid{z-index:-2}</style>"
         "<div id=five><div id=child></div></div><div id=three></div>"
         "<div id=zero></div><div id=neg><div id=negkid></div></div>");
    place("five", 0, 0, 10, 10);
    place("child", 100, 0, 50, 50);
    place("three", 100, 0, 50, 50);
    EXPECT_EQ(hit_id(110, 10), "child"); // 5 through its parent beats the later 3
    place("zero", 200, 0, 50, 50);
    place("neg", 200, 0, 50, 50);
    place("negkid", 300, 0, 50, 50);
    EXPECT_EQ(hit_id(210, 10), "neg"); // -7 counts as 0: a tie the later block wins
    // The block with no z-index now lies under negkid. negkid's -2 and its parent's -7 both count
    // as 0, so the later block wins again.
    place("zero", 300, 0, 50, 50);
    EXPECT_EQ(hit_id(310, 10), "negkid");
    EXPECT_EQ(detail::effective_z_index(doc(), index("negkid")), 0);
}

TEST_F(HitTest, RectanglesAreHalfOpen) {
    load("<div id=a></div>");
    place("a", 10, 20, 30, 40);
    struct Case {
        int x, y;
        bool hit;
    };
    // The box covers x 10 to 39 and y 20 to 59: the left and top edges belong to it, while 10 + 30
    // = 40 and 20 + 40 = 60 do not.
    const Case cases[] = {
        {10, 20, true}, {39, 59, true}, {40, 20, false}, {10, 60, false},
        {9, 30, false}, {20, 19, false}, {39, 60, false}, {40, 59, false},
    };
    for (const Case& c : cases) EXPECT_EQ(hit_id(c.x, c.y) == "a", c.hit) << c.x << "," << c.y;
    place("a", 10, 20, 0, 40); // empty boxes hold no point
    EXPECT_EQ(hit_id(10, 30), "-");
}

TEST_F(HitTest, ExtremeCoordinatesDoNotOverflow) {
    load("<div id=a></div>");
    // The right edge is -2147483648 + 2147483647 = -1 and is excluded, so -2 is the last column
    // inside. Subtracting the left edge from a large x would not fit an int.
    place("a", -2147483647 - 1, 0, 2147483647, 10);
    EXPECT_EQ(hit_id(2147483647, 5), "-");
    EXPECT_EQ(hit_id(-2, 5), "a");
    // Here the edge itself, 2147483600 + 2147483647, is beyond an int. A sum that wrapped to a
    // negative number would lose the hit below.
    place("a", 2147483600, 2147483600, 2147483647, 2147483647);
    EXPECT_EQ(hit_id(2147483647, 2147483647), "a");
    EXPECT_EQ(hit_id(-2147483647 - 1, 2147483647), "-");
}

TEST_F(HitTest, ScrollingAncestorsMoveTheBoxUp) {
    load("<style>#outer{overflow:auto} #inner{overflow:scroll} #plain{overflow:hidden}</style>"
         "<div id=outer><div id=inner><div id=plain><div id=leaf></div></div></div></div>");
    place("outer", 0, 0, 200, 1000);
    place("inner", 0, 0, 200, 1000);
    place("plain", 0, 0, 200, 1000);
    place("leaf", 0, 300, 50, 50);
    block("outer").scroll_y = 100;
    block("inner").scroll_y = 150;
    block("plain").scroll_y = 999; // not a scrolling box
    // The leaf is drawn from 50 to 99, because outer's 100 and inner's 150 add up and plain's 999
    // is ignored.
    EXPECT_EQ(hit_id(10, 60), "leaf"); // 300 - 250
    EXPECT_EQ(hit_id(10, 310), "plain");
    place("leaf", 0, 500, 50, 50);
    // Placed at 500, the leaf is drawn from 250 to 299.
    EXPECT_EQ(hit_id(10, 260), "leaf");
    // Its own scroll offset does not move a box.
    EXPECT_EQ(hit_id(10, 50), "plain");
}

// What a clipping ancestor hides is not drawn, so it is not hit either: the
// overlap of every clipping ancestor's padding box, each where the scrolling
// above it put it.
TEST_F(HitTest, ClippingAncestorsCutTheBoxesTheyHide) {
    load("<style>#outer{overflow:auto;border:4px solid red} #inner{overflow:hidden} #fixed{position:fixed}</style>"
         "<div id=under></div>"
         "<div id=outer><div id=inner><div id=leaf></div><div id=fixed></div></div></div>");
    place("under", 0, 0, 1000, 1000);
    place("outer", 100, 100, 200, 100); // padding box 104..296 x 104..196
    place("inner", 104, 104, 150, 500); // cut by outer to 104..254 x 104..196
    place("leaf", 104, 104, 400, 400);  // cut by both to the same
    place("fixed", 500, 500, 50, 50);
    struct Case {
        int x, y;
        const char* hit;
    };
    const Case unscrolled[] = {
        {110, 110, "leaf"},  {253, 195, "leaf"},  {254, 150, "outer"}, // inner's right edge cuts the leaf
        {150, 196, "outer"}, {150, 103, "outer"}, {298, 150, "outer"}, // outer's padding box, then its border
        {350, 150, "under"}, {150, 300, "under"},                      // neither box shows there
        {520, 520, "fixed"},                                           // a fixed box escapes every clip
    };
    for (const Case& c : unscrolled) EXPECT_EQ(hit_id(c.x, c.y), c.hit) << c.x << "," << c.y;
    // The outer box scrolls its content up by 60: the boxes inside it move
    // up, its own clip stays.
    block("outer").scroll_y = 60;
    const Case scrolled[] = {{110, 110, "leaf"}, {110, 195, "leaf"}, {110, 197, "outer"}, {110, 90, "under"}};
    for (const Case& c : scrolled) EXPECT_EQ(hit_id(c.x, c.y), c.hit) << c.x << "," << c.y;
    // A hidden box clips without scrolling.
    block("outer").scroll_y = 0;
    // inner now ends at 144, so the leaf shows at 140 and is cut away at 150, where outer is hit.
    place("inner", 104, 104, 150, 40);
    EXPECT_EQ(hit_id(110, 140), "leaf");
    EXPECT_EQ(hit_id(110, 150), "outer");
}

// A transformed box is clipped where painting clips it: under its transform.
TEST_F(HitTest, ATransformedBoxIsClippedInItsOwnSpace) {
    load("<style>#clip{overflow:hidden} #moved{transform:translateX(50px)}</style>"
         "<div id=under></div><div id=clip><div id=moved></div></div>");
    place("under", 0, 0, 1000, 1000);
    place("clip", 0, 0, 100, 100);
    place("moved", 0, 0, 100, 100); // drawn at 50..150 with the clip moved along
    // The point is taken back through the transform before both tests: 120 - 50 = 70 lies inside
    // the box and inside the clip. At 40 it becomes -10, outside the box, which leaves the
    // clipping parent.
    EXPECT_EQ(hit_id(120, 50), "moved");
    EXPECT_EQ(hit_id(40, 50), "clip");
}

TEST_F(HitTest, FixedBoxesIgnoreScrollingAndStopTheWalk) {
    load("<style>#scroller{overflow:auto} #fixed{position:fixed;overflow:auto} #inner{overflow:auto}</style>"
         "<div id=scroller><div id=fixed><div id=kid></div></div>"
         "<div id=inner><div id=deep></div></div></div>");
    // The fixed box lies beside the scroller, outside its clip; each box
    // shows inside the clips it has.
    place("scroller", 0, 0, 400, 400);
    place("fixed", 500, 0, 100, 100);
    place("kid", 500, 60, 50, 50);
    place("inner", 0, 0, 400, 1000);
    place("deep", 200, 200, 50, 50);
    block("scroller").scroll_y = 100;
    block("fixed").scroll_y = 20;
    block("inner").scroll_y = 30;
    EXPECT_EQ(hit_id(510, 10), "fixed");     // not moved by the scroller
    // Drawn from 60 - 20 = 40 to 89. Adding the scroller's 100 would put it above the page.
    EXPECT_EQ(hit_id(510, 40), "kid");       // only the fixed parent's 20
    EXPECT_EQ(hit_id(510, 89), "kid");
    EXPECT_EQ(hit_id(510, 90), "fixed");
    // Both scrolling ancestors count for this one: 200 - 130 = 70 is its first row.
    EXPECT_EQ(hit_id(210, 70), "deep");      // 30 + 100
    EXPECT_EQ(hit_id(510, 150), "-");
}

TEST_F(HitTest, RotatedBlockIsHitInsideItsShapeOnly) {
    load("<style>#bar{transform:rotate(45deg)}</style><div id=under></div><div id=bar></div>");
    place("under", 0, 0, 400, 400);
    place("bar", 100, 190, 200, 20); // centre (200, 200)
    EXPECT_EQ(hit_id(200, 200), "bar");
    // The offset (60, 60) is about 85 px along the turned bar, within its half length of 100, and
    // 0 px across it.
    EXPECT_EQ(hit_id(260, 260), "bar");   // along the turned axis, outside the unturned box
    // The offset (80, -5) is about 53 px along the turned bar but 60 px across it, far beyond its
    // half height of 10.
    EXPECT_EQ(hit_id(280, 195), "under"); // inside the unturned box, outside the turned one
    EXPECT_EQ(hit_id(110, 200), "under");
}

TEST_F(HitTest, ScaleZeroIsNeverHit) {
    load("<style>#flat{transform:scale(0)} #half{transform:scale(0.5)}</style>"
         "<div id=under></div><div id=flat><div id=kid></div></div><div id=half></div>");
    place("under", 0, 0, 1000, 1000);
    place("flat", 100, 100, 100, 100);
    place("kid", 100, 100, 100, 100);
    place("half", 500, 500, 100, 100);
    // A scale of 0 has no inverse, so no point can be taken back into the box, not even its centre
    // at 150. The child has the same scale through its parent.
    for (int x : {100, 149, 150, 151, 199}) EXPECT_EQ(hit_id(x, 150), "under") << x;
    // Half size about the centre (550, 550) leaves 525 to 574, so 530 is inside and 510 is not.
    EXPECT_EQ(hit_id(530, 530), "half");
    EXPECT_EQ(hit_id(510, 510), "under");
}

TEST_F(HitTest, DockGesturesAreHitWhereTheyAreDrawn) {
    load("<div id=under></div><div id=panel><div id=inside></div></div>");
    place("under", 0, 0, 1000, 1000);
    place("panel", 100, 100, 100, 100);
    place("inside", 110, 110, 20, 20);
    detail::DocumentImpl& d = doc();
    dock_state(d).float_drag.element = test::by_id_in(document, "panel");
    dock_state(d).float_drag.block = index("panel");
    dock_state(d).float_drag.start = {100, 100};
    // The drag moves the panel right by 400 - 100 = 300, so it is drawn from 400 to 499 and its
    // child from 410 to 429. The old place is empty.
    dock_state(d).float_drag.current = {400, 100};
    EXPECT_EQ(hit_id(150, 150), "under");
    EXPECT_EQ(hit_id(450, 150), "panel");
    EXPECT_EQ(hit_id(415, 115), "inside");
    dock_state(d).float_drag = {};
}

TEST_F(HitTest, PointerEventsNoneInTheStyleAttributeOnly) {
    load("<style>.sheet-none{pointer-events:none}</style>"
         "<div id=under></div>"
         "<div id=tight style='pointer-events:none'><div id=kid></div></div>"
         "<div id=spaced style='color:red; pointer-events: none;'></div>"
         "<div id=sheet class=sheet-none></div>"
         "<div id=two style='pointer-events:  none'></div>");
    place("under", 0, 0, 1000, 100);
    // The four boxes share one place, and each step moves the topmost away to uncover the next.
    // Once two and sheet are gone, spaced and tight are both passed over and under is hit.
    for (const char* id : {"tight", "spaced", "sheet", "two"}) place(id, 0, 0, 100, 100);
    place("kid", 200, 0, 50, 50);
    EXPECT_EQ(hit_id(10, 10), "two"); // two spaces are neither spelling
    place("two", 500, 0, 100, 100);
    EXPECT_EQ(hit_id(10, 10), "sheet");
    place("sheet", 600, 0, 100, 100);
    EXPECT_EQ(hit_id(10, 10), "under");
    EXPECT_EQ(hit_id(210, 10), "kid"); // descendants are tested on their own
    EXPECT_TRUE(detail::block_ignores_hit_test(block("tight")));
    EXPECT_TRUE(detail::block_ignores_hit_test(block("spaced")));
    EXPECT_FALSE(detail::block_ignores_hit_test(block("sheet")));
}

TEST_F(HitTest, ResizeZoneContainersAreSkipped) {
    load("<div id=under></div><div id=zones class='tvr-panel__resize-zones'><div id=zone "
         "class='tvr-panel__resize-zone'></div></div><div id=grip class='x tvr-panel__resize'></div>");
    place("under", 0, 0, 1000, 1000);
    place("zones", 0, 0, 100, 100);
    place("zone", 0, 0, 10, 100);
    place("grip", 200, 0, 10, 10);
    // The container is passed over although it covers the point; its child zone can still be hit
    // at x 5.
    EXPECT_EQ(hit_id(50, 50), "under");
    EXPECT_EQ(hit_id(5, 50), "zone");
    EXPECT_EQ(hit_id(205, 5), "under");
    // A dock search passes over the single zone as well, which the ordinary hit test above
    // returns.
    EXPECT_EQ(dock_hit_id(5, 50), "under");
}

TEST_F(HitTest, DockTargetLooksThroughTheDragDecorations) {
    load("<div id=pane class=tvr-dockpane></div>"
         "<div id=__dropind></div>"
         "<div id=__dockghost class=tvr-dockpane__tab-ghost></div>"
         "<div id=zone class='tvr-drop tvr-drop--left'></div>"
         "<div id=ghost2 class='tvr-dockpane__tab-ghost'></div>"
         "<div id=other></div>");
    place("pane", 0, 0, 500, 500);
    // These four come after the pane in the list, so they would win if they were not passed over.
    // __dropind has no class and can only be known by its id; zone and ghost2 are known by their
    // classes.
    for (const char* id : {"__dropind", "__dockghost", "zone", "ghost2"}) place(id, 100, 100, 50, 50);
    EXPECT_EQ(hit_id(120, 120), "ghost2");
    EXPECT_EQ(dock_hit_id(120, 120), "pane");
    // An ordinary block in the same place is found, so the search looks through the decorations
    // only and not through whatever lies above the pane.
    place("other", 100, 100, 50, 50);
    EXPECT_EQ(dock_hit_id(120, 120), "other");
}

TEST_F(HitTest, ChainSummaryGoldenLines) {
    load("<main id=m><div class=tvr-panel><section id=save data-orv-name=save-btn class=tvr-btn></section></div>"
         "</main><div id=many class='a b c d' data-orv-name=first data-x=1>t<span>s</span></div>");
    place("m", 0, 0, 800, 600);
    // This div has no id for place() to use; it is reached as the block right after its parent.
    doc().blocks[std::size_t(index("m") + 1)].doc_rect = {0, 0, 300, 200};
    place("save", 10, 20, 80, 24);
    // Each entry reads tag, id, data-orv-name in brackets, classes, then position and size, from
    // the hit block outwards.
    EXPECT_EQ(detail::hit_chain_summary(doc(), index("save")),
              "section#save[save-btn].tvr-btn@(10,20,80x24) <- div.tvr-panel@(0,0,300x200) <- main#m@(0,0,800x600)");
    place("many", -5, 7, 0, 0);
    // Only the first three classes are written, so d is dropped, and data-x does not appear.
    EXPECT_EQ(detail::hit_chain_summary(doc(), index("many")), "div#many[first].a.b.c@(-5,7,0x0)");
    // The anonymous run below it has no tag.
    const int run = index("many") + 1;
    ASSERT_TRUE(doc().blocks[std::size_t(run)].tag.empty());
    EXPECT_EQ(detail::hit_chain_summary(doc(), run), "?@(0,0,0x0) <- div#many[first].a.b.c@(-5,7,0x0)");
    const int n = int(doc().blocks.size());
    for (int i : {-1, n, n + 5}) EXPECT_EQ(detail::hit_chain_summary(doc(), i), "none") << i;
}

TEST_F(HitTest, ChainSummaryStopsAtEightEntries) {
    std::string html;
    for (int i = 0; i < 10; ++i) html += "<div id=d" + std::to_string(i) + ">";
    for (int i = 0; i < 10; ++i) html += "</div>";
    load(html);
    std::string want;
    // Ten boxes are nested, but the summary ends after eight, so the expected text runs from d9
    // down to d2 and leaves out d1 and d0.
    for (int i = 9; i >= 2; --i) {
        place("d" + std::to_string(i), i, 0, 10, 10);
        if (!want.empty()) want += " <- ";
        want += "div#d" + std::to_string(i) + "@(" + std::to_string(i) + ",0,10x10)";
    }
    EXPECT_EQ(detail::hit_chain_summary(doc(), index("d9")), want);
    EXPECT_EQ(detail::hit_chain_summary(doc(), index("d1")), "div#d1@(0,0,0x0) <- div#d0@(0,0,0x0)");
}

// 100,000 nested boxes (built by hand: lexbor's parser takes quadratic time
// over nested divs): every answer comes from one pass over the list, not from
// a walk up the ancestors of each block.
TEST(HitTestDepth, HundredThousandNestedBoxes) {
    constexpr int kDepth = 100000;
    detail::DocumentImpl doc;
    for (int i = 0; i < kDepth; ++i) {
        Block b;
        b.element = doc.styles.style_store.acquire_synthetic();
        // The first block gets -1 and so is the root; each later one is a child of the block
        // before it.
        b.parent = i - 1;
        b.doc_rect = {0, 0, 100, 100};
        b.doc_rectf = {0, 0, 100, 100};
        doc.blocks.push_back(std::move(b));
    }
    test::AnimatedEdit(doc.styles.style_store, doc.blocks[0].element)->translate_x = 10; // every box moves with the outermost
    doc.styles.style_store.computed(doc.blocks[0].element).z_index = 2;
    // All boxes lie on top of each other and take the root's z-index of 2, so the tie goes to the
    // last and deepest one.
    EXPECT_EQ(detail::hit_test_blocks(doc, 50, 50), kDepth - 1);
    // The root's translation moves every box to 10 through 109, so x 5 misses them all.
    EXPECT_EQ(detail::hit_test_blocks(doc, 5, 50), -1);
    EXPECT_EQ(effective_transform_for(doc, kDepth - 1).e, 10.0f);
    std::string want = "?@(0,0,100x100)";
    for (int i = 1; i < 8; ++i) want += " <- ?@(0,0,100x100)";
    EXPECT_EQ(detail::hit_chain_summary(doc, kDepth - 1), want);
}

// The single pass over the list must answer as the per-block rules do.
class HitTestAgainstTheRules : public ::testing::Test {
protected:
    // The reference answer: every block is tested on its own, with its scroll offset, transform,
    // clip and z-index each worked out by the per-block helpers. It is slow but shares no pass
    // over the list with the code it checks.
    int naive(int px, int py) {
        int best = -1;
        int best_z = -2147483647 - 1;
        for (int i = 0; i < int(doc.blocks.size()); ++i) {
            const Block& b = doc.blocks[std::size_t(i)];
            if (detail::block_ignores_hit_test(b)) continue;
            Rect r = detail::block_rect(doc, std::size_t(i));
            // Moves the box by the scrolling above it; the clip and the transform from the helpers
            // below already allow for scrolling.
            r.y -= detail::scroll_offset_y_for(doc.blocks, doc.styles.style_store, i);
            const Transform2D m = effective_transform_for(doc, i);
            Rect clip;
            const bool clipped = detail::clip_rect_for_block(doc, i, clip);
            auto in_clip = [&](float x, float y) {
                return !clipped || (x >= float(clip.x) && x < float(clip.x) + float(clip.w) && y >= float(clip.y) &&
                                    y < float(clip.y) + float(clip.h));
            };
            bool hit = false;
            // Without a transform the test stays in whole numbers, so large coordinates lose
            // nothing to float rounding.
            if (m.is_identity()) {
                hit = rect_contains(r, px, py) && in_clip(float(px), float(py));
            } else {
                const float det = m.a * m.d - m.b * m.c;
                // A determinant near 0 means the box is flattened to a line or a point, so it is
                // never hit. Otherwise the point is taken back through the inverse: with a
                // translation of 20, det is 1 and px 50 becomes x 30.
                if (std::fabs(det) >= 1e-6f) {
                    const float x = (m.d * (float(px) - m.e) - m.c * (float(py) - m.f)) / det;
                    const float y = (m.a * (float(py) - m.f) - m.b * (float(px) - m.e)) / det;
                    hit = x >= float(r.x) && x < float(r.x) + float(r.w) && y >= float(r.y) &&
                          y < float(r.y) + float(r.h) && in_clip(x, y);
                }
            }
            if (!hit) continue;
            const int z = detail::effective_z_index(doc, i);
            // Taking an equal z as well gives ties to the later block, the one drawn on top.
            if (z >= best_z) {
                best = i;
                best_z = z;
            }
        }
        return best;
    }

    // A small generator with a fixed start, so a failing round comes back the same on every run.
    // The unsigned arithmetic wraps by design, and the lowest 8 bits are dropped because they
    // repeat soonest. bound must not be 0.
    int next(std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % bound);
    }

    // A random list of boxes: nested, scrolled, fixed, layered and (unless
    // `flat`) transformed; `count` boxes (0: a few dozen) over a page of
    // `extent` pixels, of which one in eight is up to the page's height.
    void random_tree(bool flat = false, int count = 0, int extent = 200) {
        orvaneui::detail::clear_blocks(doc);
        doc.styles.style_store.reset();
        // The index was built for the old list, so it has to be discarded before it answers for
        // the new one.
        doc.hit_index.invalidate();
        if (count == 0) count = 5 + next(60);
        const std::uint32_t span = std::uint32_t(extent);
        for (int i = 0; i < count; ++i) {
            Block b;
            b.element = doc.styles.style_store.acquire_synthetic();
            // About a third of the blocks are roots. The others take a parent from the lower
            // indices, the order that the walks up the ancestors need.
            b.parent = i == 0 ? -1 : next(3) == 0 ? -1 : next(std::uint32_t(i));
            const int h = extent > 200 && next(8) == 0 ? next(span) : next(120);
            // y starts a tenth of the page above 0, so with the default extent it runs from -20 to
            // 179. The braces evaluate the draws from left to right, which keeps the sequence
            // fixed.
            const Rect r = {next(200), next(span) - extent / 10, next(120), h};
            b.doc_rect = r;
            b.doc_rectf = {float(r.x), float(r.y), float(r.w), float(r.h)};
            b.scroll_y = next(4) == 0 ? next(extent > 200 ? span / 4 : 80) : 0;
            if (next(8) == 0) b.attrs.push_back({"style", "pointer-events:none"});
            detail::ComputedStyle& c = doc.styles.style_store.computed(b.element);
            // Draws overflow values 0 to 4 and position values 0 to 3; a value added beyond either
            // range stays untested until its bound is raised.
            c.overflow = detail::ComputedStyle::Overflow(next(5));
            c.position = detail::ComputedStyle::Position(next(4));
            // Three in four blocks get 0 and the rest -4 to 4, so ties and negative values both
            // come up often.
            c.z_index = std::int16_t(next(4) == 0 ? next(9) - 4 : 0);
            test::AnimatedEdit edit(doc.styles.style_store, b.element);
            detail::AnimatedStyle& a = *edit;
            // Half of the draws leave the block untransformed. Scales run from 0 to 2.9, so boxes
            // that cannot be inverted turn up too. A flat tree skips this draw, so its later
            // random values differ from those of a transformed one.
            switch (flat ? 5 : next(6)) {
            case 0: a.rotate = float(next(628)) / 100.0f; break;
            case 1: a.scale_x = a.scale_y = float(next(30)) / 10.0f; break;
            case 2: a.translate_x = float(next(40) - 20); break;
            default: break;
            }
            doc.blocks.push_back(std::move(b));
        }
    }

    detail::DocumentImpl doc;
    std::uint32_t state = 12345;
};

TEST_F(HitTestAgainstTheRules, RandomTreesAgree) {
    for (int round = 0; round < 40; ++round) {
        random_tree();
        for (int k = 0; k < 60; ++k) {
            // Covers -10 to 309, so some points fall outside the boxes on each side.
            const int px = next(320) - 10;
            const int py = next(320) - 10;
            ASSERT_EQ(detail::hit_test_blocks(doc, px, py), naive(px, py)) << round << ": " << px << "," << py;
            // The banded index gives the same answers.
            ASSERT_EQ(doc.hit_index.hit(doc, px, py), naive(px, py)) << round << ": " << px << "," << py;
        }
    }
}

// Scrolling moves the index's groups instead of rebuilding it; the answers
// stay those of the rules, with and without transformed boxes in the groups.
TEST_F(HitTestAgainstTheRules, ScrolledIndexAgrees) {
    for (int round = 0; round < 40; ++round) {
        // Even rounds have no transforms and odd rounds do, which covers both kinds of group.
        random_tree(round % 2 == 0);
        ASSERT_EQ(doc.hit_index.hit(doc, 0, 0), naive(0, 0)); // built before any scroll
        for (int step = 0; step < 6; ++step) {
            for (Block& b : doc.blocks) {
                if (next(3) == 0) b.scroll_y = next(80);
            }
            // The offsets are written straight into the blocks, so the index has to be told after
            // the change and before the next hit.
            doc.hit_index.scrolled();
            for (int k = 0; k < 30; ++k) {
                const int px = next(320) - 10;
                const int py = next(320) - 10;
                ASSERT_EQ(doc.hit_index.hit(doc, px, py), naive(px, py))
                    << round << "/" << step << ": " << px << "," << py;
            }
        }
    }
}

// Long random pages: many boxes across many bands, boxes taller than a band
// can hold, offsets above the page; the index answers as the rules do
// before and after scrolling.
TEST_F(HitTestAgainstTheRules, LongRandomPagesAgree) {
    for (int round = 0; round < 12; ++round) {
        // Two rounds in three are without transforms; each has 300 to 799 boxes on a page 20,000
        // px tall.
        random_tree(round % 3 != 0, 300 + next(500), 20000);
        for (int step = 0; step < 3; ++step) {
            for (int k = 0; k < 200; ++k) {
                const int px = next(340) - 20;
                // Runs from -2000 to 19999, which takes in the boxes placed above the page's top.
                const int py = next(22000) - 2000;
                ASSERT_EQ(doc.hit_index.hit(doc, px, py), naive(px, py))
                    << round << "/" << step << ": " << px << "," << py;
            }
            // Runs after the points are checked, so step 0 sees the tree as it was made and the
            // later steps see offsets of up to 2999.
            for (Block& b : doc.blocks) {
                if (next(4) == 0) b.scroll_y = next(3000);
            }
            doc.hit_index.scrolled();
        }
    }
}

} // namespace
} // namespace orvaneui
