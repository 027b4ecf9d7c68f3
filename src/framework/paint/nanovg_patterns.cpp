// CPU-made textures of the NanoVG painter: diagonal stripes, grid tiles and
// gradients with more than two stops, each cached under a key that holds every
// input of its texels.
#include "paint/nanovg_painter.hpp"

#include "core/hash.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvaneui::detail {

namespace {

// Stripe, tile and multi-stop gradient fills become small RGBA images built on the CPU, uploaded
// once and then drawn as image patterns. The three kinds go the same way: derive a key, look it up
// in the painter's map for that kind, and on a miss build the texels, create the image and store
// its id. Stripes and tiles first round and clamp their floats, so key and texels come from the
// same integers, and fill_with_pattern then paints the shape. Gradients hand back an NVGpaint
// instead and need a texture only above two stops.
constexpr float kDegreesToRadians = 0.017453292f;

NVGcolor nvg_color(Color c) { return nvgRGBA(c.r, c.g, c.b, c.a); }

// `texel` counts pixels, not bytes, and is not range-checked: the caller must have sized px to 4
// bytes per texel.
void put(std::vector<std::uint8_t>& px, std::size_t texel, Color c) {
    px[texel * 4 + 0] = c.r;
    px[texel * 4 + 1] = c.g;
    px[texel * 4 + 2] = c.b;
    px[texel * 4 + 3] = c.a;
}

// roundf(period) when at least 2, else 1; at most 128.
int stripe_period(float period) {
    float p = std::round(period);
    // The negated comparison also sends NaN to 1. The upper cap keeps the int conversion in range,
    // so an infinite period gives 128.
    if (!(p >= 2)) return 1;
    return p > 128 ? 128 : int(p);
}

// roundf(angle) as 0..359.
int stripe_angle(float angle) {
    if (!std::isfinite(angle)) return 0;
    // fmod runs before the int conversion so that a huge angle still fits. It keeps the sign: -45
    // stays -45 here and becomes 315 on the next line.
    int a = int(std::fmod(std::round(angle), 360.0f));
    return a < 0 ? a + 360 : a;
}

// The share of the outer radius that lies inside the inner circle: inner 20 and outer 80 give
// 0.25. The gradient's first stop sits there.
float radial_t0(const PathPaint& paint) {
    if (paint.radius_x <= 0) return 0;
    return std::clamp(paint.inner_radius / paint.radius_x, 0.0f, 1.0f);
}

} // namespace

// --- stripes and tiles ---------------------------------------------------------

std::uint64_t stripe_key(Color color, int angle_degrees, int period) {
    // The angle starts at bit 32 and the period at bit 48, above the colour word. The 16-bit cast
    // stops a negative angle from sign-extending into the period's bits.
    return std::uint64_t(style_word_from_color(color)) | std::uint64_t(std::uint16_t(angle_degrees)) << 32 |
           std::uint64_t(period) << 48;
}

// Takes line before cell, while tile_texels takes cell before line. Both are ints, so a swapped
// call would still compile.
std::uint64_t tile_key(Color color, int line, int cell) {
    return std::uint64_t(style_word_from_color(color)) | std::uint64_t(std::uint16_t(line)) << 32 |
           std::uint64_t(cell) << 48;
}

std::vector<std::uint8_t> stripe_texels(Color color, int angle_degrees, int period) {
    // Zero-filled, so texels outside the stripes stay fully transparent.
    std::vector<std::uint8_t> px(std::size_t(period) * std::size_t(period) * 4, 0);
    float g = float(angle_degrees) * kDegreesToRadians;
    float s = std::sin(g), c = std::cos(g);
    for (int j = 0; j < period; ++j)
        for (int i = 0; i < period; ++i) {
            // t is the position across the stripes in periods, and subtracting the floor brings
            // negative values into 0..1 too. Two quarter-wide bands per period are painted. At
            // angle 0 and period 8, row 1 has t = -0.125, so f = 0.875 and stays clear, while row
            // 3 has f = 0.625 and is painted.
            float t = (float(i) * s - float(j) * c) / float(period);
            float f = t - std::floor(t);
            if (f < 0.25f || (f >= 0.5f && f < 0.75f)) put(px, std::size_t(j) * std::size_t(period) + std::size_t(i), color);
        }
    return px;
}

std::vector<std::uint8_t> tile_texels(Color color, int cell, int line) {
    std::vector<std::uint8_t> px(std::size_t(cell) * std::size_t(cell) * 4, 0);
    for (int j = 0; j < cell; ++j)
        for (int i = 0; i < cell; ++i)
            if (j < line || i < line) put(px, std::size_t(j) * std::size_t(cell) + std::size_t(i), color);
    return px;
}

void NanoVGPainter::fill_with_pattern(const Rect& rect, int image, float size_x, float size_y, float tl, float tr,
                                      float br, float bl) {
    // The pattern starts at the rectangle's top-left corner, so it moves with the rectangle. Its
    // own rotation is 0 because the stripe angle is already in the texels.
    NVGpaint paint = nvgImagePattern(vg_, float(rect.x), float(rect.y), size_x, size_y, 0.0f, image, 1.0f);
    nvgBeginPath(vg_);
    add_radii_shape(rect, tl, tr, br, bl);
    nvgFillPaint(vg_, paint);
    nvgFill(vg_);
}

void NanoVGPainter::fill_stripe_pattern(const Rect& rect, Color color, float angle, float period, float tl, float tr,
                                        float br, float bl) {
    // Rounding comes before the key, so periods 7.6 and 8.2 share one texture.
    int p = stripe_period(period);
    int a = stripe_angle(angle);
    std::uint64_t key = stripe_key(color, a, p);
    auto it = stripe_textures_.find(key);
    if (it == stripe_textures_.end()) {
        std::vector<std::uint8_t> px = stripe_texels(color, a, p);
        // The image holds a single period, so it has to repeat in both directions to cover the
        // rectangle.
        int id = nvgCreateImageRGBA(vg_, p, p, NVG_IMAGE_REPEATX | NVG_IMAGE_REPEATY, px.data());
        if (id <= 0) return; // refused: tried again next time
        it = stripe_textures_.emplace(key, id).first;
    }
    fill_with_pattern(rect, it->second, float(p), float(p), tl, tr, br, bl);
}

void NanoVGPainter::fill_tile_pattern(const Rect& rect, Color color, float cell_size, float line_width, float tl,
                                      float tr, float br, float bl) {
    float tc = std::round(cell_size);
    int cell = !(tc >= 1) ? 1 : tc > 256 ? 256 : int(tc);
    float fl = std::round(line_width);
    // Zero, negative and NaN widths become 1, so a width of 0.3 still draws a line. The clamp to
    // the cell happens in float, before the int conversion, which keeps an infinite width in
    // range.
    int line = !(fl > 0) ? 1 : int(std::min(fl, float(cell)));
    std::uint64_t key = tile_key(color, line, cell);
    auto it = tile_textures_.find(key);
    if (it == tile_textures_.end()) {
        std::vector<std::uint8_t> px = tile_texels(color, cell, line);
        int id = nvgCreateImageRGBA(vg_, cell, cell, NVG_IMAGE_REPEATX | NVG_IMAGE_REPEATY, px.data());
        if (id <= 0) return;
        it = tile_textures_.emplace(key, id).first;
    }
    fill_with_pattern(rect, it->second, float(cell), float(cell), tl, tr, br, bl);
}

// --- multi-stop gradients --------------------------------------------------------

Color sample_gradient_stops(const PathPaint& paint, float t) {
    int n = std::min<int>(paint.stop_count, PathPaint::kMaxStops);
    if (n == 0) return Color{0, 0, 0, 255};
    if (n == 1 || t <= paint.stop_offsets[0]) return paint.stop_colors[0];
    for (int i = 1; i < n; ++i) {
        // Picks the first stop at or past t, which relies on ascending offsets. Equal offsets make
        // a hard edge: with 0, 0.5, 0.5, 1, t = 0.5 gives stop 1's colour, and anything above it
        // blends from stop 2.
        if (paint.stop_offsets[i] < t) continue;
        float span = paint.stop_offsets[i] - paint.stop_offsets[i - 1];
        float u = span <= 0 ? 1.0f : (t - paint.stop_offsets[i - 1]) / span;
        const Color& a = paint.stop_colors[i - 1];
        const Color& b = paint.stop_colors[i];
        auto mix = [u](std::uint8_t x, std::uint8_t y) {
            float v = float(x) + u * (float(y) - float(x));
            return std::uint8_t(std::clamp(int(v), 0, 255));
        };
        return Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
    }
    return paint.stop_colors[n - 1];
}

// Hashes what shapes the texels: kind, stop count, offsets, colours and, for radial paints, the
// inner to outer radius ratio. Position and size are left out because they only place the image,
// so radii 10/40 and 20/80 share a texture. An input newly used by the texels must be added here.
std::uint64_t gradient_key(const PathPaint& paint) {
    int n = std::min<int>(paint.stop_count, PathPaint::kMaxStops);
    std::uint64_t h = kFnvOffsetBasis;
    std::uint8_t kind = std::uint8_t(paint.kind), count = paint.stop_count;
    h = fnv1a_continue(h, &kind, 1);
    h = fnv1a_continue(h, &count, 1);
    for (int i = 0; i < n; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &paint.stop_offsets[i], 4);
        // Bytes are taken low first by shifting, so the key does not depend on the machine's byte
        // order.
        std::uint8_t le[4] = {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                              std::uint8_t(bits >> 24)};
        h = fnv1a_continue(h, le, 4);
    }
    for (int i = 0; i < n; ++i) {
        const Color& c = paint.stop_colors[i];
        std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
        h = fnv1a_continue(h, bytes, 4);
    }
    if (paint.kind == PathPaintKind::Radial) {
        float ratio = paint.radius_x <= 0 ? 0.0f : paint.inner_radius / paint.radius_x;
        std::uint32_t bits;
        std::memcpy(&bits, &ratio, 4);
        std::uint8_t le[4] = {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                              std::uint8_t(bits >> 24)};
        h = fnv1a_continue(h, le, 4);
    }
    return h;
}

NVGpaint make_nvg_paint(NanoVGPainter& painter, const PathPaint& paint) { return painter.make_nvg_paint(paint); }

NVGpaint NanoVGPainter::make_nvg_paint(const PathPaint& paint) {
    int n = std::min<int>(paint.stop_count, PathPaint::kMaxStops);
    Color first = paint.stop_colors[0];
    Color last = n > 0 ? paint.stop_colors[n - 1] : paint.stop_colors[0];
    // Also the fallback when the texture was refused or the geometry is degenerate; offsets and
    // middle stops are then ignored.
    auto two_colour = [&] {
        if (paint.kind == PathPaintKind::Radial)
            return nvgRadialGradient(vg_, paint.x0, paint.y0, paint.inner_radius, paint.radius_x, nvg_color(first),
                                     nvg_color(last));
        return nvgLinearGradient(vg_, paint.x0, paint.y0, paint.x1, paint.y1, nvg_color(first), nvg_color(last));
    };
    if (n <= 2) return two_colour();

    std::uint64_t key = gradient_key(paint);
    auto it = gradient_textures_.find(key);
    if (it == gradient_textures_.end()) {
        int id = 0;
        if (paint.kind == PathPaintKind::Radial) {
            std::vector<std::uint8_t> px(256 * 256 * 4);
            float t0 = radial_t0(paint);
            for (int j = 0; j < 256; ++j)
                for (int k = 0; k < 256; ++k) {
                    float dx = (float(k) - 127.5f) / 127.5f, dy = (float(j) - 127.5f) / 127.5f;
                    // Maps the distance from the centre so that t0 becomes 0 and the outer edge 1:
                    // with t0 = 0.25, a distance of 0.625 gives 0.5. When t0 is 1 there is no span
                    // to divide by, and the last position is used. Corners beyond 1 are clamped by
                    // the caller of the sampler below.
                    float d = 1.0f - t0 <= 0 ? 1.0f : (std::sqrt(dx * dx + dy * dy) - t0) / (1.0f - t0);
                    put(px, std::size_t(j) * 256 + std::size_t(k), sample_gradient_stops(paint, std::clamp(d, 0.0f, 1.0f)));
                }
            id = nvgCreateImageRGBA(vg_, 256, 256, 0, px.data());
        } else {
            std::vector<std::uint8_t> px(256 * 4);
            // Dividing by 255 makes the first and last texels sample exactly 0 and 1.
            for (int j = 0; j < 256; ++j) put(px, std::size_t(j), sample_gradient_stops(paint, float(j) / 255.0f));
            id = nvgCreateImageRGBA(vg_, 256, 1, 0, px.data());
        }
        // Kept even when refused (0), so a refused texture is not tried again.
        it = gradient_textures_.emplace(key, id > 0 ? id : 0).first;
    }
    int image = it->second;
    if (image == 0) return two_colour();
    if (paint.kind == PathPaintKind::Radial) {
        if (paint.radius_x <= 0) return two_colour();
        // A missing vertical radius means a circle. Otherwise the square texture is stretched to
        // 2rx by 2ry, which makes the ellipse.
        float rx = paint.radius_x, ry = paint.radius_y <= 0 ? paint.radius_x : paint.radius_y;
        return nvgImagePattern(vg_, paint.x0 - rx, paint.y0 - ry, 2 * rx, 2 * ry, 0.0f, image, 1.0f);
    }
    float dx = paint.x1 - paint.x0, dy = paint.y1 - paint.y0;
    float length = std::sqrt(dx * dx + dy * dy);
    // Coinciding end points give no direction and a zero-width pattern.
    if (length <= 1e-6f) return two_colour();
    // A strip 10,000 px across the gradient line: u runs from 0 on the
    // perpendicular through the start to 1 on the one through the end.
    float g = std::atan2(dy, dx);
    // The origin is the strip's corner, moved back 5000 across the line so that the line runs
    // through its middle. From (0, 0) to (100, 0), g is 0 and the strip covers x 0..100 and y
    // -5000..5000.
    return nvgImagePattern(vg_, paint.x0 + 5000.0f * std::sin(g), paint.y0 - 5000.0f * std::cos(g), length, 10000.0f,
                           g, image, 1.0f);
}

} // namespace orvaneui::detail
