// The painter's shared pieces: gradient line, rounded-rectangle path and the
// multi-stop gradient base implementations, observed through a call log.
#include "orvaneui/painter.hpp"
#include "paint/painter_defaults.hpp"
#include "support/call_log_painter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orvaneui {
namespace {

using test::CallLogPainter;

// This is 4/3 tan(pi/8), the handle length of a cubic quarter circle of radius 1. The path test
// below compares floats exactly, so its digits must round to the same float as the constant used
// in the path code.
constexpr float kKappa = 0.5522848f;

std::uint32_t word(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return style_word_from_color(Color{r, g, b, a});
}

// CSS angles start upwards and turn clockwise while y grows downwards, so 0 degrees runs from the
// larger y to the smaller.
TEST(PainterDefaults, GradientLineFollowsCssAngles) {
    struct Case {
        float angle;
        detail::GradientLine line;
    };
    // Rect (0, 0, 100, 40): centre (50, 20).
    const Case cases[] = {
        {0, {50, 40, 50, 0}},    // bottom centre to top centre
        {90, {0, 20, 100, 20}},  // left centre to right centre
        {180, {50, 0, 50, 40}},  // top to bottom
    };
    for (const Case& c : cases) {
        const detail::GradientLine l = detail::css_gradient_line(0, 0, 100, 40, c.angle);
        EXPECT_NEAR(l.x0, c.line.x0, 1e-3) << c.angle;
        EXPECT_NEAR(l.y0, c.line.y0, 1e-3) << c.angle;
        EXPECT_NEAR(l.x1, c.line.x1, 1e-3) << c.angle;
        EXPECT_NEAR(l.y1, c.line.y1, 1e-3) << c.angle;
    }
    // 45 degrees: half length 0.5 (w + h) sin 45.
    const detail::GradientLine d = detail::css_gradient_line(0, 0, 100, 40, 45);
    // Here half is about 49.5, and each axis takes 0.7071 of it, which is 35. The line therefore
    // starts at (15, 55), outside the 40 high rectangle, so that the end colours fall on the
    // corners.
    const float half = 0.5f * 140.0f * 0.70710678f;
    EXPECT_NEAR(d.x0, 50 - half * 0.70710678f, 1e-2);
    EXPECT_NEAR(d.y0, 20 + half * 0.70710678f, 1e-2);
}

TEST(PainterDefaults, RoundedRectPathClampsRadiiAndSkipsSharpCorners) {
    std::vector<float> path;
    // Only the first radius, the top left one, is set. It is cut from 30 to 20, half the shorter
    // side, even though the corners next to it are sharp and would leave it room.
    detail::append_rounded_rect_path(path, 0, 0, 100, 40, 30, 0, 0, 0);
    // The handles stop k = 11.05 short of the corner's tangent points, so the controls are (0,
    // 8.95) and (8.95, 0).
    const float k = 20 * kKappa;
    const std::vector<float> expected = {0, 20, 0,  1, 100, 0, 1, 100, 40, 1, 0, 40, 1, 0, 20,
                                         2, 0,  20 - k, 20 - k, 0, 20, 0, 3};
    EXPECT_EQ(path, expected);
    EXPECT_EQ(path.size(), 23u);

    path.clear();
    detail::append_rounded_rect_path(path, 10, 10, 20, 20, 4, 4, 4, 4);
    // A move takes 3 floats, four edges 12, four cubics 28 and the close 1, which makes 44. The
    // function appends, so the path has to be cleared before each count.
    EXPECT_EQ(path.size(), 44u) << "four corners with curves";
    path.clear();
    detail::append_rounded_rect_path(path, 10, 10, 20, 20, -3, 0, 0, 0);
    EXPECT_EQ(path.size(), 16u) << "a negative radius is a sharp corner";
    // The start x stays on the left edge; using -3 as it stands would shift it to 7.
    EXPECT_EQ(path[1], 10.0f);
}

TEST(PainterDefaults, PathReaderStopsAtUnknownCodesAndShortCommands) {
    // Codes 0, 1, 2 and 3 are move, line, cubic and close, followed by 2, 2, 6 and 0 coordinates.
    // The last cubic has two of its six, so it must not reach the callback.
    const float path[] = {0, 1, 2, 1, 3, 4, 3, 2, 5, 6};
    std::vector<PathVerb> seen;
    detail::for_each_path_command(path, std::size(path), [&](PathVerb v, const float*) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<PathVerb>{PathVerb::MoveTo, PathVerb::LineTo, PathVerb::Close}))
        << "the cubic runs past the end";
    // Code 7 has no known length, so reading cannot resume behind it: the following 1, 1, 1 would
    // otherwise pass for a line.
    const float unknown[] = {0, 1, 2, 7, 1, 1, 1, 5, 5};
    seen.clear();
    detail::for_each_path_command(unknown, std::size(unknown), [&](PathVerb v, const float*) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<PathVerb>{PathVerb::MoveTo}));
}

TEST(PainterDefaults, LinearStopsWithTwoOrFewerIgnorePositions) {
    CallLogPainter painter;
    // Offsets 0.3 and 0.7 are deliberately not 0 and 1. The plain two-colour call they end in has
    // no place for offsets.
    const GradientStop two[] = {{0.3f, word(255, 0, 0)}, {0.7f, word(0, 0, 255)}};
    painter.fill_linear_gradient_stops(Rect{0, 0, 10, 10}, two, 90, 1, 2, 3, 4);
    const GradientStop one[] = {{0.5f, word(0, 255, 0)}};
    painter.fill_linear_gradient_stops(Rect{0, 0, 10, 10}, one, 0, 0, 0, 0, 0);
    // An empty rectangle and an empty stop list draw nothing, so four calls leave two log lines.
    // The single stop above serves as both colours.
    painter.fill_linear_gradient_stops(Rect{0, 0, 0, 10}, two, 0, 0, 0, 0, 0);
    painter.fill_linear_gradient_stops(Rect{0, 0, 10, 10}, {}, 0, 0, 0, 0, 0);
    EXPECT_EQ(painter.log(),
              "fill_linear_gradient 0 0 10 10 #ff0000ff #0000ffff angle=90 r=1,2,3,4\n"
              "fill_linear_gradient 0 0 10 10 #00ff00ff #00ff00ff angle=0 r=0,0,0,0\n");
}

TEST(PainterDefaults, LinearStopsBeyondTwoFillTheRoundedPathWithAtMostEight) {
    CallLogPainter painter;
    std::vector<GradientStop> stops;
    // Offsets run from -0.5 to 1.75, and the red channel holds the index, so the log tells which
    // stops survive. The first eight are kept in order and their offsets clamped to 0 to 1: stops
    // 0 to 2 land on 0, stops 6 and 7 on 1.
    for (int i = 0; i < 10; ++i) stops.push_back({-0.5f + 0.25f * static_cast<float>(i), word(std::uint8_t(i), 0, 0)});
    painter.fill_linear_gradient_stops(Rect{0, 0, 100, 40}, stops, 90, 0, 0, 0, 0);
    EXPECT_EQ(painter.log(),
              "fill_path M0 0 L100 0 L100 40 L0 40 L0 0 Z paint=linear 0 20 -> 100 20 0 #000000ff 0 #010000ff "
              "0 #020000ff 0.25 #030000ff 0.5 #040000ff 0.75 #050000ff 1 #060000ff 1 #070000ff\n");
}

TEST(PainterDefaults, RadialStopsPickRadiiFromPercentages) {
    const GradientStop three[] = {{0, word(255, 0, 0)}, {0.5f, word(0, 255, 0)}, {1, word(0, 0, 255)}};
    // An ry of 0 takes over the rx percentage, and with both 0 the farthest corner gives the
    // radius. The result is scaled by radius_percent, held between 1 and 100: in the last row 25%
    // of 200 and 50% of 100 are both 50, halved to 25. A second radius of 0 in the log stands for
    // a circle.
    struct Case {
        float radius_percent, rx_percent, ry_percent;
        const char* paint;
    };
    // Rect (0, 0, 200, 100), centre at 50% 50% = (100, 50); farthest corner sqrt(100^2 + 50^2).
    const Case cases[] = {
        {100, 50, 0, "radial 100 50 inner=0 r=100 50"}, // 50% of width and 50% of height
        {100, 0, 0, "radial 100 50 inner=0 r=111.803 0"},
        {0.5f, 0, 0, "radial 100 50 inner=0 r=1.11803 0"}, // below 1 scales by 0.01
        {250, 0, 0, "radial 100 50 inner=0 r=111.803 0"},  // above 100 scales by 1
        {50, 25, 50, "radial 100 50 inner=0 r=25 0"},      // equal radii collapse to a circle
    };
    for (const Case& c : cases) {
        CallLogPainter painter;
        painter.fill_radial_gradient_stops(Rect{0, 0, 200, 100}, three, 0, 0, 0, 0, 50, 50, c.radius_percent,
                                           c.rx_percent, c.ry_percent);
        ASSERT_EQ(painter.calls.size(), 1u);
        const std::string expected = std::string(c.paint) + " 0 #ff0000ff 0.5 #00ff00ff 1 #0000ffff";
        // The log line begins with the path, so only the paint part is searched for.
        EXPECT_NE(painter.calls[0].find(expected), std::string::npos) << painter.calls[0];
    }
    CallLogPainter two;
    // With two stops the call goes to the simple radial fill, which carries the 40 but not the 50
    // and 60 for the separate radii.
    two.fill_radial_gradient_stops(Rect{0, 0, 200, 100}, std::span(three).first(2), 1, 1, 1, 1, 20, 30, 40, 50, 60);
    EXPECT_EQ(two.log(), "fill_radial_gradient 0 0 200 100 #ff0000ff #00ff00ff r=1,1,1,1 at 20% 30% radius=40%\n");
}

TEST(PainterDefaults, CallLogPainterAnswersFromItsFontModel) {
    CallLogPainter painter;
    const std::uint32_t font = painter.resolve_font("Inter, sans-serif", 16, 400, false);
    EXPECT_EQ(font, (1u << 16) | 16u);
    EXPECT_EQ(painter.resolve_font("", 16, 400, false), 0u);
    EXPECT_EQ(painter.measure_text(font, "abc"), 24);
    // Five bytes hold three characters of 8 px each; counting bytes would give 40.
    EXPECT_EQ(painter.measure_text(font, "\xC3\xA9t\xC3\xA9"), 24) << "code points, not bytes";
    EXPECT_EQ(painter.measure_text(0, "abc"), 0);
    const FontMetrics m = painter.font_metrics(font);
    EXPECT_FLOAT_EQ(m.ascender + m.descender, 16);
    // "aa bb" is 5 characters or 40 px and fits into 45, while the third word would need 64. The
    // two lines at 1.5 times 16 px give the height of 48 below.
    EXPECT_EQ(painter.measure_text_box(font, "aa bb cc", 45, 0, 0).width, 40) << "wraps after two words";
    EXPECT_EQ(painter.measure_text_box(font, "aa bb cc", 45, 1.5f, 0).height, 48);
    EXPECT_TRUE(painter.calls.empty()) << "queries are not logged by default";
}

} // namespace
} // namespace orvaneui
