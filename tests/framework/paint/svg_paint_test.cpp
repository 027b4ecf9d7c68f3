// Inline SVG: path data, arcs, points, shapes and transforms as tables; whole
// svg elements drawn from parsed, laid-out documents (viewBox stretch,
// inherited paint state, paints and gradients, stroke widths, the geometry
// cache, viewBoxes without area).
#include "support/drawn_document_fixture.hpp"

#include "paint/svg_geometry.hpp"
#include "paint/svg_paint.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::page;
using Strings = std::vector<std::string>;
using SvgPaint = test::DrawnDocument;

// Prints a path with the call log's own formatter, so the tables here and the logged draw calls
// read alike. Numbers show six significant digits, which is why the largest float appears as
// 3.40282e+38.
std::string path_text(const detail::SvgPath& path) {
    return test::CallLogPainter::path(path.commands.data(), path.commands.size());
}

// --- path data ---------------------------------------------------------------------------

TEST(SvgPathData, Commands) {
    // The completed field is the parser's return value, and it does not mean that all the data was
    // read. It is true once some command was stored, even if a bad tail was dropped, and false
    // when there is nothing to draw.
    struct Case {
        const char* data;
        bool completed;
        const char* path;
    };
    // Smooth commands mirror the previous control point about the current point P: after C1 2 3 4
    // 5 6 the S starts with 2 * (5, 6) - (3, 4) = (7, 8). Quadratics become cubics with controls
    // two thirds of the way to the quadratic one, so Q3 3 6 0 gives (2, 2) and (4, 2); T then
    // mirrors (3, 3) to (9, -3). Sums are made in double and clamped to the float range when
    // stored, so 1.7e308 is still a valid point but twice that is not.
    const Case cases[] = {
        {"M10 10 20 20 30 10", true, "M10 10 L20 20 L30 10"}, // numbers after M go on as lines
        {"m10 10 5 5", true, "M10 10 L15 15"},
        {"M0 0 L10 10 X 5 5", true, "M0 0 L10 10"}, // stops at an unknown letter
        {"M0 0Z 5 5", true, "M0 0 Z"},              // a number after Z ends it
        {"M1,2l3-4h5v-6H0V1z", true, "M1 2 L4 -2 L9 -2 L9 -8 L0 -8 L0 1 Z"},
        {"M0 0 L1", true, "M0 0"}, // missing number
        {"M0 0 L1 2e", true, "M0 0 L1 2"},
        {"M.5.5-1-1", true, "M0.5 0.5 L-1 -1"},
        {"M0 0 C1 2 3 4 5 6 S9 10 11 12", true, "M0 0 C1 2 3 4 5 6 C7 8 9 10 11 12"},
        {"M0 0 L5 0 S1 1 2 2", true, "M0 0 L5 0 C5 0 1 1 2 2"}, // no cubic before: first control = P
        {"M0 0 Q3 3 6 0 T12 0", true, "M0 0 C2 2 4 2 6 0 C8 -2 10 -2 12 0"},
        {"M0 0 q3 3 6 0 t6 0", true, "M0 0 C2 2 4 2 6 0 C8 -2 10 -2 12 0"},
        {"M2 2 c1 1 2 2 3 3 3 3 3 3 3 3", true, "M2 2 C3 3 4 4 5 5 C8 8 8 8 8 8"}, // implicit repeat
        {"M0 0 A 0 5 0 0 1 10 0", true, "M0 0 L10 0"},           // zero radius: a line
        {"M0 0 A5 5 0 2 1 10 0", true, "M0 0"},                  // flag must be 0 or 1
        {"M0 0 A1 1 0 0 1 3e250 5", true, "M0 0 L3.40282e+38 5"}, // too large to bend: a line, saturated
        {"M0 0 Z m1 1 l1 0", true, "M0 0 Z M1 1 L2 1"},          // relative to the subpath start
        // Relative numbers that add up past the double range end the data
        // there: the current point stays finite.
        {"m1.7e308 0 1.7e308 0 q0 0 0 0", true, "M3.40282e+38 0"},
        {"M0 -1.7e308 v-1.7e308 t1 1", true, "M0 -3.40282e+38"},
        {"M1e308 0 h1e308", true, "M3.40282e+38 0"},
        {"M0 0 a1 1 0 0 1 1.7e308 0 a1 1 0 0 1 1.7e308 0", true, "M0 0 L3.40282e+38 0"},
        {"M1.7e308 0 C-1.7e308 0 1.7e308 0 1.7e308 0 s1.7e308 0 0 0", true,
         "M3.40282e+38 0 C-3.40282e+38 0 3.40282e+38 0 3.40282e+38 0"}, // reflection 2P - C2 overflows
        {"", false, "(empty)"},
        {"5 5", false, "(empty)"},
        {"L 5", false, "(empty)"},
        {"M inf 0", false, "(empty)"},
    };
    for (const Case& k : cases) {
        detail::SvgPath path;
        EXPECT_EQ(detail::parse_svg_path_data(k.data, path), k.completed) << k.data;
        // The path is compared after a false result too: refused data must leave no commands
        // behind.
        EXPECT_EQ(path_text(path), k.path) << k.data;
    }
}

TEST(SvgPathData, ArcsBecomeQuarterCubicsAndTooSmallRadiiGrow) {
    // Radii 1 cannot reach (10, 0): scaled to 5, a half circle above the chord.
    detail::SvgPath path;
    ASSERT_TRUE(detail::parse_svg_path_data("M0 0 A1 1 0 0 1 10 0", path));
    // The move takes 3 floats and each cubic 7, its code and six coordinates. A half circle needs
    // two quarters.
    ASSERT_EQ(path.commands.size(), 3u + 2 * 7u);
    EXPECT_NEAR(path.commands[path.commands.size() - 2], 10.0f, 1e-4f);
    EXPECT_NEAR(path.commands[path.commands.size() - 1], 0.0f, 1e-4f);
    // The first cubic's code is at index 3, so its end point is at 3 + 5 and 3 + 6. Negative y is
    // above the chord because y grows downwards.
    EXPECT_NEAR(path.commands[3 + 5], 5.0f, 1e-4f); // end of the first quarter: (5, -5)
    EXPECT_NEAR(path.commands[3 + 6], -5.0f, 1e-4f);
    // The other sweep goes below; a large arc takes the long way round.
    detail::SvgPath below;
    ASSERT_TRUE(detail::parse_svg_path_data("M0 0 A5 5 0 0 0 10 0", below));
    EXPECT_NEAR(below.max_y, 5 * 4.0 / 3.0 * std::tan(M_PI / 8) + 0, 3.0); // control points below the chord
    // With the sweep flag at 0 the first quarter ends at (5, 5) instead of (5, -5).
    EXPECT_NEAR(below.commands[3 + 6], 5.0f, 1e-4f);
    detail::SvgPath large;
    // A chord as long as the radius spans 60 degrees, so the large arc covers 300. At no more than
    // 90 degrees a segment, that takes four.
    ASSERT_TRUE(detail::parse_svg_path_data("M0 0 A10 10 0 1 1 10 0", large));
    EXPECT_EQ((large.commands.size() - 3) / 7, 4u); // more than a half circle: 4 segments
    EXPECT_NEAR(large.commands.back(), 0.0f, 1e-4f);
}

TEST(SvgPathData, PointsEllipsesAndRoundedRects) {
    detail::SvgPath p;
    // The last 10 has no partner and is dropped; the two whole points before it are enough for
    // success.
    EXPECT_TRUE(detail::parse_svg_points("0,0 10,0 10", false, p));
    EXPECT_EQ(path_text(p), "M0 0 L10 0");
    p.clear();
    EXPECT_TRUE(detail::parse_svg_points("0 0 5 5 0 5", true, p));
    EXPECT_EQ(path_text(p), "M0 0 L5 5 L0 5 Z");
    p.clear();
    // One point makes no line, so the list is refused and the path stays empty. The flag, true in
    // the call before, is what adds the closing Z.
    EXPECT_FALSE(detail::parse_svg_points("0 0", false, p));
    EXPECT_TRUE(p.commands.empty());
    // Not numbers of a point list, though the list reader takes them.
    for (const char* points : {"nan0,0  20 10", "0 0 inf 5", "0 0 5 -infinity"}) {
        EXPECT_FALSE(detail::parse_svg_points(points, false, p)) << points;
        EXPECT_TRUE(p.commands.empty()) << points;
    }

    p.clear();
    // The top edge runs from 3 to 10 - 3 = 7, and the first handle lies at 7 + 3 * 0.5523 =
    // 8.65685.
    detail::append_svg_rounded_rect(p, 0, 0, 10, 10, 3, 3);
    EXPECT_EQ(path_text(p).substr(0, 24), "M3 0 L7 0 C8.65685 0 10 ");
    p.clear();
    detail::append_svg_rounded_rect(p, 0, 0, 10, 10, 8, 8); // radii at most half the sides
    // Radii of 8 shrink to 5, so the top edge has no length, yet its line is still written.
    EXPECT_EQ(path_text(p).substr(0, 9), "M5 0 L5 0");
    p.clear();
    // One zero radius is enough to make all corners sharp, whatever the other one says.
    detail::append_svg_rounded_rect(p, 1, 2, 3, 4, 0, 5);
    EXPECT_EQ(path_text(p), "M1 2 L4 2 L4 6 L1 6 Z");
    p.clear();
    // A rectangle without width adds nothing at all, not even a move.
    detail::append_svg_rounded_rect(p, 0, 0, 0, 4, 1, 1);
    EXPECT_TRUE(p.commands.empty());

    p.clear();
    // The outline starts at the rightmost point and goes down first. Its handles are 0.5523 of
    // each radius: 10 + 2 * 0.5523 = 11.1046 and 10 + 4 * 0.5523 = 12.2091.
    detail::append_svg_ellipse(p, 10, 10, 4, 2);
    EXPECT_EQ(path_text(p), "M14 10 C14 11.1046 12.2091 12 10 12 C7.79086 12 6 11.1046 6 10 "
                            "C6 8.89543 7.79086 8 10 8 C12.2091 8 14 8.89543 14 10 Z");
    // Shapes earlier in this test reached x = 0, so a minimum of 6 also depends on clear()
    // resetting the bounds with the commands.
    EXPECT_EQ(p.min_x, 6);
    EXPECT_EQ(p.max_y, 12);
}

TEST(SvgTransform, FunctionsApplyLeftToRight) {
    // The matrix maps x to a x + c y + e and y to b x + d y + f, so the last two numbers are the
    // translation.
    struct Case {
        const char* text;
        detail::SvgMatrix m;
    };
    // A function further left acts on the ones to its right: scale then translate doubles the
    // shift to (2, 2), while translate then scale keeps 10. Rotating about (10, 10) sends the
    // origin to (20, 0), hence e = 20. Functions that are unknown, lack numbers or are not closed
    // count as the identity, and the valid ones around them still apply.
    const Case cases[] = {
        {"translate(5)", {1, 0, 0, 1, 5, 0}},
        {"translate(5,6)", {1, 0, 0, 1, 5, 6}},
        {"scale(2)", {2, 0, 0, 2, 0, 0}},
        {"scale(3 1)", {3, 0, 0, 1, 0, 0}},
        {"rotate(90)", {0, 1, -1, 0, 0, 0}},
        {"rotate(90 10 10)", {0, 1, -1, 0, 20, 0}},
        {"matrix(1 2 3 4 5 6)", {1, 2, 3, 4, 5, 6}},
        {"translate(10,0) scale(2)", {2, 0, 0, 2, 10, 0}},
        {" Scale (2) , translate(1 1)", {2, 0, 0, 2, 2, 2}},
        {"skewX(30) translate(4 5)", {1, 0, 0, 1, 4, 5}},
        {"scale() matrix(1 2 3) translate(1", {1, 0, 0, 1, 0, 0}},
    };
    for (const Case& k : cases) {
        const detail::SvgMatrix m = detail::parse_svg_transform(k.text);
        // A tolerance is needed because the cosine of 90 degrees is not exactly 0 in double
        // arithmetic.
        EXPECT_NEAR(m.a, k.m.a, 1e-9) << k.text;
        EXPECT_NEAR(m.b, k.m.b, 1e-9) << k.text;
        EXPECT_NEAR(m.c, k.m.c, 1e-9) << k.text;
        EXPECT_NEAR(m.d, k.m.d, 1e-9) << k.text;
        EXPECT_NEAR(m.e, k.m.e, 1e-9) << k.text;
        EXPECT_NEAR(m.f, k.m.f, 1e-9) << k.text;
    }
}

// --- whole svg elements --------------------------------------------------------------------

std::string holder(const std::string& svg, const std::string& style = "width:48px;height:24px") {
    // The 48 by 24 box is the area each svg is stretched over, so the expected numbers below
    // depend on it. The style goes into a single-quoted attribute and must not contain such a
    // quote.
    return page("<div style='" + style + "'>" + svg + "</div>");
}

TEST_F(SvgPaint, ViewBoxStretchesEachAxisOnItsOwn) {
    // 24 units over 48 px scale x by 2, and 24 over 24 leave y alone: x 6 becomes 12 and 18
    // becomes 36. A uniform fit would have kept the square.
    load(holder("<svg viewBox='0 0 24 24'><rect x='6' y='6' width='12' height='12' fill='#ff0000'/></svg>"));
    EXPECT_EQ(draw(), (Strings{"fill_path M12 6 L36 6 L36 18 L12 18 Z paint=solid #ff0000ff"}));
    // Without a viewBox the rectangle itself is the user space; a minimum moves it.
    load(holder("<svg><line x1='1' y1='2' x2='3' y2='4' stroke='red'/></svg>"
                "<svg viewBox='10 10 24 24'><line x1='10' y1='10' x2='34' y2='34' stroke='blue'/></svg>"));
    // The second line's width is 1 times the mean of the scales 2 and 1. Both svg elements cover
    // the whole holder, so the second is not moved along by the first.
    EXPECT_EQ(draw(), (Strings{"stroke_path M1 2 L3 4 paint=solid #ff0000ff cap=0 join=0 w=1",
                               "stroke_path M0 0 L48 24 paint=solid #0000ffff cap=0 join=0 w=1.5"}));
}

TEST_F(SvgPaint, ViewBoxWithoutAreaIsNotDrawn) {
    for (const char* box : {"0 0 0 24", "0 0 24 0", "0 0 -24 24", "0 0 24 -1", "0 0 1e-320 1"}) {
        // The second svg is sound and must still be painted, so its circle is the one call
        // expected. In the 1e-320 row the width is above zero, but 48 divided by it overflows a
        // double.
        load(holder(std::string("<svg viewBox='") + box + "'><rect width='10' height='10'/></svg>"
                    "<svg viewBox='0 0 48 24'><circle cx='5' cy='5' r='1'/></svg>"));
        const Strings calls = draw();
        ASSERT_EQ(calls.size(), 1u) << box;
        // A circle's path starts at its rightmost point, here (5 + 1, 5).
        EXPECT_EQ(calls[0].rfind("fill_path M6 5 C", 0), 0u) << box << ": " << calls[0];
    }
    // A malformed viewBox falls back to the rectangle.
    load(holder("<svg viewBox='0 0 x 24'><rect width='10' height='10'/></svg>"));
    EXPECT_EQ(draw(), (Strings{"fill_path M0 0 L10 0 L10 10 L0 10 Z paint=solid #000000ff"}));
}

TEST_F(SvgPaint, PaintStateInheritsThroughContainersButNotFromTheRoot) {
    // The first path comes out black and without a stroke, since the root's own fill and stroke
    // are not handed down. The g element's state does pass through the a and the nested svg, whose
    // x of 100 moves nothing. The last path has no stroke because that colour was set on its
    // sibling alone.
    load(holder("<svg viewBox='0 0 48 24' fill='red' stroke='blue'><path d='M0 0 L1 1 L0 1Z'/>"
                "<g fill='red' stroke-width='2' stroke-linecap='ROUND' stroke-linejoin='bevel'>"
                "<path d='M0 0 L1 1 L0 1Z' stroke='#00ff00'/><a><svg x='100'><path d='M0 0 L2 2 L0 2Z'/></svg></a></g>"
                "<defs><rect id=hidden width='5' height='5'/></defs><title>t</title>"
                "<text>no</text><unknown><rect width='1' height='1'/></unknown></svg>"));
    // The holder's own text (its leaf text takes the svg's text nodes) paints apart.
    EXPECT_EQ(drawn({"fill_path", "stroke_path"}), (Strings{"fill_path M0 0 L1 1 L0 1 Z paint=solid #000000ff",
                               "fill_path M0 0 L1 1 L0 1 Z paint=solid #ff0000ff",
                               "stroke_path M0 0 L1 1 L0 1 Z paint=solid #00ff00ff cap=1 join=2 w=2",
                               "fill_path M0 0 L2 2 L0 2 Z paint=solid #ff0000ff"}));
}

TEST_F(SvgPaint, OpacitiesMultiplyIntoTheAlpha) {
    // Group and shape opacity multiply: 0.5 * 0.5 = 0.25 gives alpha 64, or 40 in hex, and 0.5 for
    // the group with a fill-opacity of 50% gives the same. The stroke has 0.5 * 0.2 = 0.1, which
    // rounds to 26, or 1a. A shape with opacity 0 makes no call.
    load(holder("<svg viewBox='0 0 48 24'><g opacity='0.5'><rect width='2' height='2' fill='red' opacity='0.5'/>"
                "<rect width='2' height='2' fill='red' fill-opacity='50%' stroke='blue' stroke-opacity='0.2'/>"
                "<rect width='2' height='2' fill='red' opacity='0'/></g></svg>"));
    EXPECT_EQ(only(draw(), {"fill_path", "stroke_path"}),
              (Strings{"fill_path M0 0 L2 0 L2 2 L0 2 Z paint=solid #ff000040",
                       "fill_path M0 0 L2 0 L2 2 L0 2 Z paint=solid #ff000040",
                       "stroke_path M0 0 L2 0 L2 2 L0 2 Z paint=solid #0000ff1a cap=0 join=0 w=1"}));
}

TEST_F(SvgPaint, ColoursResolveAgainstTheHoldingElement) {
    // Both currentColor and the --ink variable are looked up on the div around the svg. Seven
    // rectangles give four calls: an unknown colour name, transparent and none all paint nothing,
    // and the unknown name does not fall back to black.
    load(page("<div style='width:48px;height:24px;color:#00ff00;--ink:#0000ff'><svg viewBox='0 0 48 24'>"
              "<rect width='1' height='1' fill='currentColor'/><rect width='1' height='1' fill='var(--ink)'/>"
              "<rect width='1' height='1' fill='rgba(255,0,0,0.5)'/><rect width='1' height='1' fill='rebeccapurple'/>"
              "<rect width='1' height='1' fill='nonsense'/><rect width='1' height='1' fill='transparent'/>"
              "<rect width='1' height='1' fill='none'/></svg></div>"));
    EXPECT_EQ(draw(), (Strings{"fill_path M0 0 L1 0 L1 1 L0 1 Z paint=solid #00ff00ff",
                               "fill_path M0 0 L1 0 L1 1 L0 1 Z paint=solid #0000ffff",
                               "fill_path M0 0 L1 0 L1 1 L0 1 Z paint=solid #ff000080",
                               "fill_path M0 0 L1 0 L1 1 L0 1 Z paint=solid #663399ff"}));
}

TEST_F(SvgPaint, GradientsByReference) {
    // Two gradients share the id lin, and the first one is used. Without units of its own it spans
    // the shape's box, from x 2 to 12 at the top edge y 4. The rad gradient is in user space, so
    // the shape's scale(2) also turns its centre 10 into 20 and its radius 4 into 8.
    load(holder("<svg viewBox='0 0 48 24'><defs>"
                "<linearGradient id='lin'><stop offset='0' stop-color='red'/>"
                "<stop offset='100%' stop-color='blue' stop-opacity='0.5'/></linearGradient>"
                "<linearGradient id='lin'><stop stop-color='green'/></linearGradient>"
                "<radialGradient id='rad' gradientUnits='userSpaceOnUse' cx='10' cy='10' r='4'>"
                "<stop offset='0.2' stop-color='#ffffff'/><stop offset='1.5' stop-color='#000000'/></radialGradient>"
                "<linearGradient id='one'><stop offset='.5' stop-color='#123456'/></linearGradient>"
                "</defs>"
                "<rect x='2' y='4' width='10' height='20' fill='url(#lin)'/>"
                "<rect width='4' height='4' fill=\"url( 'rad' )\"/>"
                "<rect width='4' height='4' fill='url(#rad)' transform='scale(2)'/>"
                "<rect width='4' height='4' fill='url(#one)'/>"
                "<rect width='4' height='4' fill='url(#missing)'/></svg>"));
    // Five rectangles give three calls: neither the quoted, spaced url( 'rad' ) nor the missing id
    // paints anything. Offset 1.5 is clamped to 1, and a gradient with one stop becomes a solid
    // colour.
    EXPECT_EQ(draw(),
              (Strings{"fill_path M2 4 L12 4 L12 24 L2 24 Z paint=linear 2 4 -> 12 4 0 #ff0000ff 1 #0000ff80",
                       "fill_path M0 0 L8 0 L8 8 L0 8 Z paint=radial 20 20 inner=0 r=8 0 0.2 #ffffffff 1 #000000ff",
                       "fill_path M0 0 L4 0 L4 4 L0 4 Z paint=solid #123456ff"}));
}

TEST_F(SvgPaint, StrokeWidthFollowsTheMeanScale) {
    // The mean of the scales 3 and 1 is 2, so a width of 2 is drawn as 4; scaling x alone would
    // have given 6.
    load(holder("<svg viewBox='0 0 48 24'><line x2='10' stroke='red' stroke-width='2' transform='scale(3, 1)'/>"
                "<line x2='10' stroke='red' stroke-width='0'/><line x2='10' stroke='red' stroke-width='0.01'/>"
                "<polyline points='0 0 5 5 0 5' fill='red'/><polyline points='0 0 5 5' stroke='blue'/></svg>"));
    // A width of 0 draws no stroke, while 0.01 is raised to 0.1. Neither polyline is filled, not
    // even the one that asks for red.
    EXPECT_EQ(draw(), (Strings{"stroke_path M0 0 L30 0 paint=solid #ff0000ff cap=0 join=0 w=4",
                               "stroke_path M0 0 L10 0 paint=solid #ff0000ff cap=0 join=0 w=0.1",
                               "stroke_path M0 0 L5 5 paint=solid #0000ffff cap=0 join=0 w=1"}));
}

TEST_F(SvgPaint, ShapesAndTheirDefaults) {
    // Missing coordinates count as 0. The circle without a radius, the flat ellipse, the flat
    // rectangle and the path whose data starts with Q draw nothing, which leaves three shapes.
    load(holder("<svg viewBox='0 0 48 24'><circle r='2'/><circle cx='5' r='0'/><ellipse rx='1' ry='0'/>"
                "<rect width='4' height='2' rx='1'/><rect width='4' height='0'/><polygon points='0 0 1 1 0 1'/>"
                "<path d='Q'/></svg>"));
    const Strings calls = draw();
    ASSERT_EQ(calls.size(), 3u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[0].rfind("fill_path M2 0 C2 1.10457 1.10457 2 0 2 ", 0), 0u);
    // Only rx is given and ry takes its value, so the corner curve ends at (4, 1).
    EXPECT_EQ(calls[1].rfind("fill_path M1 0 L3 0 C3.55228 0 4 0.447715 4 1 ", 0), 0u) << calls[1];
    EXPECT_EQ(calls[2], "fill_path M0 0 L1 1 L0 1 Z paint=solid #000000ff");
}

TEST_F(SvgPaint, CachedShapesFollowTheirAttributes) {
    load(holder("<svg viewBox='0 0 48 24'><path id=p d='M0 0 L4 0 L4 4Z'/><rect id=r width='2' height='2'/></svg>"));
    const Strings first = draw();
    // The first draw filled the cache, so this one runs from stored paths and must give the same
    // calls.
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(detail::cached_svg_shapes(doc()), 2u);
    ASSERT_TRUE(document.set_attribute_by_id("p", "d", "M1 1 L2 2 L1 2Z"));
    // The changed attribute is drawn after a new layout; the untouched rectangle must come out as
    // before.
    document.layout(800, 600, nullptr);
    EXPECT_EQ(draw(), (Strings{"fill_path M1 1 L2 2 L1 2 Z paint=solid #000000ff",
                               "fill_path M0 0 L2 0 L2 2 L0 2 Z paint=solid #000000ff"}));
    // A shape whose new attributes draw nothing does not keep its old path.
    ASSERT_TRUE(document.set_attribute_by_id("p", "d", "bogus"));
    document.layout(800, 600, nullptr);
    EXPECT_EQ(draw(), (Strings{"fill_path M0 0 L2 0 L2 2 L0 2 Z paint=solid #000000ff"}));
    // Drawing once more checks the entry that the failed parse left behind: the old path must not
    // come back from the cache.
    EXPECT_EQ(draw(), (Strings{"fill_path M0 0 L2 0 L2 2 L0 2 Z paint=solid #000000ff"}));
    // New HTML empties the cache.
    load(holder("<svg></svg>"));
    EXPECT_EQ(detail::cached_svg_shapes(doc()), 0u);
}

TEST_F(SvgPaint, OnlyDirectSvgChildrenOfABlock) {
    load(page("<div style='width:10px;height:10px'><span><svg><rect width='1' height='1'/></svg></span>"
              "<svg><rect width='2' height='2'/></svg></div>"));
    const Strings calls = draw();
    ASSERT_FALSE(calls.empty());
    // The span is a block of its own and paints its own svg child.
    EXPECT_EQ(only(calls, {"fill_path"}).size(), 2u);
}

} // namespace
} // namespace orvaneui
