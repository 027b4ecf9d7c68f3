// Rounded fills, rings of one width, spread shadows and level or upright
// rounded two-colour gradients, drawn from their distance field: each
// pixel against the shape's area in it (counted on a 16x16 grid of the
// pixel) and its colour at the pixel's centre, at pixel ratios 1, 1.5 and 2,
// moved by whole and half pixels and clipped.
#include "support/nanovg_painter_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

constexpr Color kInk{40, 60, 120, 255};
constexpr Color kSoft{200, 30, 60, 140};
constexpr Color kPale{250, 240, 200, 255};

// A rounded box less a hole inset on every side, its colour going from
// `from` to `to` along (ux, uy), in logical pixels.
struct Shape {
    const char* name;
    std::function<void(detail::NanoVGPainter&)> draw;
    RectF box;
    float radius, hole;
    Color from, to;
    float ux = 0, uy = 1;
};

std::vector<Shape> shapes() {
    const Rect a{11, 9, 57, 31}, b{20, 14, 44, 26};
    const RectF af{11, 9, 57, 31}, bf{20, 14, 44, 26};
    return {
        {"fill", [a](detail::NanoVGPainter& p) { p.fill_rounded_rect(a, kInk, 6); }, af, 6, 0, kInk, kInk},
        {"translucent fill, odd radius", [a](detail::NanoVGPainter& p) { p.fill_rounded_rect(a, kSoft, 7.5f); }, af,
         7.5f, 0, kSoft, kSoft},
        {"pill", [a](detail::NanoVGPainter& p) { p.fill_rounded_rect(a, kInk, 100); }, af, 15.5f, 0, kInk, kInk},
        {"ring of 1", [a](detail::NanoVGPainter& p) { p.fill_border_ring(a, kInk, 8, 1); }, af, 8, 1, kInk, kInk},
        {"ring of 4, square hole", [a](detail::NanoVGPainter& p) { p.fill_border_ring(a, kSoft, 3, 4); }, af, 3, 4,
         kSoft, kSoft},
        {"ring wider than the box", [](detail::NanoVGPainter& p) { p.fill_border_ring({11, 9, 57, 12}, kInk, 5, 7); },
         {11, 9, 57, 12}, 5, 7, kInk, kInk},
        {"spread shadow", [b](detail::NanoVGPainter& p) { p.draw_box_shadow(b, kSoft, false, 5, 0, 0, 0, 3); },
         {bf.x - 3, bf.y - 3, bf.w + 6, bf.h + 6}, 8, 3, kSoft, kSoft},
        {"inset spread shadow", [b](detail::NanoVGPainter& p) { p.draw_box_shadow(b, kInk, true, 6, 0, 0, 0, 2); },
         bf, 6, 2, kInk, kInk},
        {"gradient down", [a](detail::NanoVGPainter& p) { p.fill_linear_gradient(a, kPale, kInk, 180, 6, 6, 6, 6); },
         af, 6, 0, kPale, kInk, 0, 1},
        {"gradient to the left",
         [a](detail::NanoVGPainter& p) { p.fill_linear_gradient(a, kSoft, kPale, 270, 9, 9, 9, 9); }, af, 9, 0, kSoft,
         kPale, -1, 0},
    };
}

struct Move {
    float x = 0, y = 0;
};

bool in_rounded(float x, float y, const RectF& r, float radius) {
    if (x < r.x || y < r.y || x > r.x + r.w || y > r.y + r.h) return false;
    const float cx = std::clamp(x, r.x + radius, r.x + r.w - radius);
    const float cy = std::clamp(y, r.y + radius, r.y + r.h - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// The view of a frame at `ratio`: whole logical pixels, stretched over the
// frame (a hair more than the ratio where the frame is not a whole number).
int view_width(float ratio) { return int(float(kFramebufferWidth) / ratio); }
int view_height(float ratio) { return int(float(kFramebufferHeight) / ratio); }

// The pixel a shape gives (x, y) of a white frame, in device pixels of a
// frame at `ratio` whose content is moved by `move` and clipped to `clip`.
Rgba expected(const Shape& s, int x, int y, float ratio, Move move, const RectF* clip) {
    const float kx = float(kFramebufferWidth) / float(view_width(ratio));
    const float ky = float(kFramebufferHeight) / float(view_height(ratio));
    const RectF box{(s.box.x + move.x) * kx, (s.box.y + move.y) * ky, s.box.w * kx, s.box.h * ky};
    const float k = (kx + ky) * 0.5f;
    const float radius = std::min(s.radius * k, std::min(box.w, box.h) * 0.5f), hole = s.hole * k;
    const RectF inner{box.x + hole, box.y + hole, box.w - 2 * hole, box.h - 2 * hole};
    const bool has_hole = hole > 0 && inner.w > 0 && inner.h > 0;
    int in = 0;
    constexpr int n = 16;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float px = float(x) + (float(i) + 0.5f) / n, py = float(y) + (float(j) + 0.5f) / n;
            if (clip && (px < clip->x * kx || py < clip->y * ky || px > (clip->x + clip->w) * kx ||
                         py > (clip->y + clip->h) * ky))
                continue;
            if (!in_rounded(px, py, box, radius)) continue;
            if (has_hole && in_rounded(px, py, inner, std::max(radius - hole, 0.0f))) continue;
            ++in;
        }
    const float cover = float(in) / float(n * n);
    const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
    float t = s.ux > 0 ? (cx - box.x) / box.w : s.ux < 0 ? (box.x + box.w - cx) / box.w
            : s.uy > 0 ? (cy - box.y) / box.h : (box.y + box.h - cy) / box.h;
    t = std::clamp(t, 0.0f, 1.0f);
    const auto channel = [&](int a, int b, int alpha_a, int alpha_b) {
        const float from = float(a) * float(alpha_a) / 255.0f, to = float(b) * float(alpha_b) / 255.0f;
        const float alpha = (float(alpha_a) + (float(alpha_b) - float(alpha_a)) * t) / 255.0f * cover;
        const float premul = (from + (to - from) * t) * cover;
        return std::uint8_t(std::lround(std::clamp(premul + 255.0f * (1.0f - alpha), 0.0f, 255.0f)));
    };
    return Rgba{channel(s.from.r, s.to.r, s.from.a, s.to.a), channel(s.from.g, s.to.g, s.from.a, s.to.a),
                channel(s.from.b, s.to.b, s.from.a, s.to.a), 255};
}

class RoundedBoxTest : public PainterTest {
protected:
    std::vector<Rgba> pixels(float ratio, const std::function<void()>& body) {
        begin_default_pass(Rgba{255, 255, 255, 255});
        painter->begin_frame(view_width(ratio), view_height(ratio), ratio);
        body();
        painter->end_frame();
        gpu::end_pass();
        gpu::commit();
        return framebuffer(0, 0, kFramebufferWidth, kFramebufferHeight);
    }
};

// Within a sixth of full coverage (the distance field's antialiasing
// against the area, furthest at a square corner between pixels) and a level
// or two of colour; a shape drawn half a pixel off, too big or small, with
// its hole or gradient wrong, is further off.
TEST_F(RoundedBoxTest, EachPixelIsTheShapesAreaInItAndItsColourThere) {
    struct Place {
        const char* name;
        Move move;
        bool clip;
    };
    const std::vector<Place> places = {
        {"as it is", {0, 0}, false},
        {"moved", {37, 52}, false},
        {"moved by halves", {20.5f, 7.5f}, false},
        {"clipped", {0, 0}, true},
    };
    const RectF clip{24, 4, 30, 19};
    for (const Shape& shape : shapes()) {
        for (const Place& place : places) {
            for (const float ratio : {1.0f, 1.5f, 2.0f}) {
                SCOPED_TRACE(std::string(shape.name) + ", " + place.name + ", ratio " + std::to_string(ratio));
                const std::vector<Rgba> frame = pixels(ratio, [&] {
                    painter->push_transform({1, 0, 0, 1, place.move.x, place.move.y});
                    if (place.clip) painter->push_clip({24, 4, 30, 19});
                    shape.draw(*painter);
                    if (place.clip) painter->pop_clip();
                    painter->pop_transform();
                });
                int off = 0, drawn = 0, worst = 0;
                for (int y = 0; y < kFramebufferHeight; ++y)
                    for (int x = 0; x < kFramebufferWidth; ++x) {
                        const Rgba p = frame[std::size_t(y) * kFramebufferWidth + std::size_t(x)];
                        const Rgba q = expected(shape, x, y, ratio, place.move, place.clip ? &clip : nullptr);
                        const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                        drawn += p == Rgba{255, 255, 255, 255} ? 0 : 1;
                        off += d > 36 ? 1 : 0;
                        worst = std::max(worst, d);
                    }
                EXPECT_GT(drawn, 20) << "the shape shows";
                EXPECT_EQ(off, 0) << "pixels off the shape's area; worst " << worst;
            }
        }
    }
}

} // namespace
} // namespace orvaneui::test
