// The box phase of a block: outer shadows, background colour, gradient or
// stripes, tile pattern, further background layers, inset shadows, img,
// inline SVG, custom paint, border, drop marks and list marker.
#include "core/tavrin_classes.hpp"
#include "paint/block_paint.hpp"
#include "paint/drawing_state.hpp"

#include "css/compute/raw_css_color.hpp"
#include "css/text/css_whitespace.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "paint/border_line.hpp"
#include "paint/document_images.hpp"
#include "paint/svg_paint.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

namespace orvaneui::detail {

namespace {

// The low byte is alpha: 4d, 9f, ff are the three colour bytes and the last ff makes it opaque.
// paint_drop_marks() relies on this layout when it swaps that byte for a fainter one.
constexpr std::uint32_t kDefaultAccent = 0x4d9fffffu; // (77, 159, 255)

// Corners in the painter's order: top-left, top-right, bottom-right, bottom-left.
using Radii = std::array<float, 4>;

// Whole pixels per side. Besides border widths it also carries the combined border and padding
// insets in background_rect().
struct Sides {
    int top = 0, right = 0, bottom = 0, left = 0;
};

Color color_of(std::uint32_t word) { return color_from_style_word(word); }

bool positive(const Rect& r) { return r.w > 0 && r.h > 0; }

// A side's width counts only when the border has a style and the side shows it.
Sides effective_borders(const ComputedStyle& c) {
    if (c.border_style == ComputedStyle::BorderStyle::None) return {};
    // Side bits are 1 top, 2 right, 4 bottom, 8 left, so a mask of 5 keeps the top and bottom
    // widths and turns the other two into 0. side_colors() uses the same bit order.
    auto side = [&](int bit, std::int16_t width) { return (c.border_style_sides & bit) != 0 ? int(width) : 0; };
    return {side(1, c.border_top_width), side(2, c.border_right_width), side(4, c.border_bottom_width),
            side(8, c.border_left_width)};
}

// >= 0 px; < 0 is minus hundredths of a percent of the shorter side.
float resolve_radius(std::int16_t value, int w, int h) {
    if (value >= 0) return float(value);
    // A value of -5000 is 50%: on an 80 by 40 box it gives 5000 / 10000 * 40 = 20 px.
    return float(-value) / 10000.0f * float(std::min(w, h));
}

Radii own_radii(const ComputedStyle& c, int w, int h) {
    return {resolve_radius(c.radius_top_left, w, h), resolve_radius(c.radius_top_right, w, h),
            resolve_radius(c.radius_bottom_right, w, h), resolve_radius(c.radius_bottom_left, w, h)};
}

// Width and height stop at 0 when the insets exceed the box, while the origin still moves by the
// full left and top. Painting code therefore tests the result with positive() rather than
// expecting a usable rectangle.
Rect inset(const Rect& r, int top, int right, int bottom, int left) {
    return {r.x + left, r.y + top, std::max(0, r.w - left - right), std::max(0, r.h - top - bottom)};
}

// Worked out once per block by paint_block_box(). The border is drawn with the own radii and the
// backgrounds with the adjusted ones, so the two sets must stay separate.
struct BoxGeometry {
    Sides border;
    Radii radii{};            // own radii
    Radii background_radii{}; // after the clip ancestor and background-clip
    // The largest own corner, because draw_box_shadow() takes a single radius for the whole box.
    float shadow_radius = 0;
};

// Corners of a clipped block that reach its clip ancestor's edges follow that
// ancestor's inner corners.
void follow_clip_corners(const BlockPaint& p, Radii& radii) {
    if (!p.clipped) return;
    const int a = p.clip_ancestor;
    // A negative index means there is no clip ancestor, so it has to be ruled out before it is
    // used to index the blocks.
    if (a < 0) return;
    const Block& ancestor = p.doc.blocks[std::size_t(a)];
    const ComputedStyle& ac = p.doc.styles.style_store.computed(ancestor.element);
    const Rect& ar_box = block_rect(p.doc, std::size_t(a));
    // Percentage radii of the ancestor resolve against the ancestor's own box, not against this
    // block or the clip rectangle.
    const Radii ar = own_radii(ac, ar_box.w, ar_box.h);
    const Sides ab = effective_borders(ac);
    const Rect& c = p.clip;
    const Rect& b = p.box;
    // An edge counts as reached when the block touches or passes the clip edge, with half a pixel
    // of tolerance.
    const bool top = b.y <= c.y + 0.5, left = b.x <= c.x + 0.5;
    const bool bottom = b.y + b.h >= c.y + c.h - 0.5, right = b.x + b.w >= c.x + c.w - 0.5;
    // The ancestor's inner corner is its outer radius less the wider of the two borders that meet
    // there. Outer 12 with borders 2 and 1 gives 10, so an own radius of 4 grows to 10, while an
    // own radius of 15 stays 15.
    auto follow = [](float own, float outer, int border_a, int border_b) {
        return std::max(own, std::max(0.0f, outer - float(std::max(border_a, border_b))));
    };
    // A corner is adjusted only when both of its edges are reached; a block that touches just the
    // top of the clip keeps its own radii.
    if (top && left) radii[0] = follow(radii[0], ar[0], ab.top, ab.left);
    if (top && right) radii[1] = follow(radii[1], ar[1], ab.top, ab.right);
    if (bottom && right) radii[2] = follow(radii[2], ar[2], ab.bottom, ab.right);
    if (bottom && left) radii[3] = follow(radii[3], ar[3], ab.bottom, ab.left);
}

// The rectangle backgrounds paint into, with its radii shrunk by the insets.
Rect background_rect(const BlockPaint& p, const Sides& border, Radii& radii) {
    const ComputedStyle& c = p.computed;
    // Stays all zero for the remaining clip value, so backgrounds then cover the whole border box
    // and the radii are unchanged.
    Sides in;
    if (c.background_clip == ComputedStyle::BackgroundClip::ContentBox) {
        in = {border.top + c.padding_top, border.right + c.padding_right, border.bottom + c.padding_bottom,
              border.left + c.padding_left};
    } else if (c.background_clip == ComputedStyle::BackgroundClip::PaddingBox) {
        in = border;
    }
    // Each corner loses the larger of its two neighbouring insets, as one number has to describe
    // the whole corner. With a border of 2 and padding of 6 the inset is 8: a radius of 12 becomes
    // 4 and a radius of 5 becomes 0, a square corner.
    auto shrink = [](float r, int a, int b) { return std::max(0.0f, r - float(std::max(a, b))); };
    radii = {shrink(radii[0], in.top, in.left), shrink(radii[1], in.top, in.right),
             shrink(radii[2], in.bottom, in.right), shrink(radii[3], in.bottom, in.left)};
    return inset(p.box, in.top, in.right, in.bottom, in.left);
}

bool any_positive(const Radii& r) { return r[0] > 0 || r[1] > 0 || r[2] > 0 || r[3] > 0; }
bool all_equal(const Radii& r) { return r[0] == r[1] && r[1] == r[2] && r[2] == r[3]; }

// --- shadows ----------------------------------------------------------------------------------

bool shadow_visible(std::uint32_t color, int x, int y, int blur, int spread) {
    // With no offset, blur or spread the shadow would have exactly the outline of its rectangle,
    // so it is skipped just like a fully transparent one.
    return !style_alpha_zero(color) && (x != 0 || y != 0 || blur != 0 || spread != 0);
}

// Runs twice per block: the outer pass goes under the backgrounds, the inset pass over them. Each
// pass skips the shadows that belong to the other one.
void paint_shadows(const BlockPaint& p, bool inset_pass, const Rect& rect, float radius) {
    const Block& b = p.doc.blocks[std::size_t(p.block)];
    // A shadow list on the block replaces the single animated shadow altogether. The return after
    // the loop holds even if no layer suited this pass, so the two sources are not mixed.
    if (b.box_shadows) {
        if (!positive(rect)) return;
        const auto& layers = *b.box_shadows;
        // Walked from the back because later draws cover earlier ones, and the first CSS shadow
        // must end on top.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if ((it->inset != 0) != inset_pass || !shadow_visible(it->color, it->x, it->y, it->blur, it->spread)) {
                continue;
            }
            p.painter.draw_box_shadow(rect, color_of(it->color), inset_pass, radius, it->x, it->y, it->blur,
                                      it->spread);
        }
        return;
    }
    const AnimatedStyle& a = p.animated;
    if ((a.box_shadow_inset != 0) != inset_pass ||
        !shadow_visible(a.box_shadow_color, a.box_shadow_x, a.box_shadow_y, a.box_shadow_blur, a.box_shadow_spread)) {
        return;
    }
    p.painter.draw_box_shadow(rect, color_of(a.box_shadow_color), inset_pass, radius, a.box_shadow_x, a.box_shadow_y,
                              a.box_shadow_blur, a.box_shadow_spread);
}

// --- backgrounds ---------------------------------------------------------------------------------

std::span<const GradientStop> first_stops(const std::vector<GradientStop>& stops) {
    // Stops beyond kMaxGradientStops are dropped from the end. The span points into the vector, so
    // it must not outlive it or be kept across a change to it.
    return std::span(stops.data(), std::min(stops.size(), kMaxGradientStops));
}

void paint_background_color(const BlockPaint& p, const Rect& r, const Radii& radii) {
    // The colour comes from the animated style, so a running transition shows, whereas
    // background_rect() takes clip and padding from the computed style.
    const std::uint32_t color = p.animated.background_color;
    if (style_alpha_zero(color) || !positive(r)) return;
    // Picks the simplest painter call that can draw these corners: square, one shared radius, or
    // four separate ones. The middle case may pass radii[0] for the whole box because all four are
    // equal.
    if (!any_positive(radii)) {
        p.painter.fill_rect(r, color_of(color));
    } else if (all_equal(radii)) {
        p.painter.fill_rounded_rect(r, color_of(color), radii[0]);
    } else {
        p.painter.fill_rounded_rect_varying(r, color_of(color), radii[0], radii[1], radii[2], radii[3]);
    }
}

void paint_gradient(const BlockPaint& p, const Rect& r, const Radii& q) {
    const AnimatedStyle& a = p.animated;
    if (a.gradient_kind == GradientKind::None || !positive(r)) return;
    const Block& b = p.doc.blocks[std::size_t(p.block)];
    // The stop list is used from three stops up. With fewer, the animated start and end colours
    // describe the gradient, and stripes use the start colour alone.
    const bool multi = b.gradient_stops && b.gradient_stops->size() >= 3 && a.gradient_kind != GradientKind::Striped;
    const Color first = color_of(a.gradient_start_color), last = color_of(a.gradient_end_color);
    Painter& painter = p.painter;
    switch (a.gradient_kind) {
    case GradientKind::Striped:
        painter.fill_stripe_pattern(r, first, a.gradient_angle, float(r.h), q[0], q[1], q[2], q[3]);
        break;
    case GradientKind::Radial:
        if (multi) {
            painter.fill_radial_gradient_stops(r, first_stops(*b.gradient_stops), q[0], q[1], q[2], q[3],
                                               a.gradient_center_x, a.gradient_center_y, 100, 0, 0);
        } else {
            painter.fill_radial_gradient(r, first, last, q[0], q[1], q[2], q[3], a.gradient_center_x,
                                         a.gradient_center_y, a.gradient_radius);
        }
        break;
    case GradientKind::Linear:
        if (multi) {
            painter.fill_linear_gradient_stops(r, first_stops(*b.gradient_stops), a.gradient_angle, q[0], q[1], q[2],
                                               q[3]);
        } else {
            painter.fill_linear_gradient(r, first, last, a.gradient_angle, q[0], q[1], q[2], q[3]);
        }
        break;
    case GradientKind::None: break;
    }
}

void paint_tiles(const BlockPaint& p, const Rect& r, const Radii& q) {
    const AnimatedStyle& a = p.animated;
    // A tile size of 0 means there is no pattern, whatever its colour.
    if (style_alpha_zero(a.grid_pattern_color) || a.background_size == 0 || !positive(r)) return;
    // Lines are at least 1 px wide, so a stored width of 0 still draws a visible grid.
    p.painter.fill_tile_pattern(r, color_of(a.grid_pattern_color), a.background_size,
                                std::max<float>(1, a.grid_line_width), q[0], q[1], q[2], q[3]);
}

// Last to first, so the first CSS layer ends on top.
void paint_background_layers(const BlockPaint& p, const Rect& r, const Radii& q) {
    const Block& b = p.doc.blocks[std::size_t(p.block)];
    if (!b.background_layers || !positive(r)) return;
    const auto& layers = *b.background_layers;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        // A layer without stops has nothing to draw and is passed over; the layers above it still
        // paint. Unlike paint_gradient(), any non-empty stop list is used here, even one with
        // fewer than three stops.
        if (it->stops.empty()) continue;
        if (it->kind == GradientKind::Linear) {
            p.painter.fill_linear_gradient_stops(r, first_stops(it->stops), it->angle, q[0], q[1], q[2], q[3]);
        } else if (it->kind == GradientKind::Radial) {
            p.painter.fill_radial_gradient_stops(r, first_stops(it->stops), q[0], q[1], q[2], q[3], it->x, it->y, 100,
                                                 it->width, it->height);
        }
    }
}

// --- image, svg, custom paint ----------------------------------------------------------------------

Rect content_box(const BlockPaint& p, const Sides& border) {
    // The same insets as the content-box case of background_rect(), taken from the border box.
    // Padding wider than the box yields an empty rectangle, which paint_image() then rejects.
    const ComputedStyle& c = p.computed;
    return inset(p.box, border.top + c.padding_top, border.right + c.padding_right, border.bottom + c.padding_bottom,
                 border.left + c.padding_left);
}

// Stretched to the content box; no fitting.
void paint_image(const BlockPaint& p, const Sides& border) {
    const Block& b = p.doc.blocks[std::size_t(p.block)];
    if (b.control().img_src.empty()) return;
    const DrawScratch::DrawnImage image = document_image(p.doc, p.painter, b.control().img_src);
    // An id of 0 or an empty size means there is no image to draw, so the block's other layers
    // simply show as they are.
    if (image.id == 0 || image.size.width <= 0 || image.size.height <= 0) return;
    const Rect destination = content_box(p, border);
    if (!positive(destination)) return;
    // The source rectangle is the entire image, so a 100 by 50 picture in a 40 by 40 content box
    // is squeezed to 40 by 40.
    p.painter.draw_image(image.id, destination, Rect{0, 0, image.size.width, image.size.height});
}

void paint_custom(const BlockPaint& p, lxb_dom_element_t* element) {
    if (p.doc.custom_paint.empty() || element == nullptr) return;
    const std::string_view name = attr_view(element, "data-orv-paint");
    if (name.empty()) return;
    const auto it = p.doc.custom_paint.find(std::string(name));
    // Both an unknown name and a registered but empty callable are skipped; calling an empty one
    // would fail.
    if (it == p.doc.custom_paint.end() || !it->second) return;
    // A copy: the callback may replace or remove its own registration.
    const DocumentImpl::CustomPaint callback = it->second;
    // A separate rectangle for the callback, so nothing it does to it can shift p.box, which the
    // border and marks drawn afterwards still use.
    Rect box = p.box;
    callback(p.painter, box);
}

// --- border -------------------------------------------------------------------------------------

struct SideColors {
    std::uint32_t top, right, bottom, left;
};

SideColors side_colors(const AnimatedStyle& a) {
    // A set bit selects the side's own colour and a clear bit falls back to the shared one. With a
    // mask of 1, the top uses border_top_color and the other three use border_color.
    auto pick = [&](int bit, std::uint32_t own) { return (a.border_side_colors & bit) != 0 ? own : a.border_color; };
    return {pick(1, a.border_top_color), pick(2, a.border_right_color), pick(4, a.border_bottom_color),
            pick(8, a.border_left_color)};
}

// Four solid arcs of a circle whose sides differ in colour; true when the
// border is such a circle (painted or too thick to have a radius).
bool paint_circle_border(const BlockPaint& p, const Sides& w, const SideColors& colors, const Radii& r,
                         bool uniform) {
    const Rect& b = p.box;
    const int shorter = std::min(b.w, b.h);
    // Equal widths and radii, a solid style, a box square to within 1 px and a radius of at least
    // half the shorter side, less half a pixel. A 40 by 40 box with a 50% radius passes, since 20
    // >= 19.5. Uniform borders are left to the ring in paint_border().
    const bool circle = all_equal(r) && r[0] > 0 && w.top == w.right && w.top == w.bottom && w.top == w.left &&
                        p.computed.border_style == ComputedStyle::BorderStyle::Solid && shorter > 0 && std::abs(b.w - b.h) <= 1 &&
                        r[0] >= float(shorter) / 2 - 0.5f && !uniform;
    if (!circle) return false;
    const float t = float(w.top);
    // The stroke is centred on its path, so the path lies half a thickness inside the edge: 40 px
    // across with a 4 px border gives 20 - 2 = 18, and the stroke spans 16 to 20.
    const float radius = float(shorter) / 2 - t / 2;
    // Reports the border as handled although nothing is drawn; otherwise paint_border() would go
    // on to draw straight sides across the circle.
    if (radius <= 0) return true;
    const float cx = float(b.x) + float(b.w) / 2, cy = float(b.y) + float(b.h) / 2;
    // The order must match the angles below: top takes -45 to 45, right 45 to 135, bottom 135 to
    // 225 and left 225 to 315.
    const std::uint32_t side[4] = {colors.top, colors.right, colors.bottom, colors.left};
    for (int i = 0; i < 4; ++i) {
        if (style_alpha_zero(side[i])) continue;
        p.painter.stroke_arc(color_of(side[i]), cx, cy, radius, float(i * 90 - 45), float(i * 90 + 45), t);
    }
    return true;
}

// Tries the circle first, then the uniform ring, then separate lines for each side, placed
// differently for collapsed borders. The first form that fits paints everything and returns.
void paint_border(const BlockPaint& p, const Sides& w, const Radii& r) {
    const SideColors colors = side_colors(p.animated);
    const bool top = w.top > 0 && !style_alpha_zero(colors.top);
    const bool right = w.right > 0 && !style_alpha_zero(colors.right);
    const bool bottom = w.bottom > 0 && !style_alpha_zero(colors.bottom);
    const bool left = w.left > 0 && !style_alpha_zero(colors.left);
    // Past this point at least one side is visible, so a uniform border has a width above 0 and a
    // visible colour on all four sides.
    if (!top && !right && !bottom && !left) return;
    const bool uniform = p.computed.border_style == ComputedStyle::BorderStyle::Solid && colors.top == colors.right && colors.top == colors.bottom &&
                         colors.top == colors.left && w.top == w.right && w.top == w.bottom && w.top == w.left;
    if (paint_circle_border(p, w, colors, r, uniform)) return;
    const Rect& b = p.box;
    Painter& painter = p.painter;
    if (uniform) {
        const Color c = color_of(colors.top);
        if (!any_positive(r)) {
            painter.fill_border_ring(b, c, 0, float(w.top));
        } else if (all_equal(r)) {
            painter.fill_border_ring(b, c, r[0], float(w.top));
        } else {
            // The stroke is centred on the rectangle's outline, so the rectangle shrinks by half
            // the width. A 4 px border on a 100 by 40 box strokes a 96 by 36 rectangle, which
            // keeps the line within the box.
            const int h = w.top / 2;
            painter.stroke_rounded_rect_varying(Rect{b.x + h, b.y + h, b.w - 2 * h, b.h - 2 * h}, c, r[0], r[1], r[2],
                                                r[3], float(w.top));
        }
        return;
    }
    // From here on each side is a straight line with its own colour and width, and the radii are
    // no longer used.
    const ComputedStyle::BorderStyle style = p.computed.border_style;
    const float x = float(b.x), y = float(b.y), bw = float(b.w), bh = float(b.h);
    // Collapsed borders lie on the shared edge, not inside the box. A cell at x 100 that is 50
    // wide draws its right line at 149.5, and its neighbour at x 150 draws its left line at 149.5
    // too, so the two coincide instead of doubling.
    if (p.computed.border_collapse != 0) {
        if (top) paint_border_line(painter, style, color_of(colors.top), x, y - 0.5f, x + bw, y - 0.5f, float(w.top));
        if (bottom) {
            paint_border_line(painter, style, color_of(colors.bottom), x, y + bh - 0.5f, x + bw, y + bh - 0.5f,
                              float(w.bottom));
        }
        if (left) {
            paint_border_line(painter, style, color_of(colors.left), x - 0.5f, y - 0.5f, x - 0.5f, y + bh - 0.5f,
                              float(w.left));
        }
        if (right) {
            paint_border_line(painter, style, color_of(colors.right), x + bw - 0.5f, y - 0.5f, x + bw - 0.5f,
                              y + bh - 0.5f, float(w.right));
        }
        return;
    }
    // Separate borders stay inside the box: each line runs half its width in from the edge. A 4 px
    // top border at y 10 is centred on 12 and covers 10 to 14.
    const float wt = float(w.top), wb = float(w.bottom), wl = float(w.left), wr = float(w.right);
    if (top) paint_border_line(painter, style, color_of(colors.top), x, y + wt / 2, x + bw, y + wt / 2, wt);
    if (bottom) {
        paint_border_line(painter, style, color_of(colors.bottom), x, y + bh - wb / 2, x + bw, y + bh - wb / 2, wb);
    }
    // The vertical sides run between the top and bottom borders, so no corner is painted twice,
    // which would show with translucent colours.
    if (left) paint_border_line(painter, style, color_of(colors.left), x + wl / 2, y + wt, x + wl / 2, y + bh - wb, wl);
    if (right) {
        paint_border_line(painter, style, color_of(colors.right), x + bw - wr / 2, y + wt, x + bw - wr / 2, y + bh - wb,
                          wr);
    }
}

// --- drop marks and list markers ------------------------------------------------------------------

std::uint32_t accent_color(const Block& b) {
    if (b.custom_props) {
        const auto it = b.custom_props->find("--tvr-accent");
        std::uint32_t color = 0;
        // A missing property or a value that does not parse as a hex colour falls through to the
        // default. The value is trimmed first, as custom properties can keep whitespace around
        // them.
        if (it != b.custom_props->end() && parse_hex_color(trim_css_ws(it->second), color)) return color;
    }
    return kDefaultAccent;
}

void paint_drop_marks(const BlockPaint& p) {
    const Rect& box = p.box;
    if (box.w <= 0) return;
    const Block& b = p.doc.blocks[std::size_t(p.block)];
    const bool into = block_has_class(b, tvr::kTreeRowDropInto) || block_has_class(b, tvr::kListItemDropInto);
    const bool before = block_has_class(b, tvr::kTreeRowDropBefore) || block_has_class(b, tvr::kListItemDropBefore);
    const bool after = block_has_class(b, tvr::kTreeRowDropAfter) || block_has_class(b, tvr::kListItemDropAfter);
    // The class checks come before the accent lookup, so a block without a drop class does no
    // property search or parsing.
    if (!into && !before && !after) return;
    const std::uint32_t accent = accent_color(b);
    // If several classes are present, into wins over before, and before over after, so one kind of
    // mark is drawn at a time.
    if (into) {
        // Keeps the accent's colour and sets alpha to 48 of 255, about 19%, so the row stays
        // readable beneath it. The 3 px bar at the left edge uses the accent's own alpha.
        p.painter.fill_rect(box, color_of((accent & 0xffffff00u) | 48u));
        p.painter.fill_rect(Rect{box.x, box.y, 3, box.h}, color_of(accent));
    } else if (before) {
        // The 2 px line straddles the edge. For rows that touch, "after" on a row ending at y 20
        // and "before" on the next one starting there both cover 19 to 21, so the same gap has one
        // position.
        p.painter.fill_rect(Rect{box.x, box.y - 1, box.w, 2}, color_of(accent));
    } else {
        p.painter.fill_rect(Rect{box.x, box.y + box.h - 1, box.w, 2}, color_of(accent));
    }
}

void paint_list_marker(const BlockPaint& p, const Sides& border) {
    const ComputedStyle& c = p.computed;
    if (c.display != ComputedStyle::Display::ListItem || c.list_style_type == ComputedStyle::ListStyleType::None) return;
    Painter& painter = p.painter;
    // An unset font size of 0 falls back to 16, which also keeps the font lookup and the marker's
    // line height from working with zero.
    const float size = c.font_size != 0 ? float(c.font_size) : 16.0f;
    const std::uint32_t font = painter.resolve_font(p.doc.styles.style_store.font_family_of(c.font_family), int(size),
                                                    c.font_weight, c.font_style != ComputedStyle::FontStyle::Normal);
    const Color color = color_of(p.animated.color);
    float line_height = 0;
    float factor = 0;
    // Positive values are hundredths of the font size: 150 at 16 px gives a 24 px line. Negative
    // ones are pixels: -24 at 16 px gives a factor of 1.5 and the same 24. The font size test in
    // that branch prevents a division by zero.
    if (c.line_height > 0) {
        factor = float(c.line_height) / 100.0f;
        line_height = size * factor;
    } else if (c.line_height < 0 && c.font_size != 0) {
        factor = float(-c.line_height) / float(c.font_size);
        line_height = size * factor;
    } else {
        // Here the factor stays 0 and the height comes from the font itself. Without a usable
        // metric the font size stands in, or 16 * 1.32 = 21.12 when no size is set.
        const float metric = painter.font_metrics(font).line_height;
        line_height = metric > 0 ? metric : c.font_size > 0 ? float(c.font_size) : size * 1.32f;
    }
    const Rect& box = p.box;
    // The top of the content area, so the marker lines up with the item's first line rather than
    // with the middle of a taller item.
    const float top = float(box.y + border.top + c.padding_top);
    const float centre_y = top + line_height / 2;
    switch (c.list_style_type) {
    case ComputedStyle::ListStyleType::Disc:
    case ComputedStyle::ListStyleType::Circle: painter.fill_circle(color, float(box.x) - 16, centre_y, 3); break;
    case ComputedStyle::ListStyleType::Square:
        // Half the side of 5 is taken off both coordinates to centre the square on the point where
        // the round markers have their centre, then rounded to whole pixels.
        painter.fill_rect(Rect{int(std::lround(box.x - 16 - 2.5)), int(std::lround(centre_y - 2.5f)), 5, 5}, color);
        break;
    case ComputedStyle::ListStyleType::Decimal: {
        // Indexed by block, so the ordinals must cover this block before painting. Values below 1
        // are shown as 1.
        const int ordinal = std::max(1, drawing_state(p.doc).list_item_ordinal[std::size_t(p.block)]);
        const std::string text = std::to_string(ordinal) + ".";
        // Right alignment makes "9." and "10." end at the same x, so longer numbers grow away from
        // the item's text.
        painter.draw_text_box(font, text, color, TextAlign::Right, float(box.x - 26), top, 20, factor,
                              float(c.letter_spacing) / 100.0f);
        break;
    }
    default: break;
    }
}

} // namespace

// The order of calls is the stacking order, as each step paints over the ones before it. The
// geometry has to be complete first, and the border and markers come last so that images, SVG and
// custom paint cannot cover them.
void paint_block_box(const BlockPaint& p) {
    BoxGeometry g;
    g.border = effective_borders(p.computed);
    g.radii = own_radii(p.computed, p.box.w, p.box.h);
    for (float r : g.radii) g.shadow_radius = std::max(g.shadow_radius, r);
    g.background_radii = g.radii;
    // Only the background copy follows the clip ancestor; the border and shadows keep the block's
    // own corners.
    follow_clip_corners(p, g.background_radii);

    paint_shadows(p, false, p.box, g.shadow_radius);
    // Also shrinks g.background_radii in place, so it must run once, after the clip corners are
    // applied and before the four background calls that share the result.
    const Rect background = background_rect(p, g.border, g.background_radii);
    paint_background_color(p, background, g.background_radii);
    paint_gradient(p, background, g.background_radii);
    paint_tiles(p, background, g.background_radii);
    paint_background_layers(p, background, g.background_radii);
    // Inset shadows start at the inner edge of the border, with one radius reduced by the widest
    // side: a largest corner of 12 with borders of 2 and 4 gives 8, and it never drops below 0.
    const int widest = std::max({g.border.top, g.border.right, g.border.bottom, g.border.left});
    paint_shadows(p, true, inset(p.box, g.border.top, g.border.right, g.border.bottom, g.border.left),
                  std::max(0.0f, g.shadow_radius - float(widest)));
    paint_image(p, g.border);

    const Block& b = p.doc.blocks[std::size_t(p.block)];
    // May be null, so the SVG step tests it here and paint_custom() tests it again for itself; the
    // border and marks do not need it.
    lxb_dom_element_t* element = p.doc.styles.style_store.element_of(b.element);
    if (element != nullptr && b.inline_svg) {
        paint_direct_child_svgs(p.doc, b, p.box, p.computed, p.animated, p.painter, element);
    }
    paint_custom(p, element);
    paint_border(p, g.border, g.radii);
    paint_drop_marks(p);
    paint_list_marker(p, g.border);
}

} // namespace orvaneui::detail
