// Box shadows of the NanoVG painter: unblurred ones as paths, blurred ones
// from a cached texture (coverage mask, separable Gaussian, shadow colour),
// and NanoVG's box gradient where the texture would exceed 256 px.
#include "paint/nanovg_painter.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace orvaneui::detail {

namespace {

// Limit for each side of the texture with its blur padding included.
constexpr int kMaxShadowTexture = 256;
// Different seeds keep an inset and an outer shadow with equal numbers from sharing a cache key.
constexpr std::uint64_t kInsetSeed = 0x09f46e997b4a7c15ull;
constexpr std::uint64_t kOuterSeed = 0x6a09e667f3bcc909ull;

NVGcolor nvg_color(Color c) { return nvgRGBA(c.r, c.g, c.b, c.a); }

// Each step depends on the seed so far, so the order of the calls is part of the key.
void mix(std::uint64_t& seed, std::uint64_t v) { seed ^= v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }

// Rounds to 64ths so that float noise does not split cache entries: 1.5 gives 96, and -0.5 gives
// -32, wrapped to 32 bits. Values that round to the same 64th count as equal.
std::uint64_t fixed64(float v) { return std::uint64_t(std::uint32_t(std::lroundf(v * 64.0f))); }

// Whether the rounded box covers the point; the radius is limited to half the
// shorter side, an empty box covers nothing.
bool box_covers(float left, float top, float width, float height, float radius, float px, float py) {
    if (width <= 0 || height <= 0) return false;
    // Left and top edges belong to the box, right and bottom do not.
    if (px < left || px >= left + width || py < top || py >= top + height) return false;
    radius = std::min(radius, std::min(width, height) * 0.5f);
    if (radius <= 0) return true;
    // Clamps the point to the core rectangle that holds the corner centres, then measures the
    // distance to it; away from the corners this is at most the radius. In a 10 x 10 box with
    // radius 4, (0.5, 0.5) clamps to (4, 4) and gives 24.5 > 16, so it is outside, while (1.5,
    // 1.5) gives 12.5 and is covered.
    float cx = px < left + radius ? left + radius : std::min(left + width - radius, px);
    float cy = py < top + radius ? top + radius : std::min(top + height - radius, py);
    float ddx = px - cx, ddy = py - cy;
    return ddx * ddx + ddy * ddy <= radius * radius;
}

void add_box(NVGcontext* vg, float x, float y, float w, float h, float r) {
    if (r > 0) nvgRoundedRect(vg, x, y, w, h, r);
    else nvgRect(vg, x, y, w, h);
}

// The hole of an unblurred outer shadow: the part of the element box inside
// the shadow box. A hole reaching outside the shadow box would wind the other
// way there and paint the element's uncovered part (NanoVG fills non-zero).
// Each corner of the overlap takes the radius of the box both its edges come
// from, else it is square.
void add_outer_shadow_hole(NVGcontext* vg, float x, float y, float w, float h, float r, float sx, float sy, float sw,
                           float sh, float sr) {
    float left = std::max(x, sx), top = std::max(y, sy);
    float right = std::min(x + w, sx + sw), bottom = std::min(y + h, sy + sh);
    if (right <= left || bottom <= top) return;
    // Exact float comparison works here because each overlap edge was picked by max or min from
    // the very values it is compared with. Where both boxes share a corner, the larger radius
    // wins.
    auto corner = [&](bool elem_x, bool elem_y, bool shadow_x, bool shadow_y) {
        float radius = 0;
        if (elem_x && elem_y) radius = std::max(radius, r);
        if (shadow_x && shadow_y) radius = std::max(radius, sr);
        return radius;
    };
    float tl = corner(left == x, top == y, left == sx, top == sy);
    float tr = corner(right == x + w, top == y, right == sx + sw, top == sy);
    float br = corner(right == x + w, bottom == y + h, right == sx + sw, bottom == sy + sh);
    float bl = corner(left == x, bottom == y + h, left == sx, bottom == sy + sh);
    if (tl > 0 || tr > 0 || br > 0 || bl > 0) nvgRoundedRectVarying(vg, left, top, right - left, bottom - top, tl, tr, br, bl);
    else nvgRect(vg, left, top, right - left, bottom - top);
    // The winding applies to the subpath added last, so this must follow the shape directly.
    nvgPathWinding(vg, NVG_HOLE);
}

struct RoundBox {
    float x, y, w, h, r;
};

// The shadow box S minus the element box E, where E reaches or crosses an
// edge of S. A hole there would share that edge with S, and the two
// anti-aliased fringes would paint a hairline inside the element. So S is
// filled under scissors: in four disjoint bands around E's bounding box (its
// edges held inside S, so a translucent shadow is blended once), then in E's
// rounded corners outside E's arcs (there S's own corners are taken as
// square).
void fill_shadow_outside_box(NVGcontext* vg, NVGcolor color, const RoundBox& e, const RoundBox& s) {
    const float s_right = s.x + s.w, s_bottom = s.y + s.h;
    // Fills one path clipped to the given rectangle and to S; an empty rectangle draws nothing.
    // Save and restore keep each scissor from narrowing the next one, and intersecting leaves the
    // caller's own clip in force.
    auto fill_clipped = [&](float x0, float y0, float x1, float y1, const std::function<void()>& path) {
        x0 = std::max(x0, s.x), y0 = std::max(y0, s.y);
        x1 = std::min(x1, s_right), y1 = std::min(y1, s_bottom);
        if (x1 <= x0 || y1 <= y0) return;
        nvgSave(vg);
        nvgIntersectScissor(vg, x0, y0, x1 - x0, y1 - y0);
        nvgBeginPath(vg);
        path();
        nvgFillColor(vg, color);
        nvgFill(vg);
        nvgRestore(vg);
    };
    auto shadow = [&] { add_box(vg, s.x, s.y, s.w, s.h, s.r); };
    // The lower bound of each second clamp is the first edge, so the bands stay ordered when E
    // lies wholly outside S. With S from 0 to 100 and E from -30 to 40 vertically, top is 0 and
    // bottom 40: the top band is empty, the bottom one covers 40 to 100, and the side bands 0 to
    // 40.
    const float top = std::clamp(e.y, s.y, s_bottom), bottom = std::clamp(e.y + e.h, top, s_bottom);
    const float left = std::clamp(e.x, s.x, s_right), right = std::clamp(e.x + e.w, left, s_right);
    fill_clipped(s.x, s.y, s_right, top, shadow);
    fill_clipped(s.x, bottom, s_right, s_bottom, shadow);
    fill_clipped(s.x, top, left, bottom, shadow);
    fill_clipped(right, top, s_right, bottom, shadow);
    if (e.r <= 0) return;
    // Each corner: the corner square less the quarter disc, from the corner
    // point along both edges and back round the arc.
    const float r = std::min(e.r, std::min(e.w, e.h) * 0.5f), k = r * 0.5522848f; // cubic handle of a quarter circle
    const float ex1 = e.x + e.w, ey1 = e.y + e.h;
    // Each row is a corner point and the signs that lead from it into the box: from the top right
    // corner, -1 goes left and 1 goes down.
    const float corners[4][4] = {{e.x, e.y, 1, 1}, {ex1, e.y, -1, 1}, {ex1, ey1, -1, -1}, {e.x, ey1, 1, -1}};
    for (const auto& c : corners) {
        const float cx = c[0], cy = c[1], ux = c[2], uy = c[3];
        // Taking the minimum gives the left and top of the corner square whichever way the signs
        // point: for a right edge at 100 and r = 8, the square runs from 92 to 100.
        const float x0 = std::min(cx, cx + ux * r), y0 = std::min(cy, cy + uy * r);
        fill_clipped(x0, y0, x0 + r, y0 + r, [&] {
            nvgMoveTo(vg, cx, cy);
            nvgLineTo(vg, cx + ux * r, cy);
            // The curve returns from the horizontal edge to the vertical one. Its control points
            // lie r - k from the corner, about 4.48 for r = 10, which makes it E's own arc.
            nvgBezierTo(vg, cx + ux * (r - k), cy, cx, cy + uy * (r - k), cx, cy + uy * r);
            nvgClosePath(vg);
        });
    }
}

} // namespace

// Places the shadow shape and the element box in a texture at one texel per unit, both relative to
// the texture's origin. It draws nothing: shadow_texels rasterises the plan, and draw_box_shadow
// caches the result under the key and puts it at the origin.
ShadowTexture plan_shadow_texture(const Rect& rect, Color color, bool inset, float radius, float dx, float dy,
                                  float blur, float s) {
    ShadowTexture p;
    float x = float(rect.x), y = float(rect.y), w = float(rect.w), h = float(rect.h);
    float r = std::min(radius, float(std::min(rect.w, rect.h)) * 0.5f);
    // A fully transparent colour needs no texture, so none is made or cached for it.
    if (color.a == 0) { p.fallback = true; return p; }
    if (inset) {
        // Padded by the blur's reach: the shadow lies outside the inner box,
        // also beyond the element's edges, and blurs in from there.
        float pad = std::max(std::ceil(2 * blur), 1.0f);
        p.origin_x = x - pad;
        p.origin_y = y - pad;
        p.width = std::max(int(std::ceil(w + 2 * pad)), 1);
        p.height = std::max(int(std::ceil(h + 2 * pad)), 1);
        // The inner box moves with the offset and shrinks by the spread on every side: a width of
        // 100 with s = 4 leaves 92. A spread that uses up the whole width or height makes the size
        // zero or negative; box_covers then reports nothing covered, and the whole element is
        // shadow.
        p.shape_x = pad + dx + s;
        p.shape_y = pad + dy + s;
        p.shape_w = w - 2 * s;
        p.shape_h = h - 2 * s;
        p.shape_r = std::max(r - s, 0.0f);
        p.elem_x = pad;
        p.elem_y = pad;
        p.elem_w = w;
        p.elem_h = h;
        p.elem_r = r;
    } else {
        float sx = x + dx - s, sy = y + dy - s, sw = w + 2 * s, sh = h + 2 * s;
        if (sw <= 0 || sh <= 0) { p.fallback = true; return p; }
        float pad = std::max(std::ceil(2 * blur), 1.0f);
        // The origin is rounded down to whole units and the fraction stays in the shape's
        // position. With sx = 10.5 and a pad of 4, the origin is 6 and the shape starts at 4.5.
        p.origin_x = std::floor(sx - pad);
        p.origin_y = std::floor(sy - pad);
        p.width = std::max(int(std::ceil(sw + 2 * pad)), 1);
        p.height = std::max(int(std::ceil(sh + 2 * pad)), 1);
        p.shape_x = sx - p.origin_x;
        p.shape_y = sy - p.origin_y;
        p.shape_w = sw;
        p.shape_h = sh;
        p.shape_r = std::max(s + r, 0.0f);
        p.elem_x = x - p.origin_x;
        p.elem_y = y - p.origin_y;
        p.elem_w = w;
        p.elem_h = h;
        p.elem_r = r;
    }
    // The test includes the padding. A blur of 20 pads each side by 40, so an outer shadow box up
    // to 176 wide still gets a texture.
    if (p.width > kMaxShadowTexture || p.height > kMaxShadowTexture) { p.fallback = true; return p; }
    std::uint64_t key = inset ? kInsetSeed : kOuterSeed;
    mix(key, std::uint64_t(p.width));
    mix(key, std::uint64_t(p.height));
    mix(key, style_word_from_color(color));
    // The position on screen is left out, so equal shadows in different places share one texture;
    // a fractional offset still counts through the shape's position. The element box needs no
    // entry of its own, as it follows from the shape, offset and spread. A new input that changes
    // the texels must be mixed in here as well.
    for (float v : {r, dx, dy, blur, s, p.shape_x, p.shape_y, p.shape_w, p.shape_h}) mix(key, fixed64(v));
    p.key = key;
    return p;
}

std::vector<std::uint8_t> shadow_texels(const ShadowTexture& p, Color color, bool inset, float blur) {
    const int w = p.width, h = p.height;
    const std::size_t n = std::size_t(w) * std::size_t(h);
    std::vector<float> mask(n), tmp(n);
    std::vector<std::uint8_t> elem(n);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Samples at texel centres. The mask is strictly 0 or 1 at this point, and the soft
            // edge comes from the blur alone.
            float px = float(i) + 0.5f, py = float(j) + 0.5f;
            bool in_shape = box_covers(p.shape_x, p.shape_y, p.shape_w, p.shape_h, p.shape_r, px, py);
            bool in_elem = box_covers(p.elem_x, p.elem_y, p.elem_w, p.elem_h, p.elem_r, px, py);
            std::size_t k = std::size_t(j) * std::size_t(w) + std::size_t(i);
            elem[k] = in_elem;
            // An inset shadow is the area outside the inner box, so its mask is inverted.
            mask[k] = inset ? (in_shape ? 0.0f : 1.0f) : (in_shape ? 1.0f : 0.0f);
        }
    float sigma = 0.5f * blur;
    // The kernel reaches three sigmas each way: a blur of 8 gives sigma 4, k = 12 and 25 weights.
    // The plan pads by twice the blur, 16 here, so the kernel's reach stays within the padding.
    int k = std::max(int(std::ceil(3 * sigma)), 1);
    std::vector<float> weights(std::size_t(2 * k + 1));
    float sum = 0;
    for (int j = 0; j <= 2 * k; ++j) {
        float d = float(j - k);
        weights[std::size_t(j)] = std::exp(-(d * d) / (2 * sigma * sigma));
        sum += weights[std::size_t(j)];
    }
    // Dividing by the sum keeps evenly covered areas at their value. If the blur is so small that
    // sigma squared underflows to zero, the centre weight is 0 / 0 and the sum is not a number;
    // the test then fails and the mask stays sharp.
    if (sum > 0) {
        for (float& wt : weights) wt /= sum;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                float acc = 0;
                for (int t = -k; t <= k; ++t) {
                    // Samples past the border repeat the edge texel, which stops an inset shadow
                    // from fading towards the texture's rim.
                    int si = std::clamp(i + t, 0, w - 1);
                    acc += weights[std::size_t(t + k)] * mask[std::size_t(j) * std::size_t(w) + std::size_t(si)];
                }
                tmp[std::size_t(j) * std::size_t(w) + std::size_t(i)] = acc;
            }
        // The vertical pass reads the finished horizontal one from tmp, because blurring in place
        // would mix in values already blurred. Two passes with k = 12 take 50 samples a texel
        // instead of 625.
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                float acc = 0;
                for (int t = -k; t <= k; ++t) {
                    int sj = std::clamp(j + t, 0, h - 1);
                    acc += weights[std::size_t(t + k)] * tmp[std::size_t(sj) * std::size_t(w) + std::size_t(i)];
                }
                mask[std::size_t(j) * std::size_t(w) + std::size_t(i)] = acc;
            }
    }
    std::vector<std::uint8_t> px(n * 4, 0);
    for (std::size_t t = 0; t < n; ++t) {
        // An outer shadow keeps only texels outside the element and an inset one only those
        // inside. The rest stay transparent, so no outer shadow shows through a translucent
        // element.
        if (bool(elem[t]) != inset) continue;
        px[t * 4 + 0] = color.r;
        px[t * 4 + 1] = color.g;
        px[t * 4 + 2] = color.b;
        // Only alpha carries the coverage, and the colour channels stay unmultiplied: a mask of
        // 0.5 with alpha 128 gives 64.
        px[t * 4 + 3] = std::uint8_t(std::clamp(std::lroundf(mask[t] * float(color.a)), 0l, 255l));
    }
    return px;
}

void NanoVGPainter::draw_box_shadow(const Rect& rect, Color color, bool inset, float radius, float dx, float dy,
                                    float blur, float spread) {
    float r = std::min(radius, float(std::min(rect.w, rect.h)) * 0.5f);
    // Written as a negation so that a blur that is not a number also takes the unblurred path. The
    // texture code divides by the blur and relies on it being positive.
    if (!(blur > 0)) {
        draw_unblurred_shadow(rect, color, inset, r, dx, dy, spread);
        return;
    }
    // Gets the radius as passed in, since the plan limits it itself; the other routes take the
    // limited r.
    ShadowTexture plan = plan_shadow_texture(rect, color, inset, radius, dx, dy, blur, spread);
    if (plan.fallback) {
        draw_shadow_fallback(rect, color, inset, r, dx, dy, blur, spread);
        return;
    }
    auto it = shadow_textures_.find(plan.key);
    if (it == shadow_textures_.end()) {
        std::vector<std::uint8_t> px = shadow_texels(plan, color, inset, blur);
        int id = nvgCreateImageRGBA(vg_, plan.width, plan.height, 0, px.data());
        // A failed creation is not cached, so the next draw of this shadow tries again.
        if (id <= 0) {
            draw_shadow_fallback(rect, color, inset, r, dx, dy, blur, spread);
            return;
        }
        it = shadow_textures_.emplace(plan.key, id).first;
    }
    NVGpaint paint = nvgImagePattern(vg_, plan.origin_x, plan.origin_y, float(plan.width), float(plan.height), 0.0f,
                                     it->second, 1.0f);
    nvgBeginPath(vg_);
    // An inset shadow is filled through the element's own outline, which gives it an anti-aliased
    // edge. An outer one fills the whole texture rectangle, where the element's area is already
    // transparent.
    if (inset) add_box(vg_, float(rect.x), float(rect.y), float(rect.w), float(rect.h), r);
    else nvgRect(vg_, plan.origin_x, plan.origin_y, float(plan.width), float(plan.height));
    nvgFillPaint(vg_, paint);
    nvgFill(vg_);
}

void NanoVGPainter::draw_unblurred_shadow(const Rect& rect, Color color, bool inset, float r, float dx, float dy,
                                          float s) {
    float x = float(rect.x), y = float(rect.y), w = float(rect.w), h = float(rect.h);
    // A spread alone around or inside a rounded box is a ring of one width.
    const bool whole_spread = s > 0 && s == std::floor(s) && dx == 0 && dy == 0 && r > 0;
    if (whole_spread && !inset) {
        const int g = int(s);
        // The ring lies around the element, so the box grows by the spread on each side: 100 x 40
        // with a spread of 3 becomes 106 x 46, with a band 3 wide. When the call returns false,
        // the general paths below draw the shadow.
        if (fill_rounded_box({rect.x - g, rect.y - g, rect.w + 2 * g, rect.h + 2 * g}, color, color, r + s, s)) return;
    }
    if (!inset) {
        float sx = x + dx - s, sy = y + dy - s, sw = w + 2 * s, sh = h + 2 * s;
        if (sw <= 0 || sh <= 0) return;
        // Strict on all four sides, because a shared edge already needs the band method. An offset
        // dx of 4 with a spread of 4 puts both left edges at the same x and so counts as not
        // inside.
        const bool inside = x > sx && y > sy && x + w < sx + sw && y + h < sy + sh;
        if (!inside) {
            fill_shadow_outside_box(vg_, nvg_color(color), {x, y, w, h, r}, {sx, sy, sw, sh, s + r});
            return;
        }
        nvgBeginPath(vg_);
        add_box(vg_, sx, sy, sw, sh, s + r);
        add_outer_shadow_hole(vg_, x, y, w, h, r, sx, sy, sw, sh, s + r);
        nvgFillColor(vg_, nvg_color(color));
        nvgFill(vg_);
        return;
    }
    // True when exactly one axis is offset. Without spread, that inset shadow is a plain strip
    // along one edge; all other combinations are drawn as a ring.
    bool one_offset = (dx != 0) != (dy != 0);
    if (s != 0 || !one_offset) {
        if (whole_spread && fill_rounded_box(rect, color, color, r, s)) return;
        fill_rounded_ring(vg_, rect, color, r, dx, dy, s);
        return;
    }
    if (rect.w <= 0 || rect.h <= 0) return;
    // An edge strip on the side the offset moves away from.
    float bx, by, bw, bh, rtl = 0, rtr = 0, rbr = 0, rbl = 0;
    // The inner box moves down and uncovers the top: dy = 3 gives a strip 3 high, or as high as
    // the element if that is less. Only corners on the element's outer edge are rounded. The other
    // three cases mirror this.
    if (dy > 0) { bx = x; by = y; bw = w; bh = std::min(h, dy); rtl = rtr = r; }
    else if (dy < 0) { float m = std::min(h, -dy); bx = x; by = y + h - m; bw = w; bh = m; rbr = rbl = r; }
    else if (dx > 0) { bx = x; by = y; bw = std::min(w, dx); bh = h; rtl = rbl = r; }
    else { float m = std::min(w, -dx); bx = x + w - m; by = y; bw = m; bh = h; rtr = rbr = r; }
    if (bw <= 0 || bh <= 0) return;
    float t[6];
    nvgCurrentTransform(vg_, t);
    // Snaps only under a pure translation, since rounding would not land on whole positions under
    // scale or rotation. Edges are rounded after the translation and moved back: 10.25 with a
    // shift of 0.5 rounds from 10.75 to 11 and becomes 10.5. A strip whose two edges round to the
    // same position ends up with no size.
    if (std::fabs(t[0] - 1) <= 1e-4f && std::fabs(t[1]) <= 1e-4f && std::fabs(t[2]) <= 1e-4f &&
        std::fabs(t[3] - 1) <= 1e-4f) {
        float left = std::round(bx + t[4]) - t[4], right = std::round(bx + bw + t[4]) - t[4];
        float top = std::round(by + t[5]) - t[5], bottom = std::round(by + bh + t[5]) - t[5];
        bx = left;
        bw = std::max(right - left, 0.0f);
        by = top;
        bh = std::max(bottom - top, 0.0f);
    }
    // Comes after the snapping, which may have changed the strip's size. A strip 3 high limits a
    // radius of 8 to 1.5.
    float lim = std::min(bw, bh) * 0.5f;
    rtl = std::min(rtl, lim);
    rtr = std::min(rtr, lim);
    rbr = std::min(rbr, lim);
    rbl = std::min(rbl, lim);
    nvgBeginPath(vg_);
    if (rtl != 0 || rtr != 0 || rbr != 0 || rbl != 0) nvgRoundedRectVarying(vg_, bx, by, bw, bh, rtl, rtr, rbr, rbl);
    else nvgRect(vg_, bx, by, bw, bh);
    nvgFillColor(vg_, nvg_color(color));
    nvgFill(vg_);
}

void NanoVGPainter::draw_shadow_fallback(const Rect& rect, Color color, bool inset, float r, float dx, float dy,
                                         float blur, float s) {
    float x = float(rect.x), y = float(rect.y), w = float(rect.w), h = float(rect.h);
    float b = blur * 1.5f;
    // Keeps the colour and drops only the alpha, so the gradient fades out without shifting
    // towards another hue.
    Color clear = color;
    clear.a = 0;
    nvgBeginPath(vg_);
    if (inset) {
        // The inner box is held to at least one unit a side, so a large spread cannot turn its
        // size negative.
        float iw = w - 2 * s > 1 ? w - 2 * s : 1, ih = h - 2 * s > 1 ? h - 2 * s : 1;
        // The first colour is the one inside the box, so inset runs from clear to the shadow
        // colour and the outer case below runs the other way.
        NVGpaint paint = nvgBoxGradient(vg_, x + dx + s, y + dy + s, iw, ih, std::max(r - s, 0.0f), b,
                                        nvg_color(clear), nvg_color(color));
        add_box(vg_, x, y, w, h, r);
        nvgFillPaint(vg_, paint);
    } else {
        NVGpaint paint = nvgBoxGradient(vg_, x + dx - s, y + dy - s, w + 2 * s, h + 2 * s, std::max(r + s, 0.0f), b,
                                        nvg_color(color), nvg_color(clear));
        // Extends past the shadow box by the full feather width, which leaves room for the
        // gradient to fade out before the rectangle ends.
        nvgRect(vg_, x + dx - s - b, y + dy - s - b, w + 2 * s + 2 * b, h + 2 * s + 2 * b);
        nvgFillPaint(vg_, paint);
    }
    nvgFill(vg_);
}

} // namespace orvaneui::detail
