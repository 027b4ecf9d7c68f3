/*
 * Draws short scenes through the NanoVG painter and checks single pixels of the finished frame,
 * where an untouched pixel reads white. Solid areas are compared exactly, while blended, filtered
 * or gradient pixels get a tolerance. The painter keeps gradient, stripe, tile and shadow textures
 * between frames, so its counters show whether two draws shared one. Tests without the fixture
 * call the sampling, shadow planning and decoding functions directly, which lets them check keys,
 * sizes and rounding without drawing.
 */
#include "paint/image_decode.hpp"
#include "paint/nanovg_painter.hpp"
#include "paint/painter_defaults.hpp"

#include "orvaneui/image_handle.hpp"
#include "support/child_process.hpp"
#include "support/nanovg_painter_fixture.hpp"

#include <cstdio>
#include <string>

namespace orvaneui::test {
namespace {

using detail::NanoVGPainter;

// The k constants are pixels as read back from a frame, the c constants are colours as handed to
// the painter.
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Color cRed{255, 0, 0, 255};
constexpr Color cGreen{0, 255, 0, 255};
constexpr Color cBlue{0, 0, 255, 255};
constexpr Color cBlack{0, 0, 0, 255};

// --- shapes and state ------------------------------------------------------------

TEST_F(PainterTest, ArcRunsClockwiseFromTwelveOClock) {
    auto f = frame([](NanoVGPainter& p) { p.stroke_arc(cRed, 100, 100, 50, 0, 90, 6); });
    // A point 35 px off on both axes is about 49.5 px from the centre, inside the 6 px stroke that
    // runs from radius 47 to 53. The other two points mirror it into quarters the arc must not
    // reach.
    EXPECT_EQ(at(f, 100 + 35, 100 - 35), kRed); // 45 degrees: upper right
    EXPECT_EQ(at(f, 100 - 35, 100 - 35), kWhite);
    EXPECT_EQ(at(f, 100 + 35, 100 + 35), kWhite);
}

TEST_F(PainterTest, BorderRingCoversWhatAnInsetSpreadShadowCovers) {
    Rect r{20, 20, 120, 80};
    auto ring = frame([&](NanoVGPainter& p) { p.fill_border_ring(r, cRed, 12, 2); });
    auto shadow = frame([&](NanoVGPainter& p) { p.draw_box_shadow(r, cRed, true, 12, 0, 0, 0, 2); });
    EXPECT_EQ(ring, shadow);
    // The ring is 2 px wide and the box starts at y 20, so it fills rows 20 and 21 and leaves row
    // 23 alone.
    EXPECT_EQ(at(ring, 80, 21), kRed);
    EXPECT_EQ(at(ring, 80, 23), kWhite);
    auto none = frame([&](NanoVGPainter& p) { p.fill_border_ring(r, cRed, 12, 0); });
    EXPECT_EQ(at(none, 80, 21), kWhite);
}

// Clips are set, not intersected, and every pop restores the state before.
TEST_F(PainterTest, PushesSetAndPopsRestore) {
    auto f = frame([](NanoVGPainter& p) {
        p.push_clip({0, 0, 50, 50});
        p.push_clip({100, 100, 50, 50}); // outside the first: still shows
        // Fills the whole frame, so what turns red shows the clip in force: (120, 120) lies in the
        // second box, (60, 60) in neither.
        p.fill_rect({0, 0, 256, 256}, cRed);
        p.pop_clip();
        // Pushed after the inner clip is popped, so the blue squares are drawn under the first
        // clip again; the second square shows that the opacity went back to full.
        p.push_opacity(0.5f);
        p.fill_rect({0, 0, 10, 10}, cBlue);
        p.pop_opacity();
        p.fill_rect({20, 0, 10, 10}, cBlue);
        p.pop_clip();
        // A point x lands at 2x + 200, so the 10 px square covers x 200 to 220 and y 0 to 20.
        // Pixel (219, 19) is its last one and 221 is outside; moving before scaling would put it
        // elsewhere.
        p.push_transform(Transform2D{2, 0, 0, 2, 200, 0}); // scale, then move
        p.fill_rect({0, 0, 10, 10}, cGreen);
        p.pop_transform();
    });
    EXPECT_EQ(at(f, 120, 120), kRed);
    EXPECT_EQ(at(f, 60, 60), kWhite);
    // Half of blue over white: red and green drop from 255 to about 127 while blue stays at 255.
    EXPECT_TRUE(near(at(f, 5, 5), Rgba{127, 127, 255, 255})) << at(f, 5, 5);
    EXPECT_EQ(at(f, 25, 5), kBlue);
    EXPECT_EQ(at(f, 219, 19), kGreen);
    EXPECT_EQ(at(f, 221, 5), kWhite);
}

// The list stops at the cut-short line: only the triangle of the first three
// points is filled.
TEST_F(PainterTest, PathReplayStopsAtACommandCutShort) {
    // Here 0 starts at a point and 1 draws a line to one, each followed by x and y. The last 1 has
    // an x but no y, so reading on would run past the end of the array.
    const float path[] = {0, 10, 10, 1, 110, 10, 1, 110, 110, 1, 10};
    auto f = frame([&](NanoVGPainter& p) { p.fill_path(path, std::size(path), PathPaint{}); });
    // The triangle has corners (10, 10), (110, 10) and (110, 110), so (100, 20) is inside it and
    // (20, 100) lies across the diagonal. A default PathPaint fills with opaque black.
    EXPECT_EQ(at(f, 100, 20), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(f, 20, 100), kWhite);
    const float bad_code[] = {0, 10, 10, 7, 110, 10};
    auto g = frame([&](NanoVGPainter& p) {
        // Code 7 comes after a single point, so there is no area to fill. The next call gives a
        // null list with a count of 3, which must not be read, and the last strokes a valid path
        // with width 0.
        p.fill_path(bad_code, std::size(bad_code), PathPaint{});
        p.fill_path(nullptr, 3, PathPaint{});
        p.stroke_path(path, std::size(path), PathPaint{}, LineCap::Butt, LineJoin::Miter, 0);
    });
    EXPECT_EQ(at(g, 100, 20), kWhite);
}

// --- gradients -------------------------------------------------------------------

TEST_F(PainterTest, LinearGradientFollowsTheCssAngle) {
    auto f = frame([](NanoVGPainter& p) {
        p.fill_linear_gradient({0, 0, 100, 100}, cRed, cBlue, 90, 0, 0, 0, 0);  // left to right
        p.fill_linear_gradient({120, 0, 100, 100}, cRed, cBlue, 0, 0, 0, 0, 0); // bottom to top
    });
    // Sampled about 2.5 px from the end of a 100 px gradient, where the end colour has lost some
    // 2.5 percent: 255 falls to about 248, hence the limit of 240.
    EXPECT_GT(at(f, 2, 50).r, 240);
    EXPECT_GT(at(f, 97, 50).b, 240);
    EXPECT_GT(at(f, 170, 97).r, 240);
    EXPECT_GT(at(f, 170, 2).b, 240);
}

// A three-stop line along y shows its first stop at the start, its middle stop
// halfway and its last at the end, at every x.
TEST_F(PainterTest, ThreeStopLinearPaintFollowsAVerticalLine) {
    PathPaint paint;
    paint.kind = PathPaintKind::Linear;
    paint.stop_count = 3;
    paint.stop_offsets[1] = 0.5f;
    paint.stop_offsets[2] = 1.0f;
    paint.stop_colors[0] = cRed;
    paint.stop_colors[1] = cGreen;
    paint.stop_colors[2] = cBlue;
    // Sets the far end of the line at (0, 100); the near end and the first offset keep their
    // defaults, and the checks expect red at y 0.
    paint.x1 = 0;
    paint.y1 = 100;
    std::vector<float> path;
    detail::append_rounded_rect_path(path, 0, 0, 200, 100, 0, 0, 0, 0);
    auto f = frame([&](NanoVGPainter& p) {
        p.fill_path(path.data(), path.size(), paint);
        // Fills again with the same paint, so the count of 1 below shows that the texture was
        // reused.
        p.fill_path(path.data(), path.size(), paint);
    });
    EXPECT_EQ(painter->gradient_texture_count(), 1u);
    for (int x : {1, 100, 198}) {
        // Row 0 is sampled at its centre, y 0.5, which is one percent of the 50 px from red to
        // green. That shifts a channel by 2 or 3 levels, inside the tolerance of 4.
        EXPECT_TRUE(near(at(f, x, 0), kRed, 4)) << x << " " << at(f, x, 0);
        EXPECT_TRUE(near(at(f, x, 50), kGreen, 8)) << x << " " << at(f, x, 50);
        EXPECT_TRUE(near(at(f, x, 99), kBlue, 4)) << x << " " << at(f, x, 99);
    }
    paint.stop_count = 2;
    frame([&](NanoVGPainter& p) { p.fill_path(path.data(), path.size(), paint); });
    EXPECT_EQ(painter->gradient_texture_count(), 1u); // two stops: NanoVG's own gradient
}

TEST_F(PainterTest, RadialMultiStopPaintSamplesByDistance) {
    PathPaint paint;
    paint.kind = PathPaintKind::Radial;
    paint.stop_count = 3;
    paint.stop_offsets[1] = 0.5f;
    paint.stop_offsets[2] = 1.0f;
    paint.stop_colors[0] = cRed;
    paint.stop_colors[1] = cGreen;
    paint.stop_colors[2] = cBlue;
    paint.x0 = 100;
    paint.y0 = 100;
    // Gives the horizontal radius alone, yet the check at (100, 177), 77 px straight below the
    // centre, expects nearly the last colour, so the same reach must apply vertically.
    paint.radius_x = 80;
    std::vector<float> path;
    detail::append_rounded_rect_path(path, 0, 0, 256, 256, 0, 0, 0, 0);
    auto f = frame([&](NanoVGPainter& p) { p.fill_path(path.data(), path.size(), paint); });
    EXPECT_TRUE(near(at(f, 100, 100), kRed, 8)) << at(f, 100, 100);
    EXPECT_TRUE(near(at(f, 140, 100), kGreen, 16)) << at(f, 140, 100);
    EXPECT_TRUE(near(at(f, 100, 177), kBlue, 16)) << at(f, 100, 177);
}

TEST(GradientStops, SamplingTable) {
    PathPaint p;
    p.stop_count = 3;
    p.stop_colors[0] = Color{0, 0, 0, 255};
    p.stop_colors[1] = Color{100, 200, 50, 255};
    p.stop_colors[2] = Color{255, 255, 255, 0};
    p.stop_offsets[1] = 0.5f;
    p.stop_offsets[2] = 1.0f;
    // Positions outside 0 to 1 take the nearest end colour. At 0.75 the sample is halfway between
    // the second and third stops, and halves are cut off: 100 to 255 gives 177.5 and so 177, and
    // alpha 255 to 0 gives 127.
    struct Case {
        float t;
        Color expect;
    } cases[] = {
        {-1.0f, {0, 0, 0, 255}},     {0.0f, {0, 0, 0, 255}},       {0.25f, {50, 100, 25, 255}},
        {0.5f, {100, 200, 50, 255}}, {0.75f, {177, 227, 152, 127}}, {2.0f, {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        Color got = detail::sample_gradient_stops(p, c.t);
        EXPECT_EQ(color_word(got), color_word(c.expect)) << c.t;
    }
    // All offsets 0: the first colour at 0, the last above it.
    p.stop_offsets[1] = p.stop_offsets[2] = 0;
    // With every offset equal there is no span to divide by, so the position alone decides between
    // the first and the last colour.
    EXPECT_EQ(color_word(detail::sample_gradient_stops(p, 0.0f)), color_word(p.stop_colors[0]));
    EXPECT_EQ(color_word(detail::sample_gradient_stops(p, 0.1f)), color_word(p.stop_colors[2]));
    p.stop_count = 0;
    EXPECT_EQ(color_word(detail::sample_gradient_stops(p, 0.5f)), color_word(Color{0, 0, 0, 255}));
}

// --- stripes and tiles ---------------------------------------------------------------

TEST_F(PainterTest, StripeTexturesAreSharedByNormalisedKey) {
    frame([](NanoVGPainter& p) {
        // Angles -30 and 330 are the same direction after wrapping to a full turn, so both fills
        // must find one texture.
        p.fill_stripe_pattern({0, 0, 50, 50}, cRed, -30, 8, 0, 0, 0, 0);
        p.fill_stripe_pattern({0, 0, 50, 50}, cRed, 330, 8, 0, 0, 0, 0);
    });
    EXPECT_EQ(painter->stripe_texture_count(), 1u);
    frame([](NanoVGPainter& p) {
        // Angle and period are rounded for the key: 10.4 becomes 10, 10.6 becomes 11 and period
        // 8.2 becomes 8. That adds two textures to the one kept from the frame before, making 3.
        p.fill_stripe_pattern({0, 0, 50, 50}, cRed, 10.4f, 8, 0, 0, 0, 0);
        p.fill_stripe_pattern({0, 0, 50, 50}, cRed, 10.6f, 8, 0, 0, 0, 0);
        p.fill_stripe_pattern({0, 0, 50, 50}, cRed, 10, 8.2f, 0, 0, 0, 0); // shares angle 10, period 8
    });
    EXPECT_EQ(painter->stripe_texture_count(), 3u);
    // The colour fills the low 32 bits, the angle starts at bit 32 and the period at bit 48, so
    // the fields stay apart for values like these.
    EXPECT_EQ(detail::stripe_key(cRed, 330, 8), 0xff0000ffull | 330ull << 32 | 8ull << 48);
}

// Angle 0, period 4: rows alternate between the colour and nothing.
TEST_F(PainterTest, StripesAtAngleZeroAreHorizontalBands) {
    auto f = frame([](NanoVGPainter& p) { p.fill_stripe_pattern({0, 0, 64, 64}, cRed, 0, 4, 0, 0, 0, 0); });
    EXPECT_EQ(at(f, 10, 0), kRed);
    EXPECT_EQ(at(f, 10, 2), kRed);
    EXPECT_EQ(at(f, 10, 4), kRed);
    EXPECT_EQ(at(f, 10, 1), kWhite);
    EXPECT_EQ(at(f, 10, 3), kWhite);
    EXPECT_EQ(detail::stripe_texels(cRed, 0, 1).size(), 4u);
}

TEST_F(PainterTest, TileLinesRunAlongTopAndLeftOfEachCell) {
    auto f = frame([](NanoVGPainter& p) {
        p.fill_tile_pattern({0, 0, 64, 64}, cRed, 8, 0, 0, 0, 0, 0);       // 1 px lines
        // A line width of 20 is more than the 8 px cell, so the lines cover the cell completely.
        // Colour and width both differ from the first fill, which makes a second texture.
        p.fill_tile_pattern({100, 0, 64, 64}, cBlue, 8, 20, 0, 0, 0, 0);   // solid
    });
    EXPECT_EQ(at(f, 3, 0), kRed);
    EXPECT_EQ(at(f, 0, 3), kRed);
    // Cells repeat every 8 px: (8, 5) is on the left line of the second cell, and (5, 16) on the
    // top line of the third row.
    EXPECT_EQ(at(f, 8, 5), kRed);
    EXPECT_EQ(at(f, 5, 16), kRed);
    EXPECT_EQ(at(f, 3, 3), kWhite);
    EXPECT_EQ(at(f, 12, 12), kWhite);
    EXPECT_EQ(at(f, 103, 3), kBlue);
    EXPECT_EQ(at(f, 150, 50), kBlue);
    EXPECT_EQ(painter->tile_texture_count(), 2u);
}

// --- shadows -------------------------------------------------------------------------

TEST(ShadowPlan, TextureSizeKeyAndFallbacks) {
    detail::ShadowTexture a = detail::plan_shadow_texture({10, 10, 100, 50}, cBlack, false, 0, 0, 0, 10, 3);
    EXPECT_FALSE(a.fallback);
    EXPECT_EQ(a.width, 146); // 100 + 2 * 3 + 2 * pad 20
    EXPECT_EQ(a.height, 96);
    // The same shadow moved by 7 and 20 whole pixels. Position stays out of the key and shows up
    // in the origin, so one texture can serve both places.
    detail::ShadowTexture moved = detail::plan_shadow_texture({17, 30, 100, 50}, cBlack, false, 0, 0, 0, 10, 3);
    EXPECT_EQ(moved.key, a.key);
    EXPECT_EQ(moved.origin_x, a.origin_x + 7);
    // Half a pixel of x offset changes how the edges fall on the texels, so this shadow may not
    // share the texture.
    detail::ShadowTexture half = detail::plan_shadow_texture({10, 10, 100, 50}, cBlack, false, 0, 0.5f, 0, 10, 3);
    EXPECT_NE(half.key, a.key);
    // Three reasons to fall back: padding makes 300 px into 340, too wide for a texture; the
    // colour is fully transparent; and a spread of -30 shrinks 50 px to 50 - 60 = -10, leaving no
    // box.
    EXPECT_TRUE(detail::plan_shadow_texture({0, 0, 300, 100}, cBlack, false, 0, 0, 0, 10, 0).fallback);
    EXPECT_TRUE(detail::plan_shadow_texture({0, 0, 50, 50}, Color{0, 0, 0, 0}, false, 0, 0, 0, 10, 0).fallback);
    EXPECT_TRUE(detail::plan_shadow_texture({0, 0, 50, 50}, cBlack, false, 0, 0, 0, 10, -30).fallback);
    detail::ShadowTexture inset = detail::plan_shadow_texture({0, 0, 50, 40}, cBlack, true, 0, 0, 0, 10, 0);
    EXPECT_EQ(inset.width, 90); // padded by the blur's reach, 20 a side
    EXPECT_EQ(inset.height, 80);
    EXPECT_EQ(inset.origin_x, -20);
    // Without spread the outer shadow of this box has the same 90 x 80 size, so the key itself has
    // to tell inset from outer.
    EXPECT_NE(inset.key, detail::plan_shadow_texture({0, 0, 50, 40}, cBlack, false, 0, 0, 0, 10, 0).key);
}

TEST_F(PainterTest, BlurredShadowsComeFromSharedTexturesOutsideTheElement) {
    auto f = frame([](NanoVGPainter& p) {
        p.draw_box_shadow({40, 40, 60, 40}, cBlack, false, 4, 0, 0, 8, 0);
        p.draw_box_shadow({140, 40, 60, 40}, cBlack, false, 4, 0, 0, 8, 0); // moved by whole pixels
    });
    EXPECT_EQ(painter->shadow_texture_count(), 1u);
    EXPECT_EQ(at(f, 70, 60), kWhite); // under the element: nothing
    // The first point is 2 px left of the box, within the blur; the second is 30 px away, past the
    // reach of twice the blur, here 16 px.
    Rgba edge = at(f, 38, 60), far = at(f, 10, 60);
    EXPECT_LT(edge.r, 200);
    EXPECT_GT(edge.r, 20);
    EXPECT_EQ(far, kWhite);
    // Both points are 4 px left of their own element, so drawing from the shared texture must give
    // identical pixels.
    EXPECT_EQ(at(f, 136, 60), at(f, 36, 60));
    // Too wide for a texture and transparent colours take the box gradient.
    frame([](NanoVGPainter& p) {
        p.draw_box_shadow({0, 150, 300, 50}, cBlack, false, 0, 0, 0, 10, 0);
        p.draw_box_shadow({0, 150, 30, 30}, Color{0, 0, 0, 0}, false, 0, 0, 0, 10, 0);
    });
    EXPECT_EQ(painter->shadow_texture_count(), 1u);
}

TEST_F(PainterTest, InsetBlurredShadowDarkensInsideEdges) {
    auto f = frame([](NanoVGPainter& p) { p.draw_box_shadow({40, 40, 100, 100}, cBlack, true, 0, 0, 0, 10, 0); });
    // One pixel inside the left edge is dark. The centre is 50 px from the sides, beyond the 20 px
    // reach of the blur, and x 30 lies outside the box, where an inset shadow must not paint.
    EXPECT_LT(at(f, 41, 90).r, 200);
    EXPECT_EQ(at(f, 90, 90), kWhite);
    EXPECT_EQ(at(f, 30, 90), kWhite);
    EXPECT_EQ(painter->shadow_texture_count(), 1u);
}

TEST_F(PainterTest, InsetStripFromOneOffsetIsSnapped) {
    auto f = frame([](NanoVGPainter& p) {
        // The transform puts the 1 px strip at y 20.3 to 21.3. Drawn there it would tint rows 20
        // and 21 partly; snapped, it fills row 20 exactly.
        p.push_transform(Transform2D{1, 0, 0, 1, 0.4f, 0.3f});
        p.draw_box_shadow({20, 20, 100, 50}, cRed, true, 8, 0, 1, 0, 0);
        p.pop_transform();
    });
    EXPECT_EQ(at(f, 60, 20), kRed);
    EXPECT_EQ(at(f, 60, 21), kWhite);
    EXPECT_EQ(at(f, 60, 19), kWhite);
    // Offsets on both axes uncover a 3 px band along the top and another along the left, so a
    // single strip would not be enough.
    auto l = frame([](NanoVGPainter& p) { p.draw_box_shadow({20, 20, 100, 50}, cRed, true, 0, 3, 3, 0, 0); });
    EXPECT_EQ(at(l, 60, 21), kRed); // L shape: top
    EXPECT_EQ(at(l, 21, 50), kRed); // and left
    EXPECT_EQ(at(l, 60, 50), kWhite);
}

// The element box is never painted by its own outer shadow, also where the
// offset shadow box leaves part of the element uncovered.
TEST_F(PainterTest, UnblurredOuterShadowLeavesTheElementBoxAlone) {
    auto f = frame([](NanoVGPainter& p) {
        p.draw_box_shadow({50, 50, 60, 40}, cRed, false, 0, 10, 10, 0, 0);
        // Offset and spread put this shadow at x 140 to 204 and y 54 to 98. Pixel (205, 55) is
        // therefore in the element but outside the shadow box, and (144, 80) is in the part that
        // shows on the left.
        p.draw_box_shadow({150, 50, 60, 40}, cRed, false, 10, -8, 6, 0, 2);
    });
    EXPECT_EQ(at(f, 105, 95), kRed);  // shadow below right
    EXPECT_EQ(at(f, 80, 80), kWhite); // overlap
    EXPECT_EQ(at(f, 53, 53), kWhite); // element only
    EXPECT_EQ(at(f, 205, 55), kWhite);
    EXPECT_EQ(at(f, 180, 70), kWhite);
    EXPECT_EQ(at(f, 144, 80), kRed);
}

// Every pixel under the element stays untouched, also along the edges an
// offset shadow box shares with the element (the corners' arcs aside, whose
// edge pixels are anti-aliased); a pixel of the shadow that shows is painted.
TEST_F(PainterTest, UnblurredOuterShadowNeverPaintsUnderTheElement) {
    struct Case {
        const char* what;
        float radius, dx, dy, spread;
        Point shows; // a pixel of the visible shadow
    };
    // The box spans x 50 to 110 and y 50 to 80. With offset -3 and spread 3 the shadow runs from y
    // 44 to 80, so its bottom edge falls exactly on the element's, where a stray edge pixel is
    // most likely. An offset of 70 clears the 60 px width, so the two do not overlap at all.
    const Case cases[] = {
        {"offset down right", 0, 6, 6, 0, {105, 84}},
        {"offset with rounded corners", 8, 6, 6, 0, {105, 84}},
        {"offset left with spread", 6, -4, 0, 2, {45, 65}},
        {"offset past the element", 6, 70, 0, 0, {150, 65}},
        {"offset up, exactly the spread", 0, 0, -3, 3, {60, 48}},
        {"negative spread", 4, 10, 10, -2, {108, 85}},
        {"spread around", 8, 0, 0, 3, {48, 65}},
    };
    const Rect box{50, 50, 60, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = frame([&](NanoVGPainter& p) { p.draw_box_shadow(box, cRed, false, c.radius, c.dx, c.dy, 0, c.spread); });
        const int corner = int(std::ceil(c.radius));
        int painted = 0;
        for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) {
                // Skips the squares at the four corners, with sides of the radius rounded up; both
                // axes must be near an edge, so the straight edges between them are still checked.
                // Radius 0 skips nothing.
                const bool in_corner = (x < box.x + corner || x >= box.x + box.w - corner) &&
                                       (y < box.y + corner || y >= box.y + box.h - corner);
                // Counted rather than checked one by one, so a broken case gives one failure with
                // its name instead of up to 60 x 30 = 1800.
                if (!in_corner && at(f, x, y) != kWhite) ++painted;
            }
        }
        EXPECT_EQ(painted, 0);
        EXPECT_EQ(at(f, c.shows.x, c.shows.y), kRed);
    }
    // A translucent shadow beside its element is blended once.
    auto t = frame([&](NanoVGPainter& p) { p.draw_box_shadow(box, Color{255, 0, 0, 128}, false, 0, 0, 40, 0, 0); });
    // An offset of 40 puts the shadow at y 90 to 120, clear of the element. One blend of alpha 128
    // over white leaves green and blue at 127; a second would bring them down to about 63.
    EXPECT_TRUE(near(at(t, 80, 100), Rgba{255, 127, 127, 255})) << at(t, 80, 100);
}

// --- images ----------------------------------------------------------------------------

std::vector<std::uint8_t> column_image(int w, int h) {
    // Red encodes the column and blue the row, 6 levels a step, so a pixel read back tells which
    // texel it came from. At 40 columns the largest value is 39 x 6 = 234; beyond column 42 the
    // byte would wrap.
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* t = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            t[0] = std::uint8_t(x * 6);
            t[1] = 0;
            t[2] = std::uint8_t(y * 6);
            t[3] = 255;
        }
    return px;
}

TEST_F(PainterTest, SourceRectanglesScaleAndCut) {
    std::vector<std::uint8_t> px = column_image(40, 20);
    int img = painter->create_image_rgba(40, 20, px.data());
    ASSERT_GT(img, 0);
    EXPECT_EQ(painter->image_size(img).width, 40);
    EXPECT_EQ(painter->image_size(0).width, 0);
    // Takes 20 columns starting at column 10 and doubles their size. Destination x 139 is sampled
    // at 10 + 39.5 / 2 = 29.75, which is column 29 with red 29 x 6 = 174.
    auto f = frame([&](NanoVGPainter& p) { p.draw_image(img, {100, 100, 40, 40}, {10, 0, 20, 20}); });
    EXPECT_NEAR(at(f, 100, 120).r, 60, 3);  // column 10
    EXPECT_NEAR(at(f, 139, 120).r, 174, 3); // column 29
    EXPECT_EQ(at(f, 99, 120), kWhite);
    EXPECT_EQ(at(f, 140, 120), kWhite);
    auto whole = frame([&](NanoVGPainter& p) { p.draw_image(img, {10, 10, 80, 40}, {0, 0, 40, 20}); });
    // An empty source rectangle stands for the whole image, so this frame must equal the one that
    // names all 40 x 20 pixels.
    auto none = frame([&](NanoVGPainter& p) { p.draw_image(img, {10, 10, 80, 40}, {0, 0, 0, 0}); });
    EXPECT_EQ(whole, none);
    std::vector<std::uint8_t> red(40 * 20 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
    // The call passes no size, so the buffer has to match the 40 x 20 the image was created with.
    painter->update_image(img, red.data());
    auto updated = frame([&](NanoVGPainter& p) { p.draw_image(img, {10, 10, 40, 20}, {}); });
    EXPECT_EQ(at(updated, 30, 20), kRed);
    painter->delete_image(img);
    EXPECT_EQ(painter->image_size(img).width, 0);
    // Creation refuses a zero side and a null pixel pointer with id 0, the same value the size
    // query above treats as no image.
    EXPECT_EQ(painter->create_image_rgba(0, 5, red.data()), 0);
    EXPECT_EQ(painter->create_image_rgba(5, 5, nullptr), 0);
}

TEST_F(PainterTest, ExternalTexturesAreWrappedForOneFrame) {
    std::vector<std::uint8_t> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* t = &px[(std::size_t(y) * 16 + std::size_t(x)) * 4];
            // The upper eight rows are red and the lower eight blue, so a vertical flip is visible
            // in the result.
            t[y < 8 ? 0 : 2] = 255;
            t[3] = 255;
        }
    gpu::ImageDesc d;
    d.width = 16;
    d.height = 16;
    d.data = px.data();
    d.data_size = px.size();
    gpu::Image tex = gpu::make_image(d);
    auto f = frame([&](NanoVGPainter& p) {
        p.draw_texture(tex.id, 16, 16, false, {0, 0, 32, 32});
        // The same texture with the flag set is drawn upside down, blue on top. It needs a wrapper
        // of its own, which makes the count 2.
        p.draw_texture(tex.id, 16, 16, true, {50, 0, 32, 32});
        // Checked inside the callback because the wrappers are dropped by the end of the frame.
        EXPECT_EQ(painter->wrapped_texture_count(), 2u);
        // A texture id of 0 and a width of 0 are both skipped, leaving the area at x 100 white.
        p.draw_texture(0, 16, 16, false, {100, 0, 32, 32});
        p.draw_texture(tex.id, 0, 16, false, {100, 0, 32, 32});
    });
    EXPECT_EQ(painter->wrapped_texture_count(), 0u);
    // Dropping the wrappers must not destroy the texture itself, which belongs to the caller and
    // may be drawn again in a later frame.
    EXPECT_EQ(gpu::query_image_state(tex), gpu::ResourceState::Valid);
    EXPECT_EQ(at(f, 10, 4), kRed);
    EXPECT_EQ(at(f, 10, 28), kBlue);
    EXPECT_EQ(at(f, 60, 4), kBlue);
    EXPECT_EQ(at(f, 60, 28), kRed);
    EXPECT_EQ(at(f, 110, 4), kWhite);
    // An empty handle has no image behind it and paints nothing.
    auto g = frame([](NanoVGPainter& p) { p.draw_image_handle(ImageHandle{}, {0, 0, 32, 32}, {}); });
    EXPECT_EQ(at(g, 10, 10), kWhite);
}

// A 2 x 1 binary PPM: a red and a blue pixel.
std::string tiny_ppm() { return std::string("P6\n2 1\n255\n") + std::string("\xff\x00\x00\x00\x00\xff", 6); }

TEST_F(PainterTest, FilesLoadOncePerExactPath) {
    std::string dir = make_temp_dir();
    // The names differ only in case. Even where the file system treats them as one file the test
    // holds, since both get the same bytes and the cache compares the path text.
    std::string a = dir + "/img.ppm", b = dir + "/IMG.ppm";
    EXPECT_EQ(painter->load_image(a), 0); // missing: not cached
    for (const std::string& path : {a, b}) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string bytes = tiny_ppm();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // The same path failed before the file existed; remembering that failure would make this load
    // return 0 as well.
    int first = painter->load_image(a);
    EXPECT_GT(first, 0);
    EXPECT_EQ(painter->load_image(a), first);
    int other = painter->load_image(b);
    EXPECT_GT(other, 0);
    EXPECT_NE(other, first);
    EXPECT_EQ(painter->image_size(first).width, 2);
}

TEST(ImageDecode, DecodesInMemoryFilesAndRejectsOthers) {
    std::string ppm = tiny_ppm();
    detail::DecodedImage img;
    ASSERT_TRUE(detail::decode_image_rgba(
        std::span(reinterpret_cast<const std::uint8_t*>(ppm.data()), ppm.size()), img));
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.height, 1);
    // The file stores three bytes a pixel, and the decoder adds an alpha of 255 to make four.
    EXPECT_EQ(img.rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    detail::DecodedImage none;
    EXPECT_FALSE(detail::decode_image_rgba(junk, none));
    EXPECT_FALSE(detail::decode_image_rgba({}, none));
    // Neither failed call, on junk or on empty input, may leave a width behind in the result.
    EXPECT_EQ(none.width, 0);
}

} // namespace
} // namespace orvaneui::test
