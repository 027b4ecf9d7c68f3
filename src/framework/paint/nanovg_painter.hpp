// The rasterising painter: every Painter operation as NanoVG calls on a
// context the renderer owns, plus the small RGBA textures it makes on the CPU
// for what NanoVG cannot draw directly (stripes, tiles, gradients with more
// than two stops, blurred box shadows). Those textures are cached by keys that
// capture all inputs of their texels and live as long as the painter.
#pragma once

#include "orvaneui/painter.hpp"
#include "paint/font_registry.hpp"

#include <nanovg.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

// How the painter gets an external GPU texture into NanoVG for the frame that
// draws it: the layer that made the NanoVG context (render, whose backend can
// wrap its GPU images) answers with a NanoVG image id that never deletes the
// texture, or 0 when it cannot. The painter deletes the image when the frame
// ends. Without one, textures draw nothing.
using TextureWrapper = int (*)(NVGcontext* vg, std::uint32_t texture, int width, int height, bool flip_y);

// Looks up the default faces ("sans", "sans-bold", ... or their "sans-serif"
// names) registered on the context before.
std::unique_ptr<Painter> make_nanovg_painter(NVGcontext* vg, TextureWrapper wrap_texture);

// The rounded rectangle minus the inner box inset by width and shifted by
// (dx, dy); the whole outer shape when the inner box is empty.
void fill_rounded_ring(NVGcontext* vg, const Rect& rect, Color color, float radius, float dx, float dy, float width);

// Begins a NanoVG path and replays the command list into it; stops at the
// first unknown code or a command cut short.
void build_nvg_path(NVGcontext* vg, const float* commands, std::size_t count);

// Stop colour at position t in 0..1: linear between neighbouring stops,
// channels truncated; black without stops.
Color sample_gradient_stops(const PathPaint& paint, float t);

class NanoVGPainter;
// A gradient PathPaint as a NanoVG paint: up to two stops as NanoVG's own
// gradients, more through a cached texture of the painter.
NVGpaint make_nvg_paint(NanoVGPainter& painter, const PathPaint& paint);

// Texel builders (RGBA, rows top to bottom), exposed for tests.
std::vector<std::uint8_t> stripe_texels(Color color, int angle_degrees, int period);
std::vector<std::uint8_t> tile_texels(Color color, int cell, int line);

// Cache keys.
std::uint64_t stripe_key(Color color, int angle_degrees, int period);
std::uint64_t tile_key(Color color, int line, int cell);
std::uint64_t gradient_key(const PathPaint& paint);

// Geometry of a blurred shadow texture and its key (see draw_box_shadow).
struct ShadowTexture {
    bool fallback = false;   // too large, empty or transparent: use the box gradient
    float origin_x = 0, origin_y = 0;
    int width = 0, height = 0;
    // The shape (outer: shadow box; inset: inner box) and the element box
    // within the texture.
    float shape_x = 0, shape_y = 0, shape_w = 0, shape_h = 0, shape_r = 0;
    float elem_x = 0, elem_y = 0, elem_w = 0, elem_h = 0, elem_r = 0;
    std::uint64_t key = 0;
};
ShadowTexture plan_shadow_texture(const Rect& rect, Color color, bool inset, float radius, float dx, float dy,
                                  float blur, float spread);
std::vector<std::uint8_t> shadow_texels(const ShadowTexture& plan, Color color, bool inset, float blur);

class NanoVGPainter final : public Painter {
public:
    explicit NanoVGPainter(NVGcontext* vg, TextureWrapper wrap_texture = nullptr);

    void begin_frame(int width, int height, float device_pixel_ratio) override;
    void end_frame() override;
    void fill_rect(const Rect& rect, Color color) override;
    void stroke_rect(const Rect& rect, Color color, float width) override;
    void draw_line(Color color, float x0, float y0, float x1, float y1, float width) override;
    void fill_circle(Color color, float cx, float cy, float r) override;
    void stroke_arc(Color color, float cx, float cy, float r, float start_degrees, float end_degrees,
                    float width) override;
    void fill_rounded_rect(const Rect& rect, Color color, float radius) override;
    void stroke_rounded_rect(const Rect& rect, Color color, float radius, float width) override;
    void fill_rounded_rect_varying(const Rect& rect, Color color, float top_left, float top_right,
                                   float bottom_right, float bottom_left) override;
    void stroke_rounded_rect_varying(const Rect& rect, Color color, float top_left, float top_right,
                                     float bottom_right, float bottom_left, float width) override;
    void fill_border_ring(const Rect& rect, Color color, float radius, float width) override;
    void fill_linear_gradient(const Rect& rect, Color from, Color to, float angle, float top_left, float top_right,
                              float bottom_right, float bottom_left) override;
    void fill_radial_gradient(const Rect& rect, Color inner, Color outer, float top_left, float top_right,
                              float bottom_right, float bottom_left, float center_x_percent,
                              float center_y_percent, float radius_percent) override;
    void fill_stripe_pattern(const Rect& rect, Color color, float angle, float period, float top_left,
                             float top_right, float bottom_right, float bottom_left) override;
    void fill_path(const float* commands, std::size_t count, const PathPaint& paint) override;
    void stroke_path(const float* commands, std::size_t count, const PathPaint& paint, LineCap cap, LineJoin join,
                     float width) override;
    void fill_tile_pattern(const Rect& rect, Color color, float cell_size, float line_width, float top_left,
                           float top_right, float bottom_right, float bottom_left) override;
    void draw_box_shadow(const Rect& rect, Color color, bool inset, float radius, float dx, float dy, float blur,
                         float spread) override;

    std::uint32_t resolve_font(std::string_view families, int pixel_size, int weight, bool italic) override;
    bool register_font_face(std::string_view family, int weight, bool italic,
                            std::span<const std::uint8_t> data) override;
    int measure_text(std::uint32_t font, std::string_view text) override;
    FontMetrics font_metrics(std::uint32_t font) override;
    void draw_text(std::uint32_t font, const Point& origin, std::string_view text, Color color) override;
    Size measure_text_box(std::uint32_t font, std::string_view text, float max_width, float line_height_factor,
                          float letter_spacing) override;
    void draw_text_box(std::uint32_t font, std::string_view text, Color color, TextAlign align, float x, float y,
                       float max_width, float line_height_factor, float letter_spacing) override;

    int load_image(std::string_view path) override;
    Size image_size(int image) override;
    void draw_image(int image, const Rect& destination, const Rect& source) override;
    void draw_image_handle(const ImageHandle& image, const Rect& destination, const Rect& source) override;
    void draw_texture(std::uint64_t texture, int width, int height, bool flip_y, const Rect& destination) override;
    int create_image_rgba(int width, int height, const std::uint8_t* pixels) override;
    void update_image(int image, const std::uint8_t* pixels) override;
    void delete_image(int image) override;

    void push_clip(const Rect& rect) override;
    void pop_clip() override;
    void push_opacity(float alpha) override;
    void pop_opacity() override;
    void push_transform(const Transform2D& transform) override;
    void pop_transform() override;

    // Cache sizes, for tests.
    std::size_t stripe_texture_count() const { return stripe_textures_.size(); }
    std::size_t tile_texture_count() const { return tile_textures_.size(); }
    std::size_t gradient_texture_count() const { return gradient_textures_.size(); }
    std::size_t shadow_texture_count() const { return shadow_textures_.size(); }
    std::size_t wrapped_texture_count() const { return wrapped_textures_.size(); }
    NVGcontext* context() const { return vg_; }
    const FontRegistry& fonts() const { return fonts_; }

    NVGpaint make_nvg_paint(const PathPaint& paint);

private:
    // The shape of a gradient or pattern fill by the corner-radius rule.
    void add_radii_shape(const Rect& rect, float tl, float tr, float br, float bl);
    void fill_with_pattern(const Rect& rect, int image, float size_x, float size_y, float tl, float tr, float br,
                           float bl);
    void draw_unblurred_shadow(const Rect& rect, Color color, bool inset, float r, float dx, float dy, float spread);
    // A rounded box with a hole inset by `hole` (0: none) from its distance
    // field, over the whole device pixels it touches, its colour going from
    // `from` to `to` along the axis direction (ux, uy); false, drawing
    // nothing, under a transform that scales, turns or skews.
    bool fill_rounded_box(const Rect& rect, Color from, Color to, float radius, float hole, float ux = 0,
                          float uy = 1);
    void draw_shadow_fallback(const Rect& rect, Color color, bool inset, float r, float dx, float dy, float blur,
                              float spread);

    NVGcontext* vg_;
    TextureWrapper wrap_texture_;
    int frame_width_ = 0;
    int frame_height_ = 0;
    float device_pixel_ratio_ = 1.0f;
    FontRegistry fonts_; // default faces, CSS faces, CJK fallback
    std::unordered_map<std::string, int> image_cache_;
    std::vector<int> wrapped_textures_;
    std::unordered_map<std::uint64_t, int> stripe_textures_;
    std::unordered_map<std::uint64_t, int> gradient_textures_;
    std::unordered_map<std::uint64_t, int> tile_textures_;
    std::unordered_map<std::uint64_t, int> shadow_textures_;
};

} // namespace orvaneui::detail
