// Local paths of inline SVG shapes: path data, arcs, points, ellipses and
// rounded rectangles; the transform attribute; device mapping.
#include "paint/svg_geometry.hpp"

#include "css/text/leading_number.hpp"
#include "css/text/number_list.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace orvaneui::detail {

namespace {

// Turns SVG shape attributes into a flat list of drawing commands with a bounding box, and
// transform text into a matrix. For path data, parse_svg_path_data picks the command letter and
// run_command reads its numbers through a PathDataReader, while PathDataState carries the current
// point and last controls from one command to the next. Quadratics and arcs are turned into
// cubics, so an SvgPath holds nothing but moves, lines, cubics and closes. Point lists, ellipses
// and rounded rectangles append to an SvgPath directly. transform_svg_path then maps a command
// list through a matrix into a second list.
constexpr double kKappa = 0.5522847498307936;          // cubic handle of a quarter circle
// The same handle measured from the corner instead of from the end of the curve: for a radius of
// 10 it is 4.48, which is 10 - 5.52.
constexpr double kCornerHandle = 0.44771525016920644; // 1 - kKappa

bool is_svg_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// --- path data ---------------------------------------------------------------------------

struct PathDataReader {
    std::string_view text;
    // The one cursor over the text. The parse loop advances it past command letters, and the
    // readers below advance it past numbers and flags.
    std::size_t pos = 0;

    // Takes any run of blanks and commas, so "1,,2" reads as two numbers.
    void skip_separators() {
        while (pos < text.size() && (is_svg_ws(text[pos]) || text[pos] == ',')) ++pos;
    }
    bool number(double& out) {
        skip_separators();
        return read_svg_number(text, pos, out);
    }
    // A failure part way leaves the earlier numbers written and consumed. That does no harm, as
    // run_command then fails and parsing ends.
    bool numbers(double* out, int count) {
        for (int i = 0; i < count; ++i) {
            if (!number(out[i])) return false;
        }
        return true;
    }
    // Reads exactly one character, because flags may be written without separators: in "0110 5"
    // the flags are 0 and 1, and the end point is (10, 5). A number reader would swallow "0110"
    // whole.
    bool flag(bool& out) {
        skip_separators();
        if (pos >= text.size() || (text[pos] != '0' && text[pos] != '1')) return false;
        out = text[pos++] == '1';
        return true;
    }
};

// How many numbers one run of the command takes. A negative result marks a letter that is no path
// command, which ends the parse.
int argument_count(char command) {
    switch (lower_ascii(command)) {
    case 'm':
    case 'l':
    case 't': return 2;
    case 'h':
    case 'v': return 1;
    case 'c': return 6;
    case 's':
    case 'q': return 4;
    case 'a': return 7;
    case 'z': return 0;
    default: return -1;
    }
}

// All points here are absolute, also after relative commands. The two control points mean
// something only while `previous` names a command of their kind.
struct PathDataState {
    double px = 0, py = 0;           // current point
    double sx = 0, sy = 0;           // subpath start
    double cubic_x = 0, cubic_y = 0; // second control of the last cubic
    double quad_x = 0, quad_y = 0;   // control of the last quadratic
    // The command last run, in its own case, so that a bare number can repeat it; 0 before the
    // first one.
    char previous = 0;
};

// Raises a quadratic to the same curve as a cubic by placing each control two thirds of the way
// from an end to the quadratic's control. From (0, 0) by (3, 6) to (6, 0) the controls are (2, 4)
// and (4, 4). It reads the current point as the start, so the caller must move that point
// afterwards. The control is stored for a following t.
void quadratic_as_cubic(SvgPath& path, PathDataState& s, double qx, double qy, double x, double y) {
    path.cubic_to(s.px + 2.0 / 3.0 * (qx - s.px), s.py + 2.0 / 3.0 * (qy - s.py), x + 2.0 / 3.0 * (qx - x),
                  y + 2.0 / 3.0 * (qy - y), x, y);
    s.quad_x = qx;
    s.quad_y = qy;
}

bool all_finite(const double* v, int count) {
    return std::all_of(v, v + count, [](double x) { return std::isfinite(x); });
}

// Runs one command whose arguments are read; false when an arc flag is bad or
// a point the command ends at or bends by is beyond the double range (relative
// numbers add up): the current point stays finite, or the next command's
// points would be infinities subtracted.
bool run_command(char command, PathDataReader& reader, SvgPath& path, PathDataState& s) {
    const bool relative = command >= 'a' && command <= 'z';
    // Taken once per command, so all points of a relative curve count from where the command
    // started, not from each other.
    const double ox = relative ? s.px : 0, oy = relative ? s.py : 0;
    const char c = lower_ascii(command);
    double v[6] = {};
    if (c == 'a') {
        double radii_angle[3];
        bool large = false, sweep = false;
        double end[2];
        if (!reader.numbers(radii_angle, 3) || !reader.flag(large) || !reader.flag(sweep) || !reader.numbers(end, 2)) {
            return false;
        }
        const double x = ox + end[0], y = oy + end[1];
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        // The arc starts at the current point, which therefore may move only after this call.
        svg_arc_to_cubics(path, large, sweep, s.px, s.py, radii_angle[0], radii_angle[1], radii_angle[2], x, y);
        s.px = x;
        s.py = y;
        return true;
    }
    const int count = argument_count(command);
    if (!reader.numbers(v, count)) return false;
    // Numbers as absolute coordinates: x at even places, y at odd; a lone
    // number is an x for h and a y for v.
    for (int i = 0; i < count; ++i) v[i] += (c == 'v' || (c != 'h' && i % 2 == 1)) ? oy : ox;
    if (!all_finite(v, count)) return false;
    // s and t bend by the reflection of the last control, when the last
    // command had one; else by the current point.
    const char p = lower_ascii(s.previous);
    const bool reflect = (c == 's' && (p == 'c' || p == 's')) || (c == 't' && (p == 'q' || p == 't'));
    const double last_x = c == 's' ? s.cubic_x : s.quad_x, last_y = c == 's' ? s.cubic_y : s.quad_y;
    // With the current point at (10, 10) and the last control at (8, 6), the bend is (12, 14), so
    // the curve goes on without a kink. Commands other than s and t compute it too but do not use
    // it.
    const double bend[2] = {reflect ? 2 * s.px - last_x : s.px, reflect ? 2 * s.py - last_y : s.py};
    if (!all_finite(bend, 2)) return false;
    switch (c) {
    case 'm':
        // A move also sets the subpath start, the point a later z returns to.
        s.px = s.sx = v[0];
        s.py = s.sy = v[1];
        path.move_to(s.px, s.py);
        break;
    case 'l':
        s.px = v[0];
        s.py = v[1];
        path.line_to(s.px, s.py);
        break;
    case 'h':
        s.px = v[0];
        path.line_to(s.px, s.py);
        break;
    case 'v':
        s.py = v[0];
        path.line_to(s.px, s.py);
        break;
    case 'c':
        // The second control is kept in absolute form for an s that may follow.
        s.cubic_x = v[2];
        s.cubic_y = v[3];
        path.cubic_to(v[0], v[1], v[2], v[3], v[4], v[5]);
        s.px = v[4];
        s.py = v[5];
        break;
    case 's':
        s.cubic_x = v[0];
        s.cubic_y = v[1];
        path.cubic_to(bend[0], bend[1], v[0], v[1], v[2], v[3]);
        s.px = v[2];
        s.py = v[3];
        break;
    case 'q':
        quadratic_as_cubic(path, s, v[0], v[1], v[2], v[3]);
        s.px = v[2];
        s.py = v[3];
        break;
    case 't':
        // The reflected control is stored as the new last control, so a chain of t commands keeps
        // reflecting from one to the next.
        quadratic_as_cubic(path, s, bend[0], bend[1], v[0], v[1]);
        s.px = v[0];
        s.py = v[1];
        break;
    default: break;
    }
    return true;
}

} // namespace

// --- matrices and paths ----------------------------------------------------------------------

SvgMatrix svg_multiply(const SvgMatrix& m, const SvgMatrix& t) {
    return SvgMatrix{m.a * t.a + m.c * t.b,       m.b * t.a + m.d * t.b,       m.a * t.c + m.c * t.d,
                     m.b * t.c + m.d * t.d,       m.a * t.e + m.c * t.f + m.e, m.b * t.e + m.d * t.f + m.f};
}

// The bounds grow in double, before the coordinates are narrowed to float. Curves widen them by
// their control points as well, so the box encloses the curve but may be larger than it.
void SvgPath::widen(double x, double y) {
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x);
    max_y = std::max(max_y, y);
}

void SvgPath::move_to(double x, double y) {
    // The leading float is the command code: 0 move, 1 line, 2 cubic, 3 close. transform_svg_path
    // tells commands from coordinates by these same codes, so both must change together.
    commands.insert(commands.end(), {0.0f, svg_float(x), svg_float(y)});
    widen(x, y);
}

void SvgPath::line_to(double x, double y) {
    commands.insert(commands.end(), {1.0f, svg_float(x), svg_float(y)});
    widen(x, y);
}

void SvgPath::cubic_to(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    commands.insert(commands.end(),
                    {2.0f, svg_float(c1x), svg_float(c1y), svg_float(c2x), svg_float(c2y), svg_float(x), svg_float(y)});
    widen(c1x, c1y);
    widen(c2x, c2y);
    widen(x, y);
}

void SvgPath::close() { commands.push_back(3.0f); }

void SvgPath::clear() {
    commands.clear();
    // Inverted infinities make the first point set both the minimum and the maximum. Zeros would
    // pull the origin into every box.
    min_x = min_y = std::numeric_limits<double>::infinity();
    max_x = max_y = -std::numeric_limits<double>::infinity();
}

// On failure neither `pos` nor `value` is changed. A reading that consumes nothing or is not
// finite counts as a failure.
bool read_svg_number(std::string_view text, std::size_t& pos, double& value) {
    if (pos >= text.size()) return false;
    std::size_t consumed = 0;
    double v = 0;
    if (!read_leading_number(text.substr(pos), v, consumed) || consumed == 0 || !std::isfinite(v)) return false;
    pos += consumed;
    value = v;
    return true;
}

// Appends to `path` without clearing it. Parsing stops at the first error and keeps what came
// before: "M0 0 L10 10 L5" leaves the move and one line and returns true. The result is false only
// if no command completed.
bool parse_svg_path_data(std::string_view data, SvgPath& path) {
    PathDataReader reader{data};
    PathDataState state;
    bool completed = false;
    while (true) {
        reader.skip_separators();
        if (reader.pos >= data.size()) break;
        const char next = data[reader.pos];
        char command = 0;
        if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
            command = next;
            if (argument_count(command) < 0) break;
            ++reader.pos;
        } else {
            // A number repeats the previous command; after a move it goes on as a line.
            const char p = state.previous;
            // A number has nothing to repeat at the very start or after a close, so the parse ends
            // there.
            if (p == 0 || p == 'z' || p == 'Z') break;
            // "M0 0 10 10 20 0" runs as M, L, L. The case is kept, so points after m stay
            // relative.
            command = p == 'M' ? 'L' : p == 'm' ? 'l' : p;
        }
        if (command == 'z' || command == 'Z') {
            path.close();
            // Closing returns the current point to the subpath start, from which a following
            // relative command counts.
            state.px = state.sx;
            state.py = state.sy;
        } else if (!run_command(command, reader, path, state)) {
            break;
        }
        // Stores the command that actually ran, so after an implied line the previous command is
        // the line and not the move.
        state.previous = command;
        completed = true;
    }
    return completed;
}

// Finds the ellipse's centre and the angles of both ends, then emits one cubic per quarter turn or
// less. For (0, 0) to (10, 10) with radii 10, large_arc off and sweep on, q is 1, the centre (0,
// 10), the start angle -90 degrees and delta 90, which makes one cubic.
void svg_arc_to_cubics(SvgPath& path, bool large_arc, bool sweep, double x1, double y1, double rx, double ry,
                       double angle_degrees, double x2, double y2) {
    // A radius near zero, or two ends in the same place, would lead to divisions by zero below, so
    // the arc becomes a line.
    if (std::fabs(rx) < 1e-9 || std::fabs(ry) < 1e-9 ||
        (std::fabs(x1 - x2) < 1e-12 && std::fabs(y1 - y2) < 1e-12)) {
        path.line_to(x2, y2);
        return;
    }
    const double phi = angle_degrees * std::numbers::pi / 180.0;
    const double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
    const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    // Half the chord, turned into the ellipse's own axes. Seen from the chord's midpoint, the
    // start is at (x1p, y1p) and the end at its negative.
    const double x1p = cos_phi * dx + sin_phi * dy;
    const double y1p = -sin_phi * dx + cos_phi * dy;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
    // Above 1 the radii are too small to span the chord, and both grow by the same factor until
    // they just do. From (0, 0) to (20, 0) with radii 5, lambda is 4 and the radii become 10.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double denominator = rx2 * y1p * y1p + ry2 * x1p * x1p;
    // After scaling, the numerator is about zero and rounding can push it below, where the root
    // would be NaN; hence the floor at 0.
    double q = std::sqrt(std::max(0.0, (rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p) / denominator));
    // Two ellipses pass through both ends, and the sign picks the centre that fits the two flags.
    if (large_arc == sweep) q = -q;
    const double cxp = q * rx * y1p / ry, cyp = -q * ry * x1p / rx;
    const double cx = cos_phi * cxp - sin_phi * cyp + (x1 + x2) / 2;
    const double cy = sin_phi * cxp + cos_phi * cyp + (y1 + y2) / 2;
    const double theta1 = std::atan2((y1p - cyp) / ry, (x1p - cxp) / rx);
    double delta = std::atan2((-y1p - cyp) / ry, (-x1p - cxp) / rx) - theta1;
    // The difference of two angles may point the wrong way round. A full turn corrects it: -90
    // degrees with sweep on becomes 270.
    if (sweep && delta < 0) delta += 2 * std::numbers::pi;
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    // Coordinates near the double range overflow the squares above.
    if (!std::isfinite(delta) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx * ry)) {
        path.line_to(x2, y2);
        return;
    }

    // A cubic follows at most a quarter turn closely, so 270 degrees takes three segments. The
    // minimum of 1 keeps the step below from dividing by zero.
    const int segments = std::max(1, int(std::ceil(std::fabs(delta) / (std::numbers::pi / 2))));
    const double step = delta / segments;
    // Handle length as a multiple of the tangent, about 0.5523 for a quarter turn. It takes the
    // sign of the step, so the handles also point the right way when the angle decreases.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double t, double& x, double& y) {
        x = cx + cos_phi * rx * std::cos(t) - sin_phi * ry * std::sin(t);
        y = cy + sin_phi * rx * std::cos(t) + cos_phi * ry * std::sin(t);
    };
    // The derivative of `point` by the angle; the two must stay in step, or the handles leave the
    // curve's direction.
    auto tangent = [&](double t, double& x, double& y) {
        x = -cos_phi * rx * std::sin(t) - sin_phi * ry * std::cos(t);
        y = -sin_phi * rx * std::sin(t) + cos_phi * ry * std::cos(t);
    };
    double theta = theta1;
    for (int i = 0; i < segments; ++i) {
        double ax, ay, atx, aty, bx, by, btx, bty;
        point(theta, ax, ay);
        tangent(theta, atx, aty);
        point(theta + step, bx, by);
        tangent(theta + step, btx, bty);
        path.cubic_to(ax + k * atx, ay + k * aty, bx - k * btx, by - k * bty, bx, by);
        theta += step;
    }
}

// Needs at least two points. All checks come before the first append, so a refused list leaves the
// path as it was.
bool parse_svg_points(std::string_view points, bool closed, SvgPath& path) {
    std::vector<double> v;
    if (!parse_number_list(points, v) || v.size() < 4) return false;
    // The list reader takes "nan" and "inf" as numbers; a point list holds
    // none, and the path's bounds could not hold such a point.
    if (!std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); })) return false;
    path.move_to(v[0], v[1]);
    // An odd number left at the end is ignored: "0 0 10 0 5" gives one line to (10, 0).
    for (std::size_t i = 2; i + 1 < v.size(); i += 2) path.line_to(v[i], v[i + 1]);
    if (closed) path.close();
    return true;
}

// Four quarter curves, from the rightmost point by way of larger y back to the start. The radii
// are used as given, with no check here.
void append_svg_ellipse(SvgPath& path, double cx, double cy, double rx, double ry) {
    const double kx = kKappa * rx, ky = kKappa * ry;
    path.move_to(cx + rx, cy);
    path.cubic_to(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    path.cubic_to(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    path.cubic_to(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    path.cubic_to(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    path.close();
}

void append_svg_rounded_rect(SvgPath& path, double x, double y, double w, double h, double rx, double ry) {
    if (w <= 0 || h <= 0) return;
    // Each axis is limited by its own side, so a corner can turn elliptical: radii of 15 on a 20
    // by 100 box become 10 and 15.
    rx = std::min(std::max(rx, 0.0), w / 2);
    ry = std::min(std::max(ry, 0.0), h / 2);
    // A corner needs both radii; with either at zero the rectangle is drawn sharp.
    if (rx == 0 || ry == 0) {
        path.move_to(x, y);
        path.line_to(x + w, y);
        path.line_to(x + w, y + h);
        path.line_to(x, y + h);
        path.close();
        return;
    }
    // These distances count from the corner itself, which is why the controls below are written as
    // x + w - hx and y + hy.
    const double hx = kCornerHandle * rx, hy = kCornerHandle * ry;
    path.move_to(x + rx, y);
    path.line_to(x + w - rx, y);
    path.cubic_to(x + w - hx, y, x + w, y + hy, x + w, y + ry);
    path.line_to(x + w, y + h - ry);
    path.cubic_to(x + w, y + h - hy, x + w - hx, y + h, x + w - rx, y + h);
    path.line_to(x + rx, y + h);
    path.cubic_to(x + hx, y + h, x, y + h - hy, x, y + h - ry);
    path.line_to(x, y + ry);
    path.cubic_to(x, y + hy, x + hx, y, x + rx, y);
    path.close();
}

// --- transform attribute -------------------------------------------------------------------

SvgMatrix parse_svg_transform(std::string_view text) {
    SvgMatrix m;
    std::size_t pos = 0;
    std::vector<double> n;
    while (true) {
        while (pos < text.size() && (is_svg_ws(text[pos]) || text[pos] == ',')) ++pos;
        const std::size_t open = text.find('(', pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find(')', open);
        if (close == std::string_view::npos) break;
        std::string_view raw = text.substr(pos, open - pos);
        while (!raw.empty() && is_svg_ws(raw.back())) raw.remove_suffix(1);
        std::string name(raw);
        for (char& c : name) c = lower_ascii(c);
        n.clear();
        parse_number_list(text.substr(open + 1, close - open - 1), n);
        // Moved on before the name is looked at, so that the `continue` below goes to the next
        // function and cannot loop on the same one.
        pos = close + 1;

        SvgMatrix t;
        if (name == "translate" && !n.empty()) {
            t.e = n[0];
            // One number moves along x only, whereas a single scale factor below serves both axes.
            t.f = n.size() >= 2 ? n[1] : 0;
        } else if (name == "scale" && !n.empty()) {
            t.a = n[0];
            t.d = n.size() >= 2 ? n[1] : n[0];
        } else if (name == "rotate" && !n.empty()) {
            const double r = n[0] * std::numbers::pi / 180.0;
            const SvgMatrix rotation{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
            t = rotation;
            if (n.size() >= 3) {
                // Rotates about a given point: move it to the origin, rotate, move back. For
                // "rotate(90 10 0)" the point (20, 0) goes to (10, 0), (0, 10) and finally (10,
                // 10).
                t = svg_multiply(svg_multiply(SvgMatrix{1, 0, 0, 1, n[1], n[2]}, rotation),
                                 SvgMatrix{1, 0, 0, 1, -n[1], -n[2]});
            }
        } else if (name == "matrix" && n.size() >= 6) {
            t = SvgMatrix{n[0], n[1], n[2], n[3], n[4], n[5]};
        } else {
            // An unhandled name or too few numbers skips this function alone: "matrix(1 0)
            // scale(2)" still scales.
            continue;
        }
        // Multiplying on the right makes the function written last act on a point first, so
        // "translate(10) scale(2)" takes x = 3 to 16.
        m = svg_multiply(m, t);
    }
    return m;
}

// Rewrites the coordinates and copies the codes, so `out` has the same layout and length as
// `local`. It sees only the command list; the bounds of an SvgPath stay in local coordinates.
void transform_svg_path(const std::vector<float>& local, const SvgMatrix& m, std::vector<float>& out) {
    out.resize(local.size());
    std::size_t i = 0;
    while (i < local.size()) {
        const float code = local[i];
        out[i] = code;
        // The code decides how many pairs follow. A wrong count here would make the next
        // coordinate be read as a code.
        const std::size_t points = code == 2.0f ? 3 : code == 3.0f ? 0 : 1;
        ++i;
        // The bound on i keeps a list that ends inside a command from being read past its end.
        for (std::size_t p = 0; p < points && i + 1 < local.size(); ++p, i += 2) {
            const double x = local[i], y = local[i + 1];
            out[i] = svg_float(m.a * x + m.c * y + m.e);
            out[i + 1] = svg_float(m.b * x + m.d * y + m.f);
        }
    }
}

} // namespace orvaneui::detail
