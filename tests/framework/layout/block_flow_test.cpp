// Block flow through set_html and layout: stacking, collapsed margins,
// paddings of the body, display:none (floats and fixed boxes in it too) and
// percentages.
#include "support/layout_fixture.hpp"

#include "core/layout_limits.hpp"
#include "support/call_log_painter.hpp"
#include "document/block_rects.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace orvaneui {
namespace {

using BlockFlow = test::LaidOutDocument;

TEST_F(BlockFlow, BlocksStackAndStretch) {
    // The side margins of b take 10 px each from the 400 px width, leaving 380 at x 10. The blocks
    // fill only 50 px, so the content height is that of the viewport, 300.
    load("<div id=a style='height:30px'></div><div id=b style='height:20px;margin:0 10px'></div>", 400, 300);
    EXPECT_EQ(rect("a"), (Rect{0, 0, 400, 30}));
    EXPECT_EQ(rect("b"), (Rect{10, 30, 380, 20}));
    EXPECT_EQ(document.content_size().width, 400);
    EXPECT_EQ(document.content_size().height, 300);
}

// Bottom margin of the first block, top margin of the second and the distance expected between
// them, in px. A negative gap means that the blocks overlap.
struct MarginCase {
    int first_bottom;
    int second_top;
    int gap;
};

TEST_F(BlockFlow, SiblingMarginsCollapse) {
    // Two positive margins give the larger, two negative ones the lower (-4 and -10 give -10), and
    // mixed signs add up: 20 - 5 = 15.
    const MarginCase cases[] = {{16, 16, 16}, {20, -5, 15}, {-4, -10, -10}, {0, 8, 8}};
    for (const MarginCase& c : cases) {
        load("<div id=a style='height:40px;margin-bottom:" + std::to_string(c.first_bottom) +
             "px'></div><div id=b style='height:10px;margin-top:" + std::to_string(c.second_top) + "px'></div>");
        EXPECT_EQ(rect("b").y - (rect("a").y + rect("a").h), c.gap) << c.first_bottom << "/" << c.second_top;
    }
}

TEST_F(BlockFlow, ParagraphsCollapseLikeABrowser) {
    // Two paragraphs of one line each: 16px margins collapse with each other
    // and with the wrapper's top, as in a browser.
    load("<div id=wrap><p id=p1>One</p><p id=p2>Two</p></div><div id=after style='height:5px'></div>");
    // A line is 16 * 1.32 = 21.12 px, which rounds to 21. That puts p2 at 16 + 21 + 16 = 53 and
    // the block after the wrapper at 53 + 21 + 16 = 90.
    const int line = static_cast<int>(16 * 1.32 + 0.5);
    EXPECT_EQ(rect("wrap").y, 16);
    EXPECT_EQ(rect("p1").y, 16);
    EXPECT_EQ(rect("p1").h, line);
    EXPECT_EQ(rect("p2").y, 16 + line + 16);
    EXPECT_EQ(rect("after").y, 16 + line + 16 + line + 16);
}

TEST_F(BlockFlow, FirstChildMarginMovesToAnUnframedParent) {
    // A background does not separate the two margins, so the child's 24 px move the parent down
    // and both start at 24.
    load("<div id=outer style='background:red'><div id=inner style='margin-top:24px;height:10px'></div></div>");
    EXPECT_EQ(rect("outer").y, 24);
    EXPECT_EQ(rect("inner").y, 24);
    // One pixel of top padding is enough to keep the margin inside: the parent stays at 0 and the
    // child starts at 1 + 24 = 25.
    load("<div id=outer style='padding-top:1px'><div id=inner style='margin-top:24px;height:10px'></div></div>");
    EXPECT_EQ(rect("outer").y, 0);
    EXPECT_EQ(rect("inner").y, 25);
}

// A flex container does not collapse margins with its children. The 12 px stay inside f, which
// becomes 12 + 5 = 17 px high, and the 7 px margin of g is added below that, giving 24.
TEST_F(BlockFlow, FlexContainersKeepTheirChildrensMargins) {
    load("<div id=f style='display:flex;flex-direction:column'><div id=c style='margin-top:12px;height:5px'></div></div>"
         "<div id=g style='margin-top:7px;height:5px'></div>");
    EXPECT_EQ(rect("f").y, 0);
    EXPECT_EQ(rect("c").y, 12);
    EXPECT_EQ(rect("g").y, 17 + 7);
}

TEST_F(BlockFlow, BodyPaddingShiftsEverything) {
    load("<body style='padding:10px 20px 30px 40px'><div id=a style='height:50px'></div></body>", 500, 100);
    // The width is 500 less 40 on the left and 20 on the right. The height comes to 10 + 50 + 30 =
    // 90, below the viewport's 100, so the viewport's is reported.
    EXPECT_EQ(rect("a"), (Rect{40, 10, 440, 50}));
    EXPECT_EQ(document.content_size().height, 100);
    load("<body style='padding:10px 20px 300px 40px'><div id=a style='height:50px'></div></body>", 500, 100);
    // Now 10 + 50 + 300 = 360 exceeds the viewport, and the bottom padding counts towards the
    // content height.
    EXPECT_EQ(document.content_size().height, 360);
}

TEST_F(BlockFlow, DisplayNoneTakesNoSpaceAndHidesItsChildren) {
    load("<div id=gone style='display:none;height:40px'><div id=in style='height:10px'></div>"
         "<div id=fl style='float:left;width:30px;height:9px'></div>"
         "<div id=fix style='position:fixed;right:0;width:30px;height:9px'></div></div>"
         "<div id=hfl style='display:none;float:left;width:30px;height:9px'></div>"
         "<div id=next style='height:10px'></div>");
    EXPECT_EQ(rect("gone").h, 0);
    EXPECT_EQ(rect("in").h, 0);
    // Floats and fixed boxes, which our own rules place, have no box either.
    for (const char* id : {"fl", "fix", "hfl"}) EXPECT_EQ(rect(id), (Rect{0, 0, 0, 0})) << id;
    // Any space left by the hidden blocks or their floats would push this one below 0.
    EXPECT_EQ(rect("next").y, 0);
}

TEST_F(BlockFlow, PercentagesResolveAgainstDefiniteParents) {
    load("<div id=p style='width:400px;height:200px'><div id=c style='width:25%;height:50%'></div></div>"
         "<div id=q style='width:400px'><div id=d style='height:50%;width:50%'></div></div>");
    EXPECT_EQ(rect("c"), (Rect{0, 0, 100, 100}));
    // A parent without a definite height ignores the child's percentage height.
    EXPECT_EQ(rect("d").w, 200);
    // The height falls back to auto, and a box without content is then 0 high. The width still
    // resolves, as its parent has a definite one: half of 400.
    EXPECT_EQ(rect("d").h, 0);
}

TEST_F(BlockFlow, RoundingIsHalfUp) {
    // Style lengths are whole px, so the fractions come from Yoga: two equal
    // shares of 21 px are 10.5 each.
    load("<div style='display:flex;width:21px'><div id=a style='flex-grow:1;height:1px'></div>"
         "<div id=b style='flex-grow:1;height:1px'></div></div>");
    // Both the width and the position of 10.5 round up to 11, while rectf still returns the
    // unrounded value. Widths and positions are rounded separately, so rounded widths need not add
    // up to the 21 px of the parent.
    EXPECT_EQ(rect("a").w, 11);
    EXPECT_EQ(rect("b").x, 11);
    EXPECT_FLOAT_EQ(rectf("b").x, 10.5f);
}

TEST_F(BlockFlow, EmptyDocumentReportsTheViewport) {
    load("", 300, 200);
    EXPECT_EQ(document.content_size().width, 300);
    EXPECT_EQ(document.content_size().height, 200);
}

} // namespace
// Lengths past any screen lay out inside the finite range and draw: no box
// wraps round to a negative size or position.
TEST_F(BlockFlow, HugeLengthsStayInTheLayoutRange) {
    // Every page contains this block, so the check on b after the loop can look it up whatever
    // comes before or around it.
    const std::string next = "<div id=b style='height:5px'>b</div>";
    // The value 1e30 fits a float but no int, and 1e308 fits only a double, so the pages cover
    // overflow both in the conversion to float and in the one to int.
    const std::string pages[] = {
        "<div id=a style='width:1e30px;height:1e30px'></div>" + next,
        "<div id=a style='margin-top:1e30px;height:1e30px;padding:1e30px'></div>" + next,
        "<div id=a style='display:flex;flex-direction:column'><div style='height:1e30px'></div>" + next + "</div>",
        "<div id=a style='position:absolute;left:-1e30px;top:1e30px;width:1e30px'>" + next + "</div>",
        "<div id=a style='display:grid;grid-template-columns:1e30px 1e30px'><div>x</div>" + next + "</div>",
        "<p id=a style='font-size:1e30px;line-height:1e30px'>huge</p>" + next,
        "<textarea id=a style='line-height:1e30px;height:auto'>a\nb</textarea>" + next,
        "<div id=a style='width:1e308px;height:1e308px;min-width:1e308px;max-height:1e308px'></div>" + next,
        "<div id=a style='display:flex'><i style='flex-basis:1e308px;width:1e308px;min-height:1e308px'></i></div>" +
            next,
        "<div id=a style='position:fixed;width:100%;height:100%'></div>" + next,
    };
    // The viewport too is held to the range before Yoga sees it.
    const struct {
        int width, height;
    } viewports[] = {{800, 600}, {INT_MAX, INT_MAX}};
    test::CallLogPainter painter;
    for (const auto& viewport : viewports) {
        for (const std::string& page : pages) {
            load(page, viewport.width, viewport.height, &painter);
            // Goes through all blocks of the document and not only those with an id, since the
            // elements without one carry huge lengths too.
            for (std::size_t i = 0; i < doc().blocks.size(); ++i) {
                const Rect& r = detail::block_rect(doc(), i);
                // Positions may be negative, as with left:-1e30px, so they are bounded on both
                // sides. Sizes must also be at least 0, which a wrapped value would break.
                EXPECT_LE(std::abs(r.x), detail::kMaxLayoutPx) << page;
                EXPECT_LE(std::abs(r.y), detail::kMaxLayoutPx) << page;
                EXPECT_GE(r.w, 0) << page;
                EXPECT_LE(r.w, detail::kMaxLayoutPx) << page;
                EXPECT_GE(r.h, 0) << page;
                EXPECT_LE(r.h, detail::kMaxLayoutPx) << page;
            }
            EXPECT_GE(rect("b").y, 0) << page;
            document.draw(painter);
        }
    }
}

} // namespace orvaneui
