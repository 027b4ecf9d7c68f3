// Background gradients: the bottom layer goes to the gradient fields of
// AnimatedStyle, further layers to background_layers, and stops beyond the
// first and last colour to gradient_stops. Vectors are made only when the
// fixed fields cannot hold the value.
#pragma once

#include <vector>

#include "css/grammar/property_records.hpp"
#include "css/compute/resolved_style.hpp"

namespace orvaneui::detail {

// The gradient layers of background / background-image (not its colour).
void apply_background_gradients(const lxb_css_property_background_t& value,
                                ResolvedStyle& style);

// One layer into the bottom-gradient fields and gradient_stops.
void apply_gradient_layer(ResolvedStyle& style, const lxb_css_property_background_layer_t& layer);

// Up to eight stops with every position filled in (0 to 1 for in-range
// percentages): unpositioned stops are spread evenly between their
// neighbours, and a stop never comes before a positioned predecessor.
std::vector<GradientStop>
gradient_stops_from_layer(const lxb_css_property_background_layer_t& layer);

} // namespace orvaneui::detail
