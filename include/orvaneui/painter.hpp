// The drawing interface: everything that paints a document, inline SVG and
// custom-paint callbacks speaks to a Painter. The rasterising painter and the
// recording painter both keep every contract below, so a recorded frame
// replays to the same pixels as one painted directly.
#pragma once

#include "orvaneui/gradient_stop.hpp"
#include "orvaneui/transform_2d.hpp"
#include "orvaneui/types.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orvaneui {

class ImageHandle;

// --- value types crossing the interface ---------------------------------------------------

// Result of Painter::font_metrics; all zero for font handle 0.
struct FontMetrics {
    float ascender = 0;    // above the baseline
    float descender = 0;   // below the baseline, positive
    float line_height = 0; // baseline to baseline; callers fall back to their own when <= 0
};

// Alignment of draw_text_box. Out-of-range values mean Left.
enum class TextAlign : std::uint8_t { Left = 0, Center = 1, Right = 2, Justify = 3 };

// Out-of-range values mean Butt.
enum class LineCap : std::uint8_t { Butt = 0, Round = 1, Square = 2 };

// Out-of-range values mean Miter.
enum class LineJoin : std::uint8_t { Miter = 0, Round = 1, Bevel = 2 };

// A path is a flat list of floats: each command is its code (as a float)
// followed by its coordinates. Readers stop at the first unknown code and at a
// command whose coordinates run past the end; the commands before still count.
//   MoveTo x y | LineTo x y | CubicTo c1x c1y c2x c2y x y | Close
enum class PathVerb : std::uint8_t { MoveTo = 0, LineTo = 1, CubicTo = 2, Close = 3 };

enum class PathPaintKind : std::uint8_t { Solid = 0, Linear = 1, Radial = 2 };

// Paint of fill_path and stroke_path. Gradient geometry is in the path's own
// logical coordinates. The default is solid opaque black.
struct PathPaint {
    static constexpr int kMaxStops = 8;

    PathPaintKind kind = PathPaintKind::Solid; // Solid paints with stop_colors[0]
    std::uint8_t stop_count = 1;               // stops in use, 0 to 8
    float stop_offsets[kMaxStops] = {};        // 0 to 1 along the gradient
    Color stop_colors[kMaxStops] = {};
    float x0 = 0, y0 = 0;       // linear: start; radial: centre
    float x1 = 0, y1 = 0;       // linear: end; unused for radial
    float inner_radius = 0;     // radial: radius of the first stop
    float radius_x = 0;         // radial: outer radius along x
    float radius_y = 0;         // radial: outer radius along y; 0 means radius_x
};

// --- the interface ------------------------------------------------------------------------
//
// Units: logical (CSS) pixels, y down; only the painter applies the device pixel
// ratio given to begin_frame. Colours are straight (not premultiplied) alpha.
// Corner radii go top-left, top-right, bottom-right, bottom-left; a radius larger
// than half the shorter side is reduced to that half. Angles are degrees:
// gradient angles as in CSS (0 runs bottom to top, 90 left to right, clockwise);
// arc angles start at 12 o'clock and grow clockwise.
//
// A font handle holds the face id in its high 16 bits and the pixel size in the
// low 16 bits; 0 is no font and text operations given it draw nothing and
// measure 0. An image id is issued by the painter; 0 is no image and operations
// given it do nothing.
//
// State: every push saves the whole drawing state (clip, opacity, transform);
// every pop restores the state of the most recent open push, and pushes and pops
// nest strictly with matching kinds. Clip and opacity are set, not combined:
// callers that nest them pass the intersection or product themselves.
// push_transform composes inside the current transform (the pushed matrix maps
// first).
//
// Fonts, measuring and images (resolve_font, register_font_face, measure_text,
// font_metrics, measure_text_box, load_image, image_size, create_image_rgba,
// update_image, delete_image) may be called outside a frame; everything else
// only between begin_frame and end_frame.
//
// Nothing reports failure: what cannot be drawn draws nothing, and queries
// return 0, an empty Size, zeroed metrics or false.
class Painter {
public:
    virtual ~Painter() = default;

    // Starts a frame of width x height logical pixels.
    virtual void begin_frame(int width, int height, float device_pixel_ratio) = 0;
    // Ends the frame: a rasteriser flushes, a recorder seals its list.
    virtual void end_frame() = 0;

    virtual void fill_rect(const Rect& rect, Color color) = 0;
    // Outline centred on the rectangle's edges.
    virtual void stroke_rect(const Rect& rect, Color color, float width) = 0;
    // Straight line with square caps.
    virtual void draw_line(Color color, float x0, float y0, float x1, float y1, float width) = 0;
    virtual void fill_circle(Color color, float cx, float cy, float r) = 0;
    // Clockwise arc from start to end, round caps.
    virtual void stroke_arc(Color color, float cx, float cy, float r, float start_degrees, float end_degrees,
                            float width) = 0;
    virtual void fill_rounded_rect(const Rect& rect, Color color, float radius) = 0;
    virtual void stroke_rounded_rect(const Rect& rect, Color color, float radius, float width) = 0;
    virtual void fill_rounded_rect_varying(const Rect& rect, Color color, float top_left, float top_right,
                                           float bottom_right, float bottom_left) = 0;
    virtual void stroke_rounded_rect_varying(const Rect& rect, Color color, float top_left, float top_right,
                                             float bottom_right, float bottom_left, float width) = 0;
    // The ring between the rounded rectangle and the rectangle inset by width
    // (inner radius = radius - width); nothing when width <= 0. Covers exactly
    // what draw_box_shadow(rect, color, true, radius, 0, 0, 0, width) covers.
    virtual void fill_border_ring(const Rect& rect, Color color, float radius, float width) = 0;
    // Two colours along the CSS gradient line of the angle (detail::css_gradient_line),
    // clipped to the rounded rectangle.
    virtual void fill_linear_gradient(const Rect& rect, Color from, Color to, float angle, float top_left,
                                      float top_right, float bottom_right, float bottom_left) = 0;
    // Centre at the given percentages of width and height; radius a percentage
    // (1 to 100) of the distance from the centre to the farthest corner.
    virtual void fill_radial_gradient(const Rect& rect, Color inner, Color outer, float top_left, float top_right,
                                      float bottom_right, float bottom_left, float center_x_percent,
                                      float center_y_percent, float radius_percent) = 0;
    // Multi-stop gradients; the base implementations (detail::fill_gradient_stops_default,
    // detail::fill_radial_gradient_stops_default) draw through the operations above.
    virtual void fill_linear_gradient_stops(const Rect& rect, std::span<const GradientStop> stops,
                                            float angle, float top_left, float top_right, float bottom_right,
                                            float bottom_left);
    virtual void fill_radial_gradient_stops(const Rect& rect, std::span<const GradientStop> stops,
                                            float top_left, float top_right, float bottom_right,
                                            float bottom_left, float center_x_percent, float center_y_percent,
                                            float radius_percent, float radius_x_percent, float radius_y_percent);
    // Parallel stripes of the colour at the angle, repeating every period pixels.
    virtual void fill_stripe_pattern(const Rect& rect, Color color, float angle, float period, float top_left,
                                     float top_right, float bottom_right, float bottom_left) = 0;
    // Nothing for a null or empty command list.
    virtual void fill_path(const float* commands, std::size_t count, const PathPaint& paint) = 0;
    // Nothing when width <= 0.
    virtual void stroke_path(const float* commands, std::size_t count, const PathPaint& paint, LineCap cap,
                             LineJoin join, float width) = 0;
    // A grid of cells whose lines run along the top and left edge of each cell.
    virtual void fill_tile_pattern(const Rect& rect, Color color, float cell_size, float line_width,
                                   float top_left, float top_right, float bottom_right, float bottom_left) = 0;
    // One CSS box-shadow layer: inset shadows paint inside the rectangle, outer ones outside.
    virtual void draw_box_shadow(const Rect& rect, Color color, bool inset, float radius, float dx, float dy,
                                 float blur, float spread) = 0;

    // A CSS font-family list (comma separated, quotes allowed); 0 when nothing resolves.
    virtual std::uint32_t resolve_font(std::string_view families, int pixel_size, int weight, bool italic) = 0;
    // Makes the font file in `data` known for the family, weight and style; true
    // when the painter has such a face afterwards.
    virtual bool register_font_face(std::string_view family, int weight, bool italic,
                                    std::span<const std::uint8_t> data) = 0;
    // Advance of the text on one line in whole pixels, rounded up.
    virtual int measure_text(std::uint32_t font, std::string_view text) = 0;
    virtual FontMetrics font_metrics(std::uint32_t font) = 0;
    // One line; origin is the top-left corner of the line box.
    virtual void draw_text(std::uint32_t font, const Point& origin, std::string_view text, Color color) = 0;
    // What draw_text_box with the same values covers.
    virtual Size measure_text_box(std::uint32_t font, std::string_view text, float max_width,
                                  float line_height_factor, float letter_spacing) = 0;
    // Text block with its top-left corner at (x, y). max_width >= 60000 is
    // unbounded (lines break only at newlines); a factor above 0 makes the line
    // height pixel size x factor, else the font's own; letter spacing in pixels.
    virtual void draw_text_box(std::uint32_t font, std::string_view text, Color color, TextAlign align, float x,
                               float y, float max_width, float line_height_factor, float letter_spacing) = 0;

    // Image id of the file, 0 on failure.
    virtual int load_image(std::string_view path) = 0;
    virtual Size image_size(int image) = 0;
    // The source part scaled into the destination; a source with a side below 1
    // or equal to the whole image means the whole image.
    virtual void draw_image(int image, const Rect& destination, const Rect& source) = 0;
    // As draw_image with the handle's image; nothing for an invalid handle. A
    // painter that keeps the call past its return keeps the image alive with it.
    virtual void draw_image_handle(const ImageHandle& image, const Rect& destination, const Rect& source) = 0;
    // An external GPU texture of width x height pixels; nothing for handle 0 or a side <= 0.
    virtual void draw_texture(std::uint64_t texture, int width, int height, bool flip_y,
                              const Rect& destination) = 0;
    // width x height x 4 bytes of RGBA, rows top to bottom; 0 on failure.
    virtual int create_image_rgba(int width, int height, const std::uint8_t* pixels) = 0;
    // Replaces all pixels of the image.
    virtual void update_image(int image, const std::uint8_t* pixels) = 0;
    virtual void delete_image(int image) = 0;

    // Saves the state and makes the rectangle the whole clip.
    virtual void push_clip(const Rect& rect) = 0;
    virtual void pop_clip() = 0;
    // Saves the state and makes alpha (0 to 1) the whole global alpha.
    virtual void push_opacity(float alpha) = 0;
    virtual void pop_opacity() = 0;
    // Saves the state and composes the matrix inside the current transform.
    virtual void push_transform(const Transform2D& transform) = 0;
    virtual void pop_transform() = 0;
};

// --- shared drawing helpers ---------------------------------------------------------------

namespace detail {

// Number of coordinate floats after a verb's code.
constexpr std::size_t path_verb_arity(PathVerb verb) {
    switch (verb) {
    case PathVerb::MoveTo:
    case PathVerb::LineTo: return 2;
    case PathVerb::CubicTo: return 6;
    case PathVerb::Close: return 0;
    }
    return 0;
}

// Calls visit(verb, coordinates) for every command of a path until an unknown
// code or a command cut short by the end of the list.
template <class Visit>
void for_each_path_command(const float* commands, std::size_t count, Visit&& visit) {
    if (commands == nullptr) return;
    std::size_t i = 0;
    while (i < count) {
        const float code = commands[i];
        PathVerb verb;
        if (code == 0.0f) verb = PathVerb::MoveTo;
        else if (code == 1.0f) verb = PathVerb::LineTo;
        else if (code == 2.0f) verb = PathVerb::CubicTo;
        else if (code == 3.0f) verb = PathVerb::Close;
        else return;
        const std::size_t arity = path_verb_arity(verb);
        if (count - i - 1 < arity) return;
        visit(verb, commands + i + 1);
        i += 1 + arity;
    }
}

} // namespace detail

} // namespace orvaneui
