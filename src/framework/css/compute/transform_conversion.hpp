// transform lists folded into one translation, scale and rotation, and
// transform-origin. The fold ignores the order of different kinds of
// function: translations add up, scales multiply, rotations add up.
#pragma once

#include "css/compute/animated_style.hpp"
#include "css/grammar/property_records.hpp"

namespace orvaneui::detail {

// Resets the translation, scale and rotation, then folds the list.
void apply_transform(const lxb_css_property_transform_t& value, AnimatedStyle& style,
                     double font_size, double viewport_width, double viewport_height);

// A value that does not convert leaves its axis unchanged.
void apply_transform_origin(const lxb_css_property_transform_origin_t& value,
                            AnimatedStyle& style, double font_size, double viewport_width,
                            double viewport_height);

} // namespace orvaneui::detail
