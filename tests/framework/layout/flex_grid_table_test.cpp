// Flex rows and columns, grid columns, tables, floats, fixed positioning and
// the intrinsic sizes of form controls, through set_html and layout.
#include "support/layout_fixture.hpp"
#include "document/block_rects.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using Boxes = test::LaidOutDocument;

TEST_F(Boxes, FlexRowWithGapAndWrapping) {
    load("<div id=f style='display:flex;column-gap:10px;row-gap:4px;flex-wrap:wrap;width:250px'>"
         "<div id=a style='width:100px;height:20px'></div><div id=b style='width:100px;height:30px'></div>"
         "<div id=c style='width:100px;height:20px'></div></div>");
    EXPECT_EQ(rect("a"), (Rect{0, 0, 100, 20})); // a set height does not stretch
    EXPECT_EQ(rect("b"), (Rect{110, 0, 100, 30}));
    EXPECT_EQ(rect("c"), (Rect{0, 34, 100, 20}));
    EXPECT_EQ(rect("f").h, 54);
}

// A box as wide as its line (a wrapping row's item takes its content's
// width) keeps the line whole: with text estimated, widths that add up to
// the box's own by another order of sums once broke it.
TEST_F(Boxes, ALineInABoxOfItsOwnWidthStaysWhole) {
    for (const char* text : {"a b", "two word", "two words", "two wordsx", "abcdefghijk", "some longer text"}) {
        load(std::string("<style>body{font-size:14px}</style><div style='display:flex;flex-wrap:wrap'>"
                         "<div id=box style='border:2px solid red'><span id=t>") +
             text + "</span><div id=b style='display:inline-block;width:44px;height:5px'></div></div></div>");
        EXPECT_LT(rect("b").y, rect("t").y + rect("t").h) << text;
        EXPECT_EQ(rect("b").x, rect("t").x + rect("t").w) << text;
    }
}

// A shrink-to-fit flex row sizes to the items that take room: a hidden
// item (however much text is in it) and an absolutely positioned one add
// neither their width nor a gap.
TEST_F(Boxes, AShrinkToFitFlexRowCountsOnlyItemsInFlow) {
    struct Case {
        const char* items;
        int width;
    };
    const Case cases[] = {
        {"<span style='display:none'>a label of many words</span><i></i>", 14},
        {"<i></i><span style='display:none'>a label</span><span style='display:none'>more</span>", 14},
        {"<span style='position:absolute'>a label of many words</span><i></i>", 14},
        {"<i></i><span style='display:none'>hidden</span><i></i>", 30},
    };
    for (const Case& c : cases) {
        load(std::string("<style>i{display:block;width:14px;height:14px}</style><div style='display:flex'>"
                         "<div id=f style='display:inline-flex;column-gap:2px'>") +
             c.items + "</div></div>");
        EXPECT_EQ(rect("f").w, c.width) << c.items;
    }
}

TEST_F(Boxes, FlexColumnWithGapAndGrow) {
    load("<div id=f style='display:flex;flex-direction:column;row-gap:6px;height:100px'>"
         "<div id=a style='height:20px'></div><div id=b style='flex-grow:1'></div></div>");
    EXPECT_EQ(rect("a"), (Rect{0, 0, 800, 20}));
    EXPECT_EQ(rect("b"), (Rect{0, 26, 800, 74}));
}

TEST_F(Boxes, FlexRowJustifyAndAlign) {
    load("<div style='display:flex;justify-content:space-between;align-items:center;width:300px;height:50px'>"
         "<div id=a style='width:50px;height:10px'></div><div id=b style='width:50px;height:20px'></div></div>");
    EXPECT_EQ(rect("a"), (Rect{0, 20, 50, 10}));
    EXPECT_EQ(rect("b"), (Rect{250, 15, 50, 20}));
}

TEST_F(Boxes, FullPercentRowDropsAutoMargins) {
    load("<div style='display:flex;width:400px'>"
         "<div id=a style='flex:0 0 50%;margin-left:auto;height:5px'></div>"
         "<div id=b style='flex:0 0 50%;height:5px'></div></div>");
    EXPECT_EQ(rect("a"), (Rect{0, 0, 200, 5}));
    EXPECT_EQ(rect("b"), (Rect{200, 0, 200, 5}));
}

TEST_F(Boxes, GridColumnsFixedAndFractionWithWrappingRows) {
    load("<div id=g style='display:grid;grid-template-columns:100px 1fr 2fr;column-gap:10px;row-gap:5px;width:430px'>"
         "<div id=a style='height:20px'></div><div id=b style='height:40px'></div><div id=c></div>"
         "<div id=d style='height:10px'></div><div id=e style='height:10px'></div></div>"
         "<div id=after style='height:1px'></div>");
    // 430 - 100 - 2 gaps leaves 310 for 1fr + 2fr.
    EXPECT_EQ(rect("a"), (Rect{0, 0, 100, 20}));
    EXPECT_EQ(rect("c").h, 40); // stretched to the row
    EXPECT_EQ(rect("b").x, 110);
    EXPECT_EQ(rect("b").w, 103);
    EXPECT_EQ(rect("c").x, 223);
    EXPECT_EQ(rect("c").w, 207);
    // The second row starts under the tallest item of the first.
    EXPECT_EQ(rect("d"), (Rect{0, 45, 100, 10}));
    EXPECT_EQ(rect("e").x, 110);
    EXPECT_EQ(rect("e").w, 103);
    EXPECT_EQ(rect("g").h, 55);
    EXPECT_EQ(rect("after").y, 55);
}

TEST_F(Boxes, TableColumnsShareWidthsAndFillTheTable) {
    load("<table id=t style='width:301px;border-spacing:0'><tr><td id=a1><div style='width:150px;height:5px'></div></td>"
         "<td id=b1><div style='width:50px;height:5px'></div></td></tr>"
         "<tr><td id=a2>x</td><td id=b2><div style='width:80px;height:5px'></div></td></tr></table>");
    EXPECT_EQ(rect("a1").w, rect("a2").w);
    EXPECT_EQ(rect("b1").w, rect("b2").w);
    EXPECT_EQ(rect("a1").x, rect("a2").x);
    EXPECT_EQ(rect("b1").x, rect("b2").x);
    const int inner = rect("t").w - (rect("a1").x - rect("t").x) * 2;
    EXPECT_EQ(rect("a1").w + rect("b1").w, inner);
    // Widest cells: 150 and 80, scaled to the table.
    EXPECT_GT(rect("a1").w, rect("b1").w);
}

TEST_F(Boxes, FloatsSitAtTheirParentsInnerEdges) {
    load("<div id=p style='width:400px;padding:5px;border:2px solid black;height:100px'>"
         "<div id=r style='float:right;width:100px;height:30px;margin-right:3px'></div>"
         "<div id=l style='float:left;width:60px;height:10px;margin:4px'></div></div>");
    EXPECT_EQ(rect("r"), (Rect{2 + 5 + 400 - 100 - 3, 2 + 5, 100, 30}));
    EXPECT_EQ(rect("l"), (Rect{2 + 5 + 4, 2 + 5 + 4, 60, 10}));
}

TEST_F(Boxes, FixedBlocksSizeAgainstTheViewportAndStayOutOfContent) {
    load("<div style='height:500px'></div><div id=p style='margin-left:50px;height:20px'>"
         "<div id=f style='position:fixed;left:10px;right:10px;top:5px;bottom:15px'></div></div>",
         300, 200);
    EXPECT_EQ(rect("f"), (Rect{10, 5, 280, 180}));
    EXPECT_EQ(block("p").content_h, 20);
    EXPECT_EQ(document.content_size().height, 520);
}

// A box positioned out of a line of text (an input, a textarea, an image,
// an inline-block) finds its insets against its positioned parent, as a
// div does, not against the line's run: between a top and a bottom inset
// it is as tall as the room between them unless it has a height of its own
// (a textarea's rows), and a side without an inset keeps the line's place.
TEST_F(Boxes, BoxesBetweenInsetsOnAFreshLoad) {
    struct Case {
        const char* box; // %s: the insets
        const char* insets;
        Rect rect;
    };
    const char* vertical = "left:10px;top:0;bottom:30px";
    const char* horizontal = "left:10px;right:10px;top:5px";
    const char* both = "left:10px;right:10px;top:0;bottom:30px";
    const Case cases[] = {
        {"<input id=b value='some words' style='%s'>", vertical, {10, 0, 166, 70}},
        {"<input id=b value='some words' style='%s'>", horizontal, {10, 5, 166, 21}},
        {"<input id=b value='some words' style='%s'>", both, {10, 0, 166, 70}},
        {"<input id=b value='some words' style='%s'>", "left:10px;bottom:10px", {10, 69, 166, 21}},
        {"<input id=b value='some words' style='%s'>", "left:10px", {10, 21, 166, 21}}, // in the line
        {"<input id=b style='%s'>", both, {10, 0, 180, 70}},
        {"<textarea id=b style='%s'>some words</textarea>", vertical, {10, 0, 160, 32}},
        {"<textarea id=b style='%s'>some words</textarea>", both, {10, 0, 160, 32}},
        {"<textarea id=b style='%s'>some words</textarea>", "right:10px;bottom:10px", {30, 58, 160, 32}},
        {"<img id=b src=none.png style='%s'>", vertical, {10, 0, 0, 70}},
        {"<img id=b src=none.png style='%s'>", both, {10, 0, 180, 70}},
        {"<select id=b style='%s'><option>x</option></select>", both, {10, 0, 180, 70}},
        {"<span id=b style='display:inline-block;%s'>text</span>", vertical, {10, 0, 33, 70}},
        {"<span id=b style='display:inline-block;%s'>text</span>", horizontal, {10, 5, 180, 21}},
        {"<div id=b style='%s'></div>", vertical, {10, 0, 0, 70}},
        {"<div id=b style='%s'></div>", both, {10, 0, 180, 70}},
        {"<div id=b style='%s'>text</div>", horizontal, {10, 5, 180, 21}},
    };
    for (const Case& c : cases) {
        std::string box(c.box);
        box.replace(box.find("%s"), 2, std::string("position:absolute;") + c.insets);
        // The paragraph puts the line's run 21 px below the parent's top.
        load("<style>body{margin:0}p{margin:0}</style><div style='position:relative;width:200px;height:100px'>"
             "<p>para</p>" +
             box + "</div>");
        EXPECT_EQ(rect("b"), c.rect) << box;
    }
}

TEST_F(Boxes, TextareaRowsAndColsWithClamps) {
    const std::string style = " style='padding:0;border:0;font-size:16px'";
    load("<textarea id=t rows=3 cols=10" + style + "></textarea>");
    EXPECT_EQ(rect("t").w, 10 * 8);
    EXPECT_EQ(rect("t").h, 3 * 16);
    load("<textarea id=t rows=0 cols=5000" + style + "></textarea>", 20000, 600);
    EXPECT_EQ(rect("t").w, 1000 * 8);
    EXPECT_EQ(rect("t").h, 16);
    load("<textarea id=t rows=4 style='width:50px;padding:0;border:0'></textarea>");
    EXPECT_EQ(rect("t").w, 50);
}

TEST_F(Boxes, TextareaWithMoreTextThanFitsScrolls) {
    load("<textarea id=t rows=2 cols=10 style='padding:0;border:0;font-size:10px;overflow:auto'>" +
         std::string(100, 'x') + "</textarea>");
    // 5.2 px per byte on 50 px lines: 11 lines of 13.2 px.
    EXPECT_EQ(rect("t").h, 20);
    EXPECT_EQ(block("t").content_h, 146);
}

TEST_F(Boxes, InputsAreTwentyCharactersWide) {
    load("<input id=i value=hello style='padding:0 2px;border:1px solid black;font-size:16px'>"
         "<input id=empty style='padding:0;border:0'>"
         "<input id=c type=checkbox value=on style='padding:0;border:0;width:13px'>");
    EXPECT_EQ(rect("i").w, 166 + 4 + 2); // 20 x 8.32
    EXPECT_EQ(rect("c").w, 13);
}

TEST_F(Boxes, ViewportUnitsAndMediaQueriesFollowTheViewport) {
    load("<style>#m{height:10px}@media (max-width:500px){#m{height:50px}}</style>"
         "<div id=v style='width:50vw;height:10px'></div><div id=m></div>", 800, 600);
    EXPECT_EQ(rect("v").w, 400);
    EXPECT_EQ(rect("m").h, 10);
    document.layout(600, 600, nullptr);
    EXPECT_EQ(rect("v").w, 300);
    EXPECT_EQ(rect("m").h, 10);
    document.layout(400, 600, nullptr);
    EXPECT_EQ(rect("m").h, 50);
    document.layout(800, 600, nullptr);
    EXPECT_EQ(rect("m").h, 10);
}

// Columns stretched down from the root measure their items against no
// height, not against each exact height above them: the geometry stays that
// of items measured against those heights.
TEST_F(Boxes, StretchedColumnsOfContentKeepTheirGeometry) {
    load("<section><div style='display:flex;padding:2px;column-gap:6px'><label id=l>Setting</label>"
         "<span id=v>v1</span></div><div style='margin-top:5px;padding:3px'>"
         "<p id=p style='min-height:30px;margin:0'>text</p></div>"
         "<div style='display:flex;flex-direction:column'><div id=d style='border:2px solid red'>"
         "<p id=o style='margin:0 0 4px'>over</p></div></div></section><div id=after style='height:7px'></div>",
         1024, 768);
    EXPECT_EQ(rect("l"), (Rect{2, 2, 58, 21}));
    EXPECT_EQ(rect("v"), (Rect{66, 2, 17, 21}));
    EXPECT_EQ(rect("p"), (Rect{3, 33, 1018, 30}));
    EXPECT_EQ(rect("d"), (Rect{0, 66, 1024, 29}));
    EXPECT_EQ(rect("o"), (Rect{2, 68, 1020, 21}));
    EXPECT_EQ(rect("after"), (Rect{0, 95, 1024, 7}));
}

// Shadows, insets and transforms in viewport units resolve again when the
// viewport changes, as sizes do.
TEST_F(Boxes, ViewportUnitsOutsideSizesFollowTheViewport) {
    struct Case {
        const char* style;
        float (*read)(const detail::AnimatedStyle&, const Rect&);
    };
    const Case cases[] = {
        {"box-shadow:10vw 0 0 red", [](const detail::AnimatedStyle& a, const Rect&) { return float(a.box_shadow_x); }},
        {"position:relative;left:10vw", [](const detail::AnimatedStyle&, const Rect& r) { return float(r.x); }},
        {"transform:translate(10vw,0)", [](const detail::AnimatedStyle& a, const Rect&) { return a.translate_x; }},
        {"transform-origin:10vw 0", [](const detail::AnimatedStyle& a, const Rect&) { return a.origin_x; }},
    };
    for (const Case& c : cases) {
        load(std::string("<div id=a style='width:10px;height:10px;") + c.style + "'></div>", 800, 600);
        auto value = [&] { return c.read(doc().styles.style_store.animated(block("a").element), rect("a")); };
        EXPECT_EQ(value(), 80.0f) << c.style;
        document.layout(400, 600, nullptr);
        EXPECT_EQ(value(), 40.0f) << c.style;
    }
}

// The first layout keeps the blocks set_html made unless a style read the
// viewport or an @media block waits for its width. A field the block builder
// never fills marks the block list: a rebuild drops the mark.
TEST_F(Boxes, FirstLayoutRebuildsBlocksOnlyForTheViewport) {
    struct Case {
        const char* html;
        bool rebuilt;
        int width;
    };
    const Case cases[] = {
        {"<div id=a style='width:50px;height:10px'></div>", false, 50},
        {"<div id=a style='width:50vw;height:10px'></div>", true, 400},
        {"<div id=a style='width:calc(10vw + 1px);height:10px'></div>", true, 81},
        {"<style>#a{width:50px}@media (max-width:900px){#a{width:60px}}</style><div id=a></div>", true, 60},
    };
    for (const Case& c : cases) {
        Document fresh;
        auto a = [&]() -> Block& { return probe::record_of(fresh)->blocks.back(); };
        fresh.set_html(c.html);
        a().edit_control().img_src = "mark";
        fresh.layout(800, 600, nullptr);
        EXPECT_EQ(a().control().img_src.empty(), c.rebuilt) << c.html;
        EXPECT_EQ(detail::block_rect(*probe::record_of(fresh), a()).w, c.width) << c.html;
    }
}

TEST_F(Boxes, HeightChangeReresolvesOnlyWithHeightUnits) {
    // A field the block builder never fills marks the block list: a rebuild
    // drops the mark.
    load("<div id=a style='width:50vw;height:10px'></div>", 800, 600);
    block("a").edit_control().img_src = "mark";
    document.layout(800, 500, nullptr);
    EXPECT_EQ(block("a").control().img_src, "mark");
    load("<div id=a style='height:10vh'></div>", 800, 600);
    EXPECT_EQ(rect("a").h, 60);
    block("a").edit_control().img_src = "mark";
    document.layout(800, 500, nullptr);
    EXPECT_EQ(block("a").control().img_src, "");
    EXPECT_EQ(rect("a").h, 50);
}

TEST_F(Boxes, ScrollOffsetIsClampedToTheNewContent) {
    load("<div id=s style='height:100px;overflow:auto'><div id=c style='height:400px'></div></div>"
         "<div id=v style='height:10px'></div>");
    EXPECT_EQ(block("s").content_h, 400);
    // As the scroll road does: the offsets and the note that one was set.
    block("s").scroll_y = 250;
    block("v").scroll_y = 5;
    doc().any_block_scrolled = true;
    document.set_attribute_by_id("c", "style", "height:200px");
    document.layout(800, 601, nullptr);
    EXPECT_EQ(block("s").scroll_y, 100);
    EXPECT_EQ(block("v").scroll_y, 0);
}

} // namespace
} // namespace orvaneui
