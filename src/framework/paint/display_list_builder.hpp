// The recording painter: every drawing call becomes one display-list record;
// fonts, measuring and images go to a delegate painter (usually the real one),
// so drawing code measures the same whether it paints directly or records.
//
// Between begin_frame and end_frame the list grows only through the builder:
// records are hashed as they are completed.
//
// Geometry outside the records' 16-bit coordinate range is dropped (drawing
// wholly outside -32768..32767) or cut at it (drawing that straddles it); push
// and pop records are never dropped, so nesting stays balanced.
#pragma once

#include "orvaneui/painter.hpp"
#include "paint/display_list.hpp"

namespace orvaneui::detail {

class DisplayListBuilder final : public Painter {
public:
    // The delegate may be null: text then records zero sizes and the
    // forwarded queries answer 0, empty sizes or false.
    explicit DisplayListBuilder(Painter* delegate = nullptr) : delegate_(delegate) {}

    Painter* delegate() const { return delegate_; }
    DisplayList& list() { return list_; }
    const DisplayList& list() const { return list_; }

    // Empties the list (keeping its memory); the arguments are not used.
    void begin_frame(int width, int height, float device_pixel_ratio) override;
    // Seals the list: the frame hash, then the transform groups.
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
    // Recorded as the inset shadow with spread = width that covers the same ring.
    void fill_border_ring(const Rect& rect, Color color, float radius, float width) override;
    void fill_linear_gradient(const Rect& rect, Color from, Color to, float angle, float top_left,
                              float top_right, float bottom_right, float bottom_left) override;
    void fill_radial_gradient(const Rect& rect, Color inner, Color outer, float top_left, float top_right,
                              float bottom_right, float bottom_left, float center_x_percent,
                              float center_y_percent, float radius_percent) override;
    void fill_stripe_pattern(const Rect& rect, Color color, float angle, float period, float top_left,
                             float top_right, float bottom_right, float bottom_left) override;
    void fill_path(const float* commands, std::size_t count, const PathPaint& paint) override;
    void stroke_path(const float* commands, std::size_t count, const PathPaint& paint, LineCap cap,
                     LineJoin join, float width) override;
    void fill_tile_pattern(const Rect& rect, Color color, float cell_size, float line_width, float top_left,
                           float top_right, float bottom_right, float bottom_left) override;
    void draw_box_shadow(const Rect& rect, Color color, bool inset, float radius, float dx, float dy, float blur,
                         float spread) override;

    std::uint32_t resolve_font(std::string_view families, int pixel_size, int weight, bool italic) override;
    bool register_font_face(std::string_view family, int weight, bool italic,
                            std::span<const std::uint8_t> data) override;
    int measure_text(std::uint32_t font, std::string_view text) override;
    FontMetrics font_metrics(std::uint32_t font) override;
    // Measured by the delegate now, so bounds and diffs never measure again.
    void draw_text(std::uint32_t font, const Point& origin, std::string_view text, Color color) override;
    Size measure_text_box(std::uint32_t font, std::string_view text, float max_width, float line_height_factor,
                          float letter_spacing) override;
    void draw_text_box(std::uint32_t font, std::string_view text, Color color, TextAlign align, float x, float y,
                       float max_width, float line_height_factor, float letter_spacing) override;

    int load_image(std::string_view path) override;
    Size image_size(int image) override;
    void draw_image(int image, const Rect& destination, const Rect& source) override;
    // Keeps a copy of a valid handle in the list, then records its painter image id.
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

    // A new zeroed record with its op set, at the end of the list.
    DisplayCommand& append(DisplayOp op);

private:
    void set_text_bounds(const Rect& bounds);
    std::uint32_t append_text(std::string_view text, std::uint16_t& length_field);

    Painter* delegate_ = nullptr;
    DisplayList list_;
    // The frame hash runs over each record as the next one starts, so its long
    // serial chain overlaps the recording work; hashed_ records are folded in.
    std::uint64_t running_hash_ = kFnvOffsetBasis;
    std::size_t hashed_ = 0;
};

// Records a FillPath or StrokePath: the path block (padded to 4 bytes) goes to
// the payload and the record carries its bounds, grown by half the stroke width
// plus 1. A path without points records nothing.
void record_path_command(DisplayListBuilder& builder, DisplayOp op, const float* commands, std::size_t count,
                         const PathPaint& paint, LineCap cap, LineJoin join, float width);

} // namespace orvaneui::detail
