// The glyphs the built-in controls draw over their boxes in the content
// phase: grip texture, select chevron, native check box, radio and switch
// marks, knob ring and cap, framework check mark, colour swatch, textarea
// resize grip and range track.
#include "core/tavrin_classes.hpp"
#include "paint/content_paint.hpp"

#include "css/compute/raw_css_color.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "css/compute/box_edges.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace orvaneui::detail {

namespace {

constexpr Color kWhite{255, 255, 255, 255};

Color color_of(std::uint32_t word) { return color_from_style_word(word); }

const Block& block_of(const BlockPaint& p) { return p.doc.blocks[std::size_t(p.block)]; }

// Callers must handle null: attribute reads then fall back to what the block captured, while the
// knob painters draw nothing.
lxb_dom_element_t* element_of(const DocumentImpl& doc, const Block& b) {
    return doc.styles.style_store.element_of(b.element);
}

bool attr_is(const Block& b, std::string_view name, std::string_view value) {
    const std::optional<std::string_view> v = block_attr_value(b, name);
    return v && *v == value;
}

// A number attribute as the element holds it now (live controls write the
// DOM before the blocks are rebuilt), else as the block captured it.
double attr_number(const DocumentImpl& doc, const Block& b, std::string_view name, double fallback) {
    if (lxb_dom_element_t* element = element_of(doc, b)) return elem_attr_num(element, name, fallback);
    return block_attr_double(b, name, fallback);
}

// --- grip texture ------------------------------------------------------------------------------

constexpr Color kGripPalette[4] = {{150, 155, 166, 255}, {109, 116, 132, 255}, {76, 82, 98, 255}, {45, 49, 61, 255}};
// Indexed [row][column]; each entry is an index into kGripPalette, where 0 is the lightest shade
// and 3 the darkest.
constexpr std::uint8_t kGripTile[4][5] = {{3, 1, 1, 2, 3}, {1, 0, 0, 1, 2}, {1, 1, 1, 1, 2}, {2, 2, 2, 2, 2}};

// --- check marks -------------------------------------------------------------------------------

// A tick in a 20-unit square scaled by s, round at its three points.
void paint_check_mark(Painter& painter, Color color, float x, float y, float s) {
    const float sw = std::max(1.0f, 3 * s);
    const float px[3] = {x + 6 * s, x + 9 * s, x + 15 * s};
    const float py[3] = {y + 10 * s, y + 13 * s, y + 7 * s};
    painter.draw_line(color, px[0], py[0], px[1], py[1], sw);
    painter.draw_line(color, px[1], py[1], px[2], py[2], sw);
    // Circles as wide as the stroke round off both ends and fill the notch where the two lines
    // meet.
    for (int i = 0; i < 3; ++i) painter.fill_circle(color, px[i], py[i], sw / 2);
}

// Only a drop-down select gets the chevron: one without `multiple` whose `size` is absent, empty
// or exactly "1". Other sizes are taken as list boxes.
void paint_select_chevron(const BlockPaint& p, const Block& b) {
    if (b.tag != "select" || block_has_attr(b, "multiple")) return;
    const std::optional<std::string_view> size = block_attr_value(b, "size");
    if (size && !size->empty() && *size != "1") return;
    const Rect& box = p.box;
    const float cy = float(box.y) + float(box.h) / 2;
    const bool framework = block_has_class(b, "form-select");
    // The centre is measured back from the right border edge. The two lines fall and rise 5 px
    // around the vertical middle, so they form a "v".
    const float cx = float(box.x + box.w) - (framework ? 20.5f : 9.75f);
    const float half = framework ? 4.0f : 3.75f;
    const float width = framework ? 1.25f : 1.35f;
    const Color color = framework ? Color{52, 58, 64, 255} : color_of(p.animated.color);
    p.painter.draw_line(color, cx - half, cy - 2.5f, cx, cy + 2.5f, width);
    p.painter.draw_line(color, cx, cy + 2.5f, cx + half, cy - 2.5f, width);
}

void paint_native_check(const BlockPaint& p, const Block& b) {
    if (b.tag != "input" || (b.control().input_type != "checkbox" && b.control().input_type != "radio")) return;
    const Rect& box = p.box;
    const float w = float(box.w), h = float(box.h), x = float(box.x), y = float(box.y);
    if (b.control().input_type == "checkbox" && b.control().role == "switch") {
        // The radius leaves a 2 px margin above and below the thumb. In a 40 x 20 box it is 8, and
        // the centre sits at x + 30 when checked and x + 10 when not.
        const float r = h / 2 - 2;
        if (b.checked) {
            p.painter.fill_circle(kWhite, x + w - r - 2, y + h / 2, r);
        } else {
            p.painter.fill_circle(Color{0, 0, 0, 64}, x + r + 2, y + h / 2, r);
        }
        return;
    }
    // Unlike a switch, which shows its thumb in both states, an unchecked box or radio has no
    // mark.
    if (!b.checked) return;
    if (b.control().input_type == "radio") {
        p.painter.fill_circle(kWhite, x + w / 2, y + h / 2, std::min(w, h) * 0.25f);
    } else {
        // The tick is scaled by the shorter side but anchored at the top left, so it is centred
        // only in a square box.
        paint_check_mark(p.painter, kWhite, x, y, std::min(w, h) / 20);
    }
}

// --- knobs -------------------------------------------------------------------------------------

constexpr double kDegrees = std::numbers::pi / 180.0;
// A move and up to three quarter-circle curves, with room to spare.
constexpr std::size_t kKnobPathFloats = 46;

bool is_knob(const Block& b) { return block_has_attr(b, "data-tvr-knob") || block_has_attr(b, "data-orv-knob"); }

// "var(--tvr-accent)" against the knob's style, else the flavour's default.
Color knob_accent(const Block& knob, const ComputedStyle& computed, const AnimatedStyle& animated) {
    ResolvedStyle style;
    style.computed = computed;
    style.animated = animated;
    style.custom_properties = knob.custom_props;
    std::uint32_t word = 0;
    if (parse_generated_color("var(--tvr-accent)", style, word)) return color_of(word);
    return block_has_attr(knob, "data-tvr-knob") ? Color{77, 159, 255, 255} : Color{13, 110, 253, 255};
}

struct KnobValue {
    double min = 0, max = 1, value = 0;
};

KnobValue knob_value(const DocumentImpl& doc, const Block& knob) {
    KnobValue v;
    v.min = attr_number(doc, knob, "data-min", 0.0);
    v.max = attr_number(doc, knob, "data-max", 1.0);
    // Without a `data-value` the knob rests at its minimum.
    v.value = attr_number(doc, knob, "data-value", v.min);
    return v;
}

// The knob's position 0 to 1; a value or bound that is not finite reads as 0.
double knob_fraction(const KnobValue& v) {
    const double t = normalized_control_value(v.value, v.min, v.max);
    // Besides giving a sensible position, this keeps NaN out of the arc code, where the sweep is
    // converted to an int segment count.
    return std::isfinite(t) ? t : 0.0;
}

// An arc of radius r around (cx, cy) from `start` over `sweep` degrees (y down,
// so positive sweeps run clockwise) as cubic segments of at most 90 degrees.
void append_arc(std::vector<float>& path, float cx, float cy, float r, double start, double sweep) {
    // The small subtraction stops rounding noise from adding a segment when the sweep is a
    // multiple of 90: 270 degrees gives 3, not 4. At least one segment is kept, so the step never
    // divides by zero.
    const int segments = std::max(1, int(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
    const double step = sweep / segments;
    // Distance of the control points from the curve's ends, along the tangents; for a 90 degree
    // step it is about 0.552 r. A negative sweep makes it negative, which turns the tangents
    // round, so the same formula serves both directions.
    const double k = 4.0 / 3.0 * std::tan(step * kDegrees / 4) * r;
    double a = start * kDegrees;
    path.insert(path.end(), {float(PathVerb::MoveTo), float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
    for (int i = 0; i < segments; ++i) {
        const double b = a + step * kDegrees;
        const double x0 = cx + r * std::cos(a), y0 = cy + r * std::sin(a);
        const double x1 = cx + r * std::cos(b), y1 = cy + r * std::sin(b);
        path.insert(path.end(), {float(PathVerb::CubicTo), float(x0 - k * std::sin(a)), float(y0 + k * std::cos(a)),
                                 float(x1 + k * std::sin(b)), float(y1 - k * std::cos(b)), float(x1), float(y1)});
        a = b;
    }
}

// Sets only the first stop colour; everything else stays at PathPaint's defaults.
PathPaint solid(Color color) {
    PathPaint paint;
    paint.stop_colors[0] = color;
    return paint;
}

void paint_knob_ring(const BlockPaint& p, const Block& b) {
    if (!is_knob(b) || element_of(p.doc, b) == nullptr || p.box.h <= 4) return;
    std::vector<float> path;
    path.reserve(kKnobPathFloats);
    const Rect& box = p.box;
    // Ring sizes are given for a knob 24 px high and scale with the height alone: there the radius
    // is 10.5 px, and at 48 px it is 21.
    const float k = float(box.h) / 24;
    const float cx = float(box.x) + float(box.w) / 2, cy = float(box.y) + float(box.h) / 2;
    const float r = 10.5f * k;
    const bool tvr = block_has_attr(b, "data-tvr-knob");
    // Angle 0 points right and y runs down, so -225 is the lower left. The 270 degree track runs
    // clockwise over the top to the lower right and leaves the gap at the bottom.
    append_arc(path, cx, cy, r, -225, 270);
    p.painter.stroke_path(path.data(), path.size(),
                          solid(tvr ? Color{255, 255, 255, 20} : Color{108, 117, 125, 89}), LineCap::Round,
                          LineJoin::Round, 1.5f * k);
    const double t = knob_fraction(knob_value(p.doc, b));
    const bool bipolar = block_has_attr(b, "data-bipolar");
    // A bipolar knob fills from the top (-90) towards either side, others from the lower left. At
    // t = 0.25 the bipolar sweep is -67.5 degrees, anticlockwise, and the plain one is 67.5.
    const double sweep = bipolar ? (t - 0.5) * 270 : t * 270;
    // With round caps even a tiny arc would show as a dot, so a value at its resting point leaves
    // only the track.
    if (std::fabs(sweep) <= 0.5) return;
    path.clear();
    append_arc(path, cx, cy, r, bipolar ? -90 : -225, sweep);
    p.painter.stroke_path(path.data(), path.size(), solid(knob_accent(b, p.computed, p.animated)), LineCap::Round,
                          LineJoin::Round, 1.75f * k);
}

// The cap is a child block: the value and accent come from the parent knob, and the cap supplies
// only the box that the pointer is drawn from. Nothing is painted unless the parent is a knob and
// both blocks still have their elements.
void paint_knob_cap(const BlockPaint& p, const Block& b) {
    if (!block_has_class(b, tvr::kKnobCap) && !block_has_class(b, "orv-knob__cap")) return;
    if (b.parent < 0 || element_of(p.doc, b) == nullptr) return;
    const Block& knob = p.doc.blocks[std::size_t(b.parent)];
    if (!is_knob(knob) || element_of(p.doc, knob) == nullptr) return;
    const KnobValue v = knob_value(p.doc, knob);
    const Rect& box = p.box;
    // The pointer is longer than half the box: for a 32 px cap it is 19 px, so pointing straight
    // up it ends 3 px beyond the edge.
    const float length = float(std::min(box.w, box.h)) * 0.59375f;
    const double theta = tavrin_knob_angle(v.value, v.min, v.max);
    // Here 0 points up and positive angles turn clockwise, unlike in append_arc. The fallback of
    // -135 is the lower left, the same place where the ring starts.
    const double angle = (std::isfinite(theta) ? theta : -135.0) * kDegrees;
    const float cx = float(box.x) + float(box.w) / 2, cy = float(box.y) + float(box.h) / 2;
    const std::vector<float> path{float(PathVerb::MoveTo), cx, cy, float(PathVerb::LineTo),
                             float(cx + length * std::sin(angle)), float(cy - length * std::cos(angle))};
    const StyleStore& store = p.doc.styles.style_store;
    // The styles in `p` belong to the cap, so the knob's are fetched from the store; using the
    // cap's could give the pointer a different colour from the ring.
    const Color accent = knob_accent(knob, store.computed(knob.element), store.animated(knob.element));
    p.painter.stroke_path(path.data(), path.size(), solid(accent), LineCap::Round, LineJoin::Round, 2);
}

// --- framework check, swatch, textarea grip, range --------------------------------------------------

void paint_framework_check(const BlockPaint& p, const Block& b) {
    // The mark is drawn in the inner box, but the kind and the state are read from its parent.
    // Only an `aria-checked` of exactly "true" paints, so "mixed" shows no mark.
    if (!block_has_class(b, tvr::kCheckBox) || b.parent < 0) return;
    const Block& owner = p.doc.blocks[std::size_t(b.parent)];
    const bool radio = block_has_class(owner, tvr::kRadio);
    if ((!radio && !block_has_class(owner, tvr::kCheck)) || !attr_is(owner, "aria-checked", "true")) return;
    // A fully transparent text colour would hide the mark, so white replaces it.
    const Color color = style_alpha_zero(p.animated.color) ? kWhite : color_of(p.animated.color);
    const Rect& box = p.box;
    const float shorter = float(std::min(box.w, box.h));
    if (radio) {
        p.painter.fill_circle(color, float(box.x) + float(box.w) / 2, float(box.y) + float(box.h) / 2,
                              std::max(2.0f, shorter * 0.25f));
    } else {
        paint_check_mark(p.painter, color, float(box.x), float(box.y), shorter / 20);
    }
}

void paint_color_swatch(const BlockPaint& p, const Block& b) {
    if (b.tag != "input" || b.control().input_type != "color") return;
    std::string value;
    // The live element is asked first, so a colour picked since the blocks were built shows at
    // once; the captured attribute serves only when there is no element.
    if (lxb_dom_element_t* element = element_of(p.doc, b)) {
        value = attr_string(element, "value");
    } else if (const std::optional<std::string_view> v = block_attr_value(b, "value")) {
        value = *v;
    }
    std::uint32_t word = 0;
    // A missing or malformed value leaves the control without a swatch.
    if (!parse_hex_color(value, word)) return;
    const ComputedStyle& c = p.computed;
    // The inset is half the padding but at least 3 px: a padding of 12 gives 6, and one of 4 gives
    // 3. The left and top paddings are used for the opposite sides too.
    const int dx = std::max(3, std::max<int>(0, c.padding_left) / 2);
    const int dy = std::max(3, std::max<int>(0, c.padding_top) / 2);
    const int left = border_px(c, BoxSide::Left) + dx, right = border_px(c, BoxSide::Right) + dx;
    const int top = border_px(c, BoxSide::Top) + dy, bottom = border_px(c, BoxSide::Bottom) + dy;
    const Rect& box = p.box;
    // In a box smaller than its insets the swatch still keeps 1 px each way instead of a negative
    // size.
    p.painter.fill_rect(Rect{box.x + left, box.y + top, std::max(1, box.w - left - right),
                             std::max(1, box.h - top - bottom)},
                        color_of(word));
}

void paint_resize_grip(const BlockPaint& p, const Block& b) {
    if (b.tag != "textarea" || p.computed.resize == ComputedStyle::Resize::None) return;
    const Rect& box = p.box;
    // The corner lies 4 px inside the borders; both diagonals are measured back from it, 10 and 5
    // px long on each axis.
    const float right = float(box.x + box.w - border_px(p.computed, BoxSide::Right) - 4);
    const float bottom = float(box.y + box.h - border_px(p.computed, BoxSide::Bottom) - 4);
    const Color color = color_of(p.animated.color);
    p.painter.draw_line(color, right - 10, bottom, right, bottom - 10, 1);
    p.painter.draw_line(color, right - 5, bottom, right, bottom - 5, 1);
}

void paint_range(const BlockPaint& p, const Block& b) {
    if (b.tag != "input" || b.control().input_type != "range") return;
    double min = attr_number(p.doc, b, "min", 0.0);
    if (!std::isfinite(min)) min = 0.0;
    double max = attr_number(p.doc, b, "max", 100.0);
    // The negated comparison also catches a NaN maximum. The range must not be empty, because the
    // thumb position divides by it: min 10 with max 5 becomes 10 to 11.
    if (!(max > min) || !std::isfinite(max)) max = min + 1.0;
    // Without a value a range sits in the middle, as browsers place it.
    double value = attr_number(p.doc, b, "value", min + (max - min) / 2);
    // NaN is handled apart because clamp would let it through; infinite values end at the nearer
    // bound.
    value = std::isnan(value) ? min : std::clamp(value, min, max);

    const Rect& box = p.box;
    const bool framework = block_has_class(b, "form-range");
    // The thumb radius is about a third of the height, held between 5 and 10 px. It also insets
    // the track at both ends, so the thumb stays within the box at its extremes, give or take
    // rounding.
    const float r = std::min(10.0f, std::max(5.0f, 0.34f * float(box.h)));
    const int thickness = framework ? 8 : 6;
    const float start = float(box.x) + r;
    // When the box is too narrow for two radii, the end falls back to the start and the track
    // becomes 1 px long.
    const float end = float(box.x) + std::max(float(box.w) - r, r);
    const float cy = float(box.y) + float(box.h) / 2;
    const int tx = int(std::lround(start));
    const int ty = int(std::lround(cy - float(thickness) / 2));
    const int length = std::max(1, int(std::lround(end - start)));
    const float radius = float(thickness) / 2;
    const Color track = framework ? Color{222, 226, 230, 255} : Color{184, 192, 204, 255};
    const Color accent = framework ? Color{13, 110, 253, 255} : color_of(p.animated.color);
    // Worked out from the rounded track, so the filled part ends under the thumb's centre. For a
    // box at x = 0, 120 wide and 20 high, the track starts at 7 and is 106 long, which puts a
    // middle value at 60.
    const float thumb = float(tx) + float((value - min) / (max - min)) * float(length);
    p.painter.fill_rounded_rect(Rect{tx, ty, length, thickness}, track, radius);
    p.painter.fill_rounded_rect(Rect{tx, ty, std::max(1, int(std::lround(thumb - float(tx)))), thickness}, accent,
                                radius);
    p.painter.fill_circle(accent, thumb, cy, r);
}

} // namespace

void paint_grip_texture(const BlockPaint& p) {
    const Rect& box = p.box;
    if (box.w <= 0 || box.h <= 0 || !block_has_class(block_of(p), tvr::kGrip)) return;
    // Rounded up so that the tiles cover the whole box, then centred with the excess split between
    // the sides. A width of 12 takes 3 columns starting at -1, and the columns of pixels at -1, 12
    // and 13 are skipped below.
    const int columns = (box.w + 4) / 5, rows = (box.h + 3) / 4;
    const int ox = box.x + (box.w - 5 * columns) / 2;
    const int oy = box.y + (box.h - 4 * rows) / 2;
    for (int row = 0; row < rows; ++row) {
        for (int ty = 0; ty < 4; ++ty) {
            const int y = oy + 4 * row + ty;
            if (y < box.y || y >= box.y + box.h) continue;
            for (int column = 0; column < columns; ++column) {
                for (int tx = 0; tx < 5; ++tx) {
                    const int x = ox + 5 * column + tx;
                    if (x < box.x || x >= box.x + box.w) continue;
                    // No clip is pushed: the tests on x and y keep the pixels inside the box. Each
                    // pixel costs one painter call, so the cost grows with the box's area.
                    p.painter.fill_rect(Rect{x, y, 1, 1}, kGripPalette[kGripTile[ty][tx]]);
                }
            }
        }
    }
}

// Each painter checks for itself whether the block qualifies, so all are simply tried in turn for
// every block.
void paint_control_glyphs(const BlockPaint& p) {
    const Block& b = block_of(p);
    paint_select_chevron(p, b);
    paint_native_check(p, b);
    paint_knob_ring(p, b);
    paint_knob_cap(p, b);
    paint_framework_check(p, b);
    paint_color_swatch(p, b);
    paint_resize_grip(p, b);
    paint_range(p, b);
}

// The order is the stacking order: the texture lies under the text and the glyphs over it. The
// text step has popped its own clips by then, so a select's chevron is not cut off by the clip on
// its text.
void paint_block_content(const BlockPaint& p) {
    paint_grip_texture(p);
    paint_block_text(p);
    paint_control_glyphs(p);
}

} // namespace orvaneui::detail
