// The cap angle of a rotary knob, shared by the knob control that writes its
// value and the painter that turns the value into a rotation.
#pragma once

#include "document/block_helpers.hpp"

namespace orvaneui::detail {

// Degrees: min at -135, the middle at 0, max at +135; the value is clamped to
// the range, and a range with max <= min reads as min.
inline double tavrin_knob_angle(double value, double min, double max) {
    return normalized_control_value(value, min, max) * 270.0 - 135.0;
}

} // namespace orvaneui::detail
