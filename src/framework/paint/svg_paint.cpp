// Inline SVG painting: root viewBox mapping, gradient collection, the
// element walk with inherited paint state, paints, and the per-document cache
// of local shape paths.
#include "paint/svg_paint.hpp"
#include "paint/drawing_state.hpp"

#include "core/hash.hpp"
#include "css/compute/raw_css_color.hpp"
#include "css/compute/resolved_style.hpp"
#include "css/text/leading_number.hpp"
#include "css/text/named_colors.hpp"
#include "css/text/number_list.hpp"
#include "document/block.hpp"
#include "document/document_impl.hpp"
#include "document/dom_walk.hpp"
#include "paint/svg_geometry.hpp"

#include <lexbor/tag/const.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

namespace {

// More cached shapes than this empties the cache (removed elements leave
// their entries behind until then).
constexpr std::size_t kMaxCachedShapes = 20000;

// --- small readers -----------------------------------------------------------------------------

bool is_svg_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Narrows the view without copying, so the result still points into the caller's text. Text made
// of whitespace alone comes back empty.
std::string_view trim_svg_ws(std::string_view s) {
    while (!s.empty() && is_svg_ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_svg_ws(s.back())) s.remove_suffix(1);
    return s;
}

// Folds only the ASCII letters A to Z; other bytes must match exactly. The length test comes first
// because the loop indexes both views with one counter.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Returns a view into the DOM's own storage, valid only as long as the attribute stays unchanged.
// Absent and empty attributes both give an empty view, so callers treat the two alike.
std::string_view attr(lxb_dom_element_t* element, std::string_view name) {
    std::size_t len = 0;
    const lxb_char_t* value = lxb_dom_element_get_attribute(
        element, reinterpret_cast<const lxb_char_t*>(name.data()), name.size(), &len);
    return value != nullptr ? std::string_view(reinterpret_cast<const char*>(value), len) : std::string_view();
}

// Lower-cased qualified name (SVG keeps camel case: linearGradient).
std::string lower_name(lxb_dom_element_t* element) {
    std::size_t len = 0;
    const lxb_char_t* name = lxb_dom_element_qualified_name(element, &len);
    // A null name is given length 0 and becomes an empty string, which matches none of the element
    // names tested below.
    std::string out(reinterpret_cast<const char*>(name), name != nullptr ? len : 0);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

// Null for text, comments and other nodes that are not elements, which lets the child loops skip
// them with one test.
lxb_dom_element_t* as_element(lxb_dom_node_t* node) {
    return is_element_node(node) ? lxb_dom_interface_element(node) : nullptr;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// --- gradients ------------------------------------------------------------------------------

struct SvgStop {
    double offset = 0;
    std::string_view color; // "black" when absent or empty
    double opacity = 1;
};

// Holds both kinds of gradient: x1 to y2 serve the linear one, cx, cy and r the radial one. Unless
// user_space is set, these numbers are fractions of the painted shape's bounding box, so the
// defaults run from its left edge to its right edge or spread from its centre.
struct SvgGradient {
    bool radial = false;
    bool user_space = false;
    double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    double cx = 0.5, cy = 0.5, r = 0.5;
    std::vector<SvgStop> stops;
};

// Ids and colours are views into the DOM, which does not change while painting.
using GradientTable = std::unordered_map<std::string_view, SvgGradient>;

// Stores one gradient under its id. An id already in the table is left alone, and a gradient
// without stops is not stored, so it does not claim its id and a later element with the same id
// can still supply it.
void read_gradient(lxb_dom_element_t* element, bool radial, GradientTable& table) {
    const std::string_view id = attr(element, "id");
    if (id.empty() || table.count(id) != 0) return;
    SvgGradient g;
    g.radial = radial;
    // The comparison is exact; an absent attribute or any other value means fractions of the
    // bounding box.
    g.user_space = attr(element, "gradientUnits") == "userSpaceOnUse";
    if (radial) {
        g.cx = svg_number_attr(element, "cx", 0.5);
        g.cy = svg_number_attr(element, "cy", 0.5);
        g.r = svg_number_attr(element, "r", 0.5);
    } else {
        g.x1 = svg_number_attr(element, "x1", 0);
        g.y1 = svg_number_attr(element, "y1", 0);
        g.x2 = svg_number_attr(element, "x2", 1);
        g.y2 = svg_number_attr(element, "y2", 0);
    }
    // Only direct children count as stops; a stop wrapped in another element is not found.
    for (lxb_dom_node_t* n = lxb_dom_interface_node(element)->first_child; n != nullptr; n = n->next) {
        lxb_dom_element_t* stop = as_element(n);
        if (stop == nullptr || lower_name(stop) != "stop") continue;
        SvgStop s;
        // Percentages arrive already divided by 100, so "50%" and "0.5" are the same offset, and
        // "150%" becomes 1.5 and is clamped to 1.
        s.offset = clamp01(svg_number_attr(stop, "offset", 0));
        s.color = attr(stop, "stop-color");
        // A literal lives for the whole program, so the view stays valid just as the views into
        // the DOM do during painting.
        if (s.color.empty()) s.color = "black";
        s.opacity = clamp01(svg_number_attr(stop, "stop-opacity", 1));
        g.stops.push_back(s);
    }
    if (!g.stops.empty()) table.emplace(id, std::move(g));
}

// Gradients anywhere below the svg, first definition of an id winning; the
// inside of a gradient is not searched further.
void collect_svg_gradients(lxb_dom_element_t* svg, GradientTable& table) {
    lxb_dom_node_t* root = lxb_dom_interface_node(svg);
    lxb_dom_node_t* node = root->first_child;
    while (node != nullptr) {
        if (lxb_dom_element_t* element = as_element(node)) {
            const std::string name = lower_name(element);
            const bool linear = name == "lineargradient", radial = name == "radialgradient";
            // A gradient element without an id cannot be referenced, so it is walked through like
            // an ordinary element.
            if ((linear || radial) && !attr(element, "id").empty()) {
                read_gradient(element, radial, table);
                while (node != root && node->next == nullptr) node = node->parent;
                // Continues after the gradient's whole subtree: the loop above climbs until a node
                // has a next sibling. Arriving at the root ends the walk, since following the
                // root's own sibling would leave this svg.
                node = node == root ? nullptr : node->next;
                continue;
            }
        }
        node = next_in_subtree(node, root);
    }
}

// --- paint state and context ----------------------------------------------------------------------

struct SvgPaintState {
    // The initial values hold for shapes whose ancestors set nothing: filled black, without a
    // stroke. Both members are views, so they may refer only to literals or to attribute text in
    // the DOM.
    std::string_view fill = "black";
    std::string_view stroke = "none";
    // Accumulates by multiplication down the tree, whereas fill_opacity and stroke_opacity are
    // replaced by the nearest element that sets them.
    double opacity = 1;
    double fill_opacity = 1;
    double stroke_opacity = 1;
    double stroke_width = 1;
    std::uint8_t cap = 0;  // LineCap
    std::uint8_t join = 0; // LineJoin
    // Maps the current element's user units straight to device coordinates; it already contains
    // the viewBox mapping and the transforms of all ancestors.
    SvgMatrix m;
};

// Everything one root svg needs while it is painted. The cache is a reference to the document's
// map and outlives this object; the gradients belong to this svg alone. The scratch path and
// device buffer are reused from shape to shape, so their contents last only until the next shape.
// Initialised by position, so the order of the members matters.
struct SvgContext {
    Painter& painter;
    ResolvedStyle style; // what colours resolve against
    GradientTable gradients;
    std::unordered_map<const lxb_dom_element_t*, DrawScratch::SvgGeometry>& cache;
    SvgPath scratch;
    std::vector<float> device;
};

// A local path with its bounding box, owned by the cache or the scratch path.
struct ShapeGeometry {
    // Borrowed, not owned. It stays valid until the cache entry is rebuilt, the cache is emptied
    // or the scratch path is used again, so a geometry must be consumed before the next shape is
    // looked up.
    const std::vector<float>* commands = nullptr;
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool box_valid = false;
};

// Starts from a copy of the parent's state and overrides what the element sets itself, leaving the
// parent's state untouched for the siblings that follow.
SvgPaintState apply_presentation(lxb_dom_element_t* e, const SvgPaintState& inherited) {
    SvgPaintState s = inherited;
    if (const std::string_view v = attr(e, "fill"); !v.empty()) s.fill = v;
    if (const std::string_view v = attr(e, "stroke"); !v.empty()) s.stroke = v;
    // A group at 0.5 holding a shape at 0.5 yields 0.25, which later scales the alpha of that
    // shape's paints.
    s.opacity *= clamp01(svg_number_attr(e, "opacity", 1));
    // The inherited value is passed as the fallback, so an absent or malformed attribute keeps
    // what the parent had.
    s.fill_opacity = clamp01(svg_number_attr(e, "fill-opacity", s.fill_opacity));
    s.stroke_opacity = clamp01(svg_number_attr(e, "stroke-opacity", s.stroke_opacity));
    s.stroke_width = svg_number_attr(e, "stroke-width", s.stroke_width);
    if (const std::string_view v = attr(e, "stroke-linecap"); !v.empty()) {
        // An unrecognised word selects 0 and does not keep the inherited cap. The numbers are cast
        // to LineCap when stroking and must stay in step with that enum; the join below works the
        // same way with LineJoin.
        s.cap = equals_ignoring_case(v, "round") ? 1 : equals_ignoring_case(v, "square") ? 2 : 0;
    }
    if (const std::string_view v = attr(e, "stroke-linejoin"); !v.empty()) {
        s.join = equals_ignoring_case(v, "round") ? 1 : equals_ignoring_case(v, "bevel") ? 2 : 0;
    }
    // The element's own transform is the inner matrix: points pass through it first and then
    // through the ancestors' mapping.
    if (const std::string_view v = attr(e, "transform"); !v.empty()) s.m = svg_multiply(s.m, parse_svg_transform(v));
    return s;
}

// --- paints -------------------------------------------------------------------------------------

bool parse_svg_color(const SvgContext& ctx, std::string_view text, std::uint32_t& out) {
    // The style's colour parser goes first because it can resolve values that depend on the
    // block's style; the table of names is consulted only when it declines.
    if (parse_generated_color(std::string(text), ctx.style, out)) return true;
    for (const NamedColor& named : kNamedColors) {
        if (equals_ignoring_case(named.name, text)) {
            // Colour words carry alpha in the low byte, so the 24-bit value moves up by eight bits
            // and is made opaque: 0xff0000 becomes 0xff0000ff.
            out = (named.rgb << 8) | 0xffu;
            return true;
        }
    }
    return false;
}

// Replaces the word's alpha instead of multiplying by it; `alpha` is on the 0 to 255 scale and
// must already include the word's own alpha and every opacity.
Color with_alpha(std::uint32_t word, double alpha) {
    Color c = color_from_style_word(word);
    c.a = std::uint8_t(std::clamp<long>(std::lround(alpha), 0, 255));
    return c;
}

// The mean length of the two unit axes after mapping, a single factor for lengths such as radii
// and stroke widths. Scales of 2 and 4 give 3; rotation and translation do not change it.
double matrix_scale(const SvgMatrix& m) {
    return (std::sqrt(m.a * m.a + m.b * m.b) + std::sqrt(m.c * m.c + m.d * m.d)) / 2;
}

// Turns a url(#id) reference into a paint in device coordinates. The caller has checked that the
// text starts with "url(", which is why four characters can be cut off. Anything after the closing
// parenthesis is ignored.
std::optional<PathPaint> gradient_paint(const SvgContext& ctx, std::string_view reference, double factor,
                                        const ShapeGeometry& shape, const SvgMatrix& m) {
    const std::size_t close = reference.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view inner = trim_svg_ws(reference.substr(4, close - 4));
    // At least two characters are required so that a lone quote is not taken for both the opening
    // and the closing one.
    if (inner.size() >= 2 && (inner.front() == '"' || inner.front() == '\'') && inner.back() == inner.front()) {
        inner = inner.substr(1, inner.size() - 2);
    }
    if (inner.empty() || inner.front() != '#') return std::nullopt;
    const auto found = ctx.gradients.find(inner.substr(1));
    // Without a valid box there is nothing to measure fractions against, so the shape gets no
    // gradient paint, just as with an unknown id.
    if (found == ctx.gradients.end() || !shape.box_valid) return std::nullopt;
    const SvgGradient& g = found->second;

    PathPaint paint;
    // Starts at zero because the count is also the index at which the loop writes the next stop.
    paint.stop_count = 0;
    for (const SvgStop& stop : g.stops) {
        if (paint.stop_count == PathPaint::kMaxStops) break;
        std::uint32_t word = 0;
        // A stop whose colour cannot be read is dropped without using a slot, so the stops kept
        // remain contiguous.
        if (!parse_svg_color(ctx, trim_svg_ws(stop.color), word)) continue;
        paint.stop_offsets[paint.stop_count] = float(stop.offset);
        // Alpha is the product of the colour's own alpha, the stop's opacity and the shape's
        // opacity: 255 * 0.5 * 0.5 is 63.75 and rounds to 64.
        paint.stop_colors[paint.stop_count] = with_alpha(word, double(word & 0xffu) * stop.opacity * factor);
        ++paint.stop_count;
    }
    if (paint.stop_count == 0) return std::nullopt;
    // One usable stop has nothing to blend with, so its colour fills the shape evenly.
    if (paint.stop_count == 1) {
        paint.kind = PathPaintKind::Solid;
        paint.stop_offsets[0] = 0;
        return paint;
    }
    const double w = shape.max_x - shape.min_x, h = shape.max_y - shape.min_y;
    // First places a gradient point in the shape's local units, as a fraction of the box unless
    // user space is set, then maps it with the same matrix as the path, so that gradient and
    // outline stay aligned.
    auto to_box = [&](double vx, double vy, float& ox, float& oy) {
        const double x = g.user_space ? vx : shape.min_x + vx * w;
        const double y = g.user_space ? vy : shape.min_y + vy * h;
        ox = svg_float(m.a * x + m.c * y + m.e);
        oy = svg_float(m.b * x + m.d * y + m.f);
    };
    if (g.radial) {
        paint.kind = PathPaintKind::Radial;
        to_box(g.cx, g.cy, paint.x0, paint.y0);
        // A fractional radius is measured against the box's diagonal divided by the square root of
        // 2. For a square that is its side; for a box of 10 by 70 it is 50, so r = 0.5 gives 25.
        const double r = g.user_space ? g.r : g.r * std::sqrt((w * w + h * h) / 2);
        paint.inner_radius = 0;
        // The lower bound of 0.1 device units keeps a zero or negative radius from reaching the
        // painter.
        paint.radius_x = svg_float(std::max(0.1, matrix_scale(m) * r));
        paint.radius_y = 0;
    } else {
        paint.kind = PathPaintKind::Linear;
        to_box(g.x1, g.y1, paint.x0, paint.y0);
        to_box(g.x2, g.y2, paint.x1, paint.y1);
    }
    return paint;
}

// Null for none, transparent, unknown references and colours that do not
// parse or end up fully transparent.
std::optional<PathPaint> resolve_svg_paint(const SvgContext& ctx, std::string_view text, double factor,
                                           const ShapeGeometry& shape, const SvgMatrix& m) {
    text = trim_svg_ws(text);
    if (text.empty() || equals_ignoring_case(text, "none") || equals_ignoring_case(text, "transparent")) {
        return std::nullopt;
    }
    if (text.starts_with("url(")) return gradient_paint(ctx, text, factor, shape, m);
    std::uint32_t word = 0;
    if (!parse_svg_color(ctx, text, word)) return std::nullopt;
    // The alpha is rounded before the test, so a colour too faint to reach 1 of 255 yields no
    // paint and the caller skips the drawing call.
    const long alpha = std::lround(double(word & 0xffu) * factor);
    if (alpha <= 0) return std::nullopt;
    PathPaint paint;
    // Only the first colour is set; kind and stop count keep PathPaint's defaults. The alpha
    // passed already contains the word's own alpha.
    paint.stop_colors[0] = with_alpha(word, double(alpha));
    return paint;
}

// --- shapes ---------------------------------------------------------------------------------------

// The local path of a shape other than line; false when it draws nothing.
bool build_shape(lxb_dom_element_t* e, const std::string& name, SvgPath& path) {
    // Malformed data still counts as a shape when at least one command was completed before the
    // error.
    if (name == "path") return parse_svg_path_data(attr(e, "d"), path);
    if (name == "circle") {
        const double r = svg_number_attr(e, "r", 0);
        if (r <= 0) return false;
        append_svg_ellipse(path, svg_number_attr(e, "cx", 0), svg_number_attr(e, "cy", 0), r, r);
        return true;
    }
    if (name == "ellipse") {
        const double rx = svg_number_attr(e, "rx", 0), ry = svg_number_attr(e, "ry", 0);
        if (rx <= 0 || ry <= 0) return false;
        append_svg_ellipse(path, svg_number_attr(e, "cx", 0), svg_number_attr(e, "cy", 0), rx, ry);
        return true;
    }
    if (name == "rect") {
        // -1 marks a radius as not given, and a negative attribute is treated the same way. A
        // single given radius serves for both axes: rx = 5 alone gives 5 and 5. With neither
        // given, both end up 0 and the corners are square.
        double rx = svg_number_attr(e, "rx", -1), ry = svg_number_attr(e, "ry", -1);
        if (rx >= 0 && ry < 0) ry = rx;
        if (ry >= 0 && rx < 0) rx = ry;
        append_svg_rounded_rect(path, svg_number_attr(e, "x", 0), svg_number_attr(e, "y", 0),
                                svg_number_attr(e, "width", 0), svg_number_attr(e, "height", 0), std::max(rx, 0.0),
                                std::max(ry, 0.0));
        // Nothing is appended for a width or height that is not positive, so an empty list means
        // there is no rectangle to draw. This relies on the path being cleared before the call.
        return !path.commands.empty();
    }
    if (name == "polyline" || name == "polygon") return parse_svg_points(attr(e, "points"), name == "polygon", path);
    return false;
}

// Names that go through the cache and build_shape; the two lists must agree, or a shape would
// never be drawn. A line is built directly in paint_shape.
bool is_shape(const std::string& name) {
    return name == "path" || name == "circle" || name == "ellipse" || name == "rect" || name == "polyline" ||
           name == "polygon";
}

// Fingerprints what determines the local path: the element name and the geometry attributes.
// Colours, opacities and transforms are left out because they do not alter that path, so changing
// them keeps the cached entry. Any attribute build_shape starts to read must be listed here too,
// or edits to it would leave the old path in use.
std::uint64_t shape_key(lxb_dom_element_t* e, const std::string& name) {
    static constexpr std::string_view kShapeAttrs[] = {"d",     "cx",     "cy", "r",  "rx", "ry", "x",     "y",
                                                       "width", "height", "x1", "y1", "x2", "y2", "points"};
    std::uint64_t key = fnv1a(name);
    // Multiplying before mixing in the next hash makes the position count, so exchanging the
    // values of cx and cy gives a different key.
    for (std::string_view a : kShapeAttrs) key = (key * kFnvPrime) ^ fnv1a(attr(e, a));
    return key;
}

// The shape's path from the cache while its attributes hash the same.
std::optional<ShapeGeometry> cached_shape(SvgContext& ctx, lxb_dom_element_t* e, const std::string& name) {
    // Must happen before the entry is taken below, since clearing destroys every entry and the
    // paths earlier geometries point to.
    if (ctx.cache.size() > kMaxCachedShapes) ctx.cache.clear();
    const std::uint64_t key = shape_key(e, name);
    DrawScratch::SvgGeometry& entry = ctx.cache[e];
    // A new entry has an empty path and is therefore built whatever its key holds. A shape that
    // draws nothing also stays empty and is tried again on each paint.
    if (entry.key != key || entry.path.empty()) {
        entry.key = key;
        ctx.scratch.clear();
        if (!build_shape(e, name, ctx.scratch) || ctx.scratch.commands.empty()) {
            entry.path.clear(); // an older shape must not live on under the new key
            return std::nullopt;
        }
        // Hands the commands over without copying; the scratch path receives the entry's old
        // buffer, which is cleared before the next build. The box fields are not part of the swap
        // and can still be read from the scratch path.
        entry.path.swap(ctx.scratch.commands);
        entry.min_x = ctx.scratch.min_x;
        entry.min_y = ctx.scratch.min_y;
        entry.max_x = ctx.scratch.max_x;
        entry.max_y = ctx.scratch.max_y;
        entry.box_valid = ctx.scratch.box_valid();
    }
    return ShapeGeometry{&entry.path, entry.min_x, entry.min_y, entry.max_x, entry.max_y, entry.box_valid};
}

// Finds the local path, then fills and strokes it. The stroke comes second so that it lies over
// the fill. An element that is not a supported shape leaves `shape` empty and draws nothing.
void paint_shape(SvgContext& ctx, lxb_dom_element_t* e, const std::string& name, const SvgPaintState& s) {
    std::optional<ShapeGeometry> shape;
    if (name == "line") {
        // A line has just two points, so it is rebuilt each time in the scratch path and takes no
        // place in the cache.
        ctx.scratch.clear();
        ctx.scratch.move_to(svg_number_attr(e, "x1", 0), svg_number_attr(e, "y1", 0));
        ctx.scratch.line_to(svg_number_attr(e, "x2", 0), svg_number_attr(e, "y2", 0));
        shape = ShapeGeometry{&ctx.scratch.commands, ctx.scratch.min_x, ctx.scratch.min_y, ctx.scratch.max_x,
                              ctx.scratch.max_y, ctx.scratch.box_valid()};
    } else if (is_shape(name)) {
        shape = cached_shape(ctx, e, name);
    }
    if (!shape) return;
    bool mapped = false;
    // Maps the path on first use and at most once, so fill and stroke share the result and a shape
    // with neither paint costs no mapping.
    auto device = [&]() -> const std::vector<float>& {
        if (!mapped) transform_svg_path(*shape->commands, s.m, ctx.device);
        mapped = true;
        return ctx.device;
    };
    // Lines and polylines are only stroked, even though their inherited fill is black by default.
    if (name != "line" && name != "polyline") {
        if (const auto paint = resolve_svg_paint(ctx, s.fill, s.opacity * s.fill_opacity, *shape, s.m)) {
            const std::vector<float>& path = device();
            ctx.painter.fill_path(path.data(), path.size(), *paint);
        }
    }
    if (s.stroke_width > 0) {
        if (const auto paint = resolve_svg_paint(ctx, s.stroke, s.opacity * s.stroke_opacity, *shape, s.m)) {
            const std::vector<float>& path = device();
            // The width is scaled along with the drawing: at a scale of 2, a stroke of 1.5 becomes
            // 3 device units. Thinner results are raised to 0.1.
            const float width = svg_float(std::max(0.1, matrix_scale(s.m) * s.stroke_width));
            ctx.painter.stroke_path(path.data(), path.size(), *paint, LineCap(s.cap), LineJoin(s.join), width);
        }
    }
}

// Names are compared in lower case, as lower_name delivers them. The walk does not descend into
// these elements, so shapes inside them are not painted.
bool is_skipped_container(const std::string& name) {
    return name == "defs" || name == "lineargradient" || name == "radialgradient" || name == "clippath" ||
           name == "mask" || name == "symbol" || name == "title" || name == "desc";
}

// Children of the root svg in document order, depth first, each container
// passing its state on; iterative, so deep nesting cannot exhaust the stack.
void paint_svg_children(SvgContext& ctx, lxb_dom_element_t* svg, const SvgPaintState& root_state) {
    struct Level {
        // The sibling to visit next on this level; null once the level is finished, which returns
        // the walk to the parent's level.
        lxb_dom_node_t* next;
        SvgPaintState state;
    };
    std::vector<Level> levels{{lxb_dom_interface_node(svg)->first_child, root_state}};
    while (!levels.empty()) {
        lxb_dom_node_t* node = levels.back().next;
        if (node == nullptr) {
            levels.pop_back();
            continue;
        }
        // Advanced before anything is pushed, because afterwards back() would be the child's level
        // and this one would visit the same node again.
        levels.back().next = node->next;
        lxb_dom_element_t* e = as_element(node);
        if (e == nullptr) continue;
        const std::string name = lower_name(e);
        if (is_skipped_container(name)) continue;
        // Kept as a local copy because push_back may move the levels and invalidate references
        // into them.
        SvgPaintState state = apply_presentation(e, levels.back().state);
        if (name == "g" || name == "a" || name == "svg") {
            levels.push_back(Level{node->first_child, state});
            continue;
        }
        paint_shape(ctx, e, name, state);
    }
}

// Checked on every child of every painted block: the tag id first.
bool is_root_svg(lxb_dom_element_t* e) {
    // Comparing the integer id rejects nearly all elements cheaply; the name is looked up only for
    // those that pass.
    if (lxb_dom_interface_node(e)->local_name != LXB_TAG_SVG) return false;
    std::size_t len = 0;
    const lxb_char_t* name = lxb_dom_element_qualified_name(e, &len);
    // The exact comparison also excludes a prefixed or differently cased name that shares the tag
    // id.
    return name != nullptr && std::string_view(reinterpret_cast<const char*>(name), len) == "svg";
}

} // namespace

// Counts the entries in the document's map, including elements whose shape turned out to have
// nothing to draw. Lines never enter it.
std::size_t cached_svg_shapes(const DocumentImpl& doc) { return drawing_state(doc).svg_geometry.size(); }

double svg_number_attr(lxb_dom_element_t* element, std::string_view name, double fallback) {
    std::string_view text = attr(element, name);
    while (!text.empty() && is_svg_ws(text.front())) text.remove_prefix(1);
    if (text.empty()) return fallback;
    std::size_t pos = 0;
    double value = 0;
    if (!read_svg_number(text, pos, value)) return fallback;
    // Text after the number is ignored: "12px" reads as 12, while "50%" reads as 0.5.
    return pos < text.size() && text[pos] == '%' ? value / 100 : value;
}

void paint_direct_child_svgs(DocumentImpl& doc, const Block& block, const Rect& rect, const ComputedStyle& computed,
                             const AnimatedStyle& animated, Painter& painter, lxb_dom_element_t* element) {
    for (lxb_dom_node_t* n = lxb_dom_interface_node(element)->first_child; n != nullptr; n = n->next) {
        lxb_dom_element_t* svg = as_element(n);
        if (svg == nullptr || !is_root_svg(svg)) continue;

        double min_x = 0, min_y = 0;
        // An empty rectangle is treated as one unit wide or high here, so the fallback view has an
        // area and the divisions below are defined.
        double view_w = std::max(rect.w, 1), view_h = std::max(rect.h, 1);
        std::vector<double> box;
        const std::string_view view_box = attr(svg, "viewBox");
        // With fewer than four numbers the rectangle's own size stays in use; numbers after the
        // fourth are ignored.
        if (parse_number_list(view_box, box) && box.size() >= 4) {
            min_x = box[0];
            min_y = box[1];
            view_w = box[2];
            view_h = box[3];
        }
        // A viewBox without area would scale by infinity (or flip): not drawn.
        if (!(view_w > 0) || !(view_h > 0)) continue;
        // The axes scale independently, so the drawing is stretched to fit: a 24 by 24 view in a
        // 48 by 24 rectangle gets the scales 2 and 1.
        const double sx = rect.w / view_w, sy = rect.h / view_h;
        // Extremely small or large viewBox numbers can overflow the division; such an svg is
        // skipped before its matrix reaches any path.
        if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(min_x) || !std::isfinite(min_y)) continue;

        SvgContext ctx{painter, {}, {}, drawing_state(doc).svg_geometry, {}, {}};
        ctx.style.computed = computed;
        ctx.style.animated = animated;
        ctx.style.custom_properties = block.custom_props;
        // Collected before the walk so that a shape can use a gradient defined later in the same
        // svg.
        collect_svg_gradients(svg, ctx.gradients);
        SvgPaintState root;
        // Puts the viewBox's minimum corner on the rectangle's corner. With rect.x = 100, min_x =
        // 10 and a scale of 2 the offset is 80, so x = 10 maps to 20 + 80 = 100.
        root.m = SvgMatrix{sx, 0, 0, sy, rect.x - min_x * sx, rect.y - min_y * sy};
        paint_svg_children(ctx, svg, root);
    }
}

} // namespace orvaneui::detail
