// transform lists folded into one translation, scale and rotation, and
// transform-origin. The fold ignores the order of different kinds of
// function: translations add up, scales multiply, rotations add up.
#pragma once

#include "css/compute/animated_style.hpp"
#include "css/grammar/property_records.hpp"

namespace orvaneui::detail {

// Resets the translation, scale and rotation, then folds the list. Viewport
// units used are marked in `viewport_use` (two bytes, may be null).
void apply_transform(const lxb_css_property_transform_t& value, AnimatedStyle& style,
                     double font_size, double viewport_width, double viewport_height,
                     char* viewport_use = nullptr);

// A value that does not convert leaves its axis unchanged; viewport use as
// for apply_transform.
void apply_transform_origin(const lxb_css_property_transform_origin_t& value,
                            AnimatedStyle& style, double font_size, double viewport_width,
                            double viewport_height, char* viewport_use = nullptr);

} // namespace orvaneui::detail
