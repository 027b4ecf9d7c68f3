// The box phase on parsed, laid-out documents: shadows, backgrounds and
// their clip radii, gradients, tiles and layers, borders of every style, list
// markers, drop marks and custom paint; border lines on their own.
#include "support/drawn_document_fixture.hpp"

#include "paint/border_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::page;
using Strings = std::vector<std::string>;
using BoxPaint = test::DrawnDocument;

// The call log with the multi-stop gradients logged as one line each.
class StopsLogPainter : public test::CallLogPainter {
public:
    // Folds the whole gradient into one line: rectangle, number of stops and angle. The four
    // floats after the angle stay unnamed and unlogged, and so do the stops' colours and offsets,
    // so an expectation on this line says nothing about them.
    void fill_linear_gradient_stops(const Rect& r, std::span<const GradientStop> stops, float angle, float,
                                    float, float, float) override {
        add("fill_linear_gradient_stops %s stops=%zu angle=%g", rect(r).c_str(), stops.size(), angle);
    }
    // Logs the centre and the reach of the gradient, but again neither the four unnamed floats nor
    // the stop colours. Each doubled percent sign in the format prints one, which gives endings
    // such as "at 50% 50% radius=100% 0% 0%".
    void fill_radial_gradient_stops(const Rect& r, std::span<const GradientStop> stops, float, float, float,
                                    float, float cx, float cy, float radius, float rx, float ry) override {
        add("fill_radial_gradient_stops %s stops=%zu at %g%% %g%% radius=%g%% %g%% %g%%", rect(r).c_str(),
            stops.size(), cx, cy, radius, rx, ry);
    }
};

// Draws with a painter of its own instead of the fixture's and returns the log unfiltered. Callers
// narrow it with only(), and can do so more than once for a single draw.
Strings draw_with_stops(Document& document) {
    StopsLogPainter painter;
    document.draw(painter);
    return painter.calls;
}

// --- shadows and backgrounds -------------------------------------------------------------

TEST_F(BoxPaint, ShadowLayersPaintLastToFirstAndSkipEmptyOnes) {
    // The second layer has no offset, blur or spread, so no call is expected for it. The two outer
    // layers come out in reverse, which leaves the first one listed on top. The inset layer
    // follows them although it stands last in the list, and with no border to subtract its radius
    // stays 6.
    load(page("<div style='width:100px;height:50px;border-radius:6px;"
              "box-shadow:1px 2px 3px #ff0000, 0 0 0 #00ff00, 4px 5px 6px 1px #0000ff, inset 1px 1px 2px #ffff00'>"
              "</div>"));
    EXPECT_EQ(drawn({"draw_box_shadow"}),
              (Strings{"draw_box_shadow 0 0 100 50 #0000ffff r=6 d=4 5 blur=6 spread=1",
                       "draw_box_shadow 0 0 100 50 #ff0000ff r=6 d=1 2 blur=3 spread=0",
                       "draw_box_shadow 0 0 100 50 #ffff00ff inset r=6 d=1 1 blur=2 spread=0"}));
}

TEST_F(BoxPaint, SingleInsetShadowUsesThePaddingBoxAndAnInnerRadius) {
    // The 3 px border makes the outer box 106 by 56. The inset shadow starts at 3,3, covers the
    // 100 by 50 padding box and takes the radius 8 - 3 = 5. It must come after the background
    // fill, which would otherwise cover it.
    load(page("<div style='width:100px;height:50px;border:3px solid #000000;border-radius:8px;"
              "background:#ffffff;box-shadow:inset 0 2px 4px #ff0000'></div>"));
    EXPECT_EQ(drawn({"draw_box_shadow", "fill_rounded_rect"}),
              (Strings{"fill_rounded_rect 0 0 106 56 #ffffffff r=8",
                       "draw_box_shadow 3 3 100 50 #ff0000ff inset r=5 d=0 2 blur=4 spread=0"}));
}

TEST_F(BoxPaint, BackgroundClipInsetsTheRectangleAndShrinksTheRadii) {
    // Each box is 100 + 8 + 4 = 112 wide and 40 + 8 + 4 = 52 high with padding and border, so the
    // four of them start at y 0, 52, 104 and 156.
    const std::string box = "width:100px;height:40px;padding:4px;border:2px solid #000000;background:#00ff00;";
    load(page("<div style='" + box + "border-radius:10px'></div>"
              "<div class=pb style='" + box + "border-radius:10px'></div>"
              "<div class=cb style='" + box + "border-radius:3px'></div>"
              "<div style='" + box + "border-radius:10px 0 0 0'></div>",
              ".pb{background-clip:padding-box}.cb{background-clip:content-box}"));
    // The short filter "fill_r" lets plain, rounded and varying fills through but not the border
    // calls. The padding box loses 2 px a side and its radius drops to 10 - 2 = 8. The content box
    // loses 6 px a side, more than its radius of 3, so the radius ends at 0 and the fill is a
    // plain rectangle. One differing corner is enough to need the varying call.
    EXPECT_EQ(drawn({"fill_r"}),
              (Strings{"fill_rounded_rect 0 0 112 52 #00ff00ff r=10", "fill_rounded_rect 2 54 108 48 #00ff00ff r=8",
                       "fill_rect 6 110 100 40 #00ff00ff",
                       "fill_rounded_rect_varying 0 156 112 52 #00ff00ff r=10,0,0,0"}));
}

TEST_F(BoxPaint, ClippedChildFollowsTheInnerCornersOfItsClipAncestor) {
    // Inside the 1 px border the clip radius is 8 - 1 = 7. The first child touches only the top
    // corners and takes 7 there. The second touches the bottom ones, where 7 replaces its own
    // radius of 2, while its top corners keep the 2. Radii are logged in CSS order, starting at
    // the top left.
    load(page("<div style='width:100px;height:60px;overflow:hidden;border:1px solid #000000;border-radius:8px'>"
              "<div style='height:30px;background:#ff0000'></div>"
              "<div style='height:30px;background:#0000ff;border-radius:2px'></div></div>"));
    EXPECT_EQ(drawn({"fill_r"}), (Strings{"fill_rounded_rect_varying 1 1 100 30 #ff0000ff r=7,7,0,0",
                                          "fill_rounded_rect_varying 1 31 100 30 #0000ffff r=2,2,7,7"}));
}

TEST_F(BoxPaint, GradientsPickTheirOperationByKindAndStopCount) {
    // The six boxes are 10 px high and stacked, so the y in each expected line tells which
    // declaration it came from. The third one lists twelve colours and no angle.
    load(page("<div style='height:10px;background:linear-gradient(90deg,#ff0000,#0000ff)'></div>"
              "<div style='height:10px;background:linear-gradient(90deg,#ff0000,#00ff00,#0000ff)'></div>"
              "<div style='height:10px;background:linear-gradient(#000000,#111111,#222222,#333333,#444444,"
              "#555555,#666666,#777777,#888888,#999999,#aaaaaa,#bbbbbb)'></div>"
              "<div style='height:10px;background:radial-gradient(circle at 25% 75%,#ff0000,#0000ff)'></div>"
              "<div style='height:10px;background:radial-gradient(#ff0000,#00ff00,#0000ff)'></div>"
              "<div style='height:10px;background:repeating-linear-gradient(45deg,#ff0000 0 4px,"
              "transparent 4px 8px)'></div>"));
    const Strings calls = draw_with_stops(document);
    const Strings fills = test::DrawnDocument::only(calls, {"fill_linear", "fill_radial", "fill_stripe"});
    // Must be an ASSERT: the lines below index up to fills[5], which would read past the end if a
    // gradient were missing.
    ASSERT_EQ(fills.size(), 6u) << ::testing::PrintToString(calls);
    EXPECT_EQ(fills[0], "fill_linear_gradient 0 0 800 10 #ff0000ff #0000ffff angle=90 r=0,0,0,0");
    EXPECT_EQ(fills[1], "fill_linear_gradient_stops 0 10 800 10 stops=3 angle=90");
    // Twelve stops go in and eight come out, so the number handed to the painter is capped.
    // Without an angle a linear gradient runs downwards, which is 180 degrees.
    EXPECT_EQ(fills[2], "fill_linear_gradient_stops 0 20 800 10 stops=8 angle=180");
    // rfind with position 0 tests for a prefix. Whatever the log prints after the centre is left
    // unchecked here.
    EXPECT_EQ(fills[3].rfind("fill_radial_gradient 0 30 800 10 #ff0000ff #0000ffff r=0,0,0,0 at 25% 75%", 0), 0u)
        << fills[3];
    EXPECT_EQ(fills[4], "fill_radial_gradient_stops 0 40 800 10 stops=3 at 50% 50% radius=100% 0% 0%");
    EXPECT_EQ(fills[5], "fill_stripe_pattern 0 50 800 10 #ff0000ff angle=45 period=10 r=0,0,0,0");
}

TEST_F(BoxPaint, TilesAndFurtherLayers) {
    // The first box draws a grid out of two crossed gradients, each with a 1 px line in a 10 px
    // cell. The pair must collapse into a single tile pattern call instead of two gradient layers.
    // The second box has three ordinary layers.
    load(page("<div style='height:20px;background:linear-gradient(#cccccc 1px,transparent 1px),"
              "linear-gradient(90deg,#cccccc 1px,transparent 1px);background-size:10px 10px,10px 10px'></div>"
              "<div style='height:20px;background:linear-gradient(0deg,#ff0000,#00ff00),"
              "radial-gradient(#0000ff,#ffffff),linear-gradient(#000000,#ffffff)'></div>"));
    const Strings calls = draw_with_stops(document);
    // Both queries run on the same log, so the tile box and the layered box are checked from one
    // draw.
    EXPECT_EQ(test::DrawnDocument::only(calls, {"fill_tile_pattern"}),
              (Strings{"fill_tile_pattern 0 0 800 20 #ccccccff cell=10 line=1 r=0,0,0,0"}));
    // The bottom layer is the style's own gradient; the others paint above it,
    // last to first.
    EXPECT_EQ(test::DrawnDocument::only(calls, {"fill_linear_gradient_stops", "fill_radial_gradient_stops"}),
              (Strings{"fill_radial_gradient_stops 0 20 800 20 stops=2 at 50% 50% radius=100% 0% 0%",
                       "fill_linear_gradient_stops 0 20 800 20 stops=2 angle=0"}));
}

// --- borders ------------------------------------------------------------------------------

TEST_F(BoxPaint, UniformBordersAreOneRing) {
    // Equal sides in one solid colour need only one call. The third box has mixed radii, which the
    // ring cannot express, so it becomes a stroked outline. That box starts at y 24 + 26 = 50 and
    // is 56 by 26; the stroke is inset by 1 px on each side, giving 1,51 and 54 by 24.
    load(page("<div style='width:50px;height:20px;border:2px solid #ff0000'></div>"
              "<div style='width:50px;height:20px;border:3px solid #00ff00;border-radius:5px'></div>"
              "<div style='width:50px;height:20px;border:3px solid #0000ff;border-radius:5px 1px 0 2px'></div>"));
    EXPECT_EQ(draw(), (Strings{"fill_border_ring 0 0 54 24 #ff0000ff r=0 w=2",
                               "fill_border_ring 0 24 56 26 #00ff00ff r=5 w=3",
                               "stroke_rounded_rect_varying 1 51 54 24 #0000ffff r=5,1,0,2 w=3"}));
}

TEST_F(BoxPaint, RoundBoxWithFourColoursIsFourArcs) {
    // With its borders the box is 40 px across, so the centre is 20,20, and the arc runs along the
    // middle of the border: 20 - 4 / 2 = 18. The angles count clockwise from the top, as the first
    // colour, the top one, spans -45 to 45. Right, bottom and left follow in steps of 90 degrees.
    load(page("<div style='width:32px;height:32px;border:4px solid;border-radius:50%;"
              "border-color:#ff0000 #00ff00 #0000ff #ffff00'></div>"));
    EXPECT_EQ(draw(), (Strings{"stroke_arc 20 20 r=18 -45..45 #ff0000ff w=4", "stroke_arc 20 20 r=18 45..135 #00ff00ff w=4",
                               "stroke_arc 20 20 r=18 135..225 #0000ffff w=4",
                               "stroke_arc 20 20 r=18 225..315 #ffff00ff w=4"}));
}

TEST_F(BoxPaint, SidesOfMixedBordersAreLines) {
    // The boxes start at y 0, 22, 44 and 64. A solid line is given by its centre, so a 2 px top
    // border lies at y 1, whereas dashes and double strokes are filled rectangles given by their
    // top left corner. Dashes are three widths long with a gap of one width, and dots repeat every
    // two widths.
    load(page("<div style='width:100px;height:20px;border-top:2px solid #ff0000'></div>"
              "<div style='width:100px;height:20px;border-top:2px dashed #ff0000'></div>"
              "<div style='width:20px;height:20px;border-left:4px dotted #00ff00'></div>"
              "<div style='width:40px;height:10px;border-top:9px double #0000ff'></div>"));
    EXPECT_EQ(draw(), (Strings{// solid: one line along the top, the full box width
                               "draw_line 0 1 100 1 #ff0000ff w=2",
                               // dashed: 6 px dashes every 8 px, the last one 4 px
                               "fill_rect 0 22 6 2 #ff0000ff", "fill_rect 8 22 6 2 #ff0000ff",
                               "fill_rect 16 22 6 2 #ff0000ff", "fill_rect 24 22 6 2 #ff0000ff",
                               "fill_rect 32 22 6 2 #ff0000ff", "fill_rect 40 22 6 2 #ff0000ff",
                               "fill_rect 48 22 6 2 #ff0000ff", "fill_rect 56 22 6 2 #ff0000ff",
                               "fill_rect 64 22 6 2 #ff0000ff", "fill_rect 72 22 6 2 #ff0000ff",
                               "fill_rect 80 22 6 2 #ff0000ff", "fill_rect 88 22 6 2 #ff0000ff",
                               "fill_rect 96 22 4 2 #ff0000ff",
                               // dotted: radius 2 at 2, 10 and 18
                               "fill_circle 2 46 r=2 #00ff00ff", "fill_circle 2 54 r=2 #00ff00ff",
                               "fill_circle 2 62 r=2 #00ff00ff",
                               // double 9: two 3 px strokes with a 3 px gap
                               "fill_rect 0 64 40 3 #0000ffff", "fill_rect 0 70 40 3 #0000ffff"}));
}

// A double border all round is not a ring: it is painted side by side like
// any non-solid border, and the corner radius plays no part there.
TEST_F(BoxPaint, DoubleBorderAllRoundIsFourSidesWhateverTheRadius) {
    // The outer box is 52 by 32, and each 6 px side splits into a 2 px stroke, a 2 px gap and
    // another 2 px stroke. The far sides therefore start at 32 - 6 = 26 and 52 - 6 = 46. Sides are
    // painted in the order top, bottom, left, right.
    load(page("<div style='width:40px;height:20px;border:6px double #0000ff;border-radius:6px'></div>"));
    EXPECT_EQ(draw(), (Strings{// top and bottom: two 2 px strokes the full width
                               "fill_rect 0 0 52 2 #0000ffff", "fill_rect 0 4 52 2 #0000ffff",
                               "fill_rect 0 26 52 2 #0000ffff", "fill_rect 0 30 52 2 #0000ffff",
                               // left and right: between the top and bottom widths
                               "fill_rect 0 6 2 20 #0000ffff", "fill_rect 4 6 2 20 #0000ffff",
                               "fill_rect 46 6 2 20 #0000ffff", "fill_rect 50 6 2 20 #0000ffff"}));
}

TEST_F(BoxPaint, CollapsedBordersSitOnTheBoxEdges) {
    // The box is 101 by 12 with its two borders. An ordinary 2 px top border would be centred at y
    // 1, inside the box; in the collapsed model both lines are centred half a pixel outside the
    // edge, at -0.5, whatever their width.
    load(page("<div style='border-collapse:collapse;width:100px;height:10px;border-top:2px solid #ff0000;"
              "border-left:1px solid #00ff00'></div>"));
    EXPECT_EQ(draw(), (Strings{"draw_line 0 -0.5 101 -0.5 #ff0000ff w=2", "draw_line -0.5 -0.5 -0.5 11.5 #00ff00ff w=1"}));
}

TEST(BorderLine, StylesAlongBothAxes) {
    // A row holds the style number, the start and end point, the width and the expected log. An
    // empty list means that nothing may be painted.
    struct Case {
        std::uint8_t style;
        float x0, y0, x1, y1, width;
        Strings expected;
    };
    const Color c{1, 2, 3, 255};
    // As the results show, 2 gives dashes, 3 dots and 4 a double line. A double line of width 2
    // still gets two 1 px strokes, without a gap. The 10 px dashed line has room for one dash of
    // 6; the second starts at 8 and is cut to 2. On the 3 px dotted line the dots would lie at 1
    // and 5, so only the first fits.
    const Case cases[] = {
        {4, 0, 1, 10, 1, 2, {"fill_rect 0 0 10 1 #010203ff", "fill_rect 0 1 10 1 #010203ff"}},
        {4, 5, 0, 5, 8, 6, {"fill_rect 2 0 2 8 #010203ff", "fill_rect 6 0 2 8 #010203ff"}},
        {2, 1, 0, 1, 10, 2, {"fill_rect 0 0 2 6 #010203ff", "fill_rect 0 8 2 2 #010203ff"}},
        {2, 0, 0, 3, 0, 0.4f, {}},                     // thickness rounds to 0
        {3, 0, 0, 0, 3, 2, {"fill_circle 0 1 r=1 #010203ff"}}, // next dot would pass the end
        {1, 0, 0, 0, 0, 2, {}},                        // no length
        {1, 0, 0, 5, 0, 0, {}},                        // no width
        {5, 0, 0, 5, 0, 1, {}},                        // unknown style
    };
    for (const Case& k : cases) {
        // A new painter for each row keeps the log of one case out of the next.
        test::CallLogPainter painter;
        detail::paint_border_line(painter, detail::ComputedStyle::BorderStyle(k.style), c, k.x0, k.y0, k.x1, k.y1, k.width);
        EXPECT_EQ(painter.calls, k.expected) << int(k.style) << " " << k.x0 << "," << k.y0 << " w=" << k.width;
    }
}

// --- list markers, drop marks, custom paint ---------------------------------------------------

TEST_F(BoxPaint, ListMarkers) {
    load(page("<ol style='margin:0;padding:0 0 0 40px;color:#000000'><li id=a style='line-height:20px'>a</li><li>b</li></ol>"
              "<ul style='margin:0;padding-left:40px;color:#000000'><li id=d style='line-height:20px'>d</li>"
              "<li style='list-style-type:square;line-height:20px'>e</li><li style='list-style:none'>f</li></ul>"));
    // Marker positions are checked relative to the laid-out items, so the expectations below need
    // only the offsets from each item.
    const Rect a = rect("a"), d = rect("d");
    // The items' own text (left-aligned) paints in the content phase.
    Strings markers;
    // Item text and numbers both arrive as draw_text_box. Numbers are right-aligned, logged as
    // align=2, so dropping the align=0 lines leaves only the markers.
    for (const std::string& call : drawn({"draw_text_box", "fill_circle", "fill_rect"})) {
        if (call.find(" align=0 ") == std::string::npos) markers.push_back(call);
    }
    // Five items but four markers, since list-style:none paints nothing.
    ASSERT_EQ(markers.size(), 4u) << ::testing::PrintToString(markers);
    // The number gets a 20 px wide room starting 26 px left of the item and is right-aligned in
    // it, so it ends 6 px before the text however many digits it has.
    EXPECT_EQ(markers[0], "draw_text_box font=65552 at " + std::to_string(a.x - 26) + " " + std::to_string(a.y) +
                              " #000000ff align=2 max=20 lh=1.25 ls=0 \"1.\"");
    EXPECT_NE(markers[1].find("\"2.\""), std::string::npos);
    // The disc is centred 16 px left of the item and halfway down its 20 px line.
    EXPECT_EQ(markers[2], "fill_circle " + std::to_string(d.x - 16) + " " + std::to_string(d.y + 10) + " r=3 #000000ff");
    // Square: 5 x 5 about (x - 16, centre), halves rounded away from zero.
    EXPECT_EQ(markers[3], "fill_rect " + std::to_string(d.x - 18) + " " + std::to_string(d.y + 28) + " 5 5 #000000ff");
}

TEST_F(BoxPaint, DropMarksUseTheAccentOrItsDefault) {
    // The before and after marks are 2 px strips centred on an edge: -1 for the top at y 0, and 19
    // for the bottom of the second box at y 20. The accent is trimmed of spaces. In the third box
    // "blue" is not taken as an accent, so the default colour returns, and drop-into wins over
    // drop-before: a faint fill and a 3 px bar, no strip.
    load(page("<div class='tvr-tree__row--drop-before' style='height:10px;width:50px'></div>"
              "<div class='tvr-list__item--drop-after' style='height:10px;width:50px;--tvr-accent: #112233 '></div>"
              "<div class='tvr-tree__row--drop-into tvr-tree__row--drop-before' "
              "style='height:10px;width:50px;--tvr-accent:blue'></div>"));
    EXPECT_EQ(draw(), (Strings{"fill_rect 0 -1 50 2 #4d9fffff", "fill_rect 0 19 50 2 #112233ff",
                               "fill_rect 0 20 50 10 #4d9fff30", "fill_rect 0 20 3 10 #4d9fffff"}));
}

TEST_F(BoxPaint, CustomPaintRunsBetweenBackgroundAndBorderWithTheBox) {
    // The second element names a painter that is not registered. It must draw nothing and must not
    // reach the meter callback.
    load(page("<div style='width:60px;height:30px;margin-top:5px;background:#ff0000;border:1px solid #00ff00' "
              "data-orv-paint=meter></div><div data-orv-paint=unknown style='height:5px'></div>"));
    std::vector<Rect> boxes;
    // The callback draws through the painter it is handed, so its circle lands in the same log and
    // its place between background and border can be checked. It captures boxes by reference, so
    // the vector has to outlive the draw below.
    document.set_custom_paint("meter", [&boxes](Painter& p, const Rect& box) {
        boxes.push_back(box);
        p.fill_circle(Color{0, 0, 255, 255}, 1, 2, 3);
    });
    EXPECT_EQ(draw(), (Strings{"fill_rect 0 5 62 32 #ff0000ff", "fill_circle 1 2 r=3 #0000ffff",
                               "fill_border_ring 0 5 62 32 #00ff00ff r=0 w=1"}));
    // One draw, one call. The box passed in is the border box: 60 + 2 by 30 + 2, moved down by the
    // 5 px margin.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x, 0);
    EXPECT_EQ(boxes[0].y, 5);
    EXPECT_EQ(boxes[0].w, 62);
    EXPECT_EQ(boxes[0].h, 32);
}

} // namespace
} // namespace orvaneui
