// CSS angles to degrees.
#pragma once

#include <numbers>

#include <lexbor/css/value.h>

namespace orvaneui::detail {

// deg as it is, grad x 360 / 400, rad x 180 / pi, turn x 360.
inline double angle_to_degrees(const lxb_css_value_angle_t& angle) {
    switch (angle.unit) {
    case LXB_CSS_UNIT_GRAD: return angle.num * 360.0 / 400.0;
    case LXB_CSS_UNIT_RAD: return angle.num * 180.0 / std::numbers::pi;
    case LXB_CSS_UNIT_TURN: return angle.num * 360.0;
    default: return angle.num;
    }
}

} // namespace orvaneui::detail
