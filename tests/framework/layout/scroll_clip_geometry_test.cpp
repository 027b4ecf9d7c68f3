// Scrollbar numbers, scroll offsets with their notifications, clip chains
// and focusable ancestors on laid-out documents.
#include "support/layout_fixture.hpp"

#include "layout/clip_geometry.hpp"
#include "layout/scroll_geometry.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using ScrollGeometry = test::LaidOutDocument;

// Builds a 300 px wide scroll box `s` around a single child `c`, so the scroll range is content_h
// - box_h whenever the content is taller. `attrs` is pasted unquoted into the tag and must hold
// complete attributes.
std::string scroller(int box_h, int content_h, const std::string& attrs = "") {
    return "<div id=s " + attrs + " style='height:" + std::to_string(box_h) +
           "px;width:300px;overflow:auto'><div id=c style='height:" + std::to_string(content_h) + "px'></div></div>";
}

// The numbers follow from a 200 px box over 1000 px of content. The track is inset by 2 px: x =
// 300 - 2 - 6 = 292, height = 200 - 4 = 196. The thumb takes the visible share, 196 * 200 / 1000 =
// 39.2, giving 39, which leaves 196 - 39 = 157 px of travel for a range of 1000 - 200 = 800.
TEST_F(ScrollGeometry, TrackThumbRangeAndTravel) {
    load(scroller(200, 1000));
    // Written straight into the block, so this offset skips the clamping and notification of
    // set_block_scroll_y.
    block("s").scroll_y = 400;
    ScrollbarGeometry g;
    ASSERT_TRUE(detail::vertical_scrollbar_geometry(doc(), index("s"), g));
    EXPECT_EQ(g.track_x, 292);
    EXPECT_EQ(g.track_y, 2);
    EXPECT_EQ(g.track_w, 6);
    EXPECT_EQ(g.track_h, 196);
    EXPECT_EQ(g.thumb_h, 39);
    EXPECT_EQ(g.range, 800);
    EXPECT_EQ(g.travel, 157);
    // Half the range is half the travel: 157 * 400 / 800 = 78.5, rounded up to 79, below the 2 px
    // inset.
    EXPECT_EQ(g.thumb_y, 2 + 79);
    // Long content: the thumb never gets shorter than 24.
    load(scroller(200, 100000));
    // The proportional height would be 196 * 200 / 100000, less than one pixel, so the minimum
    // applies.
    ASSERT_TRUE(detail::vertical_scrollbar_geometry(doc(), index("s"), g));
    EXPECT_EQ(g.thumb_h, 24);
}

// Separate reasons give no geometry: content shorter than the box, a box too narrow for the bar,
// and visible overflow.
TEST_F(ScrollGeometry, WhenThereIsNoScrollbar) {
    ScrollbarGeometry g;
    load(scroller(200, 150));
    EXPECT_FALSE(detail::block_is_scrollable_y(doc(), index("s")));
    EXPECT_FALSE(detail::vertical_scrollbar_geometry(doc(), index("s"), g));
    load("<div id=s style='height:200px;width:10px;overflow:auto'><div style='height:900px'></div></div>");
    EXPECT_FALSE(detail::vertical_scrollbar_geometry(doc(), index("s"), g));
    // One pixel wider than the refused box is enough, and a height of 6 still leaves a track of 6
    // - 4 = 2 px.
    load("<div id=s style='height:6px;width:11px;overflow:scroll'><div style='height:900px'></div></div>");
    EXPECT_TRUE(detail::vertical_scrollbar_geometry(doc(), index("s"), g));
    load("<div id=s style='height:100px;overflow:visible'><div style='height:900px'></div></div>");
    EXPECT_FALSE(detail::block_is_scrollable_y(doc(), index("s")));
    // Index -1 stands for no block and must be answered with false.
    EXPECT_FALSE(detail::block_is_scrollable_y(doc(), -1));
}

// Overflow stops at a box that clips: a scroll box inside another gives
// it its own height, not the 100,000 px it scrolls through, and the page
// around them no height at all from what they hide.
TEST_F(ScrollGeometry, AClippingBoxKeepsItsOverflowFromItsAncestors) {
    for (const char* inner : {"auto", "scroll", "hidden", "clip"}) {
        SCOPED_TRACE(inner);
        load(std::string("<style>body{margin:0}</style><div id=outer style='height:300px;width:300px;overflow:auto'>"
                         "<div id=inner style='height:200px;overflow:") +
             inner + "'><div id=tall style='height:100000px'></div></div></div>");
        // The inner box ends at 200, so the content height is outer's own 300 and nothing is left
        // to scroll.
        EXPECT_EQ(block("outer").content_h, 300);
        EXPECT_FALSE(detail::block_is_scrollable_y(doc(), index("outer")));
        ScrollbarGeometry g;
        EXPECT_FALSE(detail::vertical_scrollbar_geometry(doc(), index("outer"), g)) << "no phantom thumb";
        // The clipping box itself still records the full height, since its own scroll range
        // depends on it.
        EXPECT_EQ(block("inner").content_h, 100000);
        EXPECT_EQ(document.content_size().height, 600); // the viewport's
    }
    // Visible overflow still reaches the scroll box around it, and a box
    // past the inner one's bottom still counts.
    load("<style>body{margin:0}</style><div id=outer style='height:300px;width:300px;overflow:auto'>"
         "<div id=inner style='height:200px'><div style='height:1000px'></div></div>"
         "<div id=clipping style='height:50px;overflow:hidden'><div style='height:800px'></div></div></div>");
    // The 1000 px child starts at outer's top and shows through inner; the clipping box adds only
    // its own 50 px, ending at 250.
    EXPECT_EQ(block("outer").content_h, 1000);
    load("<style>body{margin:0}</style><div id=outer style='height:300px;width:300px;overflow:auto'>"
         "<div id=inner style='height:200px;overflow:hidden'><div style='height:1000px'></div></div>"
         "<div id=after style='height:500px'></div></div>");
    // 200 px of inner plus 500 px of the box after it; the hidden 1000 px child does not count.
    EXPECT_EQ(block("outer").content_h, 700);
    EXPECT_TRUE(detail::block_is_scrollable_y(doc(), index("outer")));
}

// The track is 20 - 4 = 16 px, less than the minimum thumb of 24, so the thumb is cut to the
// track. With no travel, a thumb position cannot be mapped to an offset and the drag reports
// false.
TEST_F(ScrollGeometry, ShortTrackMakesTheThumbFillItAndDraggingDoesNothing) {
    load(scroller(20, 1000));
    ScrollbarGeometry g;
    ASSERT_TRUE(detail::vertical_scrollbar_geometry(doc(), index("s"), g));
    EXPECT_EQ(g.thumb_h, 16);
    EXPECT_EQ(g.travel, 0);
    EXPECT_FALSE(detail::scrollbar_scroll_from_thumb_y(doc(), index("s"), 10));
}

TEST_F(ScrollGeometry, HitAndDragOnTheTrack) {
    // The spacer moves the box down 50 px, so the track starts at y 52 and covers x 292 to 297.
    // The misses below are the first pixel right of it and the last one above it.
    load("<div style='height:50px'></div>" + scroller(200, 1000));
    int hit = -1;
    ScrollbarGeometry g;
    EXPECT_TRUE(detail::find_vertical_scrollbar_at(doc(), Point{293, 60}, hit, g));
    EXPECT_EQ(hit, index("s"));
    EXPECT_FALSE(detail::find_vertical_scrollbar_at(doc(), Point{298, 60}, hit, g));
    EXPECT_FALSE(detail::find_vertical_scrollbar_at(doc(), Point{293, 51}, hit, g));
    // Half way along the travel of 157: 800 * 78 / 157 = 397.45.
    EXPECT_TRUE(detail::scrollbar_scroll_from_thumb_y(doc(), index("s"), 50 + 2 + 78));
    EXPECT_EQ(block("s").scroll_y, 397);
    // A thumb position far past the end of the track stops at the full range.
    EXPECT_TRUE(detail::scrollbar_scroll_from_thumb_y(doc(), index("s"), 5000));
    EXPECT_EQ(block("s").scroll_y, 800);
}

TEST_F(ScrollGeometry, SetScrollClampsDirtiesAndNotifiesVirtualLists) {
    load(scroller(200, 1000, "data-orv-virtual data-orv-name=rows"));
    // Taking the rects empties the list, so the later counts cover only what the scroll calls
    // dirty.
    document.take_dirty_rects();
    EXPECT_TRUE(detail::set_block_scroll_y(doc(), index("s"), -5) == false); // already 0
    EXPECT_TRUE(detail::set_block_scroll_y(doc(), index("s"), 5000));
    EXPECT_EQ(block("s").scroll_y, 800);
    EXPECT_EQ(document.take_dirty_rects().size(), 2u);
    // Asking for the current offset is no change: it returns false and dirties nothing.
    EXPECT_FALSE(detail::set_block_scroll_y(doc(), index("s"), 800));
    EXPECT_TRUE(document.take_dirty_rects().empty());
    EXPECT_TRUE(detail::set_block_scroll_y(doc(), index("s"), -3));
    EXPECT_EQ(block("s").scroll_y, 0);
    // Only the two calls that moved the offset are queued, in order, with the clamped offset as
    // text: 5000 became 800 and -3 became 0.
    const std::vector<Document::WidgetChange> scrolls = document.take_widget_scrolls();
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].name, "rows");
    EXPECT_EQ(scrolls[0].value, "800");
    EXPECT_EQ(scrolls[1].value, "0");
    EXPECT_FALSE(scrolls[1].live);
    // An index past the last block is refused, not read.
    EXPECT_FALSE(detail::set_block_scroll_y(doc(), 99, 1));
}

// The scroll itself succeeds, but without data-orv-name nothing is queued. The blocks have no ids,
// so they go by index: 0 is the list, 1 its child.
TEST_F(ScrollGeometry, VirtualListWithoutANameQueuesNothing) {
    load("<div data-orv-virtual style='height:100px;overflow:auto'><div style='height:900px'></div></div>");
    EXPECT_TRUE(detail::set_block_scroll_y(doc(), 0, 50));
    EXPECT_TRUE(document.take_widget_scrolls().empty());
    EXPECT_EQ(detail::find_scrollable_y_ancestor(doc(), 1), 0);
    EXPECT_EQ(detail::find_scrollable_y_ancestor(doc(), -1), -1);
}

using ClipGeometry = test::LaidOutDocument;

TEST_F(ClipGeometry, NestedClipsIntersectAndScrollMovesThem) {
    load("<div id=outer style='margin-top:10px;height:100px;overflow:auto;border:2px solid black'>"
         "<div id=inner style='margin-left:50px;height:80px;overflow:hidden'><div id=leaf style='height:600px'></div>"
         "</div><div style='height:300px'></div></div>");
    Rect clip;
    ASSERT_TRUE(detail::clip_rect_for_block(doc(), index("leaf"), clip));
    // outer's padding box: (2, 12, 796, 100); inner's: (52, 12, 746, 80).
    EXPECT_EQ(clip, (Rect{52, 12, 746, 80}));
    EXPECT_EQ(detail::nearest_clip_ancestor_for_block(doc(), index("leaf")), index("inner"));
    // Inner now spans y -28 to 52 and outer still 12 to 112, so the overlap is 12 to 52, 40 px
    // high.
    block("outer").scroll_y = 40;
    ASSERT_TRUE(detail::clip_rect_for_block(doc(), index("leaf"), clip));
    // inner moves up to y -28; outer stays.
    EXPECT_EQ(clip, (Rect{52, 12, 746, 40}));
    // A block's clip comes from its ancestors alone: outer clips its overflow but has no clipping
    // box above it.
    EXPECT_FALSE(detail::clip_rect_for_block(doc(), index("outer"), clip));
    EXPECT_TRUE(detail::block_clips_overflow(doc(), index("outer")));
    EXPECT_FALSE(detail::block_clips_overflow(doc(), index("leaf")));
    EXPECT_FALSE(detail::block_clips_overflow(doc(), -1));
}

// The walk up the ancestors ends at a fixed block, so `in` escapes the hidden box through its
// fixed parent, while `plain`, a direct child, stays clipped.
TEST_F(ClipGeometry, FixedDescendantsAreNotClipped) {
    load("<div id=box style='height:100px;overflow:hidden'><div id=f style='position:fixed;top:0;height:5px'>"
         "<div id=in style='height:2px'></div></div><div id=plain style='height:5px'></div></div>");
    Rect clip;
    EXPECT_FALSE(detail::clip_rect_for_block(doc(), index("f"), clip));
    EXPECT_EQ(detail::nearest_clip_ancestor_for_block(doc(), index("f")), -1);
    EXPECT_EQ(detail::nearest_clip_ancestor_for_block(doc(), index("in")), -1);
    EXPECT_FALSE(detail::clip_rect_for_block(doc(), index("in"), clip));
    EXPECT_TRUE(detail::clip_rect_for_block(doc(), index("plain"), clip));
}

TEST_F(ClipGeometry, FocusableAncestors) {
    load("<button id=b><a id=nolink>x</a></button><a id=link href='#x'><span id=s>y</span></a>"
         "<div id=d><input id=i></div>");
    // A link without href takes no focus, so the search goes on to the button.
    EXPECT_EQ(detail::focusable_ancestor(doc(), index("nolink")), index("b"));
    EXPECT_EQ(detail::focusable_ancestor(doc(), index("s")), index("link"));
    // The search starts at the block itself and only goes up: the input finds itself, but the div
    // around it finds nothing.
    EXPECT_EQ(detail::focusable_ancestor(doc(), index("i")), index("i"));
    EXPECT_EQ(detail::focusable_ancestor(doc(), index("d")), -1);
    EXPECT_EQ(detail::focusable_ancestor(doc(), -1), -1);
}

} // namespace
} // namespace orvaneui
