// The content phase on parsed, laid-out documents: where text is placed and
// how wide it may run, decorations, the control clips, the glyphs of the
// built-in controls (chevron, check marks, switch knob, knob rings and caps,
// colour swatch, grips, range) and the scrollbar thumb.
#include "support/drawn_document_fixture.hpp"

#include "layout/scroll_geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::page;
using Strings = std::vector<std::string>;

// Text tests load through load_measured(), where each 16 px glyph is 8 px wide, and their expected
// numbers rest on that width. Tests of glyphs and marks, which do not depend on text widths, use
// the plain load().
class ContentPaint : public test::DrawnDocument {
protected:
    // Laid out with the logging painter's own measuring, so layout and
    // drawing agree on text widths.
    void load_measured(const std::string& html, int width = 800) { load(html, width, 600, &painter); }
};

// --- text placement ----------------------------------------------------------------------

TEST_F(ContentPaint, OneLineFlexTextFollowsAlignItems) {
    // A 20 px line in a 40 px box leaves 20 px to share out. Centre moves the text down by 10,
    // flex-end by 20, and stretch leaves it at the top. The boxes start at y 0, 40 and 80, hence
    // 10, 60 and 80. The logged lh is 20 / 16 = 1.25.
    const std::string box = "display:flex;height:40px;width:100px;line-height:20px;font-size:16px;color:#000;"
                            "padding:0;border:0;";
    load_measured(page("<select class=form-select style='" + box + "align-items:center'><option>Mid</select>"
                       "<select class=form-select style='" + box + "align-items:flex-end'><option>End</select>"
                       "<select class=form-select style='" + box + "align-items:stretch'><option>Top</select>",
                       "select{display:block}"));
    EXPECT_EQ(drawn({"draw_text_box", "push_clip"}),
              (Strings{"push_clip 0 0 100 40", "draw_text_box font=65552 at 0 10 #000000ff align=0 max=100 lh=1.25 ls=0 \"Mid\"",
                       "push_clip 0 40 100 40", "draw_text_box font=65552 at 0 60 #000000ff align=0 max=100 lh=1.25 ls=0 \"End\"",
                       "push_clip 0 80 100 40", "draw_text_box font=65552 at 0 80 #000000ff align=0 max=100 lh=1.25 ls=0 \"Top\""}));
}

TEST_F(ContentPaint, CentredNowrapTextWiderThanItsBoxStartsLeftOfIt) {
    // The offset is (40 - 120) / 2 = -40 from the margin at 100, so x is 60. The position already
    // does the centring, so the call itself is left-aligned, and the huge maximum width keeps the
    // painter from wrapping the text.
    load_measured(page("<div style='width:40px;margin-left:100px;white-space:nowrap;text-align:center;color:#000'>"
                       "wide label text</div>"));
    // 15 code points of 8 px: 120 px centred on a 40 px box starts 40 px left of it.
    EXPECT_EQ(drawn({"draw_text_box"}),
              (Strings{"draw_text_box font=65552 at 60 0 #000000ff align=0 max=1e+06 lh=0 ls=0 \"wide label text\""}));
}

TEST_F(ContentPaint, WrappingAndAlignmentByHand) {
    // At 8 px a glyph, "ab" is 16 wide and starts at 200 - 16 = 184, "fits" is 32 wide and starts
    // at (200 - 32) / 2 = 84, and "pre" is 24 wide and starts at 176. Only the justified text
    // hands its alignment to the painter, which needs the full 200 px to spread the words.
    load_measured(page("<div style='width:200px;text-align:right;color:#000'>ab</div>"
                       "<div style='width:200px;text-align:center;color:#000'>fits</div>"
                       "<div style='width:200px;text-align:justify;color:#000'>just</div>"
                       "<div style='width:200px;color:#000'>left</div>"
                       "<div style='width:200px;white-space:pre;text-align:right;color:#000'>pre</div>"));
    EXPECT_EQ(drawn({"draw_text_box"}),
              (Strings{// right and centre: aligned by hand, unbounded
                       "draw_text_box font=65552 at 184 0 #000000ff align=0 max=1e+06 lh=0 ls=0 \"ab\"",
                       "draw_text_box font=65552 at 84 20 #000000ff align=0 max=1e+06 lh=0 ls=0 \"fits\"",
                       // justify wraps at the ancestor's content width
                       "draw_text_box font=65552 at 0 40 #000000ff align=3 max=200 lh=0 ls=0 \"just\"",
                       // left text wraps at the width layout measured it at
                       "draw_text_box font=65552 at 0 60 #000000ff align=0 max=32 lh=0 ls=0 \"left\"",
                       "draw_text_box font=65552 at 176 80 #000000ff align=0 max=1e+06 lh=0 ls=0 \"pre\""}));
}

TEST_F(ContentPaint, TextIndentMovesTheFirstPieceOfARunOnly) {
    // The bold piece splits the first paragraph into two text calls, which shows whether the
    // indent is applied once for the run or again for each piece.
    load_measured(page("<p style='margin:0;text-indent:10px;color:#000'>a<b>b</b></p>"
                       "<p style='margin:0;width:200px;text-indent:5%;color:#000'>c</p>"));
    const Strings text = drawn({"draw_text_box"});
    ASSERT_EQ(text.size(), 3u) << ::testing::PrintToString(text);
    // Layout made the first piece 10 px wider; its text moves into that room.
    EXPECT_EQ(text[0], "draw_text_box font=65552 at 10 0 #000000ff align=0 max=8 lh=0 ls=0 \"a\"");
    // The second piece starts at 10 + 8 = 18, right after the first. An indent applied twice would
    // put it at 28.
    EXPECT_EQ(text[1], "draw_text_box font=65552 at 18 0 #000000ff align=0 max=8 lh=0 ls=0 \"b\"");
    // 5 % of the available 8 px rounds to 0; of a wider piece it would move.
    EXPECT_NE(text[2].find("\"c\""), std::string::npos);
}

TEST_F(ContentPaint, SelectTextIsInsetAndClippedToItsBox) {
    // The content box starts at 2 + 4 = 6 and is 100 px wide. The text is set in a further 5 px,
    // to x 11, which leaves 95 px up to the content's right edge at 106. The clip has the same
    // start and width, so a longer label would be cut there.
    load_measured(page("<select style='width:100px;height:30px;border:2px solid #000;padding:0 4px;color:#000'>"
                       "<option>Choice</select>",
                       "select{display:block}"));
    EXPECT_EQ(drawn({"draw_text_box", "push_clip", "pop_clip"}),
              (Strings{"push_clip 11 2 95 30",
                       "draw_text_box font=65552 at 11 2 #000000ff align=0 max=95 lh=0 ls=0 \"Choice\"",
                       "pop_clip"}));
}

TEST_F(ContentPaint, DecorationsRunAcrossTheFirstLine) {
    // The underline is centred one and a half thicknesses below the baseline: 0.4 + 12.8 + 1.5 =
    // 14.7 for the first text and 20 + 25.6 + 3 = 48.6 for the second. The overline lies half a
    // thickness below the line top, at 0.4 + 0.5 = 0.9. Without a decoration colour the lines take
    // the text colour.
    load_measured(page("<div style='font-size:16px;line-height:20px;color:#000;"
                       "text-decoration:underline overline line-through'>ab</div>"
                       "<div style='font-size:32px;color:#000;text-decoration:underline;"
                       "text-decoration-color:#ff0000'>c</div>"));
    // Thickness max(1, 16 / 16); line top 0 + (20 - 19.2) / 2; ascender 12.8. Then
    // thickness 2 under a 32 px line starting at 20.
    EXPECT_EQ(drawn({"draw_line"}), (Strings{"draw_line 0 14.7 16 14.7 #000000ff w=1",
                                             "draw_line 0 0.9 16 0.9 #000000ff w=1",
                                             "draw_line 0 7.44 16 7.44 #000000ff w=1",
                                             "draw_line 0 48.6 16 48.6 #ff0000ff w=2"}));
}

// --- text controls ------------------------------------------------------------------------

TEST_F(ContentPaint, TextareaTextStartsAtItsGeometryInsideItsPaddingBox) {
    // The clip is the padding box, 60 + 2 * 3 = 66 px square just inside the 2 px border, while
    // the text starts at 2 + 3 = 5 and wraps at the content width of 60. Text scrolled into the
    // padding thus stays visible, but never covers the border.
    load_measured(page("<textarea id=t style='width:60px;height:60px;border:2px solid;padding:3px;font-size:16px;"
                       "line-height:20px;color:#000;resize:none'>aaaa bbbb</textarea>",
                       "textarea{display:block;margin:0}"));
    EXPECT_EQ(drawn({"draw_text_box", "push_clip", "pop_clip"}),
              (Strings{"push_clip 2 2 66 66",
                       "draw_text_box font=65552 at 5 5 #000000ff align=0 max=60 lh=1.25 ls=0 \"aaaa bbbb\"",
                       "pop_clip"}));
}

TEST_F(ContentPaint, SelectionOverTwoLinesPaintsOneRectanglePerLine) {
    // Nine glyphs need 72 px, more than the 60 available, so the text breaks at the space.
    load_measured(page("<textarea id=t style='width:60px;height:60px;border:0;padding:0;font-size:16px;"
                       "line-height:20px;color:#000;resize:none'>aaaa bbbb</textarea>",
                       "textarea{display:block;margin:0}"));
    Block& t = block("t");
    // Offsets 2 to 7, given back to front, cover "aa", the space and "bb". On the first line that
    // is x 16 to 32, as the space at the break adds no width; on the second line it is x 0 to 16.
    // The bands are painted before the text, so the glyphs stay on top of them.
    t.edit_control().sel_start = 7; // the anchor may follow the moving end
    t.edit_control().sel_end = 2;
    // "aaaa" and "bbbb" on two lines 20 px apart, each band 16 px high and
    // centred; the first rectangle ends at the first line's width.
    EXPECT_EQ(drawn({"fill_rect", "draw_text_box"}),
              (Strings{"fill_rect 16 2 16 16 #4da3ff66", "fill_rect 0 22 16 16 #4da3ff66",
                       "draw_text_box font=65552 at 0 0 #000000ff align=0 max=60 lh=1.25 ls=0 \"aaaa bbbb\""}));
    // Without a selection, and unfocused, nothing but the text.
    t.edit_control().sel_start = t.edit_control().sel_end = 3;
    // The ends are equal, so the selection is empty. The text call is left out by the filter,
    // which is why the expected list is empty.
    EXPECT_EQ(drawn({"fill_rect", "draw_line"}), Strings{});
}

// --- control glyphs ----------------------------------------------------------------------

TEST_F(ContentPaint, SelectChevronOnlyForSingleLineSelects) {
    // The five selects stand at y 0, 20, 40, 60 and 80. Those with multiple or size=4 show a list
    // and get no chevron, whereas size=1 still counts as a single line.
    load(page("<select style='width:100px;height:20px;color:#102030'><option>a</select>"
              "<select class=form-select style='width:100px;height:20px'><option>a</select>"
              "<select multiple style='width:100px;height:20px'><option>a</select>"
              "<select size=4 style='width:100px;height:20px'><option>a</select>"
              "<select size=1 style='width:100px;height:20px;color:#102030'><option>a</select>",
              "select{display:block;border:0;padding:0}"));
    // A chevron is two lines that meet at the tip, 5 px high and centred in the 20 px box, so it
    // runs from 7.5 to 12.5. The plain select uses its text colour and ends 6 px from the right;
    // form-select has its own colour, a thinner stroke and more room, ending at 83.5.
    EXPECT_EQ(drawn({"draw_line"}),
              (Strings{"draw_line 86.5 7.5 90.25 12.5 #102030ff w=1.35", "draw_line 90.25 12.5 94 7.5 #102030ff w=1.35",
                       "draw_line 75.5 27.5 79.5 32.5 #343a40ff w=1.25", "draw_line 79.5 32.5 83.5 27.5 #343a40ff w=1.25",
                       "draw_line 86.5 87.5 90.25 92.5 #102030ff w=1.35",
                       "draw_line 90.25 92.5 94 87.5 #102030ff w=1.35"}));
}

TEST_F(ContentPaint, NativeCheckBoxRadioAndSwitchMarks) {
    // Unchecked boxes paint no mark, so nothing is expected between y 40 and 60. A switch does
    // paint in both states, as its knob has to show where it stands.
    load(page("<input type=checkbox checked><input type=radio checked><input type=checkbox>"
              "<input type=checkbox role=switch checked style='width:40px'>"
              "<input type=checkbox role=switch style='width:40px'>",
              "input{display:block;width:20px;height:20px;margin:0;border:0;padding:0}"));
    // The tick is two 3 px lines, with a circle of half that width at each of its three points to
    // round the ends and the joint. The radio dot has a quarter of the box size as its radius. A
    // switch knob is 2 px smaller in radius than half the height, 10 - 2 = 8, and its centre stays
    // 10 px from the end it rests at.
    EXPECT_EQ(drawn({"draw_line", "fill_circle"}),
              (Strings{"draw_line 6 10 9 13 #ffffffff w=3", "draw_line 9 13 15 7 #ffffffff w=3",
                       "fill_circle 6 10 r=1.5 #ffffffff", "fill_circle 9 13 r=1.5 #ffffffff",
                       "fill_circle 15 7 r=1.5 #ffffffff",
                       "fill_circle 10 30 r=5 #ffffffff",
                       // switches: the knob at the right when on, faint at the left when off
                       "fill_circle 30 70 r=8 #ffffffff", "fill_circle 10 90 r=8 #00000040"}));
}

TEST_F(ContentPaint, KnobRingRadiusAndStrokeScaleWithHeight) {
    // At value 0 there is no value arc, so each knob gives one path, the track.
    load(page("<div data-orv-knob data-value=0 style='width:24px;height:24px'></div>"
              "<div data-orv-knob data-value=0 style='width:48px;height:48px'></div>"));
    const Strings rings = drawn({"stroke_path"});
    // The path starts at 12 - 10.5 * cos 45 = 4.57538 across and 12 + 7.4246 = 19.4246 down;
    // cutting the string at the first " C" isolates that point. The end mirrors it on the right.
    // At twice the height the radius and the stroke double too, the stroke from 1.5 to 3.
    ASSERT_EQ(rings.size(), 2u) << ::testing::PrintToString(rings);
    // From -225 degrees (lower left) three quarter circles clockwise to 45
    // degrees (lower right): radius 10.5 about (12, 12), then 21 about (24, 48).
    EXPECT_EQ(rings[0].substr(0, rings[0].find(" C")), "stroke_path M4.57538 19.4246");
    EXPECT_NE(rings[0].find(" 19.4246 19.4246 paint=solid #6c757d59 cap=1 join=1 w=1.5"), std::string::npos);
    EXPECT_EQ(rings[1].substr(0, rings[1].find(" C")), "stroke_path M9.15076 62.8492");
    EXPECT_NE(rings[1].find(" 38.8492 62.8492 paint=solid #6c757d59 cap=1 join=1 w=3"), std::string::npos);
}

TEST_F(ContentPaint, KnobValueArcFollowsTheValueAndItsAccent) {
    // Five paths come from four knobs: track and value for the first, the track alone for the
    // second, both for the third, and none for the last, which at 4 px is too low to draw a ring
    // in although it has a value.
    load(page("<div data-tvr-knob data-min=0 data-max=10 data-value=10 style='width:24px;height:24px'></div>"
              "<div data-orv-knob data-bipolar data-value=0.5 style='width:24px;height:24px'></div>"
              "<div data-orv-knob data-bipolar data-value=1 style='width:24px;height:24px;"
              "--tvr-accent:#112233'></div>"
              "<div data-orv-knob data-value=0.25 style='width:24px;height:4px'></div>"));
    const Strings rings = drawn({"stroke_path"});
    ASSERT_EQ(rings.size(), 5u) << ::testing::PrintToString(rings);
    // Full scale: the track and a 270 degree value arc in three segments.
    EXPECT_NE(rings[0].find("#ffffff14 cap=1 join=1 w=1.5"), std::string::npos);
    // Counting the letter C counts curve segments, each at most a quarter circle. The other text
    // in the line is lower case, so it adds nothing to the count.
    EXPECT_EQ(std::count(rings[1].begin(), rings[1].end(), 'C'), 3);
    EXPECT_NE(rings[1].find("#4d9fffff cap=1 join=1 w=1.75"), std::string::npos);
    // Bipolar at the middle: the track alone; at the top, 135 degrees from 12 o'clock.
    EXPECT_NE(rings[2].find("#6c757d59"), std::string::npos);
    EXPECT_NE(rings[3].find("#6c757d59"), std::string::npos);
    // This knob is centred at 12,60, below two others of 24 px. Twelve o'clock is 60 - 10.5 =
    // 49.5. The sweep of 135 degrees needs two segments and ends at the lower right, 60 + 7.4246 =
    // 67.4246. The accent set on the element replaces the default value colour.
    EXPECT_EQ(rings[4].substr(0, rings[4].find(" C")), "stroke_path M12 49.5");
    EXPECT_EQ(std::count(rings[4].begin(), rings[4].end(), 'C'), 2);
    EXPECT_NE(rings[4].find(" 19.4246 67.4246 paint=solid #112233ff"), std::string::npos);
}

TEST_F(ContentPaint, KnobCapPointsAtTheParentsValue) {
    // The first knob stands at 1 in 0 to 2, halfway, so its pointer goes straight up. The second
    // is at its maximum and points 135 degrees clockwise from there. The last cap has no knob as
    // its parent and so no value to show.
    load(page("<div data-orv-knob data-min=0 data-max=2 data-value=1 style='width:32px;height:32px'>"
              "<div class=orv-knob__cap style='width:32px;height:32px'></div></div>"
              "<div data-tvr-knob data-value=1 style='width:32px;height:32px'>"
              "<div class=tvr-knob__cap style='width:32px;height:32px'></div></div>"
              "<div class=orv-knob__cap style='width:32px;height:32px'></div>"));
    // Each filter string names the centre of one cap. The third is there to catch a pointer on the
    // orphan cap, which must not appear.
    const Strings caps = only(draw(), {"stroke_path M16 16", "stroke_path M16 48", "stroke_path M16 80"});
    // Both pointers are 19 px long: 16 - 19 = -3 straight up, and 19 * cos 45 = 13.435 on each
    // axis for the second, which gives 29.435 and 61.435. The default colour differs between the
    // two kinds of knob.
    EXPECT_EQ(caps, (Strings{"stroke_path M16 16 L16 -3 paint=solid #0d6efdff cap=1 join=1 w=2",
                             "stroke_path M16 48 L29.435 61.435 paint=solid #4d9fffff cap=1 join=1 w=2"}));
}

TEST_F(ContentPaint, FrameworkCheckMarks) {
    // The checked state is read from the parent's aria-checked, while the mark is painted in the
    // inner box. With a transparent text colour the tick falls back to white; the radio dot uses
    // the red that its box sets. The unchecked row paints nothing.
    load(page("<div class=tvr-check aria-checked=true><div class=tvr-check__box></div></div>"
              "<div class=tvr-radio aria-checked=true><div class=tvr-check__box style='color:#ff0000'></div></div>"
              "<div class=tvr-check aria-checked=false><div class=tvr-check__box></div></div>",
              ".tvr-check__box{width:40px;height:40px;color:transparent}"));
    // The tick has the shape of the native one, scaled: a 40 px box doubles the points of the 20
    // px box and makes the stroke 6.
    EXPECT_EQ(drawn({"draw_line", "fill_circle"}),
              (Strings{"draw_line 12 20 18 26 #ffffffff w=6", "draw_line 18 26 30 14 #ffffffff w=6",
                       "fill_circle 12 20 r=3 #ffffffff", "fill_circle 18 26 r=3 #ffffffff",
                       "fill_circle 30 14 r=3 #ffffffff", "fill_circle 20 60 r=10 #ff0000ff"}));
}

TEST_F(ContentPaint, ColourSwatchInsideTheBordersAndPadding) {
    // The swatch is painted only for a value in hex form, so "green" gives no rectangle at all.
    // With border-box sizing the first swatch is 50 - 2 * 5 = 40 wide and 30 - 2 * 7 = 16 high.
    load(page("<input type=color value='#00ff00' style='width:50px;height:30px;border:2px solid;padding:10px 2px'>"
              "<input type=color value='green' style='width:50px;height:30px'>",
              "input{display:block;margin:0;box-sizing:border-box}"));
    // Insets: border 2 plus max(3, 2 / 2) across, plus max(3, 10 / 2) down.
    EXPECT_EQ(drawn({"fill_rect"}), (Strings{"fill_rect 5 7 40 16 #00ff00ff"}));
}

TEST_F(ContentPaint, TextareaResizeGrip) {
    // The grip is two diagonals in the lower right corner, kept 5 px from the right and bottom
    // edges of the 100 by 50 box, in the text colour. With resize:none it is left out.
    load(page("<textarea style='width:100px;height:50px;border:1px solid;padding:0;color:#000'></textarea>"
              "<textarea style='resize:none;width:100px;height:50px'></textarea>",
              "textarea{display:block;margin:0;box-sizing:border-box}"));
    EXPECT_EQ(drawn({"draw_line"}),
              (Strings{"draw_line 85 45 95 35 #000000ff w=1", "draw_line 90 45 95 40 #000000ff w=1"}));
}

TEST_F(ContentPaint, RangeTrackFillAndThumb) {
    // The track is inset by the thumb radius, rounded to 7, so the thumb does not leave the box at
    // either end: 120 - 14 = 106 px. Half of that is 53, which puts the thumb of the first range
    // at 7 + 53 = 60. The form-range class has a thicker track and its own colours.
    load(page("<input type=range min=0 max=10 value=5 style='width:120px;height:20px;color:#ff0000'>"
              "<input type=range class=form-range min=0 max=0 value=7 style='width:120px;height:20px'>",
              "input{display:block;margin:0;border:0;padding:0}"));
    EXPECT_EQ(drawn({"fill_rounded_rect", "fill_circle"}),
              (Strings{// thumb radius 0.34 x 20 = 6.8, track thickness 6
                       "fill_rounded_rect 7 7 106 6 #b8c0ccff r=3", "fill_rounded_rect 7 7 53 6 #ff0000ff r=3",
                       "fill_circle 60 10 r=6.8 #ff0000ff",
                       // max 0 is read as min + 1: the value clamps to the end
                       "fill_rounded_rect 7 26 106 8 #dee2e6ff r=4", "fill_rounded_rect 7 26 106 8 #0d6efdff r=4",
                       "fill_circle 113 30 r=6.8 #0d6efdff"}));
}

TEST_F(ContentPaint, GripTilesStayInsideTheirBox) {
    load(page("<div class=tvr-grip style='margin-left:10px;width:12px;height:8px'></div>"));
    const Strings pixels = drawn({"fill_rect"});
    // One call per pixel of the 12 by 8 box.
    EXPECT_EQ(pixels.size(), 96u);
    for (const std::string& call : pixels) {
        int x = 0, y = 0, w = 0, h = 0;
        // A result of 4 means that all four numbers were read. Without this check a line in
        // another format would leave zeros or stale parts in the bounds test below.
        ASSERT_EQ(std::sscanf(call.c_str(), "fill_rect %d %d %d %d", &x, &y, &w, &h), 4) << call;
        EXPECT_TRUE(x >= 10 && x < 22 && y >= 0 && y < 8 && w == 1 && h == 1) << call;
    }
    // The grid starts one pixel left of the box: its first column is the
    // tile's second, its first row the tile's first.
    EXPECT_EQ(pixels[0], "fill_rect 10 0 1 1 #6d7484ff");
    // Four columns to the right the tile shows its other colour. That index 4 is x 14 on row 0
    // also shows that the pixels are emitted row by row.
    EXPECT_EQ(pixels[4], "fill_rect 14 0 1 1 #2d313dff");
}

// --- scrollbar ------------------------------------------------------------------------------

TEST_F(ContentPaint, ThumbOfARotatedScrollerIsNotRotated) {
    // The content is four times as high as the scroller, so a vertical thumb must exist. The
    // opacity sits on the parent and the rotation on the scroller itself, which lets the checks
    // below tell the two effects apart.
    load(page("<div style='opacity:0.5'><div id=s style='height:100px;width:200px;overflow:auto;"
              "transform:rotate(90deg)'><div style='height:400px'></div></div></div>"));
    detail::DocumentImpl& d = doc();
    const int s = index("s");
    ScrollbarGeometry g;
    // The expected thumb is taken from the geometry function instead of fixed numbers, so only the
    // painting is under test here. The ASSERT stops before g is read if there is no vertical
    // scrollbar.
    ASSERT_TRUE(detail::vertical_scrollbar_geometry(d, s, g));
    const Strings calls = draw();
    // Nothing else on the page has rounded corners, so the first rounded rectangle in the log is
    // the thumb.
    const auto thumb = std::find_if(calls.begin(), calls.end(),
                                    [](const std::string& c) { return c.starts_with("fill_rounded_rect"); });
    // The iterator is dereferenced below, as are its neighbours, so a missing thumb has to end the
    // test here.
    ASSERT_NE(thumb, calls.end());
    EXPECT_EQ(*thumb, "fill_rounded_rect " + std::to_string(g.thumb_x) + " " + std::to_string(g.thumb_y) + " 6 " +
                          std::to_string(g.thumb_h) + " #9ca0b0c0 r=3");
    // Only the clip-free opacity wraps it: no transform is open around it.
    EXPECT_EQ(*(thumb - 1), "push_opacity 0.5");
    EXPECT_EQ(*(thumb + 1), "pop_opacity");
    // Equal numbers of pushes and pops before the thumb mean that the scroller's rotation was
    // closed again by then. The pop is logged without arguments and can be compared whole, while
    // the push carries its values and is matched by its start.
    EXPECT_EQ(std::count(calls.begin(), thumb, std::string("pop_transform")),
              std::count_if(calls.begin(), thumb, [](const std::string& c) { return c.starts_with("push_transform"); }));
}

} // namespace
} // namespace orvaneui
