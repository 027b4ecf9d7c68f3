// The painter's shared pieces: the CSS gradient line, the multi-stop gradient
// base implementations and the rounded-rectangle path.
#include "paint/painter_defaults.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui {

// Draws gradients of many colour stops inside a rectangle with rounded corners. The two Painter
// members only forward to the detail functions, which draw nothing for an empty rectangle or stop
// list. One or two stops go to the painter's plain two-colour gradient. For three or more, a
// PathPaint is filled with the gradient's geometry and stops, a rounded-rectangle path is built as
// a flat list of floats, and both go to the painter's fill_path. Nothing is kept between calls,
// and everything is issued through the painter passed in.
void Painter::fill_linear_gradient_stops(const Rect& rect, std::span<const GradientStop> stops,
                                         float angle, float top_left, float top_right, float bottom_right,
                                         float bottom_left) {
    detail::fill_gradient_stops_default(*this, rect, stops, angle, top_left, top_right, bottom_right,
                                        bottom_left);
}

void Painter::fill_radial_gradient_stops(const Rect& rect, std::span<const GradientStop> stops,
                                         float top_left, float top_right, float bottom_right, float bottom_left,
                                         float center_x_percent, float center_y_percent, float radius_percent,
                                         float radius_x_percent, float radius_y_percent) {
    detail::fill_radial_gradient_stops_default(*this, rect, stops, top_left, top_right, bottom_right,
                                               bottom_left, center_x_percent, center_y_percent, radius_percent,
                                               radius_x_percent, radius_y_percent);
}

namespace detail {

namespace {

// pi/180 as the float the gradient line is specified with.
constexpr float kDegreesToRadians = 0.017453292f;
// 4/3 (sqrt 2 - 1): cubic control distance of a quarter circle.
constexpr float kKappa = 0.5522848f;

// Both defaults ask this before anything else, because the code after it takes the first and last
// stop without a check of its own.
bool stops_drawable(const Rect& rect, std::span<const GradientStop> stops) {
    return rect.w > 0 && rect.h > 0 && !stops.empty() && stops.data() != nullptr;
}

// Copies at most eight stops into the paint, positions clamped to 0..1.
void set_paint_stops(PathPaint& paint, std::span<const GradientStop> stops) {
    // Stops past the limit are dropped from the end of the list.
    const std::size_t n = std::min<std::size_t>(stops.size(), PathPaint::kMaxStops);
    paint.stop_count = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Each position is clamped by itself, so 1.2 becomes 1 and -0.1 becomes 0. The stops are
        // not sorted, and keep the order they came in.
        paint.stop_offsets[i] = std::clamp(stops[i].position, 0.0f, 1.0f);
        paint.stop_colors[i] = color_from_style_word(stops[i].color);
    }
}

void fill_rounded_rect_path(Painter& painter, const Rect& rect, const PathPaint& paint, float top_left,
                            float top_right, float bottom_right, float bottom_left) {
    std::vector<float> path;
    // Room for the longest path, with four round corners: a move (3 floats), four lines (12), four
    // cubics (28) and the close (1) make 44, so the vector allocates once.
    path.reserve(44);
    append_rounded_rect_path(path, static_cast<float>(rect.x), static_cast<float>(rect.y),
                             static_cast<float>(rect.w), static_cast<float>(rect.h), top_left, top_right,
                             bottom_right, bottom_left);
    painter.fill_path(path.data(), path.size(), paint);
}

// Verbs and coordinates share one float array, so a verb must be followed by exactly the points it
// takes, or whatever reads the path loses its place.
void push_verb(std::vector<float>& path, PathVerb verb) { path.push_back(static_cast<float>(verb)); }

void push_point(std::vector<float>& path, float x, float y) {
    path.push_back(x);
    path.push_back(y);
}

} // namespace

GradientLine css_gradient_line(float x, float y, float w, float h, float angle_degrees) {
    const float radians = angle_degrees * kDegreesToRadians;
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    const float cx = x + 0.5f * w;
    const float cy = y + 0.5f * h;
    // Half the line's length, chosen so that perpendiculars through its two ends touch the corners
    // of the box. For 200 by 100 at 90 degrees it is 100, half the width; at 45 degrees it is
    // 0.7071 * (100 + 50), about 106.
    const float half = 0.5f * w * std::fabs(s) + 0.5f * h * std::fabs(c);
    // With y growing downwards, angle 0 runs from bottom to top and 90 from left to right. In the
    // 45 degree case above the line starts 75 left of and 75 below the centre and ends 75 right of
    // and 75 above it.
    return GradientLine{cx - half * s, cy + half * c, cx + half * s, cy - half * c};
}

void fill_gradient_stops_default(Painter& painter, const Rect& rect, std::span<const GradientStop> stops,
                                 float angle, float top_left, float top_right, float bottom_right,
                                 float bottom_left) {
    if (!stops_drawable(rect, stops)) return;
    // A single stop is both the first and the last one, so it fills with one colour.
    if (stops.size() <= 2) {
        // Two colours need no positions: the plain gradient spans the line.
        painter.fill_linear_gradient(rect, color_from_style_word(stops.front().color),
                                     color_from_style_word(stops[stops.size() - 1].color), angle, top_left,
                                     top_right, bottom_right, bottom_left);
        return;
    }
    const GradientLine line = css_gradient_line(static_cast<float>(rect.x), static_cast<float>(rect.y),
                                                static_cast<float>(rect.w), static_cast<float>(rect.h), angle);
    PathPaint paint;
    paint.kind = PathPaintKind::Linear;
    paint.x0 = line.x0;
    paint.y0 = line.y0;
    paint.x1 = line.x1;
    paint.y1 = line.y1;
    set_paint_stops(paint, stops);
    fill_rounded_rect_path(painter, rect, paint, top_left, top_right, bottom_right, bottom_left);
}

void fill_radial_gradient_stops_default(Painter& painter, const Rect& rect, std::span<const GradientStop> stops,
                                        float top_left, float top_right, float bottom_right, float bottom_left,
                                        float center_x_percent, float center_y_percent, float radius_percent,
                                        float radius_x_percent, float radius_y_percent) {
    if (!stops_drawable(rect, stops)) return;
    if (stops.size() <= 2) {
        painter.fill_radial_gradient(rect, color_from_style_word(stops.front().color),
                                     color_from_style_word(stops.back().color), top_left, top_right,
                                     bottom_right, bottom_left, center_x_percent, center_y_percent,
                                     radius_percent);
        return;
    }
    const float x = static_cast<float>(rect.x);
    const float y = static_cast<float>(rect.y);
    const float w = static_cast<float>(rect.w);
    const float h = static_cast<float>(rect.h);
    // The centre is a percentage of the box: with x = 10, w = 200 and 25 percent it lies at 60.
    // Values outside 0..100 put it outside the box.
    const float cx = x + w * center_x_percent / 100.0f;
    const float cy = y + h * center_y_percent / 100.0f;
    float rx = 0;
    float ry = 0;
    // Explicit radii are percentages of their own side. If just one is positive it serves both
    // axes: 50 and 0 on a 200 by 100 box give rx = 100 and ry = 50.
    if (radius_x_percent > 0 || radius_y_percent > 0) {
        rx = (radius_x_percent > 0 ? radius_x_percent : radius_y_percent) / 100.0f * w;
        ry = (radius_y_percent > 0 ? radius_y_percent : radius_x_percent) / 100.0f * h;
    } else {
        // Without explicit radii the circle reaches the farthest corner. A centre at (50, 50) in a
        // 200 by 100 box at the origin gives dx = 150, dy = 50 and a radius of about 158.
        const float dx = std::max(cx - x, x + w - cx);
        const float dy = std::max(cy - y, y + h - cy);
        rx = ry = std::sqrt(dx * dx + dy * dy);
    }
    // The scale is held to 0.01..1, so a percentage of zero or less still leaves a small radius
    // instead of none.
    const float k = radius_percent < 1.0f ? 0.01f : std::min(radius_percent, 100.0f) / 100.0f;
    PathPaint paint;
    paint.kind = PathPaintKind::Radial;
    paint.x0 = cx;
    paint.y0 = cy;
    paint.inner_radius = 0;
    paint.radius_x = k * rx;
    // The y radius is set only when it differs from the x radius; 0 stands for a circle. The
    // farthest-corner case therefore leaves it at 0.
    paint.radius_y = k * ry != k * rx ? k * ry : 0.0f;
    set_paint_stops(paint, stops);
    fill_rounded_rect_path(painter, rect, paint, top_left, top_right, bottom_right, bottom_left);
}

void append_rounded_rect_path(std::vector<float>& path, float x, float y, float w, float h, float top_left,
                              float top_right, float bottom_right, float bottom_left) {
    // With no radius above half the shorter side, two corners on one side can at most meet, and
    // the line between them never runs backwards. A radius of 30 on a 100 by 40 box becomes 20.
    const float half = 0.5f * std::min(w, h);
    auto clamp_radius = [half](float r) { return std::max(0.0f, std::min(r, half)); };
    const float tl = clamp_radius(top_left);
    const float tr = clamp_radius(top_right);
    const float br = clamp_radius(bottom_right);
    const float bl = clamp_radius(bottom_left);
    const float k = kKappa;

    push_verb(path, PathVerb::MoveTo);
    push_point(path, x + tl, y);
    push_verb(path, PathVerb::LineTo);
    push_point(path, x + w - tr, y);
    // Each control point lies k * r from its end of the curve, along the edge there. For a right
    // edge at 100 and a radius of 10, the curve leaves the top at x = 90 with its control at
    // 95.52.
    if (tr > 0) {
        push_verb(path, PathVerb::CubicTo);
        push_point(path, x + w - tr + k * tr, y);
        push_point(path, x + w, y + tr - k * tr);
        push_point(path, x + w, y + tr);
    }
    push_verb(path, PathVerb::LineTo);
    push_point(path, x + w, y + h - br);
    if (br > 0) {
        push_verb(path, PathVerb::CubicTo);
        push_point(path, x + w, y + h - br + k * br);
        push_point(path, x + w - br + k * br, y + h);
        push_point(path, x + w - br, y + h);
    }
    push_verb(path, PathVerb::LineTo);
    push_point(path, x + bl, y + h);
    if (bl > 0) {
        push_verb(path, PathVerb::CubicTo);
        push_point(path, x + bl - k * bl, y + h);
        push_point(path, x, y + h - bl + k * bl);
        push_point(path, x, y + h - bl);
    }
    push_verb(path, PathVerb::LineTo);
    push_point(path, x, y + tl);
    // The last curve ends on the point the path began with. For a sharp corner the line before it
    // already ended there, so the close adds no visible edge.
    if (tl > 0) {
        push_verb(path, PathVerb::CubicTo);
        push_point(path, x, y + tl - k * tl);
        push_point(path, x + tl - k * tl, y);
        push_point(path, x + tl, y);
    }
    push_verb(path, PathVerb::Close);
}

} // namespace detail

} // namespace orvaneui
