// Geometry of inline SVG: local paths of the shapes (path data with arcs,
// points lists, ellipses, rounded rectangles), the transform attribute and the
// mapping of a local path into device coordinates. Paths use the painter's
// command list (0 move x y, 1 line x y, 2 cubic c1x c1y c2x c2y x y, 3 close).
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

// A coordinate as the painter's float, saturated: SVG numbers may exceed the
// float range, whose conversion would be undefined.
inline float svg_float(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return v > kMax ? float(kMax) : v < -kMax ? float(-kMax) : float(v);
}

// A*B: (x, y) maps to (a*x + c*y + e, b*x + d*y + f).
struct SvgMatrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// The matrix that applies `inner` first, then `outer`.
SvgMatrix svg_multiply(const SvgMatrix& outer, const SvgMatrix& inner);

// A shape's path in its own user units with the bounding box of every point
// appended (move and line points, both cubic controls and cubic ends).
struct SvgPath {
    std::vector<float> commands;
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = std::numeric_limits<double>::infinity();
    double max_x = -std::numeric_limits<double>::infinity();
    double max_y = -std::numeric_limits<double>::infinity();

    void move_to(double x, double y);
    void line_to(double x, double y);
    void cubic_to(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void close();
    bool box_valid() const { return min_x <= max_x && min_y <= max_y; }
    void clear();

private:
    void widen(double x, double y);
};

// Appends the commands of SVG path data; true when at least one command was
// completed. Parsing stops at an unknown letter, a missing or malformed number
// or arc flag, a number where no command can repeat (at the start, after Z) or
// a command whose points lie beyond the double range (relative numbers that
// add up); what was completed before stays.
bool parse_svg_path_data(std::string_view data, SvgPath& path);

// The elliptical arc from (x1, y1) to (x2, y2) as cubics of at most 90
// degrees each (a line when a radius is about 0, the ends meet or the
// numbers are too large to compute with). Radii too
// small to reach the end are scaled up until they do. The current point is
// assumed to be (x1, y1).
void svg_arc_to_cubics(SvgPath& path, bool large_arc, bool sweep, double x1, double y1, double rx, double ry,
                       double angle_degrees, double x2, double y2);

// A points attribute as a move and lines (closed for a polygon); false with
// nothing appended for fewer than two pairs or a number that is not finite.
// An odd last number is ignored.
bool parse_svg_points(std::string_view points, bool closed, SvgPath& path);

// Clockwise from (cx + rx, cy), four cubics, closed.
void append_svg_ellipse(SvgPath& path, double cx, double cy, double rx, double ry);
// Radii clamped to 0..w/2 and 0..h/2; nothing for w <= 0 or h <= 0.
void append_svg_rounded_rect(SvgPath& path, double x, double y, double w, double h, double rx, double ry);

// The transform attribute: translate, scale, rotate (with an optional centre)
// and matrix, applied left to right; unknown functions and those with too few
// numbers are skipped.
SvgMatrix parse_svg_transform(std::string_view text);

// Every point of the local path mapped through the matrix into `out`
// (replaced); command codes copied.
void transform_svg_path(const std::vector<float>& local, const SvgMatrix& m, std::vector<float>& out);

// A number with an optional sign, fraction and exponent at the start of the
// text (no whitespace skipped); false when none stands there or it is not
// finite.
bool read_svg_number(std::string_view text, std::size_t& pos, double& value);

} // namespace orvaneui::detail
