// The painter's shared pieces behind its default multi-stop gradients: the
// CSS gradient line, the base implementations and the rounded-rectangle path.
#pragma once

#include "orvaneui/gradient_stop.hpp"
#include "orvaneui/painter.hpp"
#include "orvaneui/types.hpp"

#include <span>
#include <vector>

namespace orvaneui::detail {

// Start and end of the CSS gradient line of a rectangle at an angle in degrees.
struct GradientLine {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
GradientLine css_gradient_line(float x, float y, float w, float h, float angle_degrees);

// Base implementations of the multi-stop operations; they draw through `painter`,
// so a recorder records what they issue.
void fill_gradient_stops_default(Painter& painter, const Rect& rect, std::span<const GradientStop> stops,
                                 float angle, float top_left, float top_right, float bottom_right,
                                 float bottom_left);
void fill_radial_gradient_stops_default(Painter& painter, const Rect& rect, std::span<const GradientStop> stops,
                                        float top_left, float top_right, float bottom_right, float bottom_left,
                                        float center_x_percent, float center_y_percent, float radius_percent,
                                        float radius_x_percent, float radius_y_percent);

// Appends the rounded rectangle as a closed path, clockwise from the end of the
// top-left corner. Radii are clamped to 0..min(w, h)/2; a zero radius is a sharp
// corner (no curve).
void append_rounded_rect_path(std::vector<float>& path, float x, float y, float w, float h, float top_left,
                              float top_right, float bottom_right, float bottom_left);

} // namespace orvaneui::detail
