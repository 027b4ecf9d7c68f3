// Splitter drags through Document::dispatch on laid-out flex rows and
// columns: sizes, the minimum, which pane is fixed, inline styles kept.
#include "support/controls_page.hpp"

#include "controls/splitters.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using Splitters = test::ControlsPage;

// Two panes of 300 and 500 px around a 24 px splitter in an 824 px row.
std::string row(const std::string& previous_style, const std::string& next_style, const std::string& splitter = "") {
    // With both panes fixed the widths add up to 300 + 24 + 500 = 824, so the flex row has no
    // spare room and the panes lay out at exactly their basis. The grip gives the splitter a child
    // to press on.
    return "<div style='display:flex;width:824px;height:100px'>"
           "<div id=p style='" + previous_style + "'>P</div>"
           "<div id=s data-tvr-splitter " + splitter + " style='flex:0 0 24px'>"
           "<span id=grip style='display:block;height:10px'></span></div>"
           "<div id=n style='" + next_style + "'>N</div></div>";
}

const std::string kFixed300 = "flex:0 0 300px";
const std::string kFixed500 = "flex:0 0 500px";

// The sizing text that a drag writes. The zero minimums let a pane shrink below its content, which
// a flex item does not do by default.
std::string basis(int px) { return "flex:0 0 " + std::to_string(px) + "px;min-width:0;min-height:0"; }

TEST_F(Splitters, DragResizesBothFixedPanesWithinTheMinimum) {
    struct Case {
        int dx;
        int previous;
        int next;
    };
    // The panes share 800 px, so next is 800 minus previous. A drag of -1000 stops previous at 24,
    // and one of 1000 stops it at 800 - 24 = 776.
    for (const Case c : {Case{100, 400, 400}, Case{-1000, 24, 776}, Case{1000, 776, 24}, Case{0, 300, 500}}) {
        SCOPED_TRACE(c.dx);
        load_controls(row(kFixed300, kFixed500));
        ASSERT_EQ(rect("p").w, 300);
        ASSERT_EQ(rect("n").w, 500);
        const Point at = centre("s");
        down(at.x, at.y);
        EXPECT_EQ(attr("s", "class"), "tvr-splitter--active");
        // The stop half way checks that sizes are counted from the press point: with dx 100 the
        // pane ends at 400, not at 300 + 50 + 100 = 450.
        move(at.x + c.dx / 2, at.y + 7);
        EXPECT_EQ(test::flags(up(at.x + c.dx, at.y + 40)), "R....") << "a splitter drag reports no layout change";
        EXPECT_EQ(attr("p", "style"), basis(c.previous));
        EXPECT_EQ(attr("n", "style"), basis(c.next));
        EXPECT_EQ(attr("s", "class"), "");
        document.layout(800, 600, nullptr);
        EXPECT_EQ(rect("p").w, c.previous);
        EXPECT_EQ(rect("n").w, c.next);
        // The drag ended: motion changes nothing.
        move(at.x + 200, at.y);
        EXPECT_EQ(attr("p", "style"), basis(c.previous));
    }
}

TEST_F(Splitters, InlineDeclarationsOtherThanTheSizingOnesAreKept) {
    load_controls(row("flex:0 0 300px; color: red;min-width:10px", "background:blue;flex:0 0 500px"));
    const Point at = centre("s");
    down(at.x, at.y);
    up(at.x + 50, at.y);
    // The old flex and min-width go, and the new ones are put after the declarations that stay.
    // The sizes are 300 + 50 = 350 and 500 - 50 = 450.
    EXPECT_EQ(attr("p", "style"), "color: red;flex:0 0 350px;min-width:0;min-height:0");
    EXPECT_EQ(attr("n", "style"), "background:blue;flex:0 0 450px;min-width:0;min-height:0");
}

TEST_F(Splitters, OnlyTheFixedPaneIsWrittenWhenTheOtherGrows) {
    load_controls(row(kFixed300, "flex:1 1 0"));
    const Point at = centre("grip"); // a press on a child of the splitter starts its drag
    down(at.x, at.y);
    move(at.x + 60, at.y);
    up(at.x + 60, at.y);
    EXPECT_EQ(attr("p", "style"), basis(360));
    EXPECT_EQ(attr("n", "style"), "flex:1 1 0");

    load_controls(row("flex:1 1 0", kFixed500));
    const int next_width = rect("n").w;
    // The press point from the first page still fits, because here the growing pane fills 824 - 24
    // - 500 = 300 px and leaves the splitter in the same place.
    down(at.x, at.y);
    up(at.x - 40, at.y);
    EXPECT_EQ(attr("p", "style"), "flex:1 1 0");
    EXPECT_EQ(attr("n", "style"), basis(next_width + 40));
}

TEST_F(Splitters, PanesSmallerThanTwiceTheMinimum) {
    load_controls(row("flex:0 0 20px", "flex:0 0 20px"));
    const Point at = centre("s");
    down(at.x, at.y);
    up(at.x - 5, at.y);
    // Only 40 px are shared, less than two minimums of 24. The first pane gets its 24 and the
    // second the rest, 40 - 24 = 16, so the sum is kept.
    EXPECT_EQ(attr("p", "style"), basis(24));
    EXPECT_EQ(attr("n", "style"), basis(16));
}

TEST_F(Splitters, VerticalSplittersSizeHeightsByY) {
    for (const std::string marker : {"data-tvr-splitter class=tvr-splitter--h", "data-tvr-splitter=h"}) {
        SCOPED_TRACE(marker);
        load_controls("<div style='display:flex;flex-direction:column;width:200px;height:424px'>"
                      "<div id=p style='flex:0 0 100px'>P</div>"
                      "<div id=s " + marker + " style='flex:0 0 24px'></div>"
                      "<div id=n style='flex:0 0 300px'>N</div></div>");
        const Point at = centre("s");
        down(at.x, at.y);
        up(at.x + 500, at.y + 30); // sideways motion is ignored
        // Y moves by 30, which gives 100 + 30 = 130 and 300 - 30 = 270.
        EXPECT_EQ(attr("p", "style"), basis(130));
        EXPECT_EQ(attr("n", "style"), basis(270));
    }
    // Any other value, the empty one included, selects widths.
    load_controls(row(kFixed300, kFixed500, "data-tvr-splitter=v"));
    const Point at = centre("s");
    down(at.x, at.y);
    up(at.x + 10, at.y + 30);
    EXPECT_EQ(attr("p", "style"), basis(310));
}

TEST_F(Splitters, SplitterWithoutBothNeighboursStartsNoDrag) {
    load_controls("<div style='display:flex;width:300px;height:50px'>"
                  "<div id=s data-tvr-splitter style='flex:0 0 24px'></div><div id=n style='flex:0 0 100px'></div>"
                  "</div>");
    // Nothing precedes the splitter, so there is no pair to size. The search answers false with
    // the record's block at -1; the press then sets no active class and the release writes no
    // style.
    detail::SplitterDrag drag;
    EXPECT_FALSE(detail::find_splitter_at(doc(), index("s"), centre("s"), drag));
    EXPECT_EQ(drag.block, -1);
    const Point at = centre("s");
    down(at.x, at.y);
    EXPECT_FALSE(has("s", "class"));
    up(at.x + 20, at.y);
    EXPECT_EQ(attr("n", "style"), "flex:0 0 100px");
}

} // namespace
} // namespace orvaneui
