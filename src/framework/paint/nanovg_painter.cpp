// The NanoVG painter: frames, shapes, two-colour gradients, paths and the
// clip, opacity and transform stack. Patterns and multi-stop gradients are in
// nanovg_patterns.cpp, shadows in nanovg_box_shadow.cpp, images in
// nanovg_images.cpp.
#include "paint/nanovg_painter.hpp"

#include "paint/nanovg_rounded_box.hpp"
#include "paint/nanovg_text.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui::detail {

namespace {

// Turns painter calls into NanoVG paths and paints on one shared context. A shape starts a fresh
// path, sets its colour or paint, then fills or strokes, while the clip, alpha and transform set
// by the push methods stay in force until a pop restores the earlier state. Rounded fills, border
// rings and level or upright gradients first try fill_rounded_box, which draws one quad with a
// computed paint, and build an ordinary path when it declines. Drawing belongs between
// begin_frame, which stores the pixel ratio that quad is aligned with, and end_frame, which
// submits the work and then drops the frame's wrapped textures.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kPi = 3.1415927f;

NVGcolor nvg_color(Color c) { return nvgRGBA(c.r, c.g, c.b, c.a); }

float rx(const Rect& r) { return float(r.x); }
float ry(const Rect& r) { return float(r.y); }
float rw(const Rect& r) { return float(r.w); }
float rh(const Rect& r) { return float(r.h); }

// The largest radius at which two corners still fit on the shorter side: a 100 by 40 box gives 20.
float half_short_side(const Rect& r) { return float(std::min(r.w, r.h)) * 0.5f; }

} // namespace

// A null wrapper is accepted: draw_texture then draws nothing.
std::unique_ptr<Painter> make_nanovg_painter(NVGcontext* vg, TextureWrapper wrap_texture) {
    return std::make_unique<NanoVGPainter>(vg, wrap_texture);
}

NanoVGPainter::NanoVGPainter(NVGcontext* vg, TextureWrapper wrap_texture)
    : vg_(vg), wrap_texture_(wrap_texture), fonts_(vg) {}

// --- frames ------------------------------------------------------------------

void NanoVGPainter::begin_frame(int width, int height, float device_pixel_ratio) {
    frame_width_ = width;
    frame_height_ = height;
    // fill_rounded_box divides by the stored ratio, so zero or less becomes 1.
    device_pixel_ratio_ = device_pixel_ratio > 0 ? device_pixel_ratio : 1.0f;
    nvgBeginFrame(vg_, float(width), float(height), device_pixel_ratio);
}

void NanoVGPainter::end_frame() {
    // NanoVG queues fills until this call, so the wrapped images must still exist while it runs;
    // deleting them first would leave queued draws without their texture.
    nvgEndFrame(vg_);
    // Wrappers of external textures live for the frame that drew them.
    for (int id : wrapped_textures_) nvgDeleteImage(vg_, id);
    // Without this the next frame would delete the same ids again.
    wrapped_textures_.clear();
}

// --- shapes ------------------------------------------------------------------

void NanoVGPainter::fill_rect(const Rect& rect, Color color) {
    nvgBeginPath(vg_);
    nvgRect(vg_, rx(rect), ry(rect), rw(rect), rh(rect));
    nvgFillColor(vg_, nvg_color(color));
    nvgFill(vg_);
}

// The stroke is centred on the outline, so half the width falls outside the rectangle: width 2 on
// a left edge at 10 covers 9 to 11.
void NanoVGPainter::stroke_rect(const Rect& rect, Color color, float width) {
    nvgBeginPath(vg_);
    nvgRect(vg_, rx(rect), ry(rect), rw(rect), rh(rect));
    nvgStrokeColor(vg_, nvg_color(color));
    nvgStrokeWidth(vg_, width);
    nvgStroke(vg_);
}

void NanoVGPainter::draw_line(Color color, float x0, float y0, float x1, float y1, float width) {
    nvgBeginPath(vg_);
    nvgMoveTo(vg_, x0, y0);
    nvgLineTo(vg_, x1, y1);
    nvgStrokeColor(vg_, nvg_color(color));
    nvgStrokeWidth(vg_, width);
    // Square caps lengthen each end by half the width: a level line from 10 to 20 with width 2
    // covers 9 to 21.
    nvgLineCap(vg_, NVG_SQUARE);
    nvgStroke(vg_);
}

void NanoVGPainter::fill_circle(Color color, float cx, float cy, float r) {
    nvgBeginPath(vg_);
    nvgCircle(vg_, cx, cy, r);
    nvgFillColor(vg_, nvg_color(color));
    nvgFill(vg_);
}

void NanoVGPainter::stroke_arc(Color color, float cx, float cy, float r, float start_degrees, float end_degrees,
                               float width) {
    nvgBeginPath(vg_);
    // NanoVG measures angles from the positive x axis with y pointing down. Taking off 90 puts
    // zero at the top, so 0 to 90 degrees runs clockwise from the top to the right.
    nvgArc(vg_, cx, cy, r, (start_degrees - 90.0f) * kPi / 180.0f, (end_degrees - 90.0f) * kPi / 180.0f, NVG_CW);
    nvgStrokeColor(vg_, nvg_color(color));
    nvgStrokeWidth(vg_, width);
    nvgLineCap(vg_, NVG_ROUND);
    nvgStroke(vg_);
}

void NanoVGPainter::fill_rounded_rect(const Rect& rect, Color color, float radius) {
    const float r = std::min(radius, half_short_side(rect));
    // A hole of 0 and two equal colours make the quad a plain solid box. The path below serves
    // square corners and the transforms that fill_rounded_box declines.
    if (radius > 0 && fill_rounded_box(rect, color, color, r, 0)) return;
    nvgBeginPath(vg_);
    nvgRoundedRect(vg_, rx(rect), ry(rect), rw(rect), rh(rect), r);
    nvgFillColor(vg_, nvg_color(color));
    nvgFill(vg_);
}

void NanoVGPainter::stroke_rounded_rect(const Rect& rect, Color color, float radius, float width) {
    nvgBeginPath(vg_);
    nvgRoundedRect(vg_, rx(rect), ry(rect), rw(rect), rh(rect), std::min(radius, half_short_side(rect)));
    nvgStrokeColor(vg_, nvg_color(color));
    nvgStrokeWidth(vg_, width);
    nvgStroke(vg_);
}

void NanoVGPainter::fill_rounded_rect_varying(const Rect& rect, Color color, float tl, float tr, float br,
                                              float bl) {
    // Each corner is held to the same half side, so neighbours cannot overlap: in a 100 by 40 box,
    // radii of 30 and 5 become 20 and 5.
    float h = half_short_side(rect);
    nvgBeginPath(vg_);
    nvgRoundedRectVarying(vg_, rx(rect), ry(rect), rw(rect), rh(rect), std::min(tl, h), std::min(tr, h),
                          std::min(br, h), std::min(bl, h));
    nvgFillColor(vg_, nvg_color(color));
    nvgFill(vg_);
}

void NanoVGPainter::stroke_rounded_rect_varying(const Rect& rect, Color color, float tl, float tr, float br,
                                                float bl, float width) {
    float h = half_short_side(rect);
    nvgBeginPath(vg_);
    nvgRoundedRectVarying(vg_, rx(rect), ry(rect), rw(rect), rh(rect), std::min(tl, h), std::min(tr, h),
                          std::min(br, h), std::min(bl, h));
    nvgStrokeColor(vg_, nvg_color(color));
    nvgStrokeWidth(vg_, width);
    nvgStroke(vg_);
}

void NanoVGPainter::fill_border_ring(const Rect& rect, Color color, float radius, float width) {
    if (width <= 0) return;
    const float r = std::min(radius, half_short_side(rect));
    // The border width is passed as the hole argument, which is what separates this call from a
    // solid fill. Square corners go straight to the path version, with no offset so the band is
    // even on all sides.
    if (r > 0 && fill_rounded_box(rect, color, color, r, width)) return;
    fill_rounded_ring(vg_, rect, color, r, 0, 0, width);
}

// The quad covers the whole device pixels the box touches and one more
// around them (where the view is not a whole number of pixels at the ratio,
// it is drawn a hair larger or smaller), its edges between pixels, so that
// which pixels it rasterises never depends on float rounding; the paint's
// own antialiasing is one device pixel wide.
bool NanoVGPainter::fill_rounded_box(const Rect& rect, Color from, Color to, float radius, float hole, float ux,
                                     float uy) {
    // True means the box is dealt with, so for an empty box callers also skip their fallback.
    if (rect.w <= 0 || rect.h <= 0) return true;
    float t[6];
    nvgCurrentTransform(vg_, t);
    // Only a pure move is accepted, since the rounding below assumes one unit is exactly the pixel
    // ratio in device pixels. False is returned before anything is drawn, so the caller can safely
    // draw the shape as a path.
    if (t[0] != 1.0f || t[1] != 0.0f || t[2] != 0.0f || t[3] != 1.0f) return false;
    const float dpr = device_pixel_ratio_;
    // The offset is added before rounding, to work in final device pixels, and taken off again
    // because NanoVG applies the same move itself. At ratio 1.5 with no offset, an edge at 3 is
    // 4.5 pixels, floors to 4, steps out to 3 and returns as 2; a far edge at 13 is 19.5, rises to
    // 20, then 21, and returns as 14.
    const auto low = [dpr](float v, float offset) { return (std::floor((v + offset) * dpr) - 1) / dpr - offset; };
    const auto high = [dpr](float v, float offset) { return (std::ceil((v + offset) * dpr) + 1) / dpr - offset; };
    const float x0 = low(rx(rect), t[4]), y0 = low(ry(rect), t[5]);
    const float x1 = high(rx(rect) + rw(rect), t[4]), y1 = high(ry(rect) + rh(rect), t[5]);
    nvgBeginPath(vg_);
    nvgRect(vg_, x0, y0, x1 - x0, y1 - y0);
    // The paint gets the true box, not the enlarged quad, so the extra margin only leaves room for
    // the soft edge.
    nvgFillPaint(vg_, rounded_box_paint(rx(rect), ry(rect), rw(rect), rh(rect), radius, hole, nvg_color(from),
                                        nvg_color(to), ux, uy));
    // The paint softens its own edge, so NanoVG's fringe is switched off for this fill. The flag
    // is part of the context state and must be turned back on, or later paths would get hard
    // edges.
    nvgShapeAntiAlias(vg_, 0);
    nvgFill(vg_);
    nvgShapeAntiAlias(vg_, 1);
    return true;
}

// Fills the area between an outer outline and an inner one cut out as a hole. The offset moves
// only the hole, making the band uneven: width 3 with dx 2 leaves 5 on the left and 1 on the
// right.
void fill_rounded_ring(NVGcontext* vg, const Rect& rect, Color color, float radius, float dx, float dy,
                       float width) {
    nvgBeginPath(vg);
    if (radius > 0) nvgRoundedRect(vg, rx(rect), ry(rect), rw(rect), rh(rect), radius);
    else nvgRect(vg, rx(rect), ry(rect), rw(rect), rh(rect));
    // A 100 by 40 box with width 3 and radius 10 gets a 94 by 34 hole of radius 7. When the band
    // is too wide to leave a hole, the whole shape is filled.
    float iw = rw(rect) - 2 * width, ih = rh(rect) - 2 * width;
    if (iw > 0 && ih > 0) {
        float ix = rx(rect) + dx + width, iy = ry(rect) + dy + width, ir = radius - width;
        if (ir > 0) nvgRoundedRect(vg, ix, iy, iw, ih, ir);
        else nvgRect(vg, ix, iy, iw, ih);
        // Winding applies to the subpath added last, so this has to follow the inner outline.
        nvgPathWinding(vg, NVG_HOLE);
    }
    nvgFillColor(vg, nvg_color(color));
    nvgFill(vg);
}

// --- gradients ---------------------------------------------------------------

void NanoVGPainter::add_radii_shape(const Rect& rect, float tl, float tr, float br, float bl) {
    // Only adds to the current path: callers begin the path before and fill it after. Radii are
    // compared once limited, so 30 and 40 in a box 40 high both become 20 and take the uniform
    // branch.
    float h = half_short_side(rect);
    tl = std::min(tl, h);
    tr = std::min(tr, h);
    br = std::min(br, h);
    bl = std::min(bl, h);
    if (tl == tr && tr == br && br == bl) {
        if (tl == 0) nvgRect(vg_, rx(rect), ry(rect), rw(rect), rh(rect));
        else nvgRoundedRect(vg_, rx(rect), ry(rect), rw(rect), rh(rect), tl);
    } else {
        nvgRoundedRectVarying(vg_, rx(rect), ry(rect), rw(rect), rh(rect), tl, tr, br, bl);
    }
}

void NanoVGPainter::fill_linear_gradient(const Rect& rect, Color from, Color to, float angle, float tl, float tr,
                                         float br, float bl) {
    float a = angle * kDegreesToRadians;
    float cx = rx(rect) + rw(rect) * 0.5f, cy = ry(rect) + rh(rect) * 0.5f;
    float s = std::sin(a), c = std::cos(a);
    // A level or upright gradient gets exact directions: sin and cos of a
    // right angle in floats lean it by a hair, which makes its pixels depend
    // on where it lies, and then it could not move with the layer's pixels.
    const float quarters = angle / 90.0f;
    // The finite and size checks keep the cast to int within range.
    if (std::isfinite(quarters) && std::fabs(quarters) < 1e6f && std::floor(quarters) == quarters) {
        // The second modulo brings negative turns into 0 to 3: -90 degrees gives -1, then 3, the
        // same as 270.
        const int q = ((int(quarters) % 4) + 4) % 4;
        s = q == 1 ? 1.0f : q == 3 ? -1.0f : 0.0f;
        c = q == 0 ? 1.0f : q == 2 ? -1.0f : 0.0f;
    }
    const float r = std::min(tl, half_short_side(rect));
    // The quad takes one radius and is used for exact level or upright directions only. The cosine
    // is negated because y grows downwards: angle 0 gives (0, -1), which points up.
    if (r > 0 && tl == tr && tr == br && br == bl && (s == 0 || c == 0) &&
        fill_rounded_box(rect, from, to, r, 0, s, -c))
        return;
    // Half the box's extent along the gradient direction, so the end colours land on the outermost
    // edges or corners. A 200 by 100 box gives 100 at 90 degrees, running left to right, and about
    // 106 at 45.
    float len = std::fabs(s) * rw(rect) * 0.5f + std::fabs(c) * rh(rect) * 0.5f;
    NVGpaint paint = nvgLinearGradient(vg_, cx - s * len, cy + c * len, cx + s * len, cy - c * len, nvg_color(from),
                                       nvg_color(to));
    nvgBeginPath(vg_);
    add_radii_shape(rect, tl, tr, br, bl);
    nvgFillPaint(vg_, paint);
    nvgFill(vg_);
}

void NanoVGPainter::fill_radial_gradient(const Rect& rect, Color inner, Color outer, float tl, float tr, float br,
                                         float bl, float center_x_percent, float center_y_percent,
                                         float radius_percent) {
    float px = std::clamp(center_x_percent, 0.0f, 100.0f), py = std::clamp(center_y_percent, 0.0f, 100.0f);
    float x = rx(rect), y = ry(rect), w = rw(rect), h = rh(rect);
    float cx = x + px / 100.0f * w, cy = y + py / 100.0f * h;
    // Distances to the farther side each way, so d reaches the farthest corner. In a 200 by 100
    // box centred at 25% and 50%, a is 150, b is 50 and d about 158.
    float a = std::max(cx - x, x + w - cx), b = std::max(cy - y, y + h - cy);
    float d = std::sqrt(a * a + b * b);
    // Percentages under 1 count as 1, so the radius does not collapse to zero; those above 100
    // stop at the farthest corner.
    float f = radius_percent < 1.0f ? 0.01f : std::min(radius_percent, 100.0f) / 100.0f;
    NVGpaint paint = nvgRadialGradient(vg_, cx, cy, 0.0f, f * d, nvg_color(inner), nvg_color(outer));
    nvgBeginPath(vg_);
    add_radii_shape(rect, tl, tr, br, bl);
    nvgFillPaint(vg_, paint);
    nvgFill(vg_);
}

// --- paths -------------------------------------------------------------------

void build_nvg_path(NVGcontext* vg, const float* commands, std::size_t count) {
    // Drops any earlier path, so callers have only to set a paint and draw.
    nvgBeginPath(vg);
    for_each_path_command(commands, count, [&](PathVerb verb, const float* p) {
        switch (verb) {
        case PathVerb::MoveTo: nvgMoveTo(vg, p[0], p[1]); break;
        case PathVerb::LineTo: nvgLineTo(vg, p[0], p[1]); break;
        case PathVerb::CubicTo: nvgBezierTo(vg, p[0], p[1], p[2], p[3], p[4], p[5]); break;
        case PathVerb::Close: nvgClosePath(vg); break;
        }
    });
}

void NanoVGPainter::fill_path(const float* commands, std::size_t count, const PathPaint& paint) {
    if (!commands || count == 0) return;
    build_nvg_path(vg_, commands, count);
    // A solid paint uses just its first stop colour. Other paints are set under the current
    // transform, so they move with the path.
    if (paint.kind == PathPaintKind::Solid) nvgFillColor(vg_, nvg_color(paint.stop_colors[0]));
    else nvgFillPaint(vg_, make_nvg_paint(paint));
    nvgFill(vg_);
}

void NanoVGPainter::stroke_path(const float* commands, std::size_t count, const PathPaint& paint, LineCap cap,
                                LineJoin join, float width) {
    if (!commands || count == 0 || width <= 0) return;
    build_nvg_path(vg_, commands, count);
    if (paint.kind == PathPaintKind::Solid) nvgStrokeColor(vg_, nvg_color(paint.stop_colors[0]));
    else nvgStrokePaint(vg_, make_nvg_paint(paint));
    nvgStrokeWidth(vg_, width);
    // Cap and join stay in the context between strokes, so both are set here; otherwise a round
    // cap left by stroke_arc could show up on this path.
    nvgLineCap(vg_, cap == LineCap::Round ? NVG_ROUND : cap == LineCap::Square ? NVG_SQUARE : NVG_BUTT);
    nvgLineJoin(vg_, join == LineJoin::Round ? NVG_ROUND : join == LineJoin::Bevel ? NVG_BEVEL : NVG_MITER);
    nvgStroke(vg_);
}

// --- state stack ---------------------------------------------------------------

void NanoVGPainter::push_clip(const Rect& rect) {
    nvgSave(vg_);
    nvgScissor(vg_, rx(rect), ry(rect), rw(rect), rh(rect));
}

// Each pop restores the latest saved state, whichever push made it, so pushes and pops must nest:
// after a clip and then an opacity, the opacity is popped first.
void NanoVGPainter::pop_clip() { nvgRestore(vg_); }

void NanoVGPainter::push_opacity(float alpha) {
    nvgSave(vg_);
    nvgGlobalAlpha(vg_, alpha);
}

void NanoVGPainter::pop_opacity() { nvgRestore(vg_); }

void NanoVGPainter::push_transform(const Transform2D& t) {
    nvgSave(vg_);
    // Multiplies into the current transform, so nested transforms combine. Anything beyond a move
    // makes fill_rounded_box decline, and rounded shapes are then drawn as paths.
    nvgTransform(vg_, t.a, t.b, t.c, t.d, t.e, t.f);
}

void NanoVGPainter::pop_transform() { nvgRestore(vg_); }

// --- text ----------------------------------------------------------------------
// Fonts live in the registry (font_registry.cpp), measuring and drawing in
// nanovg_text.cpp.

std::uint32_t NanoVGPainter::resolve_font(std::string_view families, int pixel_size, int weight, bool italic) {
    return fonts_.resolve_font(families, pixel_size, weight, italic);
}

bool NanoVGPainter::register_font_face(std::string_view family, int weight, bool italic,
                                       std::span<const std::uint8_t> data) {
    return fonts_.register_font_face(family, weight, italic, data);
}

int NanoVGPainter::measure_text(std::uint32_t font, std::string_view text) {
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function. The same holds for the other text calls written this way.
    return detail::measure_text(fonts_, font, text);
}

FontMetrics NanoVGPainter::font_metrics(std::uint32_t font) {
    const FontLineMetrics m = font_line_metrics(fonts_, font);
    return {m.ascender, m.descender, m.line_height};
}

void NanoVGPainter::draw_text(std::uint32_t font, const Point& origin, std::string_view text, Color color) {
    detail::draw_text(fonts_, font, origin, text, color);
}

Size NanoVGPainter::measure_text_box(std::uint32_t font, std::string_view text, float max_width,
                                     float line_height_factor, float letter_spacing) {
    return detail::measure_text_box(fonts_, font, text, max_width, line_height_factor, letter_spacing);
}

void NanoVGPainter::draw_text_box(std::uint32_t font, std::string_view text, Color color, TextAlign align, float x,
                                  float y, float max_width, float line_height_factor, float letter_spacing) {
    detail::draw_text_box(fonts_, font, text, color, align, x, y, max_width,
                          line_height_factor, letter_spacing);
}

} // namespace orvaneui::detail
